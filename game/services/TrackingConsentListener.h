#pragma once
// Receives the outcome of the platform's tracking-consent prompt and remembers that the
// question was asked. Made and held by the start-up sequence; the desktop build has no prompt.
#include "engine/event/Event.h"

#include <string_view>

namespace game {

class TrackingConsentListener {
public:
    static constexpr std::string_view TRACKING_AUTORISATION_WAS_REQUESTED =
        "TRACKING_AUTORISATION_WAS_REQUESTED";

    TrackingConsentListener();

    /// Raised once the question has been asked (now or in an earlier run).
    engine::Event<> OnTrackingAuthorizationWasRequested;

    /// Raises the event when the question was asked before; the prompt itself is platform work.
    void RequestTrackingAuthorization();

    // The prompt's four outcomes.
    void OnAuthorized() { Answered("authorized"); }
    void OnDenied() { Answered("denied"); }
    void OnNotDetermined() { Answered("not determined"); }
    void OnRestricted() { Answered("restricted"); }

private:
    void Answered(std::string_view outcome);
};

}  // namespace game
