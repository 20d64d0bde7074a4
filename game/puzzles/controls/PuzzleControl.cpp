/*
 * Supplies what the controls share: finding the lever and the piece, and the angle arithmetic
 * behind their drags. Controls call FindItem in Awake before they use Item. The angle helpers work
 * in degrees and keep no state.
 */
#include "game/puzzles/controls/PuzzleControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"

#include <cmath>

namespace Puzzles::Controls {

namespace {
constexpr float kDeg = 57.29577951308232f;
}  // namespace

namespace detail {

// fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to become 330.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

engine::Quaternion EulerOf(engine::Vector3 axis, float angle) {
    return engine::Quaternion(glm::radians(axis * angle));
}

// Without a clip there is no vibration either, since the flag only travels with the sound.
void PlayTick(const std::shared_ptr<engine::AudioClip>& clip, bool vibrate) {
    if (!clip) return;
    if (auto* sound = game::SoundManager::Instance()) sound->PlaySound(clip, vibrate, 1.0f);
}

bool TutorialAllows(const engine::Object* target) {
    if (!Common::IsTutorialActive()) return true;
    auto* tm = game::TutorialManager::Instance();
    return !tm || tm->CanClickPuzzleItem(dynamic_cast<const Common::BasePuzzleItem*>(target));
}

}  // namespace detail

// The cross product is positive counter-clockwise, hence the minus: from (0,1) to (1,0) it is -1,
// and the result is +90.
float ClockwiseAngle(engine::Vector2 from, engine::Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    return -std::atan2(cross, dot) * kDeg;
}

float SignedAngleAbout(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return 0.0f;
    axis /= len;
    from -= axis * glm::dot(from, axis);
    to -= axis * glm::dot(to, axis);
    return std::atan2(glm::dot(axis, glm::cross(from, to)), glm::dot(from, to)) * kDeg;
}

// Doubling the half angle held in the quaternion gives the twist. A quaternion and its negation
// describe the same rotation, and the wrap brings both to the same angle.
float AngleAbout(const engine::Quaternion& q, engine::Vector3 axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return 0.0f;
    axis /= len;
    const float projection = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    return detail::Wrap360(2.0f * std::atan2(projection, q.w) * kDeg);
}

// A lever that is already assigned is kept; otherwise the control moves its own transform.
void PuzzleControl::FindItem() {
    if (!_lever) _lever.Reset(transform());
    if (!_item) _item.Reset(gameObject()->GetComponentInParent<IPuzzleItem>());
}

bool PuzzleControl::ItemActive() const {
    auto* item = _item.Get();
    return !item || item->Active();
}

}  // namespace Puzzles::Controls
