#pragma once
// The state-machine animator: runs an AnimatorController on its object's hierarchy.
//
//   animator->SetController(AnimatorController::Load("anim/bars"));
//   animator->SetBool("enable", true);          // the transition fires on the next update
//   animator->GetCurrentAnimatorStateInfo(0).IsName("Shown");
//
// Each update (after components' Update) a layer advances its state, then takes at most one
// transition: any-state transitions first, then the current state's, in authored order. A
// transition fires when all its conditions hold and, with an exit time, once the state's
// normalized time reaches it (each loop for looping states with an exit time below 1). Triggers
// stay set until a transition uses them. While a cross-fade runs the current state is still the
// source state; the destination is the next state, entered (and announced) when the fade starts.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  ///< whole part counts loops
    float length = 0.0f;          ///< seconds
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    const char* TypeName() const override { return "Animator"; }
    static void RegisterType();
    ~Animator() override;

    /// Sets the controller and starts every layer in its default state (on the next update).
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    /// Jumps to a state at once (no fade). Layer -1 = the first layer that has the state.
    void Play(const std::string& stateName, int layer, float normalizedTime = 0.0f);
    void Play(const std::string& stateName) { Play(stateName, -1); }
    /// Starts a cross-fade of `seconds` to a state.
    void CrossFade(std::string_view stateName, float seconds, int layer = -1);
    bool HasState(int layer, std::string_view stateName) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The destination of the running cross-fade (empty name when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int LayerCount() const { return int(_layers.size()); }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    /// Looks up clip targets again (after the hierarchy below changed).
    void Rebind();

    /// A state was entered: layer, state name.
    Event<int, const std::string&> OnStateEntered;
    /// A state was left (after the fade out of it): layer, state name.
    Event<int, const std::string&> OnStateExited;
    /// An event of a playing state's clip was passed: its name.
    Event<const std::string&> OnClipEvent;

    /// Advances by `dt` seconds and applies the pose (the frame system calls this; tests may
    /// call Advance(0) to settle pending transitions at once).
    void Advance(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct StateRuntime {
        animdetail::BoundClip bound;
    };
    struct LayerRuntime {
        int state = -1;
        double time = 0.0;  // seconds in the current state (scaled by its speed)
        int next = -1;
        double nextTime = 0.0;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        bool fresh = true;  // events at time 0 fire on the first advance
        bool nextFresh = true;
        std::vector<StateRuntime> states;
    };
    struct Channel {
        Ref<GameObject> target;
        AnimatedPropertyRef property;
        float values[4] = {0, 0, 0, 0};
        uint32_t fromMark = 0;
        bool dirty = false;
    };

    void Initialize();
    void Bind();
    int FindParam(const std::string& name, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    void ConsumeTriggers(const AnimatorTransitionDef& t);
    void StartTransition(int layerIndex, int to, float duration, float offset);
    void FinishTransition(int layerIndex);
    void Enter(int layerIndex, int state);
    bool ExitTimeReached(const AnimatorStateDef& def, double prevTime, double time, float exitTime) const;
    void WriteState(int layerIndex, int state, double time, float weight, bool fromSide);
    void FireClipEvents(const AnimatorStateDef& def, double from, double to, bool fromStart);
    AnimatorStateInfo Info(int layerIndex, int state, double time) const;

    std::shared_ptr<AnimatorController> _controller;
    std::vector<float> _params;
    std::vector<LayerRuntime> _layers;
    std::vector<Channel> _channels;
    uint32_t _mark = 0;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _initialized = false;
    bool _resetOnEnable = false;
    bool _registered = false;
};

}  // namespace engine
