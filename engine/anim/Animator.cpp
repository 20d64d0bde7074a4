/*
 * Plays a controller's layered state machines on one object. SetController copies the parameter
 * defaults and Bind ties clip curves to shared channels; the default states are entered by the
 * first Advance, Play or CrossFade. Each Advance moves state times and fires clip events, then
 * finishes a fade or looks for a transition, and finally mixes the poses into channels and applies
 * each written channel once. Event handlers run in the middle of this and may swap the controller
 * or destroy the animator, so the order of field writes and calls matters throughout.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/anim/detail/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

using animdetail::WarnOnce;

// Starts from nothing: parameters return to their defaults and the layers are rebuilt, but no
// state is entered until `_initialized` is set again. `_params` runs parallel to the controller's
// parameter list, so one index serves both. A null controller leaves everything empty.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _initialized = false;
    _layers.clear();
    _channels.clear();
    _params.clear();
    if (!_controller) return;
    for (auto& p : _controller->parameters) _params.push_back(p.defaultValue);
    Bind();
}

// Resizes the layers without clearing them, so a Rebind keeps each layer's state, time and fade.
// The channels are rebuilt from scratch, and with them each curve's index.
void Animator::Bind() {
    _channels.clear();
    _layers.resize(_controller ? _controller->layers.size() : 0);
    for (size_t li = 0; li < _layers.size(); ++li) {
        const AnimatorLayerDef& def = _controller->layers[li];
        LayerRuntime& layer = _layers[li];
        layer.states.resize(def.states.size());
        for (size_t si = 0; si < def.states.size(); ++si) {
            animdetail::BoundClip& bound = layer.states[si].bound;
            bound.Bind(gameObject(), def.states[si].clip);
            // Curves of different states that drive the same property share a channel, so a
            // cross-fade can mix them.
            for (auto& curve : bound.curves) {
                int found = -1;
                for (size_t c = 0; c < _channels.size(); ++c) {
                    const Channel& ch = _channels[c];
                    // Object, property and sub-channel must all agree before two curves share a
                    // channel.
                    if (ch.target == curve.target && ch.property.property == curve.curve->target.property &&
                        ch.property.channel == curve.curve->target.channel) {
                        found = int(c);
                        break;
                    }
                }
                if (found < 0) {
                    found = int(_channels.size());
                    Channel ch;
                    ch.target = curve.target;
                    ch.property = curve.curve->target;
                    _channels.push_back(ch);
                }
                // Kept as an index because `_channels` still grows in this loop, which would leave
                // pointers into it dangling.
                curve.channel = found;
            }
        }
    }
}

void Animator::Rebind() {
    if (_controller) Bind();
}

void Animator::Initialize() {
    // Set before any state is entered: Enter raises OnStateEntered, and a handler that calls Play
    // or CrossFade must not start the initialization again.
    _initialized = true;
    if (!_controller) return;
    for (size_t li = 0; li < _layers.size(); ++li)
        if (_layers[li].state < 0) Enter(int(li), _controller->layers[li].defaultState);
}

// Switches at once and drops a fade in progress. It raises no OnStateExited; callers that want one
// raise it themselves.
void Animator::Enter(int layerIndex, int state) {
    LayerRuntime& layer = _layers[size_t(layerIndex)];
    layer.state = state;
    layer.time = 0.0;
    // Lets the next Advance fire events that sit exactly at time 0.
    layer.fresh = true;
    layer.next = -1;
    // A copy, because a handler may replace the controller that owns the original string.
    const std::string name = _controller->layers[size_t(layerIndex)].states[size_t(state)].name;
    OnStateEntered.Invoke(layerIndex, name);
}

// Returns -1 for no controller, an unknown name or a wrong type; setters then do nothing and
// getters return false or 0. Warnings are keyed by controller and parameter name, so many
// animators sharing a controller log a mistake once.
int Animator::FindParam(const std::string& name, AnimatorParameterType type) const {
    if (!_controller) return -1;
    // The controller can be in place before its parameters are copied; an index into `_params`
    // would then be out of range.
    if (_params.size() != _controller->parameters.size()) return -1;
    const int i = _controller->FindParameter(name);
    const std::string owner = gameObject() ? gameObject()->Name() : std::string();
    if (i < 0) {
        WarnOnce("animator-param:" + _controller->name + "/" + std::string(name),
                 fmt::format("Animator on '{}': no parameter '{}'", owner, name));
        return -1;
    }
    const AnimatorParameterType actual = _controller->parameters[size_t(i)].type;
    if (actual != type) {
        WarnOnce("animator-param-type:" + _controller->name + "/" + std::string(name),
                 fmt::format("Animator on '{}': parameter '{}' has another type", owner, name));
        return -1;
    }
    return i;
}

// Stays set until a transition that tests it is taken, or until ResetTrigger or SetController
// clears it.
void Animator::SetTrigger(const std::string& name) {
    if (int i = FindParam(name, AnimatorParameterType::Trigger); i >= 0) _params[size_t(i)] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = FindParam(name, AnimatorParameterType::Trigger); i >= 0) _params[size_t(i)] = 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = FindParam(name, AnimatorParameterType::Bool); i >= 0) _params[size_t(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const int i = FindParam(name, AnimatorParameterType::Bool);
    return i >= 0 && _params[size_t(i)] != 0.0f;
}
// All parameters are stored as float, so integers are exact only up to 16777216; 16777217 reads
// back as 16777216.
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = FindParam(name, AnimatorParameterType::Int); i >= 0) _params[size_t(i)] = float(value);
}
int Animator::GetInteger(const std::string& name) const {
    const int i = FindParam(name, AnimatorParameterType::Int);
    return i >= 0 ? int(_params[size_t(i)]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = FindParam(name, AnimatorParameterType::Float); i >= 0) _params[size_t(i)] = value;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = FindParam(name, AnimatorParameterType::Float);
    return i >= 0 ? _params[size_t(i)] : 0.0f;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    if (!_controller || layer < 0 || layer >= int(_controller->layers.size())) return false;
    return _controller->layers[size_t(layer)].FindState(stateName) >= 0;
}

// With a negative layer, the first layer that has the state plays it, and only that one. Cuts over
// at once, dropping a running fade, and raises OnStateEntered but no OnStateExited.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!_controller) return;
    for (size_t li = 0; li < _controller->layers.size(); ++li) {
        if (layer >= 0 && int(li) != layer) continue;
        const AnimatorLayerDef& def = _controller->layers[li];
        const int s = def.FindState(stateName);
        if (s < 0) continue;
        if (!_initialized) {
            // At -1 this layer also enters its default in Initialize, so listeners hear of that
            // state before the requested one.
            _layers[li].state = -1;
            Initialize();  // the other layers start in their defaults
        }
        Enter(int(li), s);
        // Set after Enter, which zeroes the time. Half of a 2 s state starts at 1 s, and the line
        // below then holds back events at time 0.
        _layers[li].time = double(normalizedTime) * def.states[size_t(s)].Length();
        _layers[li].fresh = normalizedTime == 0.0f;
        return;
    }
    WarnOnce("animator-state:" + _controller->name + "/" + std::string(stateName),
             fmt::format("Animator on '{}': no state '{}'", gameObject() ? gameObject()->Name() : "", stateName));
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
    if (!_controller) return;
    // Gives each layer a state to fade from; without one StartTransition would cut.
    if (!_initialized) Initialize();
    for (size_t li = 0; li < _controller->layers.size(); ++li) {
        if (layer >= 0 && int(li) != layer) continue;
        const int s = _controller->layers[li].FindState(stateName);
        if (s < 0) continue;
        StartTransition(int(li), s, seconds, 0.0f);
        return;
    }
    WarnOnce("animator-state:" + _controller->name + "/" + std::string(stateName),
             fmt::format("Animator on '{}': no state '{}'", gameObject() ? gameObject()->Name() : "", stateName));
}

// normalizedTime is not wrapped: 5 s into a 2 s state reads 2.5, so its whole part counts finished
// loops. A negative state gives an empty info.
AnimatorStateInfo Animator::Info(int layerIndex, int state, double time) const {
    AnimatorStateInfo info;
    if (!_controller || state < 0) return info;
    const AnimatorStateDef& def = _controller->layers[size_t(layerIndex)].states[size_t(state)];
    info.name = def.name;
    info.length = def.Length();
    info.normalizedTime = float(time / info.length);
    info.speed = def.speed;
    info.loop = def.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= int(_layers.size())) return {};
    const LayerRuntime& l = _layers[size_t(layer)];
    if (l.state < 0 && _controller) {
        // Not updated yet: report the default state, which the first update enters.
        return Info(layer, _controller->layers[size_t(layer)].defaultState, 0.0);
    }
    return Info(layer, l.state, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= int(_layers.size())) return {};
    const LayerRuntime& l = _layers[size_t(layer)];
    return l.next >= 0 ? Info(layer, l.next, l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < int(_layers.size()) && _layers[size_t(layer)].next >= 0;
}

// All conditions must hold, so a transition without any always passes and depends on its exit time
// alone, if it has one. Equals and NotEqual compare floats exactly, which suits whole numbers
// better than computed fractions.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = _params[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0.0f; break;
        case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for the transition taken, so a trigger tested by a rejected one stays set. Bools and
// numbers are left as they are.
void Animator::ConsumeTriggers(const AnimatorTransitionDef& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            _params[size_t(c.parameter)] = 0.0f;
}

// Looping states with an exit time below 1 pass only in the step that crosses the mark; other
// states pass at every step from the mark on.
bool Animator::ExitTimeReached(const AnimatorStateDef& def, double prevTime, double time, float exitTime) const {
    const double len = def.Length();
    const double prev = prevTime / len, cur = time / len;
    if (def.loop && exitTime < 1.0f) {
        // Every loop passes the exit time once.
        const double k = std::floor(cur);
        const double mark = k + exitTime;
        // The previous loop's mark is tested too, for steps that wrap. With length 2 and exit time
        // 0.75, a step from 1.4 s to 2.2 s is 0.7 to 1.1: this loop's mark, 1.75, is ahead, but
        // 0.75 was crossed. The start is excluded and the end included, so neighbouring steps do
        // not both count one mark.
        return (mark > prev && mark <= cur) || (k - 1 + exitTime > prev && k - 1 + exitTime <= cur);
    }
    return cur >= exitTime;
}

// The event order depends on the duration: a cut raises exited and then entered, while a fade
// raises entered now and exited in FinishTransition.
void Animator::StartTransition(int layerIndex, int to, float duration, float offset) {
    LayerRuntime& layer = _layers[size_t(layerIndex)];
    if (layer.state < 0 || duration <= 0.0f) {
        const int from = layer.state;
        if (from >= 0) OnStateExited.Invoke(layerIndex, _controller->layers[size_t(layerIndex)].states[size_t(from)].name);
        Enter(layerIndex, to);
        layer.time = double(offset) * _controller->layers[size_t(layerIndex)].states[size_t(to)].Length();
        layer.fresh = offset == 0.0f;
        return;
    }
    // The current state stays the source. If a fade was already running, its destination is
    // dropped in favour of `to`, and the mix starts again from zero.
    layer.next = to;
    layer.nextTime = double(offset) * _controller->layers[size_t(layerIndex)].states[size_t(to)].Length();
    layer.nextFresh = offset == 0.0f;
    layer.fadeDuration = duration;
    layer.fadeElapsed = 0.0f;
    OnStateEntered.Invoke(layerIndex, _controller->layers[size_t(layerIndex)].states[size_t(to)].name);
}

// The destination keeps the time it gathered during the fade, so its clip runs on without a
// restart. The event comes last, so that a handler sees a settled layer and can start another
// transition.
void Animator::FinishTransition(int layerIndex) {
    LayerRuntime& layer = _layers[size_t(layerIndex)];
    const int from = layer.state;
    layer.state = layer.next;
    layer.time = layer.nextTime;
    layer.fresh = layer.nextFresh;
    layer.next = -1;
    OnStateExited.Invoke(layerIndex, _controller->layers[size_t(layerIndex)].states[size_t(from)].name);
}

// Writes to channels, not to objects. The source of a fade goes first with `fromSide` set and
// marks its channels; the destination then mixes into those and overwrites the rest.
void Animator::WriteState(int layerIndex, int state, double time, float weight, bool fromSide) {
    const AnimatorStateDef& def = _controller->layers[size_t(layerIndex)].states[size_t(state)];
    const StateRuntime& rt = _layers[size_t(layerIndex)].states[size_t(state)];
    if (!def.clip) return;
    // The state's loop flag decides, not the clip's own wrap mode, except that a looping state
    // keeps a PingPong clip going back and forth. Other states hold the last frame.
    const AnimWrapMode wrap = def.loop ? (def.clip->wrap == AnimWrapMode::PingPong ? AnimWrapMode::PingPong : AnimWrapMode::Loop)
                                       : AnimWrapMode::ClampForever;
    const float local = animdetail::WrapClipTime(time, def.clip->length, wrap);
    float v[4];
    for (const auto& bc : rt.bound.curves) {
        // A curve without keys leaves its channel as an earlier layer or state wrote it.
        if (!bc.curve->curve.Evaluate(local, v)) continue;
        Channel& ch = _channels[size_t(bc.channel)];
        const int arity = bc.curve->target.Arity();
        if (fromSide) {
            std::copy(v, v + arity, ch.values);
            ch.fromMark = _mark;
        } else if (ch.fromMark == _mark) {
            // Source 0, destination 1 and weight 0.25 give 0.25. A property that only the
            // destination drives takes the branch below and gets its full value from the first
            // frame of the fade.
            for (int c = 0; c < arity; ++c) ch.values[c] += (v[c] - ch.values[c]) * weight;
        } else {
            std::copy(v, v + arity, ch.values);
        }
        ch.dirty = true;
    }
}

void Animator::FireClipEvents(const AnimatorStateDef& def, double from, double to, bool fromStart) {
    if (!def.clip || def.clip->events.empty()) return;
    const AnimWrapMode wrap = def.loop ? AnimWrapMode::Loop : AnimWrapMode::Once;
    // A handler may destroy this animator while several events are due; the rest are then skipped.
    Ref<Animator> self(this);
    animdetail::ForEachCrossed(
        *def.clip, wrap, from, to, fromStart,
        [&](const AnimationEventDef& e) {
            if (self) OnClipEvent.Invoke(e.name);
        },
        [] {});
}

void Animator::Advance(float dt) {
    if (!_controller) return;
    if (!_initialized) Initialize();
    Ref<Animator> self(this);
    // Holds the old controller, so the definitions referenced below stay valid after a handler
    // swaps it. The layers are rebuilt by a swap, hence a gone() check after each step that can
    // raise an event.
    const auto ctrl = _controller;
    // Handlers may destroy us or swap the controller: stop walking stale state if so.
    auto gone = [&] { return !self || _controller != ctrl; };
    // Scales fades as well as state times: at speed 2, a 0.3 s fade takes 0.15 s. A state's own
    // speed affects only its time.
    dt *= _speed;
    for (size_t li = 0; li < _layers.size() && !gone(); ++li) {
        const AnimatorLayerDef& def = _controller->layers[li];
        LayerRuntime& layer = _layers[li];
        if (layer.state < 0) continue;
        const AnimatorStateDef& cur = def.states[size_t(layer.state)];
        const double prevTime = layer.time;
        layer.time += double(dt) * cur.speed;
        const bool fresh = layer.fresh;
        // Cleared before the events fire, so a handler that calls Play can set it again.
        layer.fresh = false;
        FireClipEvents(cur, prevTime, layer.time, fresh);
        if (gone()) return;

        // No transitions are tested during a fade, nor in the step that ends it, so a trigger set
        // meanwhile waits for a later Advance.
        if (layer.next >= 0) {
            const AnimatorStateDef& nxt = def.states[size_t(layer.next)];
            const double prevNext = layer.nextTime;
            layer.nextTime += double(dt) * nxt.speed;
            const bool nf = layer.nextFresh;
            layer.nextFresh = false;
            FireClipEvents(nxt, prevNext, layer.nextTime, nf);
            if (gone()) return;
            layer.fadeElapsed += dt;
            if (layer.fadeElapsed >= layer.fadeDuration) FinishTransition(int(li));
            if (gone()) return;
        } else {
            // List order is priority: the first transition that passes is taken, at most one per
            // layer and step. A negative `from` matches any state, and then going to the current
            // state needs canTransitionToSelf.
            for (const AnimatorTransitionDef& t : def.transitions) {
                if (t.from >= 0 && t.from != layer.state) continue;
                if (t.from < 0 && t.to == layer.state && !t.canTransitionToSelf) continue;
                if (!ConditionsHold(t)) continue;
                if (t.hasExitTime && !ExitTimeReached(cur, prevTime, layer.time, t.exitTime)) continue;
                ConsumeTriggers(t);
                StartTransition(int(li), t.to, t.duration, t.offset);
                break;
            }
            if (gone()) return;
        }
    }
    if (gone()) return;

    // Pose: layers in order, later layers override; a fade mixes source and destination.
    for (size_t li = 0; li < _layers.size(); ++li) {
        LayerRuntime& layer = _layers[li];
        if (layer.state < 0) continue;
        // A new mark for each layer, so a destination mixes only with its own layer's source and
        // not with values from a lower layer or an earlier frame.
        ++_mark;
        if (layer.next >= 0) {
            // 0.1 s into a 0.4 s fade gives 0.25.
            const float w = layer.fadeDuration > 0.0f ? std::min(1.0f, layer.fadeElapsed / layer.fadeDuration) : 1.0f;
            // Must come before the destination, which mixes into the values written here.
            WriteState(int(li), layer.state, layer.time, 1.0f, true);
            WriteState(int(li), layer.next, layer.nextTime, w, false);
        } else {
            WriteState(int(li), layer.state, layer.time, 1.0f, false);
        }
    }
    for (Channel& ch : _channels) {
        // Channels that no state wrote this time are not applied, so their properties keep the
        // value they have.
        if (!ch.dirty) continue;
        ch.dirty = false;
        if (GameObject* go = ch.target.Get()) AnimatedProperties::Apply(ch.property, go, ch.values);
    }
}

// When the parameter counts already match nothing is reset, so values set before Awake stay.
void Animator::Awake() {
    // A scene file sets the controller field directly.
    if (_controller && _params.size() != _controller->parameters.size()) SetController(_controller);
}

void Animator::OnEnable() {
    animdetail::AnimSystem::Get().animators.Add(this);
    _registered = true;
    if (_resetOnEnable && _controller) {
        // Switched off with its object: start over like a fresh animator.
        _resetOnEnable = false;
        // Parameters go back to their defaults too, and the next Advance enters the default
        // states.
        SetController(_controller);
    }
}

// Disabling only the component keeps states, times and parameters, so enabling it again resumes
// where it stopped.
void Animator::OnDisable() {
    animdetail::AnimSystem::Get().animators.Remove(this);
    _registered = false;
    if (Enabled()) _resetOnEnable = true;  // the object went inactive, not the component
}

// The flag keeps the animator from being removed twice when OnDisable has already done it.
void Animator::OnDestroy() {
    if (_registered) animdetail::AnimSystem::Get().animators.Remove(this);
    _registered = false;
}

// Covers an animator destroyed while still registered, so that the system's list does not keep a
// dead entry.
Animator::~Animator() {
    if (_registered) animdetail::AnimSystem::Get().animators.Remove(this);
}

}  // namespace engine
