#pragma once
// Plays a TimelineAsset on its object: animation clips on targets, activation of objects,
// camera shots (raising a virtual camera's priority for the shot) and signals.
//
// Play() raises Played before it returns; Pause() raises Paused; Stop() and the end of a
// timeline whose wrap mode is None raise Stopped. Signals fire when play passes their time, in
// time order (tracks in authored order for equal times), before the Stopped of the last frame.
// A track whose target or camera cannot be found is logged once and skipped.
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/detail/ClipBinding.h"
#include "engine/event/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class VirtualCamera;

enum class DirectorWrapMode {
    Hold,  ///< stays on the last frame, still playing
    Loop,  ///< starts over
    None,  ///< stops at the end
};

enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

enum class PlayState { Playing, Paused, Stopped };

class PlayableDirector : public Component {
public:
    const char* TypeName() const override { return "PlayableDirector"; }
    static void RegisterType();

    PlayableDirector();
    ~PlayableDirector() override;

    void SetTimeline(std::shared_ptr<TimelineAsset> timeline);
    const std::shared_ptr<TimelineAsset>& Timeline() const { return _timeline; }
    /// Binds a track (by name) to an object, overriding its authored target.
    void SetBinding(std::string_view trackName, GameObject* target);

    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    DirectorWrapMode ExtrapolationMode() const { return _wrap; }
    void SetExtrapolationMode(DirectorWrapMode mode) { _wrap = mode; }
    DirectorUpdateMode TimeUpdateMode() const { return _updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { _updateMode = mode; }

    /// Starts (or resumes) playing; raises Played. Nothing while already playing.
    void Play();
    /// Pauses; raises Paused. Nothing unless playing.
    void Pause();
    /// Continues a paused timeline; raises Played.
    void Resume();
    /// Stops and rewinds to 0; raises Stopped. Nothing when already stopped.
    void Stop();
    PlayState State() const { return _state; }
    bool IsPlaying() const { return _state == PlayState::Playing; }

    double Time() const { return _time; }
    /// Moves the play head (applied at the next update or Evaluate()); passing signals this way
    /// does not fire them.
    void SetTime(double seconds);
    double Duration() const { return _timeline ? _timeline->duration : 0.0; }
    /// Applies every track at the current time now.
    void Evaluate();

    Event<PlayableDirector*> Played;
    Event<PlayableDirector*> Paused;
    Event<PlayableDirector*> Stopped;
    /// A signal was passed: its name.
    Event<const std::string&> OnSignal;

    /// Advances by `dt` seconds (the frame system calls this; Manual mode leaves it to you).
    void Advance(double dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct TrackRuntime;
    struct SignalRef {
        double time;
        int track;
        int index;
    };
    void Bind();
    GameObject* ResolveTarget(const TimelineTrackDef& track) const;
    void ApplyTracks(double time);
    void FireSignals(double from, double to, bool inclusiveFrom);
    void RestoreAfterPlayback();

    std::shared_ptr<TimelineAsset> _timeline;
    std::vector<std::pair<std::string, Ref<GameObject>>> _bindings;
    std::vector<TrackRuntime> _tracks;
    std::vector<SignalRef> _signals;  // every signal, in firing order
    bool _bound = false;
    bool _playOnAwake = true;
    DirectorWrapMode _wrap = DirectorWrapMode::None;
    DirectorUpdateMode _updateMode = DirectorUpdateMode::GameTime;
    PlayState _state = PlayState::Stopped;
    double _time = 0.0;
    bool _fresh = true;  // signals at the start time fire on the first advance
    bool _registered = false;
};

namespace anim {
/// Registers the clip player, the animator and the timeline player with the type registry.
void RegisterTypes();
}  // namespace anim

}  // namespace engine
