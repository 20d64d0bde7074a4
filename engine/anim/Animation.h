#pragma once
// The simple clip player: named clips on one object, one playing at a time.
//
//   auto* anim = go->AddComponent<Animation>();
//   anim->AddClip(AnimationClip::Load("anim/window_open"));
//   anim->Play("window_open");   // false when there is no such clip
//   anim->Sample();              // apply the first frame now
//
// Clips play in the frame's update phase (after components' Update), in scaled time unless
// told otherwise. Curve targets are looked up once when a clip starts.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animation : public Component {
public:
    const char* TypeName() const override { return "Animation"; }
    static void RegisterType();
    ~Animation() override;

    /// Adds a clip under `name` (default: the clip's own name), replacing one of that name.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return int(_clips.size()); }
    /// The default clip (played by Play() and, with PlayAutomatically, when enabled).
    AnimationClip* Clip() const { return _defaultClip.get(); }
    void SetClip(std::shared_ptr<AnimationClip> clip);

    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }
    /// Overrides every clip's wrap mode unless Default.
    AnimWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(AnimWrapMode mode) { _wrapMode = mode; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool UseUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool unscaled) { _unscaled = unscaled; }

    /// Plays the default clip from the start; false when there is none.
    bool Play();
    /// Plays a clip by name from the start; false (and nothing changes) when there is none.
    bool Play(std::string_view name);
    /// Designer form of Play(name).
    void PlayClip(const std::string& name) { Play(std::string_view(name)); }
    /// Stops playing; the pose stays as it is.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const { return _playing && _currentName == name; }
    /// Name of the clip playing (or last played).
    const std::string& CurrentClipName() const { return _currentName; }

    /// Seconds of play of the current clip (keeps growing through loops).
    float Time() const { return float(_time); }
    void SetTime(float seconds);
    /// Time over the clip's length.
    float NormalizedTime() const;
    /// Applies the current clip at the current time now (without waiting for the frame).
    void Sample();
    /// Looks up curve targets again (after the hierarchy below changed).
    void Rebind();

    /// An event of the playing clip was passed: its name.
    Event<const std::string&> OnClipEvent;
    /// The playing clip reached its end (each pass for looping clips): the clip name.
    Event<const std::string&> OnClipEnd;

    /// Advances by `dt` seconds and applies (the frame system calls this).
    void Advance(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    AnimWrapMode EffectiveWrap() const;
    void StartClip(const Entry& entry);

    std::vector<Entry> _clips;
    std::vector<std::shared_ptr<AnimationClip>> _clipAssets;  // the scene file's list
    std::shared_ptr<AnimationClip> _defaultClip;
    animdetail::BoundClip _bound;
    std::string _currentName;
    double _time = 0.0;
    float _speed = 1.0f;
    AnimWrapMode _wrapMode = AnimWrapMode::Default;
    bool _playAutomatically = true;
    bool _playing = false;
    bool _fromStart = false;  // events at time 0 fire on the first advance
    bool _unscaled = false;
    bool _registered = false;
};

}  // namespace engine
