/*
 * Runs the tutorial steps for the inventory bar. A step's StartStep either completes at once, when
 * there is nothing left to teach, or points the hand and subscribes to the event that will
 * complete it. OnEndStep hides the hand and undoes what the step changed. The combine step also
 * listens outside its own turn, from Init onwards, so its result can be known before StartStep
 * runs. The use step accepts the item only after a routine has opened the bar and waited for the
 * camera.
 */
#include "game/tutorial/InventorySteps.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/routine/WaitInstruction.h"
#include "game/inventory/DragItemTarget.h"
#include "game/inventory/InvetoryHintKill.h"
#include "game/inventory/UIInventory.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/Level.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/tutorial/UITutorialFingers.h"
#include "game/utils/InvokeHelper.h"

namespace game {

using namespace TutorialSteps;

namespace {
// False when either side is missing or the asset is not an ItemScriptableObject, so a step with no
// item set never matches anything.
bool IsSameItem(const ItemPtr& expected, const std::shared_ptr<engine::DataAsset>& item) {
    auto* candidate = dynamic_cast<const ItemScriptableObject*>(item.get());
    return expected && candidate && expected->IsSame(candidate);
}
}  // namespace

// ---- open or close the bar ----

void TutorialStepSwitchInventory::StartStep() {
    TutorialStep::StartStep();
    auto* bar = Bar();
    // With Open true a visible bar needs no lesson, with Open false a hidden one needs none, and a
    // missing bar completes the step too, so the tutorial cannot hang on it.
    if (!bar || (Open && !bar->IsHidden()) || (!Open && bar->IsHidden())) {
        CompleteStep();
        return;
    }
    // The opening lesson hides the bar's button; the step that teaches it shows it first, or the
    // hand would point at nothing and the lesson would wait for ever.
    bar->EnableInventoryButton();
    PointHandAt(bar->InvButtonPosition(), 15.0f);
    // The click alone is enough, without reading the bar's state again: this line is reached only
    // when the bar is in the opposite state, so one switch leads to the wanted one.
    _switched = bar->SwitchButtonClick.Subscribe(this, [this] { CompleteStep(); });
}

void TutorialStepSwitchInventory::OnEndStep() {
    _switched.Reset();
    HideHands();
}

// ---- tap an item of the bar ----

void TutorialStepClickInventory::StartStep() {
    TutorialStep::StartStep();
    auto* bar = Bar();
    if (!bar) {
        engine::Log::Warning("Tutorial step {}: no inventory bar, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    // Subscribed before the hidden check because both paths below need it. Taps on other items are
    // ignored and the step goes on waiting.
    _clicked = bar->OnItemClick.Subscribe(this, [this](const ItemPtr& item) {
        if (Item && item && Item->IsSame(item)) CompleteStep();
    });
    if (bar->IsHidden()) {
        PointHandAt(bar->InvButtonPosition(), 15.0f);
        // Holds Update back while the hand points at the bar's button; without it Update would
        // pull the hand to the item as soon as the bar stops being hidden.
        _waitingForBar = true;
        _switched = bar->SwitchButtonClick.Subscribe(this, [this] {
            _waitingForBar = false;
            PointAtItem();
        });
        return;
    }
    PointAtItem();
}

void TutorialStepClickInventory::PointAtItem() {
    if (auto* bar = Bar()) PointHandAt(bar->GetItemPosition(Item), 15.0f);
}

// Reads the item's position anew on each update, so the hand stays on the item while the bar moves
// or scrolls. It does nothing while the bar is hidden or the first switch click is still awaited.
void TutorialStepClickInventory::Update() {
    auto* bar = Bar();
    if (bar && !bar->IsHidden() && !_waitingForBar)
        if (auto* f = Fingers()) {
            engine::Vector3 p = bar->GetItemPosition(Item);
            f->SetArrowAnimatedPosition({p.x, p.y}, 15.0f);
        }
}

// Lets the player open a hidden bar but not close an open one, which would take the item out of
// reach in the middle of the lesson.
bool TutorialStepClickInventory::CanClickInventoryButton() const {
    auto* bar = Bar();
    return bar && bar->IsHidden();
}

void TutorialStepClickInventory::OnEndStep() {
    _clicked.Reset();
    _switched.Reset();
    // Cleared here because the switch click that normally clears it may not have come before the
    // step ended.
    _waitingForBar = false;
    HideHands();
}

// ---- combine two items ----

void TutorialStepCombineItem::Init() {
    _isItemCombined = false;
    // The step's object is switched off right after this: the wait for the level runs on the
    // global runner, and the combination is heard whenever it happens.
    if (Level::Instance()) {
        ListenToTheLevel();
        return;
    }
    // The wait can outlast the step, so the callback holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<TutorialStepCombineItem> self(this);
    InvokeHelper::Invoke([self] { if (auto* s = self.Get()) s->ListenToTheLevel(); },
                                engine::WaitUntil([] { return Level::Instance() != nullptr; }));
}

void TutorialStepCombineItem::ListenToTheLevel() {
    if (auto* level = Level::Instance())
        _combined = level->Inventory().OnItemCombine.Subscribe(
            this, [this](const std::shared_ptr<engine::DataAsset>& item) { OnItemCombine(item); });
}

// Can run before the step's turn, since the subscription dates from Init. Setting the flag first
// makes a repeated event return early and lets a later StartStep see that the work is done. The
// step is completed only while a tutorial is active, but onItemCombined is raised either way.
void TutorialStepCombineItem::OnItemCombine(const std::shared_ptr<engine::DataAsset>& item) {
    if (_isItemCombined || !IsSameItem(TargetItem, item)) return;
    _isItemCombined = true;
    _combined.Reset();
    auto* tm = TutorialManager::Instance();
    if (tm && tm->IsTutorialActive()) CompleteStep();
    onItemCombined.Invoke();
}

void TutorialStepCombineItem::StartStep() {
    TutorialStep::StartStep();
    auto* level = Level::Instance();
    auto* bar = Bar();
    // The hand needs both ingredients to sweep between. If only HighlightItem1 is in the
    // inventory, or the combination is already made, ready is false and the step completes without
    // showing anything.
    const bool ready = !_isItemCombined && level && bar && level->Inventory().Contains(HighlightItem1.get()) &&
                       level->Inventory().Contains(HighlightItem2.get());
    if (!ready) {
        engine::StopAllRoutines(this);
        CompleteStep();
        // Raised on this path as well, so whatever hangs on the event still runs when the lesson
        // is passed over.
        onItemCombined.Invoke();
        return;
    }
    engine::Log::Info("<color=green>IS HIDDEN: {0}</color>", bar->IsHidden());
    engine::StartRoutine(this, ShowCombination(bar->IsHidden()));
}

engine::Routine TutorialStepCombineItem::ShowCombination(bool openBar) {
    if (openBar) {
        // The bar may answer after this routine has gone: the flag outlives it.
        auto opened = std::make_shared<bool>(false);
        if (auto* bar = Bar()) bar->SwitchInventory([opened](bool) { *opened = true; });
        else *opened = true;
        // With no bar there is no callback to set the flag, so it is set here to keep the wait
        // below from lasting for ever.
        co_await engine::WaitUntil([opened] { return *opened; });
    }
    co_await engine::WaitForSeconds(0.6f);
    engine::Log::Info("<color=green>ON INVENTORY SWITCH</color>");
    // The bar is looked up again after the waits, because a pointer taken before them could be
    // stale by now.
    auto* bar = Bar();
    if (!bar) co_return;
    bar->FocusOnItem(HighlightItem1);
    // Positions are read after FocusOnItem, so they include any shift it makes in the bar.
    engine::Vector3 from = bar->GetItemPosition(HighlightItem1);
    engine::Vector3 to = bar->GetItemPosition(HighlightItem2);
    // Levels the sweep: from (100, 40) to (300, 55) becomes a straight move to (300, 40). The
    // hidden-bar offset below is added to both ends, so the line stays level.
    to.y = from.y;
    if (bar->IsHidden()) {
        from.y += UIInventory::OutOfScreenPosition.y;
        to.y += UIInventory::OutOfScreenPosition.y;
    }
    SweepHand(from, to);
}

// Leaves _combined alone, because OnItemCombine drops that subscription itself once the target
// item has been made.
void TutorialStepCombineItem::OnEndStep() {
    HideHands();
}

// ---- use an item on a target ----

void TutorialStepUseItem::Start() {
    InventoryCont.Reset(engine::GameObject::Find("HintKiller"));
    Arrow.Reset(engine::GameObject::Find("ArrowStatic"));
}

// Gives the drop target's place in the hand's coordinates. A target in a canvas puzzle already
// uses them, any other is projected to the screen, and a missing target gives the zero vector.
engine::Vector3 TutorialStepUseItem::TargetPosition() const {
    auto* target = Target.Get();
    if (!target) return engine::Vector3(0.0f);
    return _canvasPuzzle ? target->transform()->Position() : ScreenPositionOf(target->transform());
}

void TutorialStepUseItem::StartStep() {
    engine::Log::Info("</color=yellow>Start Tutorial Step:</color> {}/{}",
                      transform()->Parent() ? transform()->Parent()->gameObject()->Name() : std::string(),
                      gameObject()->Name());
    bool skip = false;
    if (puzzleStep) {
        auto* controller = Puzzles::Common::PuzzlesController::Instance();
        auto* puzzle = controller ? controller->ActivePuzzle() : nullptr;
        if (puzzle) {
            // A puzzle step takes its target from the puzzle that is active now and replaces
            // whatever Target held. With no active puzzle the step is skipped.
            Target.Reset(puzzle->gameObject()->GetComponentInChildren<DragItemTarget>(true));
            _canvasPuzzle = puzzle->CanvasPuzzle();
        } else {
            skip = true;
        }
    }
    auto* target = Target.Get();
    if (!skip && target)
        skip = ShouldSkip(target->Enabled, target->gameObject()->ActiveInHierarchy(), checkIfEnabled,
                          checkIfActiveInHierarchy) ||
               !target->CameraCheck();
    if (!skip && !target) {
        engine::Log::Warning("Tutorial step {}: no drop target, skipped", gameObject()->Path());
        skip = true;
    }
    // Must be set before the base StartStep, so that the base can already see that this step is
    // being passed over. OnEndStep clears it again.
    if (skip) _skipStep = true;
    TutorialStep::StartStep();
    // Until ShowDrag sets this, CanUseItem refuses every target and Update leaves the hand alone.
    _started = false;
    if (skip) {
        CompleteStep();
        return;
    }
    if (auto* bar = Bar()) {
        bar->FocusOnItem(Item);
        bar->HideArrows();
    }
    engine::StartRoutine(this, ShowDrag());
}

// Waits for the bar and then the camera to come to rest before measuring either end of the sweep.
// The step opens the bar itself, because CanClickInventoryButton denies the player that button
// here.
engine::Routine TutorialStepUseItem::ShowDrag() {
    if (auto* bar = Bar(); bar && bar->IsHidden()) {
        bar->SwitchInventory(nullptr);
        co_await engine::WaitUntil([] {
            auto* b = Bar();
            // A bar that has stopped being hidden may still be sliding, and its item positions
            // would then be out of date at once. A bar that disappears also ends the wait.
            return !b || (!b->IsHidden() && !b->IsSliding());
        });
    }
    co_await engine::WaitUntil([] {
        auto* level = Level::Instance();
        auto* current = level ? level->CurrentCameraFocusTarget() : nullptr;
        return !current || !current->IsFocusing();
    });
    if (auto* f = Fingers()) f->SetArrowAnimated(false);
    // Opens the gate in CanUseItem. The listener is attached below with no wait in between, so a
    // drop by the player cannot slip past it.
    _started = true;
    auto* bar = Bar();
    SweepHand(bar ? bar->GetItemPosition(Item) : engine::Vector3(0.0f), TargetPosition());
    if (auto* target = Target.Get()) _received.Listen(target, target->OnItemReceived, this, [this] { CompleteStep(); });
}

void TutorialStepUseItem::Update() {
    if (auto* killer = InventoryCont.Get())
        if (auto* kill = killer->GetComponent<InvetoryHintKill>()) kill->let = true;
    if (!_started) return;
    auto* bar = Bar();
    // Both ends are measured again on each update, since the target's screen point shifts with the
    // camera and the item's with the bar.
    if (auto* f = Fingers()) f->UpdateArrowStaticAnimateFromTo(bar ? bar->GetItemPosition(Item) : engine::Vector3(0.0f), TargetPosition());
}

// Does not complete the step itself; that is left to the _received listener, as with a real drop.
void TutorialStepUseItem::OnBackButtonClick() {
    if (auto* target = Target.Get()) target->ForceReceiveItem();
}

void TutorialStepUseItem::OnEndStep() {
    HideHands();
    _received.Reset();
    if (auto* killer = InventoryCont.Get())
        if (auto* kill = killer->GetComponent<InvetoryHintKill>()) kill->let = false;
    _skipStep = false;
    _started = false;
    // Pairs with HideArrows in StartStep.
    if (auto* bar = Bar()) bar->ShowArrows();
}

// ---- registration ----

void TutorialStepSwitchInventory::RegisterType() {
    engine::meta::Class<TutorialStepSwitchInventory>("TutorialStepSwitchInventory")
        .Base<TutorialStep>()
        .Field("Open", &TutorialStepSwitchInventory::Open);
}

void TutorialStepClickInventory::RegisterType() {
    engine::meta::Class<TutorialStepClickInventory>("TutorialStepClickInventory")
        .Base<TutorialStep>()
        .Field("Item", &TutorialStepClickInventory::Item);
}

void TutorialStepCombineItem::RegisterType() {
    engine::meta::Class<TutorialStepCombineItem>("TutorialStepCombineItem")
        .Base<TutorialStep>()
        .Field("TargetItem", &TutorialStepCombineItem::TargetItem)
        .Field("HighlightItem1", &TutorialStepCombineItem::HighlightItem1)
        .Field("HighlightItem2", &TutorialStepCombineItem::HighlightItem2)
        .Field("onItemCombined", &TutorialStepCombineItem::onItemCombined);
}

// Only the authored settings are registered. Run state such as _started and _canvasPuzzle is set
// by the step as it plays.
void TutorialStepUseItem::RegisterType() {
    engine::meta::Class<TutorialStepUseItem>("TutorialStepUseItem")
        .Base<TutorialStep>()
        .Field("Item", &TutorialStepUseItem::Item)
        .Field("Target", &TutorialStepUseItem::Target)
        .Field("checkIfEnabled", &TutorialStepUseItem::checkIfEnabled)
        .Field("checkIfActiveInHierarchy", &TutorialStepUseItem::checkIfActiveInHierarchy)
        .Field("puzzleStep", &TutorialStepUseItem::puzzleStep);
}

}  // namespace game
