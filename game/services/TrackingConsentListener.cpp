/*
 * Keeps a PlayerPrefs flag saying that the consent question was asked and raises one event from
 * two paths: RequestTrackingAuthorization when the flag is already set, or Answered when an
 * outcome arrives.
 */
#include "game/services/TrackingConsentListener.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

TrackingConsentListener::TrackingConsentListener() {
    engine::Log::Info("tracking consent: listening (asked before: {})",
                      engine::PlayerPrefs::GetInt(TRACKING_AUTORISATION_WAS_REQUESTED) != 0 ? "yes" : "no");
}

void TrackingConsentListener::RequestTrackingAuthorization() {
    if (engine::PlayerPrefs::GetInt(TRACKING_AUTORISATION_WAS_REQUESTED) != 0)
        OnTrackingAuthorizationWasRequested.Invoke();
}

void TrackingConsentListener::Answered(std::string_view outcome) {
    // Every outcome sets the flag, a denial too, and it is saved before the handlers run.
    engine::PlayerPrefs::SetInt(TRACKING_AUTORISATION_WAS_REQUESTED, 1);
    engine::PlayerPrefs::Save();
    engine::Log::Info("tracking consent: {}", outcome);
    OnTrackingAuthorizationWasRequested.Invoke();
}

}  // namespace game
