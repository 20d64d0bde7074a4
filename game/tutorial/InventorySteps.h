#pragma once
// The step kinds that teach the inventory bar: opening or closing it, tapping an item in it,
// combining two items, and dragging an item onto a scene target.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "game/inventory/DragItemTarget.h"
#include "game/inventory/ItemScriptableObject.h"
#include "game/level/TutorialStep.h"
#include "game/tutorial/StepSupport.h"

namespace game {

/// Completes when the bar's switch button is clicked, or at once when the bar already is in
/// the wanted state.
class TutorialStepSwitchInventory : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepSwitchInventory"; }
    static void RegisterType();
    void StartStep() override;

    bool Open = true;

protected:
    void OnEndStep() override;

    engine::Subscription _switched;
};

/// Points at an item of the bar (opening the bar first) until that item is tapped.
class TutorialStepClickInventory : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepClickInventory"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClickInventoryButton() const override;

    ItemPtr Item;

protected:
    void Update() override;
    void OnEndStep() override;
    void PointAtItem();

    engine::Subscription _switched;
    engine::Subscription _clicked;
    bool _waitingForBar = false;
};

/// Teaches combining two items in the bar. It listens for the combination from the level's
/// start, so a combination made before its turn completes it at once.
class TutorialStepCombineItem : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepCombineItem"; }
    static void RegisterType();
    void Init() override;
    void StartStep() override;

    ItemPtr TargetItem;
    ItemPtr HighlightItem1;
    ItemPtr HighlightItem2;
    engine::SceneEvent<> onItemCombined;
    bool IsItemCombined() const { return _isItemCombined; }

protected:
    void OnEndStep() override;
    void OnItemCombine(const std::shared_ptr<engine::DataAsset>& item);
    void ListenToTheLevel();
    engine::Routine ShowCombination(bool openBar);

    bool _isItemCombined = false;
    engine::Subscription _combined;
};

/// Teaches dragging an item from the bar onto one drop target; only that target takes it and
/// the bar stays open. The back button makes the target take the item.
class TutorialStepUseItem : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepUseItem"; }
    static void RegisterType();
    void StartStep() override;
    bool CanUseItem(const DragItemTarget* target) const override { return _started && target == Target.Get(); }
    bool CanClickInventoryButton() const override { return false; }
    void OnBackButtonClick() override;

    ItemPtr Item;
    engine::Ref<DragItemTarget> Target;
    bool checkIfEnabled = true;
    bool checkIfActiveInHierarchy = true;
    bool puzzleStep = false;

protected:
    void Start() override;
    void Update() override;
    void OnEndStep() override;
    engine::Routine ShowDrag();
    engine::Vector3 TargetPosition() const;

    engine::Ref<engine::GameObject> InventoryCont;
    engine::Ref<engine::GameObject> Arrow;
    bool _started = false;
    bool _canvasPuzzle = false;
    TutorialSteps::SceneListener _received;
};

}  // namespace game
