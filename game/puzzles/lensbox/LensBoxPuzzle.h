#pragma once
// The light box: a ray leaves a fixed emitter, bounces off mirrors the player slides along their
// tracks and is won when it ends in a target with the colour the next goal asks for, while no
// mirror is held. The ray is traced again every frame and drawn as a line with a colour per
// vertex; a coloured mirror tints it from the point of reflection on.
//
// Goals are played colour by colour: each win freezes the ray, locks the mirrors of that colour
// for good and stills the rest; showing the box again while goals remain plays the next one.
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/ui/EventHandlers.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/puzzles/lensbox/LensBoxTrace.h"

#include <memory>
#include <vector>

namespace engine {
class RectTransform;
namespace ui {
class UILineRenderer;
}
}  // namespace engine

namespace game {

class LensBoxPuzzle;

/// Absorbs the ray; the drawn ray reaches a little way into it.
class LensBoxRayTarget : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "LensBoxRayTarget"; }
    engine::Vector2 GetEndPoint(engine::Vector2 direction, const LensBoxHit& hit) const;
};

/// A mirror on a track. Its collider sits on a child; the face reflects along `_reflectBase`'s up
/// axis, bent towards a circle below it when `_sphericalReflectRatio` is above 0.
class LensBoxMirror : public Puzzles::Common::PuzzleItem,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler {
public:
    const char* TypeName() const override { return "LensBoxMirror"; }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    /// Grabs the mirror for a pointer at a world position (the canvas's pointer events call it).
    void BeginDrag(int pointerId, engine::Vector2 pointer);
    /// Lets go; the puzzle hears it (a hint being played back moves on).
    void EndDrag();
    /// Moves the mirror as the finger at `pointer` would, held on its track.
    void DragTo(engine::Vector2 pointer);

    /// The bounce off this mirror, showing the splash where the ray hits the face.
    bool GetReflection(engine::Vector2 ray, const LensBoxHit& hit, engine::Vector2& reflection);
    MirrorFace Face() const;
    bool IsAnimating() const override { return _drag; }
    engine::Color Color() const { return _color; }
    bool Colored() const { return _color != engine::Color(0.0f); }
    engine::RectTransform* Slider() const;
    bool SliderIsVertical() const { return _sliderIsVertical; }
    /// The world point on the track nearest to `p` (the track's ends hold the mirror).
    engine::Vector3 OnTrack(engine::Vector2 p) const;
    void SetStartValues() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    friend void RegisterLensBoxTypes();
    engine::Ref<engine::Transform> _slider;
    bool _sliderIsVertical = false;
    engine::Ref<engine::Transform> _reflectBase;
    float _sphericalReflectRatio = 0.0f;
    float _sphericalReflectRadius = 500.0f;
    engine::Color _color{0.0f};
    engine::Ref<engine::Transform> _splash;
    bool _drag = false;
    engine::Vector3 _offset{0.0f};
    int32_t _pointerId = -1;
    engine::Vector3 _startPosition{0.0f};
    engine::Vector2 _startAnchored{0.0f};
};

/// The emitter: the ray starts at its position and points along its right axis.
class LensBoxRay : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "LensBoxRay"; }
    LensBoxRayTarget* Target() const { return _path.target; }
    engine::Color Color() const { return _path.color; }
    const LensBoxPath& Path() const { return _path; }
    engine::Color StartColor() const { return _startColor; }
    /// Traces the ray through the live colliders and redraws the line.
    void Trace();

protected:
    void Update() override;

private:
    friend void RegisterLensBoxTypes();
    engine::Ref<engine::ui::UILineRenderer> _lineRenderer;
    engine::Color _startColor{1.0f};
    LensBoxPath _path;
    std::vector<engine::Vector2> _linePoints;  ///< in the line renderer's space
    bool _warnedCycle = false;
    bool _warnedOpen = false;
};

/// The box as the file lays it out, read alike at creation and by the layout check.
struct LensBoxStart {
    LensBoxRay* ray = nullptr;
    std::vector<LensBoxMirror*> mirrors;
    bool broken = false;
};

class LensBoxPuzzle : public Puzzles::Common::Puzzle {
public:
    /// How near its hinted place a mirror must be let go to count as put there (world units).
    static constexpr float kHintReach = 40.0f;

    struct Target {
        engine::Color RayColor{1.0f};
        bool Complete = false;
        engine::SceneEvent<> OnComplete;
    };

    const char* TypeName() const override { return "LensBoxPuzzle"; }
    LensBoxRay* Ray() const { return _ray.Get(); }
    const std::vector<engine::Ref<LensBoxMirror>>& Mirrors() const { return _mirrors; }
    const std::vector<Target>& Targets() const { return _targets; }
    /// The first goal not yet met, or -1.
    int NextTarget() const;

    /// A mirror was let go: a hint being played back moves on when it lies where the hint says.
    void MirrorReleased(LensBoxMirror* mirror);
    void MirrorGrabbed(LensBoxMirror* mirror);
    /// Every held mirror lets go, so nothing is dragged while hidden.
    void Hide() override;
    /// Mirrors back to their start places and the ray tracing again; a goal met but not yet
    /// announced is open again.
    void Restart() override;

    LensBoxStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    friend void RegisterLensBoxTypes();
    void HandlePuzzleComplete(int target);

    engine::Ref<LensBoxRay> _ray;
    std::vector<engine::Ref<LensBoxMirror>> _mirrors;
    std::vector<Target> _targets;
    std::shared_ptr<engine::AudioClip> _grabSound;
    std::shared_ptr<engine::AudioClip> _releaseSound;
    std::shared_ptr<engine::AudioClip> _completeSound;
    bool _broken = false;
    int _announcing = -1;  ///< the goal just met, until the controller hears of it
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterLensBoxTypes();

}  // namespace game
