#pragma once
// A timeline: tracks on one clock. Authored as JSON:
//
//   { "name": "intro", "duration": 6,                  // default: the end of the last clip
//     "clips": { "fly": { ...clip... } },              // inline clips, or clip file paths
//     "tracks": [
//       { "type": "Animation", "name": "Placeholder", "target": "CameraPlaceholder",
//         "clips": [ { "start": 0, "duration": 6, "clip": "fly", "clipIn": 0, "speed": 1 } ] },
//       { "type": "Activation", "target": "Bars", "clips": [ { "start": 0.5, "duration": 5 } ],
//         "postPlayback": "Inactive" },                // LeaveAsIs (default), Active, Revert
//       { "type": "CameraShot", "clips": [ { "start": 0, "duration": 3, "camera": "Shots/Wide",
//                                            "priority": 500 } ] },
//       { "type": "Signal", "signals": [ { "time": 2.5, "name": "Boom" } ] } ] }
//
// Targets are object paths, looked up below the director's object first, then in the loaded
// scenes; a director can also bind a track by name to an object in code.
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TimelineTrackType { Animation, Activation, CameraShot, Signal };

/// What an activation track leaves behind when the timeline stops.
enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineClipDef {
    double start = 0.0;
    double duration = 0.0;
    std::shared_ptr<AnimationClip> clip;  ///< animation tracks
    double clipIn = 0.0;                  ///< seconds into the clip at `start`
    float speed = 1.0f;
    std::string camera;                   ///< camera-shot tracks: the virtual camera's path
    int priority = 1000;                  ///< camera-shot tracks: priority during the shot

    double End() const { return start + duration; }
};

struct TimelineSignalDef {
    double time = 0.0;
    std::string name;
};

struct TimelineTrackDef {
    std::string name;
    TimelineTrackType type = TimelineTrackType::Signal;
    std::string target;
    bool muted = false;
    ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
    std::vector<TimelineClipDef> clips;      ///< sorted by start
    std::vector<TimelineSignalDef> signals;  ///< sorted by time
};

class TimelineAsset {
public:
    std::string name;
    double duration = 0.0;
    std::vector<TimelineTrackDef> tracks;

    static std::shared_ptr<TimelineAsset> FromJson(std::string_view text, std::string* error = nullptr);
    /// Loads a timeline file by content path, cached; logs a missing or broken file once.
    static std::shared_ptr<TimelineAsset> Load(const std::string& path);
    static void ClearCache();
};

}  // namespace engine
