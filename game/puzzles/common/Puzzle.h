#pragma once
// The base of every mini-game: its state, the delayed completion, the on-puzzle tutorial
// texts, the input blocks of its pieces and the inventory bar while it is open.
//
// Waits after an outcome (a win, a lost life, a failure) are started with StartOutcomeWait:
// they run on the puzzle controller, which is never hidden, so hiding the puzzle cannot cut
// them; Restart cancels them, since it undoes the outcome they belong to. Games against time
// or with hearts use the puzzle's Countdown and Lives, which Hide and Restart look after.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/meta/DataAsset.h"
#include "engine/routine/Routine.h"
#include "game/level/CharacterMood.h"
#include "game/puzzles/common/PuzzleCountdown.h"
#include "game/puzzles/common/PuzzleLives.h"
#include "game/puzzles/common/PuzzleState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Puzzles::Common {

class PuzzleItem;
class PuzzlePlace;

using game::CharacterMood;

struct PuzzleTutorialSet {
    std::string tutorialText;  ///< key in the "Character" sheet
    engine::Vector2 tutorialPanelAnchoredPosition{0.0f};
    CharacterMood characterMood = CharacterMood::Normal;
    bool useBigCharacter = false;
};

class PuzzleStartData : public engine::DataAsset {
public:
    const char* TypeName() const override { return "PuzzleStartData"; }
    int32_t num = 0;
};

/// What a puzzle asks of the HUD. Unset entries fall back to the level's hooks or do nothing.
struct PuzzleHudHooks {
    std::function<bool()> isInventoryBarOpen;
    std::function<void(bool)> showInventoryBar;
    std::function<void(bool)> enableInventoryButton;
    /// The tutorial text presenter: text (empty clears), mood, big character, panel position.
    std::function<void(const std::string&, CharacterMood, bool, engine::Vector2)> changeText;
    std::function<void(bool)> showCharacter;
    /// Whether a scripted tutorial runs (default: the level's TutorialManager).
    std::function<bool()> isTutorialActive;
};
PuzzleHudHooks& PuzzleHud();
void ResetPuzzleHud();
/// Whether a scripted tutorial runs.
bool IsTutorialActive();
/// The inventory bar and its button as a puzzle sets them on opening (the HUD's hooks, else the level's).
bool InventoryBarOpen();
void ShowInventoryBar(bool open);
void EnableInventoryButton(bool on);

class Puzzle : public engine::Component, public IPuzzle {
public:
    const char* TypeName() const override { return "Puzzle"; }
    static void RegisterType();
    ~Puzzle() override;

    PuzzleState State() const override { return _state; }
    /// Leaving Completed cancels a pending delayed announcement.
    void SetState(PuzzleState state) override;
    bool IsCompleting() const { return _isCompleting; }
    /// A flat puzzle on a canvas (rect transform) rather than a 3D one.
    bool CanvasPuzzle() const;

    virtual void OnStart(std::shared_ptr<PuzzleStartData> startData);
    virtual void TryShowTutorial();
    virtual void NextTutorial();
    virtual engine::Routine CompletePuzzleRoutine();
    virtual void Hide();
    /// Back to the start: pending waits cancelled, state Undefined, the puzzle's and the pieces'
    /// input blocks off (hint blocks are left to the tutorial), SetStartValues on every piece.
    /// Overrides call this first, then put back what only the game knows.
    virtual void Restart();
    virtual void StateCheck();
    virtual void CompletePuzzle();

    void InvokeChangeStateEvent();
    void OnClick(engine::Vector2 position);
    void OnSwipeStart(engine::Vector2 position);
    void SetInputBlock(bool status);
    void SetHintInputBlock(bool status, PuzzleItem* exception);
    void SetPlaceHintInputBlock(bool status, PuzzlePlace* exception);
    void SetGlobalInputBlock(bool status) { globalInputBlock = status; }
    void InventoryRemove(std::shared_ptr<engine::DataAsset> item);
    /// A game calls this after each accepted move: with hint recording on (authors only), the
    /// move becomes the next step of the puzzle's hint list, in its file too (HintRecorder).
    void RecordHintStep(PuzzleItem* target, PuzzlePlace* place);

    /// Runs `action` after `seconds` of game time where hiding the puzzle cannot cut it
    /// (skipped if the puzzle is gone by then). Restart cancels every pending one.
    void StartOutcomeWait(float seconds, std::function<void()> action);
    bool HasOutcomeWaits() const;

    /// The puzzle's clock: stopped by Hide, cleared by Restart (start it again there if the
    /// game's start runs against time).
    PuzzleCountdown& Countdown() { return _countdown; }
    const PuzzleCountdown& Countdown() const { return _countdown; }
    /// The puzzle's lives: refilled by Restart.
    PuzzleLives& Lives() { return _lives; }
    const PuzzleLives& Lives() const { return _lives; }

    /// Pieces and places below the puzzle, collected at first open (or on demand).
    const std::vector<engine::Ref<PuzzleItem>>& Items();
    const std::vector<engine::Ref<PuzzlePlace>>& Places();
    const std::vector<PuzzleTutorialSet>& TutorialSets() const { return _tutorialSets; }
    int32_t CurrentTutorialIndex() const { return _currentTutorialIndex; }
    float CompletePuzzleDelay() const { return completePuzzleDelay; }

    bool showInventoryButtonOnStart = false;
    float completePuzzleDelay = 0.0f;
    bool globalInputBlock = false;
    engine::Ref<PuzzlePlace> currPlace;
    bool hintRecordMode = false;

protected:
    void CollectPieces();
    void ClearCompletion();
    void CancelOutcomeWaits();

    std::vector<PuzzleTutorialSet> _tutorialSets;
    PuzzleState _state = PuzzleState::Undefined;
    std::vector<engine::Ref<PuzzleItem>> _items;
    std::vector<engine::Ref<PuzzlePlace>> _places;
    int32_t _currentTutorialIndex = 0;
    engine::RoutineHandle _completePuzzleRoutine;
    bool _isInventaryOpened = false;
    bool _isCompleting = false;
    bool _listeningInput = false;
    std::vector<engine::RoutineHandle> _outcomeWaits;
    uint64_t _clickToken = 0;
    uint64_t _swipeToken = 0;
    PuzzleCountdown _countdown{*this};
    PuzzleLives _lives;
};

/// A puzzle that is part of the level scene: never hidden.
class ScenePuzzle : public Puzzle {
public:
    const char* TypeName() const override { return "ScenePuzzle"; }
    static void RegisterType();
    /// Stays in the level as it is; only its clock stops, since the player has left it.
    void Hide() override { _countdown.Stop(); }
};

}  // namespace Puzzles::Common
