#pragma once
// The desktop's advert provider. There is no advert network on the desktop, so a "placement"
// is a sponsor break of the game's own: a card with a nature fact and a countdown, drawn by a
// presenter the interface installs (SetPresenter). The service does what a network provider
// does around it: a loaded placement is ready, a show reports started and then how it ended,
// and the placement must be loaded again before the next show.
//
// The mode makes the paths without a card reachable on purpose (the --adverts switch):
//   ready      the card plays (the default)
//   not-ready  nothing is ever ready: a show reports an error
//   failed     a show starts and fails at once
//   silent     a show starts and never reports an outcome (a provider that hangs)
#include "game/services/IAdvertService.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class DesktopAdvertMode { Ready, NotReady, Failed, Silent };
std::optional<DesktopAdvertMode> ParseDesktopAdvertMode(std::string_view text);
const char* DesktopAdvertModeName(DesktopAdvertMode mode);

/// One sponsor break as the card shows it.
struct SponsorBreak {
    /// A rewarded break runs its full length; a close button gives it up (skipped).
    static constexpr float kRewardedSeconds = 15.0f;
    /// A break after a level ends after this long, and may be skipped once kSkippableAfter has passed.
    static constexpr float kBetweenLevelsSeconds = 15.0f;
    static constexpr float kSkippableAfterSeconds = 5.0f;

    std::string placementId;
    bool rewarded = true;
    float seconds = kRewardedSeconds;
    /// Seconds before the skip button shows; negative: the break cannot be skipped.
    float skippableAfter = -1.0f;
};

class DesktopAdvertService final : public IAdvertService {
public:
    /// Shows the card and calls `done` exactly once with how it ended.
    using Presenter = std::function<void(const SponsorBreak&, std::function<void(ShowResult)> done)>;

    /// The mode of services made from now on and of the live one (AdvertService::Active).
    static void SetDefaultMode(DesktopAdvertMode mode);
    static DesktopAdvertMode DefaultMode();
    /// The interface's card; none: every show fails with a log line.
    static void SetPresenter(Presenter presenter);
    static SponsorBreak BreakFor(const std::string& placementId, const ShowOptions& options);

    DesktopAdvertService();

    void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                    IAdsInitializationListener* listener) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    using IAdvertService::Show;
    void Show(const std::string& placementId, const ShowOptions& options) override;
    void AddListener(IAdsListener* listener) override;
    void RemoveListener(IAdsListener* listener) override;

    DesktopAdvertMode Mode() const { return _mode; }
    void SetMode(DesktopAdvertMode mode) { _mode = mode; }
    /// A break is on screen (or, silent, was started and never ended).
    bool IsShowing() const { return _showing; }

private:
    void Finish(const std::string& placementId, ShowResult result);
    template <typename Fn>
    void Notify(Fn&& fn);

    DesktopAdvertMode _mode;
    bool _initialized = false;
    bool _showing = false;
    std::set<std::string> _ready;
    std::vector<IAdsListener*> _listeners;
    /// Bumped per show, so that a card that answers late cannot end a newer show.
    unsigned _show = 0;
    /// Cards hold it weakly: a card that outlives its service (tests) answers nobody.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace game
