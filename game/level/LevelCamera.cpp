/*
 * Turns pointer gestures into calls on scene objects. Init subscribes to the input manager's click
 * and swipe events, and the handlers pick what lies under the pointer by casting a ray from
 * whichever camera currently draws. A swipe is claimed once, at its start: _currentSwipeObject
 * then carries the target through the moves until the end clears it. EndDragItem stands outside
 * this event flow, since its caller passes in the drop position and the item.
 */
#include "game/level/LevelCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/level/CinematicCamera.h"
#include "game/level/Clickable.h"
#include "game/level/IDragItemTarget.h"
#include "game/level/InputManager.h"
#include "game/level/Swipeable.h"
#include "game/level/TutorialManager.h"

namespace game {

LevelCamera::~LevelCamera() = default;

void LevelCamera::Init() {
    _camera.Reset(GetComponent<engine::Camera>());
    _blender.Reset(GetComponent<engine::CameraBrain>());
    InputManager* input = InputManager::CreateInstance(false);
    _click = input->OnClick.Subscribe(this, [this](engine::Vector2 p) { HandleClick(p); });
    _swipeStart = input->OnSwipeStart.Subscribe(this, [this](engine::Vector2 p) { HandleSwipeStart(p); });
    _swipe = input->OnSwipe.Subscribe(this, [this](engine::Vector2 p) { HandleSwipe(p); });
    _swipeEnd = input->OnSwipeEnd.Subscribe(this, [this](engine::Vector2 p) { HandleSwipeEnd(p); });
    // Has to come after _camera is fetched above, because the pointer is read at this moment.
    input->InteractManager().LinkCamera(_camera.Get());
}

void LevelCamera::OnDestroy() {
    OnExitFromLevel();
}

// Can run twice, on leaving the level and again from OnDestroy, so whatever is added here must
// bear repeating.
void LevelCamera::OnExitFromLevel() {
    _click.Reset();
    _swipeStart.Reset();
    _swipe.Reset();
    _swipeEnd.Reset();
}

engine::GameObject* LevelCamera::PickObject(engine::Vector2 screenPos) const {
    // Through the camera that draws: during a cut-scene a tap reaches what the player sees.
    auto* cam = CinematicCamera::ViewCamera(_camera.Get());
    if (!cam) return nullptr;
    auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(screenPos), kMaxRayDistance);
    // The nearest collider decides alone: an object without a Clickable or Swipeable that stands
    // in front blocks the one behind it, and the component must sit on the collider's own object,
    // as parents are not searched.
    return hit && hit->collider ? hit->collider->gameObject() : nullptr;
}

void LevelCamera::HandleClick(engine::Vector2 p) {
    if (auto* go = PickObject(p))
        if (auto* clickable = go->GetComponent<Clickable>()) clickable->Click();
}

// The point lies one direction vector along the ray, whatever the depth of the swiped object. With
// origin (0, 0, -5) and direction (0, 0, 1) it is (0, 0, -4). Without a camera it falls back to
// the world origin.
engine::Vector3 LevelCamera::SwipePoint(engine::Vector2 p) const {
    auto* cam = CinematicCamera::ViewCamera(_camera.Get());
    if (!cam) return engine::Vector3(0.0f);
    engine::Ray ray = cam->ScreenPointToRay(p);
    return ray.origin + ray.direction;
}

void LevelCamera::HandleSwipeStart(engine::Vector2 p) {
    auto* go = PickObject(p);
    if (!go || InputManager::UIHovered()) return;
    auto* swipeable = go->GetComponent<Swipeable>();
    auto* tutorial = TutorialManager::Instance();
    if (!swipeable || (tutorial && !tutorial->CanSwipe(swipeable))) return;
    // Set before SwipeStart, so IsSwipingObject is already true while the object handles the call.
    _currentSwipeObject.Reset(swipeable);
    swipeable->SwipeStart(SwipePoint(p));
}

// Moves go to the object claimed at the start, even when the pointer has left it. The interface
// and tutorial checks run again on every move: a refused move is dropped, but the object stays
// current and can resume.
void LevelCamera::HandleSwipe(engine::Vector2 p) {
    if (InputManager::UIHovered()) return;
    auto* swipeable = _currentSwipeObject.Get();
    auto* tutorial = TutorialManager::Instance();
    if (!swipeable || (tutorial && !tutorial->CanSwipe(swipeable))) return;
    swipeable->Swipe(SwipePoint(p));
}

void LevelCamera::HandleSwipeEnd(engine::Vector2) {
    // The swipe ends with its gesture wherever the finger lifts (over the interface too):
    // a swipe object left current would keep the orbit camera dead.
    auto* swipeable = _currentSwipeObject.Get();
    // Cleared before SwipeEnd is called, so code reached from there already sees no swipe in
    // progress.
    _currentSwipeObject.Reset();
    if (swipeable) swipeable->SwipeEnd();
}

// The first target whose DragItem returns true ends the search; a refusal passes the item on to
// the next candidate.
bool LevelCamera::EndDragItem(engine::Vector2 screenPos, const LevelInventory::Item& item) {
    for (auto& result : engine::ui::EventSystem::Current().RaycastAll(screenPos)) {
        if (!result.gameObject) continue;
        if (auto* target = result.gameObject->GetComponent<IDragItemTarget>())
            if (target->DragItem(item)) return true;
    }
    auto* cam = CinematicCamera::ViewCamera(_camera.Get());
    if (!cam) return false;
    auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(screenPos), kMaxRayDistance);
    if (!hit) return false;
    // The collider the ray met first: a touch test at its surface can miss a turned box's face.
    if (hit->collider)
        if (auto* target = hit->collider->gameObject()->GetComponent<IDragItemTarget>())
            if (target->DragItem(item)) return true;
    // The tiny sphere also finds targets on other colliders that touch the hit point. It can find
    // the first collider again, so a target that refused may be asked a second time with the same
    // item.
    for (auto* collider : engine::Physics::OverlapSphere(hit->point, 0.01f)) {
        if (auto* target = collider->gameObject()->GetComponent<IDragItemTarget>())
            if (target->DragItem(item)) return true;
    }
    return false;
}

void LevelCamera::RegisterType() {
    engine::meta::Class<LevelCamera>("LevelCamera")
        .Base<engine::Component>()
        .Field("BlockLeftRotation", &LevelCamera::BlockLeftRotation)
        .Field("BlockRightRotation", &LevelCamera::BlockRightRotation)
        .Method("SetBlockLeftRotation", &LevelCamera::SetBlockLeftRotation)
        .Method("SetBlockRightRotation", &LevelCamera::SetBlockRightRotation);
}

}  // namespace game
