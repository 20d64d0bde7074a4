/*
 * Runs the remote's buttons and sets the puzzle up around them. A press, whether a tap on the
 * piece or a click of the level's Clickable, ends in the same two steps: the state goes up by one
 * and OnClick is raised. UpdateState notices the new state and starts the flash, so the flash
 * follows the state and not the press itself. RemotePuzzle finds its buttons when none were
 * collected, then arranges the inventory bar.
 */
#include "game/puzzles/sequence/RemotePuzzle.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/audio/Vibration.h"
#include "game/level/Clickable.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/HintRecorder.h"

namespace game {

using Puzzles::Common::Constants;
using Puzzles::Common::PuzzleItem;

namespace {

// With no lesson running, or no tutorial manager, nothing is refused.
bool TutorialRefusesPiece(const PuzzleItem* item) {
    if (!Puzzles::Common::IsTutorialActive()) return false;
    auto* tm = TutorialManager::Instance();
    return tm && !tm->CanClickPuzzleItem(item);
}

}  // namespace

void RemotePuzzleItem::Awake() {
    PuzzleItem::Awake();
    // The state a button wakes with counts as already flashed, so the set-up does not light it.
    _flashedState = _state;
}

void RemotePuzzleItem::Click() {
    if (TutorialRefusesPiece(this) || !InputAllowed() || !Active()) return;
    Vibration::Trigger();
    _onClick.Invoke();
    // With `useClickable` set, a tap here still vibrates and raises `_onClick`, but the state is
    // left to OnClickableClicked; raising it in both places would count one press twice.
    if (useClickable) return;  // the Clickable on the object takes the press
    SetState(_state + 1);
    OnClick.Invoke();
}

void RemotePuzzleItem::ListenToClickable() {
    // UpdateState calls this again and again; a second listener would make each press count twice.
    if (_clickable) return;
    auto* clickable = gameObject()->GetComponent<Clickable>();
    if (!clickable) return;
    _clickable.Reset(clickable);
    _clickableToken = clickable->OnClick.AddListener(this, [this] { OnClickableClicked(); });
}

void RemotePuzzleItem::OnClickableClicked() {
    if (!Active()) return;
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClick(static_cast<Clickable*>(_clickable.Get()))) return;
    // The state works as a running count of presses, so every press gives a value not flashed
    // before.
    SetState(_state + 1);
    OnClick.Invoke();  // the lesson waits for this whichever way the button was pressed
}

void RemotePuzzleItem::UpdateState() {
    PuzzleItem::UpdateState();
    // Becoming active (the puzzle's set-up) is when a button starts listening to its Clickable.
    if (useClickable && Active()) ListenToClickable();
    if (_state == _flashedState) return;  // freezing and waking run through here too
    // Noted before the test for being active, so a state reached while the button is hidden is not
    // flashed late when it returns.
    _flashedState = _state;
    // A flash still running would put the rest colour back too early: pressed again after 0.2
    // seconds, the button would lose its new white 0.1 seconds in instead of after 0.3.
    engine::StopRoutine(_routine);
    if (gameObject()->ActiveInHierarchy() && IsActiveAndEnabled()) _routine = engine::StartRoutine(this, Flash());
}

engine::Routine RemotePuzzleItem::Flash() {
    // The rest colour is read once, before the first white is set. Read on a later press, it could
    // pick up the white of a flash that was cut short and keep it for good.
    if (!_wrapped) {
        _wrapped = true;
        auto* renderer = gameObject()->GetComponentInChildren<engine::Renderer>(true);
        _renderer = Puzzles::Common::RendererWrap(renderer);
        engine::Color rest = _color;
        if (renderer) {
            engine::MaterialPropertyBlock block;
            renderer->GetPropertyBlock(block);
            // A colour set on this renderer's property block overrides the material's, so it is
            // asked first; with no renderer the `_color` field stands.
            if (block.Has(Constants::kMaterialColorPropName)) rest = block.GetColor(Constants::kMaterialColorPropName);
            else if (auto material = renderer->sharedMaterial()) rest = material->GetColor(Constants::kMaterialColorPropName);
        }
        // A colour that reads as fully transparent black was never set: rest on white.
        _color = (rest.r == 0.0f && rest.g == 0.0f && rest.b == 0.0f && rest.a == 0.0f) ? engine::Color(1.0f) : rest;
    }
    if (_renderer.Valid()) _renderer.SetColor(Constants::kMaterialColorPropName, engine::Color(1.0f));
    co_await engine::WaitForSeconds(kFlashSeconds);
    if (_renderer.Valid()) _renderer.SetColor(Constants::kMaterialColorPropName, _color);
}

void RemotePuzzleItem::PlayAnimation(const std::string& name) {
    if (auto* animation = _animation.Get()) animation->Play(std::string_view(name));
}

void RemotePuzzleItem::OnDisable() {
    // Until the first flash has run, `_color` may not be the button's real colour and there is
    // nothing to undo, hence the `_wrapped` test.
    if (_wrapped && _renderer.Valid()) _renderer.SetColor(Constants::kMaterialColorPropName, _color);
}

void RemotePuzzleItem::OnDestroy() {
    // The listener holds this button, so it is removed in case the Clickable outlives it. The cast
    // holds because ListenToClickable stores nothing but a Clickable here.
    if (auto* clickable = static_cast<Clickable*>(_clickable.Get())) clickable->OnClick.RemoveListener(_clickableToken);
    _clickable.Reset();
}

void RemotePuzzle::OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData>) {
    hintRecordMode = Puzzles::Common::HintRecorder::Enabled();
    CollectPieces();
    if (_puzzleItems.empty()) {
        // Used when CollectPieces found nothing: the listed items serve instead, but only those
        // active and present in the level now.
        for (auto& ref : _items)
            if (PuzzleItem* item = ref.Get(); item && item->Active() && item->gameObject()->ActiveInHierarchy()) _puzzleItems.push_back(ref);
        if (!_puzzleItems.empty()) Awake();  // read and listen to the buttons just found
    }
    // Unlike other puzzles it shows no lesson text and leaves the bar as the player left it.
    using namespace Puzzles::Common;
    if (showInventoryButtonOnStart) {
        EnableInventoryButton(true);
        if (IsTutorialActive() && !InventoryBarOpen()) ShowInventoryBar(true);
    } else {
        // An open bar is closed before its button is disabled. In the other branch the button
        // comes first, and the bar is opened only for a lesson.
        if (InventoryBarOpen()) ShowInventoryBar(false);
        EnableInventoryButton(false);
    }
}

void RegisterRemoteTypes() {
    engine::meta::Class<RemotePuzzleItem>("RemotePuzzleItem")
        .Base<PuzzleItem>()
        .Field("useClickable", &RemotePuzzleItem::useClickable)
        .Field("_color", &RemotePuzzleItem::_color)
        .Field("_animation", &RemotePuzzleItem::_animation)
        .Field("_onClick", &RemotePuzzleItem::_onClick)
        .Method("PlayAnimation", &RemotePuzzleItem::PlayAnimation);
    engine::meta::Class<RemotePuzzle>("RemotePuzzle").Base<SequencePuzzle>();
}

}  // namespace game
