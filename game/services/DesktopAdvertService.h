#pragma once
// The desktop build has no advert network yet: initialisation succeeds, every placement
// reports "not ready", and each request is a log line.
#include "game/services/IAdvertService.h"

namespace game {

class DesktopAdvertService final : public IAdvertService {
public:
    void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                    IAdsInitializationListener* listener) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

private:
    bool _initialized = false;
};

}  // namespace game
