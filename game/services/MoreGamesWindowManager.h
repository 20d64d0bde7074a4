#pragma once
// The cross-promoted game: its picture and store address, fetched once per run during start-up
// from a small document on the maker's host. What comes from the document is outside input: the
// picture is bounded in bytes and pixels, and the store address opens only when it is https on
// a host the build's settings allow.
#include "engine/routine/Task.h"
#include "game/core/MonoSingleton.h"
#include "game/persistence/MoreGamesData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace game {

class MoreGamesWindowManager : public MonoSingleton<MoreGamesWindowManager> {
public:
    /// Largest picture download, and the most pixels a picture may have.
    static constexpr long kMaxPictureBytes = 2 * 1024 * 1024;
    static constexpr int64_t kMaxPicturePixels = 2048 * 2048;

    static void RegisterType();
    const char* TypeName() const override { return "MoreGamesWindowManager"; }

    /// Address of the remote document.
    static std::string DATA_LINK();

    /// Loads the document and the picture it names; always completes (failures leave no picture).
    engine::Task<void> Initialize();
    engine::Task<void> LoadData();

    /// Opens the window "MoreGames" at once; closes it.
    void ShowWindow();
    void HideWindow();

    /// The promoted game's picture, or nullptr when there is none or it failed.
    const std::shared_ptr<engine::Texture>& GameTexture() const { return _gameTexture; }
    const std::string& GameStoreLink() const { return _gameStoreLink; }
    bool IsLoaded() const { return _loaded; }

    /// Whether GameStoreLink may be opened: https, and its host (or a parent domain of it) on
    /// the build's list of promotion hosts.
    bool StoreLinkAllowed() const;
    static bool IsAllowedStoreLink(const std::string& url, const std::vector<std::string>& hosts);
    /// Opens GameStoreLink in the browser when it is allowed; false (and a log line) otherwise.
    bool OpenStoreLink() const;

private:
    std::shared_ptr<engine::Texture> _gameTexture;
    std::string _gameStoreLink;
    bool _loaded = false;
};

}  // namespace game
