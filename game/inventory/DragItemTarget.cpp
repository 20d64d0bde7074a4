/*
 * Decides whether a dropped item is accepted and raises the designer event when it is. A drop
 * passes the camera, enabled and tutorial checks, then the item comparison, before it reaches
 * Receive; a forced receive goes there directly. The enabled flag can also drive the collider,
 * which Awake must look up before SetEnabled can reach it.
 */
#include "game/inventory/DragItemTarget.h"

#include "engine/audio/AudioClip.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundManager.h"
#include "game/inventory/InventoryGates.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/Level.h"

namespace game {

void DragItemTarget::RegisterType() {
    engine::meta::Class<DragItemTarget>("DragItemTarget")
        .Base<engine::Component>()
        .Field("OnItemReceived", &DragItemTarget::OnItemReceived)
        .Field("Item", &DragItemTarget::Item)
        .Field("_sound", &DragItemTarget::_sound)
        .Field("_vibration", &DragItemTarget::_vibration)
        .Field("Enabled", &DragItemTarget::Enabled)
        .Field("onlyOneTime", &DragItemTarget::onlyOneTime)
        .Field("_isColliderHandler", &DragItemTarget::_isColliderHandler)
        .Field("_cameraFocusTargets", &DragItemTarget::_cameraFocusTargets)
        .Method("SetEnabled", &DragItemTarget::SetEnabled)
        .Method("SetColliderHandler", &DragItemTarget::SetColliderHandler)
        .Method("ForceReceiveItem", &DragItemTarget::ForceReceiveItem);
}

void DragItemTarget::Awake() {
    _collider.Reset(GetComponent<engine::Collider>());
    // Switched off from the start, the collider goes off with it; switched on, the collider keeps
    // what the file gave it, so a collider a scene switched off stays off until SetEnabled asks.
    if (!Enabled) SetEnabled(false);
}

bool DragItemTarget::DragItem(const LevelInventory::Item& item) {
    // An item of another data type casts to null, which the other overload refuses.
    return DragItem(std::dynamic_pointer_cast<ItemScriptableObject>(item));
}

bool DragItemTarget::DragItem(const ItemPtr& item) {
    if (!item || !CameraCheck() || !Enabled || !InventoryGates::CanUseItem(this)) return false;
    if (!item->IsSame(Item)) return false;
    Receive();
    return true;
}

bool DragItemTarget::CameraCheck() const {
    if (_cameraFocusTargets.empty()) return true;
    auto* level = Level::Instance();
    auto* current = level ? level->CurrentCameraFocusTarget() : nullptr;
    // A non-empty list needs a real focus. Without this return, a listed target that no longer
    // exists would compare equal to a null focus and pass.
    if (!current) return false;
    for (const auto& target : _cameraFocusTargets)
        if (target.Get() == current) return true;
    return false;
}

void DragItemTarget::SetEnabled(bool value) {
    Enabled = value;
    // Without collider handling just the flag changes, and the collider keeps its state.
    if (!_isColliderHandler) return;
    if (auto* c = _collider.Get()) c->Component::SetEnabled(value);
}

void DragItemTarget::SetColliderHandler(bool value) {
    _isColliderHandler = value;
    // Applying the present flag again brings the collider into line as soon as handling is
    // switched on; switching it off leaves the collider as it was.
    SetEnabled(Enabled);
}

void DragItemTarget::ForceReceiveItem() { Receive(); }

void DragItemTarget::Receive() {
    // A handler may destroy this object, so members are touched after the event only if the Ref
    // still holds.
    engine::Ref<DragItemTarget> self(this);
    OnItemReceived.Invoke();
    if (!self) return;
    if (_sound)
        if (auto* sm = SoundManager::Instance()) sm->PlaySound(_sound, _vibration, 1.0f);
    // This runs after the handlers, so a one-time target ends up disabled even if a handler
    // enabled it. A forced receive uses it up as well.
    if (onlyOneTime) SetEnabled(false);
}

}  // namespace game
