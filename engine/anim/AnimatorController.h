#pragma once
// The state machine an Animator runs: parameters, layers of states with clips, and the
// transitions between them. Authored as JSON:
//
//   { "name": "Bars",
//     "parameters": [ { "name": "enable", "type": "Bool" }, { "name": "hit", "type": "Trigger" } ],
//     "clips": { "in": { ...clip... }, "out": "anim/bars_out" },   // inline, or a clip file
//     "layers": [ { "name": "Base", "default": "Hidden",
//       "states": [ { "name": "Hidden" }, { "name": "Shown", "clip": "in", "speed": 1 } ],
//       "transitions": [
//         { "from": "Hidden", "to": "Shown", "duration": 0.1,
//           "conditions": [ { "param": "enable", "mode": "If" } ] },
//         { "from": "Any", "to": "Hit", "conditions": [ { "param": "hit" } ] },
//         { "from": "Shown", "to": "Hidden", "exitTime": 0.9 } ] } ] }
//
// A single layer may also be written at the top level ("default", "states", "transitions").
// States that name a missing clip keep running without one; transitions to a missing state are
// dropped. Each missing name is logged once.
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  ///< bools and triggers: non-zero = set
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    int from = -1;  ///< state index; -1 = any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< normalized time of the source state
    float duration = 0.0f;  ///< cross-fade, seconds
    float offset = 0.0f;    ///< normalized start time of the destination
    bool canTransitionToSelf = true;  ///< any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  ///< may be null (an empty state lasts one second)
    float speed = 1.0f;
    bool loop = false;  ///< from the clip's wrap mode unless the state says "loop"

    float Length() const { return clip && clip->length > 0.0f ? clip->length : 1.0f; }
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;  ///< in evaluation order

    int FindState(std::string_view stateName) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    int FindParameter(std::string_view parameterName) const;

    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string* error = nullptr);
    /// Loads a controller file by content path, cached; logs a missing or broken file once.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
    static void ClearCache();
};

}  // namespace engine
