#pragma once
// The base of the puzzle controls: the lever a control moves and the piece whose State it
// reads and writes (the first IPuzzleItem on its object or a parent). The piece's Active flag
// switches the control off.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include <memory>
#include <vector>

namespace Puzzles::Controls {

using Common::IInteract;
using Common::InteractType;
using Common::IPuzzleItem;

class PuzzleControl : public engine::Component {
public:
    IPuzzleItem* Item() const { return _item.Get(); }
    engine::Transform* Lever() const { return _lever ? _lever.Get() : transform(); }
    /// No piece, or an active one.
    bool ItemActive() const;

protected:
    void FindItem();

    engine::Ref<engine::Transform> _lever;
    engine::Ref<IPuzzleItem> _item;
};

/// Signed angle in degrees from `from` to `to` on a y-up screen; clockwise is positive.
float ClockwiseAngle(engine::Vector2 from, engine::Vector2 to);
/// Signed angle in degrees from `from` to `to` about `axis`, counter-clockwise seen from the
/// axis tip (the sense in which a rotation by that angle about the axis turns); only the parts
/// of the vectors across the axis count.
float SignedAngleAbout(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis);
/// The angle (0..360) of a rotation about an axis (the twist part of the rotation).
float AngleAbout(const engine::Quaternion& rotation, engine::Vector3 axis);

namespace detail {
/// 0 .. 360.
float Wrap360(float a);
/// The rotation of Euler angles `axis` × `angle` degrees.
engine::Quaternion EulerOf(engine::Vector3 axis, float angle);
/// A control's tick or click sound through the sound manager.
void PlayTick(const std::shared_ptr<engine::AudioClip>& clip, bool vibrate);
/// Whether a running tutorial lets this piece be touched.
bool TutorialAllows(const engine::Object* target);
}  // namespace detail

}  // namespace Puzzles::Controls
