#pragma once
// A run of the guide's lines placed in a level or a puzzle: a scene event shows the first, each
// swipe or drag the player starts shows the next, and the one after the last clears the panel
// and starts the run over. Lines wait while a tutorial runs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "game/puzzles/common/Puzzle.h"

#include <vector>

namespace game {

class ShowTextComponent : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "ShowTextComponent"; }
    ~ShowTextComponent() override;

    void TryShowTutorial();
    void OnSwipeStart(engine::Vector2 pos);

    int CurrentTutorialIndex() const { return _currentTutorialIndex; }
    bool Listening() const { return _swipeToken != 0; }

    std::vector<Puzzles::Common::PuzzleTutorialSet> _tutorialSets;

protected:
    void OnDestroy() override { StopListening(); }

private:
    void StopListening();

    int _currentTutorialIndex = 0;
    engine::Event<engine::Vector2>::Token _swipeToken = 0;
};

}  // namespace game
