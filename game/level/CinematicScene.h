#pragma once
// One cut-scene of a level: a timeline that moves objects and a camera placeholder, filmed by
// the level's CinematicCamera between letterbox bars while the camera rig ignores the finger.
// Play, Pause and Stop are the designer's calls; the timeline's own played, paused and stopped
// reports do the rest (a timeline that ends by itself stops the scene). OnStopped follows every
// end: stopped, skipped with the back key, or played out.
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"

namespace game {

class CinematicCamera;

class CinematicScene : public engine::Component {
public:
    const char* TypeName() const override { return "CinematicScene"; }
    static void RegisterType();
    ~CinematicScene() override;

    enum class SceneState { IsPlaying = 0, IsPaused = 1, IsStopped = 2 };

    /// The cut-scene that is playing or paused now (the newest when several are), or null.
    static CinematicScene* Running();
    /// Stops the running cut-scene, as a back press does; false when none runs.
    static bool SkipRunning();

    void Play();
    void Pause();
    void Stop();

    SceneState CurrentState() const { return _state; }
    bool IsRunning() const { return _state != SceneState::IsStopped; }
    int Priority() const { return _Priority; }
    engine::PlayableDirector* Timeline() const { return _Timeline.Get(); }
    engine::Transform* SceneCameraTransform() const { return _SceneCameraTransform.Get(); }
    const engine::AnimationCurve& MovementCameraFactor() const { return _MovementCameraFactor; }
    const engine::AnimationCurve& RotationCameraFactor() const { return _RotationCameraFactor; }
    const engine::AnimationCurve& BlendToEndPositionFactor() const { return _BlendToEndPositionFactor; }
    /// Timeline time over its duration, in [0, 1].
    float Progress() const;

    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    engine::SceneEvent<> OnPlayed;
    engine::SceneEvent<> OnPaused;
    engine::SceneEvent<> OnStopped;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CinematicCamera;
    void Subscribe();
    void OnTimelinePlayed();
    void OnTimelinePaused();
    void OnTimelineStopped();
    void Release();

    int _Priority = 10;
    engine::Ref<engine::PlayableDirector> _Timeline;
    engine::Ref<engine::Transform> _SceneCameraTransform;
    // Per-second following rates and the blend back to the game camera, over progress 0..1.
    engine::AnimationCurve _MovementCameraFactor = engine::AnimationCurve::Constant(6.0f);
    engine::AnimationCurve _RotationCameraFactor = engine::AnimationCurve::Constant(6.0f);
    engine::AnimationCurve _BlendToEndPositionFactor = DefaultBlend();

    static engine::AnimationCurve DefaultBlend();

    SceneState _state = SceneState::IsStopped;
    engine::Ref<CinematicCamera> _cinematicCameraInstance;
    bool _subscribed = false;
    bool _inPlay = false;       // inside Play: the camera must not play this scene again
    bool _holdsInput = false;   // registered as an input blocker
    bool _barsShown = false;
    engine::Subscription _played, _paused, _stopped;
};

}  // namespace game
