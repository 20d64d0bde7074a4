/*
 * Plays one clip at a time on its object, chosen from a table of named clips. Play binds the clip
 * and rewinds; while the component is enabled, the animation system calls Advance each frame,
 * which moves the time, writes the pose and then reports crossed events and clip ends. The time is
 * kept unwrapped, and the wrap mode is applied when sampling. Handlers run last, because they may
 * start another clip or destroy the component.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/detail/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    // Clips under their own names are also the designer list, which copies of this object
    // (Instantiate) start from.
    if (name == clip->name && std::find(_clipAssets.begin(), _clipAssets.end(), clip) == _clipAssets.end())
        _clipAssets.push_back(clip);
    // A name already in the table gets the new clip, so names stay unique.
    for (auto& e : _clips)
        if (e.name == name) {
            e.clip = std::move(clip);
            return;
        }
    _clips.push_back({std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
    for (auto it = _clips.begin(); it != _clips.end(); ++it)
        if (it->name == name) {
            // Stops before the entry goes. The asset list is cleaned while the iterator is still
            // valid.
            if (_playing && _currentName == name) Stop();
            std::erase(_clipAssets, it->clip);
            _clips.erase(it);
            return;
        }
}

// The pointer is not an owner; it is null for an unknown name.
AnimationClip* Animation::GetClip(std::string_view name) const {
    for (auto& e : _clips)
        if (e.name == name) return e.clip.get();
    return nullptr;
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    _defaultClip = clip;
    if (clip && !GetClip(clip->name)) AddClip(clip);
}

// A default clip missing from the table is still played, through a temporary entry under its own
// name.
bool Animation::Play() {
    if (!_defaultClip) return false;
    for (auto& e : _clips)
        if (e.clip == _defaultClip) {
            StartClip(e);
            return true;
        }
    StartClip({_defaultClip->name, _defaultClip});
    return true;
}

bool Animation::Play(std::string_view name) {
    for (auto& e : _clips)
        if (e.name == name) {
            StartClip(e);
            return true;
        }
    return false;
}

void Animation::StartClip(const Entry& entry) {
    _currentName = entry.name;
    // Binding is skipped when the same clip is replayed.
    if (_bound.Clip() != entry.clip) _bound.Bind(gameObject(), entry.clip);
    _time = 0.0;
    _playing = true;
    _fromStart = true;
}

// The binding is kept and no pose is written, so the object stays as last sampled.
void Animation::Stop() {
    _playing = false;
    _time = 0.0;
}

void Animation::Stop(std::string_view name) {
    if (_currentName == name) Stop();
}

void Animation::SetTime(float seconds) {
    _time = seconds < 0.0f ? 0.0 : seconds;
    // Landing on zero counts as a new start for event reporting.
    _fromStart = _time == 0.0;
}

float Animation::NormalizedTime() const {
    const auto& clip = _bound.Clip();
    if (!clip || clip->length <= 0.0f) return 0.0f;
    return float(_time / clip->length);
}

AnimWrapMode Animation::EffectiveWrap() const {
    if (_wrapMode != AnimWrapMode::Default) return _wrapMode;
    return _bound.Clip() ? _bound.Clip()->wrap : AnimWrapMode::Once;
}

// Writes the pose at the current time without moving it or raising events.
void Animation::Sample() {
    const auto& clip = _bound.Clip();
    if (!clip) return;
    _bound.Apply(animdetail::WrapClipTime(_time, clip->length, EffectiveWrap()));
}

// Binds the same clip again to the object; the copy keeps the clip alive while the binding is
// replaced.
void Animation::Rebind() {
    auto clip = _bound.Clip();
    _bound.Bind(gameObject(), clip);
}

void Animation::Advance(float dt) {
    if (!_playing) return;
    auto clip = _bound.Clip();  // a handler may switch clips: keep this one alive
    if (!clip) {
        _playing = false;
        return;
    }
    const AnimWrapMode wrap = EffectiveWrap();
    const double from = _time;
    double to = _time + double(dt) * _speed;
    // With a negative speed, playback stops going back at zero.
    if (to < 0.0) to = 0.0;
    const bool fromStart = _fromStart;
    _fromStart = false;
    _time = to;
    // For a one-second clip played Once, a step from 0.9 to 1.1 finishes: the pose is written for
    // 1.1, then the time returns to 0. Events are still searched from 0.9 to 1.1.
    const bool finishes = wrap == AnimWrapMode::Once && to >= clip->length;

    _bound.Apply(animdetail::WrapClipTime(to, clip->length, wrap));
    // Done before the handlers run, so a replay started by one of them is not undone.
    if (finishes) {
        _playing = false;
        _time = 0.0;
    }

    if (clip->events.empty() && !OnClipEnd.HasListeners()) return;
    // Handlers may stop, replay or destroy us: re-check after each call.
    Ref<Animation> self(this);
    const std::string name = _currentName;  // handlers may start another clip
    animdetail::ForEachCrossed(
        *clip, wrap, from, to, fromStart,
        [&](const AnimationEventDef& e) {
            if (self) OnClipEvent.Invoke(e.name);
        },
        [&]() {
            if (self) OnClipEnd.Invoke(name);
        });
}

void Animation::Awake() {
    const auto listed = _clipAssets;  // AddClip may append to it
    for (auto& clip : listed) AddClip(clip);
    // Puts the default clip in the table when no clip has its name yet.
    if (_defaultClip) SetClip(_defaultClip);
}

void Animation::OnEnable() {
    animdetail::AnimSystem::Get().animations.Add(this);
    _registered = true;
    if (_playAutomatically && !_playing && _defaultClip) Play();
}

void Animation::OnDisable() {
    animdetail::AnimSystem::Get().animations.Remove(this);
    _registered = false;
    // A disabled player forgets what it played, as an object switched off and on replays.
    _playing = false;
    _time = 0.0;
}

void Animation::OnDestroy() {
    // The flag avoids a second removal when OnDisable has already run.
    if (_registered) animdetail::AnimSystem::Get().animations.Remove(this);
    _registered = false;
}

Animation::~Animation() {
    if (_registered) animdetail::AnimSystem::Get().animations.Remove(this);
}

}  // namespace engine
