// Hint recording into an overlay puzzle's prefab file: each step lands in the file in its own
// indentation, pieces get ids, a restart starts the list again, and without the authors' switch
// nothing is written whatever the file says.
#include "PuzzleFixture.h"

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "game/puzzles/common/HintRecorder.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzlePlace.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace engine;
using namespace Puzzles::Common;

namespace {

// Runs the recorder against a real prefab file in a temporary folder. Open loads that file through
// the asset database and opens it as an overlay puzzle, RecordHintStep writes to it, and Text
// reads it back from disk, so the tests judge what was saved and not what is in memory.
class HintRecording : public PuzzleFixture {
protected:
    std::filesystem::path root, file;
    void SetUp() override {
        PuzzleFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() / ("bq-hints-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "puzzles");
        file = root / "puzzles" / "Tray.json";
        // The stone has no id and the slot has one, so both cases of naming a piece are covered.
        // The file asks for recording itself, which the last test needs to show that this is not
        // enough.
        std::ofstream(file) << R"({
  "name": "Tray",
  "components": [{ "type": "Puzzle", "hintRecordMode": true }],
  "children": [
    { "name": "Stone", "components": [{ "type": "PuzzleItem" }] },
    { "id": "slot", "name": "Slot", "components": [{ "type": "PuzzlePlace" }] }
  ]
}
)";
        AssetDatabase::Get().AddRoot(root.string());
    }
    void TearDown() override {
        // The switch and the recorder's state are static and would outlive the test, so both are
        // cleared here. The root leaves the database before its folder is deleted.
        HintRecorder::Enable(false);
        HintRecorder::Reset();
        AssetDatabase::Get().RemoveRoot(root.string());
        std::filesystem::remove_all(root);
        PuzzleFixture::TearDown();
    }
    std::string Text() const {
        std::ostringstream s;
        s << std::ifstream(file).rdbuf();
        return s.str();
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        // The search goes on one character after each match, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    Puzzle* Open() {
        level = level ? level : MakeLevel();
        // The activator gets no puzzle, only the prefab, so the puzzle exists only once the level
        // opens it. The result can be null, which is why callers assert on it first.
        auto* act = MakeActivator(nullptr);
        act->SetTemplatePrefab(AssetDatabase::Get().Load<Prefab>("puzzles/Tray"));
        level->StartPuzzle(act);
        return controller->ActivePuzzle();
    }
};

TEST_F(HintRecording, StepsLandInThePrefabFileAndARestartStartsAgain) {
    // Comes before Open, since a puzzle opened with the switch off has its record mode off, as the
    // last test shows.
    HintRecorder::Enable(true);
    Puzzle* puzzle = Open();
    ASSERT_NE(puzzle, nullptr);
    auto* stone = puzzle->gameObject()->GetComponentInChildren<PuzzleItem>(true);
    auto* slot = puzzle->gameObject()->GetComponentInChildren<PuzzlePlace>(true);
    puzzle->RecordHintStep(stone, slot);
    // The same move again is a step of its own and is not merged with the first.
    puzzle->RecordHintStep(stone, slot);
    std::string text = Text();
    EXPECT_EQ(Count(text, "\"PuzzlePlaceHint\""), 2u) << text;
    EXPECT_NE(text.find("\"name\": \"Hint (1)\""), std::string::npos);
    EXPECT_NE(text.find("\"id\": \"stone\""), std::string::npos) << "the piece got an id for the hints to name";
    // Both steps name the stone by the one id; a second id for the same piece would split this
    // count.
    EXPECT_EQ(Count(text, "\"ref\": \"stone\""), 2u);
    EXPECT_EQ(Count(text, "\"ref\": \"slot\""), 2u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with that text.
    EXPECT_EQ(text.rfind("{\n  \"name\": \"Tray\"", 0), 0u) << "written in the file's own indentation";
    // The open puzzle's own hint list grows along with the file.
    EXPECT_EQ(puzzle->gameObject()->GetComponentInChildren<PuzzleHintManager>(true)->HintCount(), 2);

    puzzle->Restart();
    // A step may have no place. The slot keeps its id in the file, so the count below looks for
    // references to it and not for the id.
    puzzle->RecordHintStep(stone, nullptr);
    text = Text();
    EXPECT_EQ(Count(text, "\"PuzzlePlaceHint\""), 1u) << "a restart starts the list again";
    EXPECT_EQ(Count(text, "\"ref\": \"slot\""), 0u);
}

TEST_F(HintRecording, WithoutTheSwitchAFileCannotTurnItOn) {
    const std::string before = Text();
    Puzzle* puzzle = Open();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(puzzle->hintRecordMode);
    // Called directly, so the recorder itself has to refuse; the file must stay the same to the
    // last character, without even an id for the stone.
    puzzle->RecordHintStep(puzzle->gameObject()->GetComponentInChildren<PuzzleItem>(true), nullptr);
    EXPECT_EQ(Text(), before);
}

}  // namespace
