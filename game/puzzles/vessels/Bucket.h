#pragma once
// A vessel's body and its animations: a tap fills or empties it, a drag carries it to another
// vessel and a drop pours into it. Every animation is one tween sequence; while it runs the
// vessel takes neither taps nor drags.
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/puzzles/controls/Draggable.h"

#include <vector>

namespace game {

class VesselsPuzzleItem;

/// The water surface inside a vessel, raised and widened along two curves over the fill ratio.
class BucketWater : public engine::Component {
public:
    const char* TypeName() const override { return "BucketWater"; }
    void SetLevel(float ratio);

    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    engine::AnimationCurve _heightCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _refScale = 1.0f;
    float _refHeight = 1.0f;
    bool _scaleInXY = false;
};

class Bucket : public Puzzles::Controls::Draggable, public Puzzles::Common::IClickHandler {
public:
    /// The pour's parts, in seconds.
    static constexpr float kApproach = 1.5f, kTilt = 1.0f, kStream = 2.0f, kPause = 0.1f, kReturn = 1.0f,
                           kSettle = 0.5f, kGlideBack = 2.0f;
    /// The share of the level change shown while the vessel tilts.
    static constexpr float kTiltShare = 0.3f;
    /// How far a drop looks for the vessel under the finger.
    static constexpr float kDropReach = 100.0f;

    const char* TypeName() const override { return "Bucket"; }
    Puzzles::Common::InteractType GetInteractType() const override {
        return Puzzles::Common::InteractType::Click | Puzzles::Common::InteractType::Drag;
    }
    void Click(Puzzles::Common::IInteract& intrc) override;
    /// The tap itself (scripts and tests).
    void Tap();
    bool CanDrag() const override;
    void HandleDragEnd(engine::Ray ray) override;
    /// Pours into `target` (already a vessel that takes water): units move at once, the picture follows.
    bool PourInto(VesselsPuzzleItem* target);

    VesselsPuzzleItem* Vessel() const;
    bool IsAnimating() const { return _animating; }
    bool FillOnClick() const { return _fillOnClick; }
    float Height() const { return _height; }
    float Radius() const { return _radius; }
    float ShownRatio() const { return _filled; }
    /// Where the vessel stands when at rest.
    engine::Vector3 RestPosition() const;
    /// A vessel of no height, a negative radius, more tilt angles than levers.
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;
    /// Ends any animation at once: the vessel at rest, upright, its water as the units say.
    void StopAnimation();

    // The animations, started by the moves.
    void AnimateFill(float duration);
    void AnimatePourOut(float duration);
    void AnimatePourInto(VesselsPuzzleItem* target, float duration);
    void GlideBack(float duration);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend void RegisterVesselsTypes();
    void ShowLevel(float ratio);
    engine::Tween LevelTween(float to, float duration);
    void StartStream(engine::Vector3 at);
    void StopStream();
    std::vector<engine::Transform*> Levers() const;

    float _height = 1.0f;
    float _radius = 0.5f;
    engine::Vector3 _waterOffset{0.0f};
    engine::Ref<BucketWater> _water;
    engine::Ref<engine::ParticleSystem> _waterParticle;
    engine::Ref<engine::AudioSource> _waterSound;
    std::vector<engine::Ref<engine::Transform>> _rotateLevers;
    std::vector<float> _onEmptyRotateAngles;
    engine::Ref<engine::Transform> _initialPoint;
    bool _fillOnClick = false;
    float _filled = 0.0f;
    bool _animating = false;

    engine::Vector3 _restPosition{0.0f};
    std::vector<engine::Quaternion> _leverRest;
    engine::Sequence _sequence;
};

}  // namespace game
