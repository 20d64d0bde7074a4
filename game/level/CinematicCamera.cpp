/*
 * Lends the level's view to a cut-scene and hands it back. CinematicScene::Play calls
 * SetCurrentScene, which copies the game camera's settings and pose, switches that camera off and
 * this one on. From then on the callback chosen by _UpdateMethod runs Follow, until the scene's
 * release calls ClearCurrentScene. The scene and this camera can call each other, so
 * SetCurrentScene guards against a play request that loops.
 */
#include "game/level/CinematicCamera.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/level/CinematicScene.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {
// Normalised interpolation along the shorter arc; t is not clamped.
engine::Quaternion Nlerp(const engine::Quaternion& a, engine::Quaternion b, float t) {
    // A quaternion and its negative are the same rotation. With a dot product of -0.9, flipping b
    // makes it 0.9, and the blend no longer takes the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}
}  // namespace

CinematicCamera::~CinematicCamera() = default;

CinematicScene* CinematicCamera::CurrentScene() const {
    return _currentScene.Get();
}

void CinematicCamera::Init() {
    _mainCamera.Reset(GetComponent<engine::Camera>());
    // Off while no cut-scene plays: the game camera draws the level.
    if (auto* own = _mainCamera.Get()) own->SetEnabled(false);
}

// Falls back to the given camera when there is no cinematic camera, no current scene or no Camera
// component to film with.
engine::Camera* CinematicCamera::ViewCamera(engine::Camera* gameCamera) {
    auto* self = Instance();
    if (self && self->CurrentScene() && self->MainCamera()) return self->MainCamera();
    return gameCamera;
}

// A scene that is already current is left alone, so playing it again from a pause keeps the
// filming pose instead of jumping back to the game camera's.
void CinematicCamera::SetCurrentScene(CinematicScene* scene) {
    if (!scene || scene == CurrentScene()) return;
    if (scene->CurrentState() != CinematicScene::SceneState::IsPlaying) {
        // The scene comes back here once its timeline has reported its start; asking again
        // from inside that play would never end.
        if (_playDepth > 0 || scene->_inPlay) {
            engine::Log::Warning("Cinematic camera: '{}' did not start, nothing to film", scene->gameObject()->Name());
            return;
        }
        // Play calls this method again once the scene is playing, and that inner call sets the
        // camera up, so the outer one has nothing left to do. While the depth is above zero, a
        // request for a scene that is not playing is refused.
        ++_playDepth;
        scene->Play();
        --_playDepth;
        return;
    }
    auto* own = _mainCamera.Get();
    auto* game = _GameCamera.Get();
    // The scene becomes current even without an own camera; the game camera then stays on and
    // ViewCamera keeps returning it.
    _currentScene.Reset(scene);
    if (!own) return;
    // Filming starts from the game camera's view, so the move to the placeholder begins where the
    // player was looking. A scene that replaces another also starts from there, not from the
    // previous scene's last pose.
    if (game) {
        own->SetOrthographic(game->Orthographic());
        own->SetFieldOfView(game->FieldOfView());
        own->SetOrthographicSize(game->OrthographicSize());
        own->SetNearClipPlane(game->NearClipPlane());
        own->SetFarClipPlane(game->FarClipPlane());
        own->SetClearFlags(game->ClearFlags());
        own->SetBackgroundColor(game->BackgroundColor());
        own->SetCullingMask(game->CullingMask());
        transform()->SetPosition(game->transform()->Position());
        transform()->SetRotation(game->transform()->Rotation());
        game->SetEnabled(false);
    }
    own->SetDepth(static_cast<float>(scene->Priority()));
    own->SetEnabled(true);
}

// Settings were copied one way only, so the game camera needs nothing restored but its switch. A
// scene calls this only while it is still the current one, so an older scene that ends does not
// cut off a newer one.
void CinematicCamera::ClearCurrentScene() {
    if (auto* own = _mainCamera.Get()) own->SetEnabled(false);
    if (auto* game = _GameCamera.Get()) game->SetEnabled(true);
    _currentScene.Reset();
}

float CinematicCamera::CurrentDeltaTime() {
    // The engine keeps no smoothed or capture frame time: both read the frame time.
    switch (_UpdateMethod) {
        // Per-frame methods tell only unscaled time apart; the fixed modes read the frame time
        // here.
        case UpdateMethod::Update:
        case UpdateMethod::LateUpdate:
            return _DeltaTime == DeltaTime::UnscaledDeltaTime ? engine::Time::unscaledDeltaTime()
                                                               : engine::Time::deltaTime();
        case UpdateMethod::FixedUpdate:
            switch (_DeltaTime) {
                case DeltaTime::UnscaledDeltaTime:
                    return engine::Time::unscaledDeltaTime();
                case DeltaTime::FixedDeltaTime:
                    return engine::Time::fixedDeltaTime();
                case DeltaTime::FixedUnscaledDeltaTime:
                    // Undoes the time scale: a fixed step of 0.02 at scale 0.5 gives 0.04. At
                    // scale 0 the plain step is used, which avoids dividing by zero.
                    return engine::Time::timeScale() > 0.0f ? engine::Time::fixedDeltaTime() / engine::Time::timeScale()
                                                            : engine::Time::fixedDeltaTime();
                default:
                    return engine::Time::deltaTime();
            }
    }
    // Reached only when _UpdateMethod holds a number outside its enum; the time mode is then reset
    // as well.
    _DeltaTime = DeltaTime::DeltaTime;
    return engine::Time::deltaTime();
}

