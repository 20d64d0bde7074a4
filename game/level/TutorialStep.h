#pragma once
// One step of a tutorial: the guide's line, the objects shown while it runs, and the one kind
// of input it lets through. The base blocks every scene tap, swipe, item use and puzzle-piece
// tap; a step kind opens exactly the door it teaches by overriding one gate, and completes by
// calling CompleteStep.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "game/level/CharacterMood.h"

#include <memory>
#include <string>
#include <vector>

namespace Puzzles::Common {
class BasePuzzleItem;
}

namespace game {

class Clickable;
class Swipeable;
class DragItemTarget;

class TutorialStep : public engine::Component {
public:
    static void RegisterType();

    /// Raised by CompleteStep; the tutorial listens to advance.
    engine::Event<> OnComplete;

    // Designer fields.
    bool BlockCamera = false;
    bool enableInventoryButton = false;
    bool enableBackButton = false;
    std::string TutorialText;  ///< key in the "Character" sheet; empty: no line
    engine::Vector2 tutorialPanelAnchoredPosition{0.0f};
    game::CharacterMood CharacterMood = game::CharacterMood::None;
    bool UseBigCharacter = false;
    engine::SceneEvent<> onStartStepEvent;
    engine::SceneEvent<> onEndStepEvent;
    std::vector<engine::Ref<engine::GameObject>> StepObjects;

    // The step's life, in the order the tutorial calls it.
    virtual void Init() {}
    virtual void StartStep();
    virtual void EndStep();

    // Gates: what the player may do while this step runs.
    virtual bool CanClick(const Clickable* clickable) const;
    virtual bool CanSwipe(const Swipeable* swipeable) const;
    virtual bool CanUseItem(const DragItemTarget* target) const;
    virtual bool CanRotateCamera() const { return !BlockCamera; }
    virtual bool CanClickInventoryButton() const { return enableInventoryButton; }
    virtual bool ShouldLockCameraMovementX() const { return false; }
    virtual bool ShouldLockCameraMovementY() const { return false; }
    virtual bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const;
    virtual void OnBackButtonClick() {}
    virtual void OnHintButtonClick() {}

    /// Raises OnComplete (the next step starts before this returns), then the complete sound.
    void CompleteStep();
    /// A skipped step runs neither of its scene event lists.
    void SetSkipStep(bool status) { _skipStep = status; }
    bool SkipStep() const { return _skipStep; }

protected:
    /// Undoes what the kind set up (fingers, highlights, listeners).
    virtual void OnEndStep() = 0;

    std::shared_ptr<engine::AudioClip> _startSound;
    std::shared_ptr<engine::AudioClip> _completeSound;
    bool _skipStep = false;
};

}  // namespace game
