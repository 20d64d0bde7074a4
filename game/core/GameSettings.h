#pragma once
// The build's settings, authored as a data asset and referenced by the start scene.
#include "engine/meta/DataAsset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// Where this build is meant to run; stored only.
enum class Environment { Development = 0, Production = 1 };

class GameSettings : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "GameSettings"; }

    /// The world map shows every level unlocked.
    bool CheatModeEnabled() const { return _cheatModeEnabled; }
    /// The start screen's play button goes to the country map even before the first level.
    bool SkipTutorial() const { return _skipTutorial; }
    /// Progress version of this build, compared with the stored one at start.
    int32_t Version() const { return _version; }
    /// A differing stored progress version wipes the stored preferences at start.
    bool ClearProgressOnChangeVersion() const { return _clearProgressOnChangeVersion; }
    game::Environment Environment() const { return _environment; }
    /// The game's page in the store, opened by the review window's rate button ("" for none).
    const std::string& StorePageUrl() const { return _storePageUrl; }
    /// Hosts whose store pages the cross-promotion window may open ("store.example").
    const std::vector<std::string>& PromotionHosts() const { return _promotionHosts; }

    /// Called once when the registry takes the asset.
    void Init() {}

    // Designers set these in the asset file; tests and tools set them here.
    void SetCheatModeEnabled(bool v) { _cheatModeEnabled = v; }
    void SetSkipTutorial(bool v) { _skipTutorial = v; }
    void SetVersion(int32_t v) { _version = v; }
    void SetClearProgressOnChangeVersion(bool v) { _clearProgressOnChangeVersion = v; }
    void SetEnvironment(game::Environment v) { _environment = v; }
    void SetStorePageUrl(std::string v) { _storePageUrl = std::move(v); }
    void SetPromotionHosts(std::vector<std::string> v) { _promotionHosts = std::move(v); }

private:
    bool _cheatModeEnabled = false;
    bool _skipTutorial = false;
    int32_t _version = 0;
    bool _clearProgressOnChangeVersion = false;
    game::Environment _environment = game::Environment::Development;
    std::string _storePageUrl;
    std::vector<std::string> _promotionHosts;
};

}  // namespace game