void CinematicCamera::Follow(float dt) {
    auto* scene = _currentScene.Get();
    auto* placeholder = scene ? scene->SceneCameraTransform() : nullptr;
    auto* game = _GameCamera.Get();
    if (!placeholder || !game) return;
    // Progress runs from 0 to 1, so the curves are laid out over the share of the scene played,
    // not over seconds.
    const float t = scene->Progress();
    const float m = scene->MovementCameraFactor().Evaluate(t, 1.0f);
    const float r = scene->RotationCameraFactor().Evaluate(t, 1.0f);
    const float e = engine::Mathf::Clamp01(scene->BlendToEndPositionFactor().Evaluate(t, 0.0f));

    engine::Transform* self = transform();
    const engine::Vector3 S = placeholder->Position();
    const engine::Vector3 G = game->transform()->Position();
    const engine::Vector3 P = self->Position();
    const engine::Vector3 target = S + (G - S) * e;
    const engine::Vector3 P1 = P + m * dt * (target - P);
    // At e = 1 this lands exactly on the game camera whatever the rate or time step, so handing
    // the view back shows no jump.
    self->SetPosition(P1 + (G - P1) * e);

    // The placeholder's world rotation, so that a placeholder under a moving parent is filmed
    // the way it is seen.
    const engine::Quaternion L = placeholder->Rotation();
    const engine::Quaternion Q = game->transform()->Rotation();
    const engine::Quaternion R = self->Rotation();
    // Rotation takes the same three steps as position: blend the target, approach it at the rate,
    // then blend toward the game camera.
    const engine::Quaternion A = Nlerp(L, Q, e);
    const engine::Quaternion B = Nlerp(R, A, r * dt);
    self->SetRotation(Nlerp(B, Q, e));
}

// Each of the three callbacks tests the setting, so only the chosen phase moves the camera.
void CinematicCamera::Update() {
    if (_UpdateMethod == UpdateMethod::Update && CurrentScene()) Follow(CurrentDeltaTime());
}
void CinematicCamera::LateUpdate() {
    if (_UpdateMethod == UpdateMethod::LateUpdate && CurrentScene()) Follow(CurrentDeltaTime());
}
void CinematicCamera::FixedUpdate() {
    if (_UpdateMethod == UpdateMethod::FixedUpdate && CurrentScene()) Follow(CurrentDeltaTime());
}

// The checks are independent, so one run can report several problems. A game camera on this same
// object is refused because Init would switch it off at level start.
void CinematicCamera::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (!_GameCamera)
        out.push_back({gameObject(), "CinematicCamera._GameCamera", "names no game camera to hand back to"});
    else if (_GameCamera.Get()->gameObject() == gameObject())
        out.push_back({gameObject(), "CinematicCamera._GameCamera", "is this camera itself: it needs its own object"});
    if (!GetComponent<engine::Camera>())
        out.push_back({gameObject(), "CinematicCamera", "needs a Camera on the same object to film with"});
    // The enum can hold a number that names none of its values; no callback would then match and
    // the camera would never follow.
    const int method = static_cast<int>(_UpdateMethod);
    if (method < 0 || method > 2)
        out.push_back({gameObject(), "CinematicCamera._UpdateMethod",
                       fmt::format("{} is not 0 (fixed step), 1 (every frame) or 2 (after every frame)", method)});
    const int delta = static_cast<int>(_DeltaTime);
    if (delta < 0 || delta > 5)
        out.push_back({gameObject(), "CinematicCamera._DeltaTime", fmt::format("{} is not between 0 and 5", delta)});
}

void CinematicCamera::RegisterType() {
    engine::meta::Enum<UpdateMethod>("CinematicCamera.UpdateMethod")
        .Value("FixedUpdate", UpdateMethod::FixedUpdate)
        .Value("Update", UpdateMethod::Update)
        .Value("LateUpdate", UpdateMethod::LateUpdate);
    engine::meta::Enum<DeltaTime>("CinematicCamera.DeltaTime")
        .Value("DeltaTime", DeltaTime::DeltaTime)
        .Value("SmoothDeltaTime", DeltaTime::SmoothDeltaTime)
        .Value("UnscaledDeltaTime", DeltaTime::UnscaledDeltaTime)
        .Value("FixedDeltaTime", DeltaTime::FixedDeltaTime)
        .Value("FixedUnscaledDeltaTime", DeltaTime::FixedUnscaledDeltaTime)
        .Value("CaptureDeltaTime", DeltaTime::CaptureDeltaTime);
    // Only the settings are registered; the current scene, the own camera and the play depth are
    // set at run time.
    engine::meta::Class<CinematicCamera>("CinematicCamera")
        .Base<engine::Component>()
        .Field("_GameCamera", &CinematicCamera::_GameCamera)
        .Field("_UpdateMethod", &CinematicCamera::_UpdateMethod)
        .Field("_DeltaTime", &CinematicCamera::_DeltaTime);
}

}  // namespace game
