#pragma once
// Hint recording, for authors only: with the game's --record-hints switch, every move made in a
// puzzle becomes the next step of its hint list, both on the live puzzle and in the file the
// puzzle was built from (a scene, or an overlay's prefab), written in that file's own format. An
// author plays the solution once and the file holds the hint list. A restart while recording
// starts the list again. Without the switch nothing is ever recorded, whatever a file says.
#include <string>

namespace engine {
class GameObject;
}

namespace Puzzles::Common {

class Puzzle;
class PuzzleItem;
class PuzzlePlace;

class HintRecorder {
public:
    static void Enable(bool on);
    static bool Enabled();
    /// An overlay puzzle's file and the copy of its root object (the controller says so when it
    /// copies one); a scene puzzle's file is its scene's.
    static void SetSource(const Puzzle& puzzle, std::string contentPath, engine::GameObject& fileRoot);
    /// Appends one step (the moved piece and, for pieces that move between places, the place it
    /// went to). False, with one log line, when the file cannot take it.
    static bool Record(Puzzle& puzzle, PuzzleItem* target, PuzzlePlace* place);
    /// The next recorded step starts the puzzle's hint list again.
    static void Restart(const Puzzle& puzzle);
    /// Forgets every puzzle (tests).
    static void Reset();
};

}  // namespace Puzzles::Common
