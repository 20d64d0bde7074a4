#include "game/level/CinematicScene.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "game/level/CinematicBars.h"
#include "game/level/CinematicCamera.h"
#include "game/level/CinematicGlobalEvent.h"
#include "game/level/InputManager.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
// Scenes between their start and their end, oldest first.
std::vector<engine::Ref<CinematicScene>>& RunningScenes() {
    static std::vector<engine::Ref<CinematicScene>> list;
    return list;
}

void ForgetRunning(const CinematicScene* scene) {
    std::erase_if(RunningScenes(), [scene](const engine::Ref<CinematicScene>& r) { return !r || r.Get() == scene; });
}

CinematicGlobalEvent* Global() {
    return CinematicGlobalEvent::Instance();
}

// A placeholder on the game camera or the cinematic camera itself would film nothing (and lose
// its camera).
bool DrawsTheLevel(const engine::Transform* placeholder) {
    const engine::GameObject* go = placeholder->gameObject();
    return go->GetComponent<CinematicCamera>() || go->GetComponent<engine::CameraBrain>();
}
}  // namespace

CinematicScene::~CinematicScene() {
    ForgetRunning(this);
}

engine::AnimationCurve CinematicScene::DefaultBlend() {
    // Follows the placeholder for most of the scene, then eases back into the game camera.
    engine::AnimationCurve curve(engine::CurveInterpolation::Ease);
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.8f, 0.0f);
    curve.AddKey(1.0f, 1.0f);
    return curve;
}

CinematicScene* CinematicScene::Running() {
    auto& list = RunningScenes();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* scene = it->Get(); scene && scene->IsRunning()) return scene;
    return nullptr;
}

bool CinematicScene::SkipRunning() {
    auto* scene = Running();
    if (!scene) return false;
    engine::Log::Info("Cinematic skipped: {}", scene->gameObject()->Name());
    // Everything the cut-scene moves is left where its last frame puts it (a lid lifted, a
    // door open), not half way; the activation tracks settle as the timeline stops.
    if (auto* director = scene->Timeline(); director && director->Timeline()) {
        director->SetTime(director->Duration());
        director->Evaluate();
    }
    scene->Stop();
    return true;
}

float CinematicScene::Progress() const {
    auto* director = _Timeline.Get();
    if (!director || director->Duration() <= 0.0) return 0.0f;
    return static_cast<float>(std::clamp(director->Time() / director->Duration(), 0.0, 1.0));
}

void CinematicScene::Awake() {
    // Only the placeholder's transform is filmed: a camera left on it would draw as well.
    if (auto* placeholder = _SceneCameraTransform.Get(); placeholder && !DrawsTheLevel(placeholder))
        if (auto* camera = placeholder->gameObject()->GetComponent<engine::Camera>()) engine::DestroyImmediate(camera);
    Subscribe();
}

void CinematicScene::Start() {
    _cinematicCameraInstance.Reset(CinematicCamera::Instance());
    // A Play that came before the first frame (a level that opens with its cut-scene) stays.
    if (IsRunning()) return;
    _state = SceneState::IsStopped;
    if (auto* director = _Timeline.Get()) {
        director->Stop();
        director->SetTime(0.0);
    }
}

void CinematicScene::Subscribe() {
    auto* director = _Timeline.Get();
    if (_subscribed || !director) return;
    _subscribed = true;
    _played = director->Played.Subscribe(this, [this](engine::PlayableDirector*) { OnTimelinePlayed(); });
    _paused = director->Paused.Subscribe(this, [this](engine::PlayableDirector*) { OnTimelinePaused(); });
    _stopped = director->Stopped.Subscribe(this, [this](engine::PlayableDirector*) { OnTimelineStopped(); });
}

void CinematicScene::Play() {
    if (_state == SceneState::IsPlaying) return;
    auto* director = _Timeline.Get();
    Subscribe();
    if (!_cinematicCameraInstance) _cinematicCameraInstance.Reset(CinematicCamera::Instance());
    if (director && director->IsActiveAndEnabled()) {
        director->SetTime(0.0);
        _inPlay = true;
        director->Play();
        // Already running when asked (started by other wiring): the start happened unreported.
        if (_state != SceneState::IsPlaying && director->IsPlaying()) OnTimelinePlayed();
        _inPlay = false;
    }
    if (_state != SceneState::IsPlaying) {
        // A timeline that never reports its start would leave the camera asking the scene to
        // play again and again: the cut-scene is skipped instead, and whatever waits for its
        // end goes on.
        engine::Log::Warning("Cinematic '{}': its timeline did not start, the cut-scene is skipped",
                             gameObject()->Name());
        if (IsRunning()) Release();
        OnStopped.Invoke();
        return;
    }
    // The timeline reports its start inside its play call, so the bars come in with it.
    if (!_barsShown) {
        _barsShown = true;
        if (auto* bars = CinematicBars::Instance()) bars->SetActiveBars(true);
    }
    if (auto* camera = _cinematicCameraInstance.Get())
        camera->SetCurrentScene(this);
    else
        engine::Log::Warning("Cinematic '{}': the level has no CinematicCamera, the game camera stays",
                             gameObject()->Name());
    OnPlayed.Invoke();
}

void CinematicScene::Pause() {
    // Only a playing scene pauses: a stopped one has nothing to hold.
    if (_state != SceneState::IsPlaying) return;
    if (auto* director = _Timeline.Get()) director->Pause();
    if (_state == SceneState::IsPlaying) OnTimelinePaused();  // the timeline said nothing
    OnPaused.Invoke();
}

