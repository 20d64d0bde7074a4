#pragma once
// A named keyframed clip: curves over properties of objects below the animated root (by
// relative path, "" is the root itself) and named events at times.
//
// Clip file (JSON):
//   { "name": "open", "length": 0.5, "wrap": "Once",
//     "curves": [
//       { "path": "Panel", "property": "localScale", "interp": "Ease",
//         "keys": [[0, 0.8, 0.8, 1], [0.5, 1, 1, 1]] },           // [time, values...]
//       { "path": "Panel", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.3, 1]] },
//       { "path": "Glow", "property": "active", "keys": [[0, 0], [0.4, 1]] } ],
//     "events": [ { "time": 0.25, "name": "Sparkle" } ] }
#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a clip does when its time runs past its length.
enum class AnimWrapMode {
    Default,       ///< the clip's own mode (a player's setting only)
    Once,          ///< stops at the end (the last frame stays applied)
    Loop,          ///< starts over
    PingPong,      ///< runs back and forth
    ClampForever,  ///< holds the last frame and keeps playing
};

struct AnimationEventDef {
    float time = 0.0f;
    std::string name;
};

struct ClipCurve {
    std::string path;      ///< relative to the animated root; "" = the root
    std::string property;  ///< as authored ("localPosition.y")
    AnimatedPropertyRef target;
    KeyframeCurve curve;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  ///< seconds; the last key time when the file does not say
    AnimWrapMode wrap = AnimWrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEventDef> events;  ///< sorted by time

    bool IsLooping() const { return wrap == AnimWrapMode::Loop || wrap == AnimWrapMode::PingPong; }

    /// Parses a clip; null with `error` set when the text is not a valid clip. Curves naming an
    /// unknown property are dropped with a warning.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string* error = nullptr);
    /// Loads a clip file by content path ("anim/door_open", ".json" optional), cached by path.
    /// A missing or broken file logs its name once and returns null.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);
    /// Forgets cached files (tests).
    static void ClearCache();

    /// Adds a curve (code-built clips); false when the property name is unknown.
    bool AddCurve(std::string path, std::string property, KeyframeCurve curve);
    void AddEvent(float time, std::string eventName);
};

}  // namespace engine
