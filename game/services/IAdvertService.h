#pragma once
// The advert service: initialised once at start-up, then asked per placement. It tells its
// listeners when a placement is ready, when one could not be had, when one starts and how it ended.
#include <string>

namespace game {

/// Told how the service's initialisation went.
class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
};

/// How a shown advert ended.
enum class ShowResult { Failed, Skipped, Completed };
const char* ShowResultName(ShowResult result);

/// What the game asks of one showing.
struct ShowOptions {
    /// true: it pays a reward when watched to the end; false: a break between levels, which the
    /// player may skip once it has run a little.
    bool rewarded = true;
};

/// The service's reports. All arrive on the main thread.
class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual void OnAdvertReady(const std::string& placementId) = 0;
    virtual void OnAdvertError(const std::string& message) = 0;
    virtual void OnAdvertStart(const std::string& placementId) = 0;
    virtual void OnAdvertFinish(const std::string& placementId, ShowResult result) = 0;
};

class IAdvertService {
public:
    virtual ~IAdvertService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                            IAdsInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId, const ShowOptions& options) = 0;
    void Show(const std::string& placementId) { Show(placementId, ShowOptions{}); }

    /// A listener stays registered until removed; removing one that is not there does nothing.
    virtual void AddListener(IAdsListener* listener) = 0;
    virtual void RemoveListener(IAdsListener* listener) = 0;
};

}  // namespace game
