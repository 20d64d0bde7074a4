/*
 * Plays the part of an advert network with breaks of the game's own. Load marks a placement ready;
 * Show uses that readiness up and hands a SponsorBreak to the installed presenter, whose callback
 * leads to Finish, which tells the listeners the result. While a break runs no placement counts as
 * ready, and a load asked for then is dropped. The default mode and the presenter are shared by
 * the whole process; the rest of the state belongs to one service.
 */
#include "game/services/DesktopAdvertService.h"

#include "engine/core/Log.h"
#include "game/services/AdvertService.h"

#include <algorithm>

namespace game {

namespace {
DesktopAdvertMode& DefaultModeSlot() {
    static DesktopAdvertMode mode = DesktopAdvertMode::Ready;
    return mode;
}
DesktopAdvertService::Presenter& PresenterSlot() {
    static DesktopAdvertService::Presenter presenter;
    return presenter;
}
}  // namespace

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Completed: return "completed";
    }
    return "?";
}

std::optional<DesktopAdvertMode> ParseDesktopAdvertMode(std::string_view text) {
    if (text == "ready") return DesktopAdvertMode::Ready;
    if (text == "not-ready") return DesktopAdvertMode::NotReady;
    if (text == "failed") return DesktopAdvertMode::Failed;
    if (text == "silent") return DesktopAdvertMode::Silent;
    return std::nullopt;
}

const char* DesktopAdvertModeName(DesktopAdvertMode mode) {
    switch (mode) {
        case DesktopAdvertMode::Ready: return "ready";
        case DesktopAdvertMode::NotReady: return "not-ready";
        case DesktopAdvertMode::Failed: return "failed";
        case DesktopAdvertMode::Silent: return "silent";
    }
    return "?";
}

void DesktopAdvertService::SetDefaultMode(DesktopAdvertMode mode) {
    DefaultModeSlot() = mode;
    // Asks Installed() rather than Active(), so that choosing a mode does not create a service.
    // With none made yet, or with another provider installed, the cast gives null and only the
    // default changes.
    if (auto* live = dynamic_cast<DesktopAdvertService*>(AdvertService::Installed())) live->SetMode(mode);
}
DesktopAdvertMode DesktopAdvertService::DefaultMode() {
    return DefaultModeSlot();
}
void DesktopAdvertService::SetPresenter(Presenter presenter) {
    PresenterSlot() = std::move(presenter);
}

SponsorBreak DesktopAdvertService::BreakFor(const std::string& placementId, const ShowOptions& options) {
    SponsorBreak b;
    b.placementId = placementId;
    b.rewarded = options.rewarded;
    b.seconds = options.rewarded ? SponsorBreak::kRewardedSeconds : SponsorBreak::kBetweenLevelsSeconds;
    // A break between levels offers its skip after 5 of its 15 seconds; a rewarded one gets -1,
    // which means no skip.
    b.skippableAfter = options.rewarded ? -1.0f : SponsorBreak::kSkippableAfterSeconds;
    return b;
}

DesktopAdvertService::DesktopAdvertService() : _mode(DefaultModeSlot()) {}

void DesktopAdvertService::Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                                      IAdsInitializationListener* listener) {
    _initialized = true;
    engine::Log::Info("adverts: desktop sponsor breaks for game {} (test mode {}, per-placement loading {}, mode {})",
                      gameId, testMode, enablePerPlacementLoad, DesktopAdvertModeName(_mode));
    if (listener) listener->OnInitializationComplete();
}

// A listener added during a round is not in the copy, so it first hears the next report.
template <typename Fn>
void DesktopAdvertService::Notify(Fn&& fn) {
    // A listener may remove itself (or another) while told: only those still registered hear.
    const std::vector<IAdsListener*> listeners = _listeners;
    for (IAdsListener* l : listeners)
        if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end()) fn(*l);
}

// Neither early return tells the listeners anything, so a caller must not count on OnAdvertReady
// following each load.
void DesktopAdvertService::Load(const std::string& placementId) {
    if (_mode == DesktopAdvertMode::NotReady) {
        engine::Log::Info("adverts: load {}: not ready (switched off)", placementId);
        return;
    }
    if (_showing) {
        // Ready again once the running break has ended; the show asks for it then.
        engine::Log::Info("adverts: load {}: waits for the running break", placementId);
        return;
    }
    // Marked before the listeners are told, so that one of them can call Show from within
    // OnAdvertReady.
    _ready.insert(placementId);
    Notify([&](IAdsListener& l) { l.OnAdvertReady(placementId); });
}

// The mode is tested apart from _ready, so a placement loaded earlier counts as ready again once
// NotReady is switched off.
bool DesktopAdvertService::IsReady(const std::string& placementId) const {
    return _mode != DesktopAdvertMode::NotReady && !_showing && _ready.count(placementId) > 0;
}

void DesktopAdvertService::Show(const std::string& placementId, const ShowOptions& options) {
    if (!IsReady(placementId)) {
        const std::string message = "placement " + placementId + " is not ready";
        engine::Log::Info("adverts: show {}: not ready", placementId);
        Notify([&](IAdsListener& l) { l.OnAdvertError(message); });
        return;
    }
    // The state changes before OnAdvertStart goes out: a listener that calls Show from there finds
    // nothing ready and gets an error instead of a second break.
    _ready.erase(placementId);
    _showing = true;
    const unsigned show = ++_show;
    const SponsorBreak sponsor = BreakFor(placementId, options);
    engine::Log::Info("adverts: show {}: {} sponsor break of {:.0f} s", placementId,
                      sponsor.rewarded ? "rewarded" : "between-levels", sponsor.seconds);
    Notify([&](IAdsListener& l) { l.OnAdvertStart(placementId); });
    // _showing stays true here, and only Finish clears it, so no later load or show on this
    // service succeeds.
    if (_mode == DesktopAdvertMode::Silent) {
        engine::Log::Info("adverts: show {}: no outcome will be reported (silent)", placementId);
        return;
    }
    if (_mode == DesktopAdvertMode::Failed) {
        Finish(placementId, ShowResult::Failed);
        return;
    }
    if (!PresenterSlot()) {
        engine::Log::Warning("adverts: show {}: no sponsor card in this build", placementId);
        Finish(placementId, ShowResult::Failed);
        return;
    }
    PresenterSlot()(sponsor, [this, alive = std::weak_ptr<int>(_alive), show, placementId](ShowResult result) {
        // The order matters: a dead service must be ruled out before its members are read. The
        // number drops a late answer, such as the card of show 1 answering during show 2, and
        // _showing drops a second answer to the same show.
        if (alive.expired() || show != _show || !_showing) return;
        Finish(placementId, result);
    });
}

void DesktopAdvertService::Finish(const std::string& placementId, ShowResult result) {
    // Cleared before the listeners hear, so that one can load and show the next break from within
    // OnAdvertFinish.
    _showing = false;
    engine::Log::Info("adverts: {} ended: {}", placementId, ShowResultName(result));
    Notify([&](IAdsListener& l) { l.OnAdvertFinish(placementId, result); });
}

void DesktopAdvertService::AddListener(IAdsListener* listener) {
    // Null and repeated listeners are ignored, so each one hears a report once. The list does not
    // own them; they must remove themselves before they are destroyed.
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void DesktopAdvertService::RemoveListener(IAdsListener* listener) {
    std::erase(_listeners, listener);
}

}  // namespace game
