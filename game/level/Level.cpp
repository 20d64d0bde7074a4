/*
 * Runs one level from Play to the return to the menu. Play prepares cameras, focus targets and
 * inventory bar and then raises OnStartLevel. During the level a stack of camera focus targets
 * decides what is in view, and tutorials, hints and the back button consult it or change it.
 * CompleteLevel stores the progress, waits for an advert outcome on most levels and ends in
 * FinishLevel, while Exit leaves without completing. The user interface is reached through
 * optional hooks, so each one is tested before its call.
 */
#include "game/level/Level.h"

#include "engine/camera/OrbitalCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/WaitInstruction.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/CinematicScene.h"
#include "game/level/InputManager.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"
#include "game/persistence/PrefKeys.h"

namespace game {

namespace {
// With no hook set, no puzzle counts as completing.
bool PuzzleIsCompleting() {
    auto& h = Hooks();
    return h.isPuzzleCompleting && h.isPuzzleCompleting();
}
bool TutorialActive() {
    auto* t = TutorialManager::Instance();
    return t && t->IsTutorialActive();
}
}  // namespace

Level::~Level() = default;

void Level::Init() {
    if (auto* cam = _islandCamera.Get()) cam->SetPriority(10);
    TutorialManager::CreateInstance(false);
    _started = false;
}

void Level::OnDestroy() {
    // The advert manager lives for the whole run: a level that goes must not leave its
    // completion handlers behind.
    UnsubscribeAdverts();
}

// The last entry is the focused one. The result can be null even with entries on the stack, when
// the target behind the last reference is gone.
CameraFocusTarget* Level::CurrentCameraFocusTarget() const {
    return _focusStack.empty() ? nullptr : _focusStack.back().Get();
}

void Level::Play() {
    if (auto* input = InputManager::Instance()) input->Zoom(0.0f, false);
    FixCameras(gameObject());
    // The true argument takes in targets on inactive objects as well, which may be switched on
    // later in the level.
    for (auto* target : gameObject()->GetComponentsInChildren<CameraFocusTarget>(true)) target->Initialize();
    auto& h = Hooks();
    if (h.clearInventoryBar) h.clearInventoryBar();
    if (h.clearPuzzles) h.clearPuzzles();
    if (h.changeTutorialText) h.changeTutorialText({}, CharacterMood::None, false, {0.0f, 0.0f});
    // Dropping the old subscriptions first keeps a repeated Play from sending each item to the bar
    // twice.
    _inventorySubscriptions.clear();
    _inventorySubscriptions.push_back(
        _inventory.OnAddItem.Subscribe([](int slot, const LevelInventory::Item& item) {
            if (Hooks().inventoryBarAdd) Hooks().inventoryBarAdd(slot, item);
        }));
    _inventorySubscriptions.push_back(
        _inventory.OnRemoveItem.Subscribe([](int slot, const LevelInventory::Item& item) {
            if (Hooks().inventoryBarRemove) Hooks().inventoryBarRemove(slot, item);
        }));
    if (h.showHud) h.showHud();
    OnStartLevel.Invoke();
    // Raised after the event, so OnStartLevel handlers still run with the level marked as not
    // started.
    _started = true;
    engine::Log::Info("Level started: {}", _ID);
}

// Gives every rig below the root the two axis names that InputManager::GetInputAxis knows; for any
// other name it returns zero and the rig would not move.
void Level::FixCameras(engine::GameObject* root) {
    if (!root) return;
    for (auto* rig : root->GetComponentsInChildren<engine::OrbitalCamera>(true)) {
        rig->HorizontalAxis().InputAxisName = "X";
        rig->HorizontalAxis().InvertInput = false;
        rig->VerticalAxis().InputAxisName = "Y";
        rig->VerticalAxis().InvertInput = true;
    }
}

// Puts a target on top of the stack. Outer targets stay listed but unfocused: focusing B over A
// ends A's focus and leaves A, B on the stack, and EndFocus later removes B and begins A again. A
// target without supportMultiFocus is accepted on an empty stack only.
void Level::Focus(CameraFocusTarget* target) {
    if (!target) return;
    if (!target->supportMultiFocus && !_focusStack.empty()) return;
    if (auto* current = CurrentCameraFocusTarget()) current->EndFocus();
    // Pushed before BeginFocus, so code called from there already sees the new target as the
    // current one.
    _focusStack.emplace_back(target);
    target->BeginFocus();
    auto* tutorial = TutorialManager::Instance();
    // A running tutorial keeps the back button as it is during the start tutorial, or when its
    // step does not enable the button.
    bool keepHidden = tutorial && tutorial->IsTutorialActive() &&
                      (tutorial->IsStartTutorial() || !tutorial->StepEnablesBackButton());
    if (!keepHidden && Hooks().enableBackButton) Hooks().enableBackButton(true);
}

void Level::EndFocus() {
    if (_focusStack.empty()) return;
    // The depth before the pop: above one, an outer target takes the focus back and the buttons
    // stay untouched.
    size_t n = _focusStack.size();
    if (auto* current = CurrentCameraFocusTarget()) current->EndFocus();
    _focusStack.pop_back();
    if (n > 1) {
        if (auto* outer = CurrentCameraFocusTarget()) outer->BeginFocus();
        return;
    }
    auto& h = Hooks();
    if (h.enableBackButton) h.enableBackButton(false);
    auto* tutorial = TutorialManager::Instance();
    if (!(tutorial && tutorial->IsStartTutorial()) && h.enableInventoryButton) h.enableInventoryButton();
}

// Unwinds one level at a time, so each outer target briefly begins its focus before ending it. The
// buttons change once, with the last target.
void Level::EndFocusCompletely() {
    while (!_focusStack.empty()) EndFocus();
}

void Level::InventoryAdd(LevelInventory::Item item) {
    _inventory.AddItem(item);
}
void Level::InventoryRemove(LevelInventory::Item item) {
    _inventory.RemoveItem(item);
}
void Level::InventoryCombine(int a, int b) {
    _inventory.Combine(a, b);
}

void Level::StartPuzzle(engine::Ref<engine::Component> activator) {
    if (Hooks().showPuzzle) Hooks().showPuzzle(activator.Get());
}

void Level::StopActivePuzzle() {
    if (Hooks().hideActivePuzzle) Hooks().hideActivePuzzle();
}

namespace {
// A null component passes quietly as null; a component of another type is logged as an error and
// also gives null.
Tutorial* AsTutorial(engine::Component* c) {
    auto* t = dynamic_cast<Tutorial*>(c);
    if (c && !t) engine::Log::Error("StartTutorial: {} is not a tutorial", c->TypeName());
    return t;
}
}  // namespace

// Starts a tutorial, keeping the focus if the current target lists that tutorial and dropping the
// whole stack if not. The start step is reset first, so an index left by an earlier start does not
// carry over.
void Level::StartTutorial(engine::Ref<engine::Component> tutorialRef) {
    Tutorial* tutorial = AsTutorial(tutorialRef.Get());
    if (!tutorial) return;
    tutorial->SetStartStepIndex(-1);
    auto* current = CurrentCameraFocusTarget();
    bool listed = false;
    if (current)
        for (auto& r : current->tutorials) listed = listed || r.Get() == tutorial;
    if (listed) {
        // The camera is already where a first camera-movement step would take it.
        TutorialStep* first = nullptr;
        if (tutorial->TryGetStep(first, 0) && std::string_view(first->TypeName()) == "TutorialStepCameraMovement")
            tutorial->SetStartStepIndex(0);
    } else {
        // Ended directly and not through EndFocus, which would begin each outer target again and
        // switch the buttons.
        for (auto& target : _focusStack)
            if (auto* ft = target.Get()) ft->EndFocus();
        _focusStack.clear();
    }
    TutorialManager::CreateInstance(false)->StartTutorial(tutorial);
}

// Leaves both the focus stack and the tutorial's start step index as they are.
void Level::StartTutorialNoZoomOut(engine::Ref<engine::Component> tutorial) {
    if (auto* t = AsTutorial(tutorial.Get())) TutorialManager::CreateInstance(false)->StartTutorial(t);
}

void Level::ShowHints() {
    // A hint's hand would point through the game camera while the cut-scene films elsewhere.
    if (PuzzleIsCompleting() || CinematicScene::Running()) return;
    if (Hooks().showHint) Hooks().showHint();
    // Remembered for the rest of the level: UnlockAchievements withholds one achievement once a
    // hint was asked for.
    _isHintShown = true;
}

bool Level::CanShowHints() const {
    auto& h = Hooks();
    // Unlike ShowHints, this needs its hook: without one the answer is false.
    return !PuzzleIsCompleting() && !CinematicScene::Running() && h.canShowHint && h.canShowHint();
}

void Level::OnHintButtonClick() {
    if (TutorialActive()) TutorialManager::Instance()->OnHintButtonClick();
}

// Offers the press to one taker after another: cut-scene, tutorial, completing puzzle. If none of
// them holds it, the press ends one focus level or opens the options window, and the registered
// handlers run in both cases.
void Level::OnBackButtonClick() {
    // A back press during a cut-scene skips it, and does nothing else.
    if (CinematicScene::SkipRunning()) return;
    if (TutorialActive()) {
        TutorialManager::Instance()->OnBackButtonClick();
        return;
    }
    if (PuzzleIsCompleting()) return;
    if (IsFocused()) {
        EndFocus();
    } else if (Hooks().openWindow) {
        Hooks().openWindow(kGameOptionsWindow);
    }
    // Handlers unregister themselves while called: run over the list as it was at the press.
    auto handlers = _backButtonClickHandlers;
    for (auto& h : handlers)
        if (auto* handler = h.Get()) handler->OnBackButtonClick();
}

// Registering the same handler again changes nothing, so it is called once per press.
void Level::AddBackButtonClickHandler(IBackButtonClickHandler* handler) {
    if (!handler) return;
    for (auto& h : _backButtonClickHandlers)
        if (h.Get() == handler) return;
    _backButtonClickHandlers.emplace_back(handler);
}

void Level::RemoveBackButtonClickHandler(IBackButtonClickHandler* handler) {
    std::erase_if(_backButtonClickHandlers, [handler](const engine::Ref<IBackButtonClickHandler>& h) {
        // References whose handler is gone are swept out on the same pass.
        return !h || h.Get() == handler;
    });
}

void Level::UnlockAchievements() {
    auto unlock = [](const char* id) {
        if (Hooks().unlockAchievement) Hooks().unlockAchievement(id);
        engine::Log::Info("Achievement: {}", id);
    };
    if (!_isHintShown) unlock("Genius");
    if (_ID == "Level1") unlock("NoviceSaviour");
    if (_ID == "Level4") unlock("LifeSavingSafari");
    if (_ID == "Level9") unlock("NaturesHelper");
    if (_ID == "Level13") {
        unlock("ExperiencedRanger");
        unlock("WorldSaviour");
    }
}

void Level::StoreProgress() {
    // The menu grants the level's reward from these: a kill keeps all of them or none.
    engine::PlayerPrefs::Batch progress;
    engine::PlayerPrefs::SetInt(PrefKeys::LevelKey(_ID), 1);
    engine::PlayerPrefs::SetInt(PrefKeys::CAME_FROM_LEVEL, 1);
    engine::PlayerPrefs::SetInt(PrefKeys::LAST_LEVEL_IS_COMPLETED, 1);
    engine::PlayerPrefs::SetString(PrefKeys::LAST_COMPLETED_LEVEL_ID, _ID);
}

// Runs once; later calls return at the flag. From here on Exit does nothing, so the way to the
// menu leads through FinishLevel.
void Level::CompleteLevel() {
    if (_isCompleted) return;
    UnlockAchievements();
    _isCompleted = true;
    // Progress is stored now: a player who quits during the wait or the advert keeps the level.
    StoreProgress();
    auto& h = Hooks();
    if (h.clearPuzzles) h.clearPuzzles();
    if (h.hudLevelCompleted) h.hudLevelCompleted();
    engine::Log::Info("LEVEL COMPLETED: {}", _ID);
    // These two levels go without an advert and hand the menu a delay of 3 instead.
    if (_ID == "Level1" || _ID == "Level2") {
        FinishLevel(3.0f);
        return;
    }
    engine::StartRoutine(this, CompletionAdvert());
}

engine::Routine Level::CompletionAdvert() {
    ILevelAdverts& ads = Adverts();
    _waitingForAdvert = true;
    // Subscribed before the video is requested, so an answer given during the request itself is
    // not missed.
    _advertSubscriptions.push_back(ads.OnAdsFailed.Subscribe(this, [this] { OnAdvertOutcome(); }));
    _advertSubscriptions.push_back(ads.OnAdsSkipped.Subscribe(this, [this] { OnAdvertOutcome(); }));
    _advertSubscriptions.push_back(ads.OnAdsFinished.Subscribe(this, [this] { OnAdvertOutcome(); }));
    _advertSubscriptions.push_back(ads.OnAdsDidError.Subscribe(this, [this](const std::string& message) {
        engine::Log::Warning("Ads error: {}", message);
        OnAdvertOutcome();
    }));
    co_await engine::WaitForSeconds(_WaitBeforeShowAdsInSeconds);
    Adverts().ShowCompletionVideo();
    // False when an outcome arrived during the wait or inside the call above; the level is then
    // already finished.
    if (!_waitingForAdvert) co_return;
    // An advert service that never answers must not strand the player in a finished level.
    co_await engine::WaitForSeconds(Hooks().advertTimeout);
    if (!_waitingForAdvert) co_return;
    engine::Log::Warning("Ads: no outcome after {} s, going on", Hooks().advertTimeout);
    OnAdvertOutcome();
}

// Failure, skip, finish, error and timeout all end here, and the first one wins: the flag turns
// the others away.
void Level::OnAdvertOutcome() {
    if (!_waitingForAdvert) return;
    _waitingForAdvert = false;
    UnsubscribeAdverts();
    FinishLevel(0.0f);
}

void Level::UnsubscribeAdverts() {
    _advertSubscriptions.clear();
}

void Level::FinishLevel(float finishDelay) {
    if (_finished) return;
    // Set before the menu hook, so a call coming back from there cannot load the menu twice.
    _finished = true;
    if (Hooks().loadMenu) Hooks().loadMenu(finishDelay);
    // Covers designer calls that reach FinishLevel without CompleteLevel; after CompleteLevel it
    // writes the same values again.
    StoreProgress();
    engine::Log::Info("FINISH LEVEL: {}", _ID);
}

void Level::Exit() {
    // Once completed the level is on its way to the menu with its progress stored.
    if (_isCompleted) return;
    // The puzzle, tutorial and camera are wound down while the level is still present, and the
    // menu is requested last.
    StopActivePuzzle();
    if (auto* t = TutorialManager::Instance()) t->OnExitFromLevel();
    if (auto* cam = LevelCamera::Instance()) cam->OnExitFromLevel();
    if (Hooks().clearPuzzles) Hooks().clearPuzzles();
    if (Hooks().exitToMenu) Hooks().exitToMenu();
}

// Ignored during a tutorial, so level events cannot change the buttons while it is active.
void Level::DisableUIButtons(bool value) {
    if (TutorialActive()) return;
    if (Hooks().hideUIButtons) Hooks().hideUIButtons(value);
}

void Level::TutorialSwitchInventory(bool state) {
    if (Hooks().showInventoryBar) Hooks().showInventoryBar(state);
}

void Level::PlaySound(std::shared_ptr<engine::AudioClip> sound) {
    if (Hooks().playSound) Hooks().playSound(std::move(sound), false, 1.0f);
}

void Level::MuffleSoundManager(engine::Ref<engine::Component> muffler) {
    if (Hooks().muffleSound) Hooks().muffleSound(muffler.Get());
}

void Level::ShowItemSprite(LevelInventory::Item item) {
    if (item && Hooks().showItemSprite) Hooks().showItemSprite(item);
}

void Level::RegisterType() {
    engine::meta::Class<Level>("Level")
        .Base<engine::Component>()
        .Field("_ID", &Level::_ID)
        .Field("_WaitBeforeShowAdsInSeconds", &Level::_WaitBeforeShowAdsInSeconds)
        .Field("OnStartLevel", &Level::OnStartLevel)
        .Field("_islandCamera", &Level::_islandCamera)
        .Method("Play", &Level::Play)
        .Method("EndFocus", &Level::EndFocus)
        .Method("EndFocusCompletely", &Level::EndFocusCompletely)
        .Method("InventoryAdd", &Level::InventoryAdd)
        .Method("InventoryRemove", &Level::InventoryRemove)
        .Method("StartPuzzle", &Level::StartPuzzle)
        .Method("StopActivePuzzle", &Level::StopActivePuzzle)
        .Method("StartTutorial", &Level::StartTutorial)
        .Method("StartTutorialNoZoomOut", &Level::StartTutorialNoZoomOut)
        .Method("ShowHints", &Level::ShowHints)
        .Method("OnHintButtonClick", &Level::OnHintButtonClick)
        .Method("OnBackButtonClick", &Level::OnBackButtonClick)
        .Method("CompleteLevel", &Level::CompleteLevel)
        .Method("FinishLevel", &Level::FinishLevel)
        .Method("Exit", &Level::Exit)
        .Method("DisableUIButtons", &Level::DisableUIButtons)
        .Method("TutorialSwitchInventory", &Level::TutorialSwitchInventory)
        .Method("PlaySound", &Level::PlaySound)
        .Method("MuffleSoundManager", &Level::MuffleSoundManager)
        .Method("ShowItemSprite", &Level::ShowItemSprite);
}

}  // namespace game
