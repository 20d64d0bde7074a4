#pragma once
// A drop target for inventory items on a scene object or a puzzle piece: the right item, dropped
// while the target is enabled (and its camera target is in focus), raises OnItemReceived. The
// target never takes the item out of the inventory; scenes bind that to OnItemReceived.
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "game/level/CameraFocusTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "game/inventory/ItemScriptableObject.h"
#include "game/level/IDragItemTarget.h"

#include <memory>
#include <vector>


namespace game {

class CameraFocusTarget;

class DragItemTarget : public engine::Component, public IDragItemTarget {
public:
    const char* TypeName() const override { return "DragItemTarget"; }
    static void RegisterType();

    bool DragItem(const LevelInventory::Item& item) override;
    bool DragItem(const ItemPtr& item);
    /// True when no camera targets are listed or one of them is the level's current focus.
    bool CameraCheck() const;
    void SetEnabled(bool value);
    void SetColliderHandler(bool value);
    /// Accepts without any check (a tutorial step the player backed out of).
    void ForceReceiveItem();

    engine::SceneEvent<> OnItemReceived;
    std::shared_ptr<ItemScriptableObject> Item;
    bool Enabled = true;
    bool onlyOneTime = true;

protected:
    void Awake() override;

private:
    void Receive();

    engine::Ref<engine::Collider> _collider;
    std::shared_ptr<engine::AudioClip> _sound;
    bool _vibration = false;
    bool _isColliderHandler = true;
    std::vector<engine::Ref<CameraFocusTarget>> _cameraFocusTargets;
};

}  // namespace game
