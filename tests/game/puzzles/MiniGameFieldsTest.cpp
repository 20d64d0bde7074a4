// The mini-games' designer values that the content check names by file, object and key: values
// the games would refuse or could never use.
#include "app/RegisterTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "game/level/LevelValidator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Writes each bad component snippet into a one-object scene file, validates that scene by name,
// and expects exactly one issue whose object, key and message fit the row. The types must be
// registered and the temporary folder added as an asset root before the first validation.
// AssetDatabase is one shared instance, so the roots read at the start are put back after the last
// case and the folder is deleted.
TEST(MiniGameFields, TheContentCheckNamesValuesTheGamesCannotUse) {
    namespace fs = std::filesystem;
    app::RegisterAllTypes();
    const auto saved = engine::AssetDatabase::Get().Roots();
    // The process id in the folder name keeps test processes that run at the same time from
    // overwriting each other's scene file.
    const fs::path root = fs::temp_directory_path() / ("bq-minigame-fields-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    engine::AssetDatabase::Get().AddRoot(root.string());
    // The components text is pasted between the brackets of the object's component list, so a row
    // may hold two components, as the OrigamiButton row does. The key is the full path an issue
    // must carry, with an index for a list entry, such as hintNames[1]. The last text is only a
    // fragment of the message.
    struct Case {
        const char* components;
        const char* key;
        const char* says;
    } cases[] = {
        {R"({"type": "Bucket", "_height": 0})", "Bucket._height", "must be positive"},
        {R"({"type": "Bucket", "_onEmptyRotateAngles": [30, 40]})", "Bucket._onEmptyRotateAngles", "2 angles for 1 lever(s)"},
        {R"({"type": "WaterBubblesPlace", "_ParticlesMinSize": 1.5, "_ParticlesMaxSize": 1})", "WaterBubblesPlace._ParticlesMaxSize",
         "not above the largest"},
        {R"({"type": "TutorialStepHieroglyphMinigame", "FirstKnobStates": [1, 0], "SecondKnobStates": [1], "Clockwise": [1, 0]})",
         "TutorialStepHieroglyphMinigame.Clockwise", "hold 2, 1 and 2 entries"},
        {R"({"type": "Cage8Arrow", "direction": [0.7, 0.7]})", "Cage8Arrow.direction", "is not up (0, 1), down"},
        {R"({"type": "Cage8Arrow", "index": 4})", "Cage8Arrow.index", "4 is outside the grid's rows and columns 0..3"},
        {R"({"type": "Cage8Circle", "circleColors": ["#ff0000"]})", "Cage8Circle.circleColors", "a colour for red and one for green"},
        {R"({"type": "ConnectionsItem", "_targetRot": 300})", "ConnectionsItem._targetRot", "300 is never met by a turn"},
        {R"({"type": "CageLockLatch"})", "CageLockLatch._wires", "the latch could never open"},
        {R"({"type": "Image"}, {"type": "OrigamiButton", "_figure": {"asset": "items/origami_crane"}, "_colorImage": {"ref": "thing", "component": "Image"}})",
         "OrigamiButton._colorImage", "a figure or a colour, not both"},
        {R"({"type": "OrigamiPuzzle", "hintNames": ["FoldCrane", ""]})", "OrigamiPuzzle.hintNames[1]", "is empty"},
        {R"({"type": "HintTargetItem"})", "HintTargetItem.targetItem", "names no item"},
        {R"({"type": "Plates9Item", "AngleOffset": -3})", "Plates9Item.AngleOffset", "an angle of 0 or more"},
        {R"({"type": "Plates9Item", "_childItems": [null]})", "Plates9Item._childItems[0]", "names no plate"},
        {R"({"type": "Hex9Puzzle", "triangles": [null, null], "trianglesInteracts": [null, null]})", "Hex9Puzzle.triangles", "2 triangles; the hexagon has 6"},
        {R"({"type": "Hex9Puzzle", "trianglesInteracts": [null]})", "Hex9Puzzle.trianglesInteracts", "1 tap targets for 0 triangles"},
        {R"({"type": "Foundry9Mold", "_turnAngle": 360})", "Foundry9Mold._turnAngle", "turns the mould nowhere"},
        {R"({"type": "Foundry9Mold", "_turnDuration": -1})", "Foundry9Mold._turnDuration", "is below 0 seconds"},
    };
    game::LevelValidator validator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Every case overwrites the same file. The temporary stream closes at the end of this
        // statement, so the text is on disk before the validator reads it.
        std::ofstream(root / "scenes" / "Fields.json") << R"({"objects": [{"id": "thing", "name": "Thing", "components": [)" << c.components << "]}]}";
        const auto issues = validator.ValidateScene("Fields");
        // A second issue would mean the snippet trips another check too. With none, issues[0]
        // below would be out of range, so this has to be an ASSERT, and its message tests for
        // empty first.
        ASSERT_EQ(issues.size(), 1u) << (issues.empty() ? "" : issues[0].ToString());
        EXPECT_EQ(issues[0].object, "Thing");
        EXPECT_EQ(issues[0].key, c.key);
        EXPECT_NE(issues[0].message.find(c.says), std::string::npos) << issues[0].message;
    }
    engine::AssetDatabase::Get().SetRoots(saved);
    fs::remove_all(root);
}
