#pragma once
// The camera that films cut-scenes, on its own object next to the level's rendering camera.
// While a CinematicScene is current it draws instead of the game camera and follows the
// scene's camera placeholder at the scene's per-second rates, blending back toward the game
// camera as the scene's blend curve rises; then the game camera takes over again.
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/core/MonoSingleton.h"

namespace game {

class CinematicScene;

class CinematicCamera : public MonoSingleton<CinematicCamera> {
public:
    const char* TypeName() const override { return "CinematicCamera"; }
    static void RegisterType();
    ~CinematicCamera() override;

    /// When the camera follows the placeholder.
    enum class UpdateMethod { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
    /// Which time step scales the following rates.
    enum class DeltaTime {
        DeltaTime = 0,
        SmoothDeltaTime = 1,
        UnscaledDeltaTime = 2,
        FixedDeltaTime = 3,
        FixedUnscaledDeltaTime = 4,
        CaptureDeltaTime = 5,
    };

    /// Films the scene (playing it first when it is not playing yet).
    void SetCurrentScene(CinematicScene* scene);
    void ClearCurrentScene();

    CinematicScene* CurrentScene() const;
    engine::Camera* MainCamera() const { return _mainCamera.Get(); }
    engine::Camera* GameCamera() const { return _GameCamera.Get(); }
    /// The camera that draws the level now: this one while a scene is current, else the game's.
    static engine::Camera* ViewCamera(engine::Camera* gameCamera);
    float CurrentDeltaTime();

    UpdateMethod GetUpdateMethod() const { return _UpdateMethod; }
    void SetUpdateMethod(UpdateMethod method) { _UpdateMethod = method; }
    void SetDeltaTime(DeltaTime mode) { _DeltaTime = mode; }
    void SetGameCamera(engine::Camera* camera) { _GameCamera.Reset(camera); }

    /// One step of following the placeholder with the time step `dt`.
    void Follow(float dt);

    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

protected:
    void Init() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Camera> _GameCamera;
    UpdateMethod _UpdateMethod = UpdateMethod::Update;
    DeltaTime _DeltaTime = DeltaTime::SmoothDeltaTime;
    engine::Ref<CinematicScene> _currentScene;
    engine::Ref<engine::Camera> _mainCamera;
    int _playDepth = 0;  // SetCurrentScene asking a scene to play
};

}  // namespace game