void CinematicScene::Stop() {
    if (_state == SceneState::IsStopped) return;
    if (auto* director = _Timeline.Get()) {
        director->Stop();
        director->SetTime(0.0);
    }
    if (_state != SceneState::IsStopped) OnTimelineStopped();  // the timeline said nothing
}

void CinematicScene::OnTimelinePlayed() {
    if (_state == SceneState::IsPlaying) return;
    // A timeline that starts on its own (play on awake) is no cut-scene until Play: Start stops it.
    if (_state == SceneState::IsStopped && !_inPlay) return;
    _state = SceneState::IsPlaying;
    ForgetRunning(this);
    RunningScenes().emplace_back(this);
    if (auto* input = InputManager::Instance()) input->AddInputBlocker(this);
    _holdsInput = true;
    engine::Log::Info("Cinematic started: {}", gameObject()->Name());
    if (auto* global = Global()) global->OnPlayed.Invoke();
}

void CinematicScene::OnTimelinePaused() {
    if (_state != SceneState::IsPlaying) return;
    _state = SceneState::IsPaused;
    if (auto* global = Global()) global->OnPaused.Invoke();
}

void CinematicScene::OnTimelineStopped() {
    if (_state == SceneState::IsStopped) return;
    Release();
    // A cut-scene switched off or torn down with its level did not end: what waits for its end
    // (a rescue's completion) must not run as the player leaves.
    auto* director = _Timeline.Get();
    if (!IsActiveAndEnabled() || !director || !director->IsActiveAndEnabled()) {
        engine::Log::Info("Cinematic left unfinished: {}", gameObject()->Name());
        return;
    }
    engine::Log::Info("Cinematic ended: {}", gameObject()->Name());
    if (auto* global = Global()) global->OnStopped.Invoke();
    // Raised at every end, stopped, skipped or played out, so wiring that goes on after the
    // cut-scene runs whichever way it ended.
    OnStopped.Invoke();
}

void CinematicScene::Release() {
    _state = SceneState::IsStopped;
    ForgetRunning(this);
    if (auto* camera = _cinematicCameraInstance.Get(); camera && camera->CurrentScene() == this)
        camera->ClearCurrentScene();
    if (_barsShown) {
        _barsShown = false;
        // Another cut-scene that still runs keeps the bars.
        if (auto* bars = CinematicBars::Instance(); bars && !Running()) bars->SetActiveBars(false);
    }
    if (_holdsInput) {
        _holdsInput = false;
        if (auto* input = InputManager::Instance()) input->RemoveInputBlocker(this);
    }
}

void CinematicScene::OnDisable() {
    // A level that goes (or wiring that switches the scene off) mid-cut-scene gives the camera,
    // the bars and the finger back.
    if (IsRunning()) Release();
}

void CinematicScene::OnDestroy() {
    if (IsRunning()) Release();
    _played.Reset();
    _paused.Reset();
    _stopped.Reset();
}

void CinematicScene::CheckFields(std::vector<engine::FieldProblem>& out) const {
    auto* director = _Timeline.Get();
    if (!director)
        out.push_back({gameObject(), "CinematicScene._Timeline", "names no timeline player: the cut-scene would be skipped"});
    else if (!director->Timeline())
        out.push_back({gameObject(), "CinematicScene._Timeline",
                       "its timeline player has no timeline: the cut-scene would be skipped"});
    else if (director->ExtrapolationMode() != engine::DirectorWrapMode::None)
        out.push_back({gameObject(), "CinematicScene._Timeline",
                       "its timeline player does not stop at the end (wrap mode None): the cut-scene would never end"});
    if (!_SceneCameraTransform)
        out.push_back({gameObject(), "CinematicScene._SceneCameraTransform", "names no camera placeholder"});
    else if (DrawsTheLevel(_SceneCameraTransform.Get()))
        out.push_back({gameObject(), "CinematicScene._SceneCameraTransform",
                       "is a camera that draws the level: the placeholder is an object of its own"});
    auto checkCurve = [&](const engine::AnimationCurve& curve, const char* key) {
        for (size_t i = 1; i < curve.keys.size(); ++i)
            if (curve.keys[i].x < curve.keys[i - 1].x) {
                out.push_back({gameObject(), key, "keys must be in time order"});
                return;
            }
    };
    checkCurve(_MovementCameraFactor, "CinematicScene._MovementCameraFactor");
    checkCurve(_RotationCameraFactor, "CinematicScene._RotationCameraFactor");
    checkCurve(_BlendToEndPositionFactor, "CinematicScene._BlendToEndPositionFactor");
}

void CinematicScene::RegisterType() {
    engine::meta::Class<CinematicScene>("CinematicScene")
        .Base<engine::Component>()
        .Field("_Priority", &CinematicScene::_Priority)
        .Field("_Timeline", &CinematicScene::_Timeline)
        .Field("_SceneCameraTransform", &CinematicScene::_SceneCameraTransform)
        .Field("_MovementCameraFactor", &CinematicScene::_MovementCameraFactor)
        .Field("_RotationCameraFactor", &CinematicScene::_RotationCameraFactor)
        .Field("_BlendToEndPositionFactor", &CinematicScene::_BlendToEndPositionFactor)
        .Field("OnPlayed", &CinematicScene::OnPlayed)
        .Field("OnPaused", &CinematicScene::OnPaused)
        .Field("OnStopped", &CinematicScene::OnStopped)
        .Method("Play", &CinematicScene::Play)
        .Method("Pause", &CinematicScene::Pause)
        .Method("Stop", &CinematicScene::Stop);
}

}  // namespace game
