#pragma once
// The rewarded-advert service: initialised once at start-up, then asked per placement.
#include <string>

namespace game {

/// Told how the service's initialisation went.
class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
};

class IAdvertService {
public:
    virtual ~IAdvertService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                            IAdsInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace game
