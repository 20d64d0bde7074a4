// The content checker: every mistake of a scene file reported with file, object and key, and
// every level scene of the game's content clean.
#include "LevelFixture.h"

#include "app/RegisterTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/level/LevelValidator.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace game;

// Fixture for checks that feed scenes to LevelValidator, as text or as files under an asset root,
// and compare the issues it returns. All component types must be registered first: the validator
// would otherwise report a perfectly good type as unknown, and the loader could not build it.
class ContentValidationTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The game's own list: every type a content file may name.
        app::RegisterAllTypes();
    }
    // Runs even when an ASSERT ends a test early and skips the clean-up at its end, so the asset
    // database is cleared on that path as well. It comes before the base class takes down the
    // rest.
    void TearDown() override {
        AssetDatabase::Get().Clear();
        LevelFixture::TearDown();
    }
};

// Puts six separate mistakes into one scene and expects six issues. The lists are compared whole,
// so an extra issue, a missing one or a change from document order fails. One mistake must not
// hide the next: the bad method name and the bad argument of the same OnClick entry are both
// reported.
TEST_F(ContentValidationTest, ReportsEveryMistakeWithItsPlace) {
    const char* text = R"({ "objects": [
      { "id": "level", "name": "Level", "components": [ { "type": "Level", "_ID": "Level3" } ],
        "children": [
          { "id": "crate", "name": "Crate", "components": [
              { "type": "Clickable", "Enabeld": true,
                "OnClick": [
                  { "target": { "ref": "level" }, "component": "Level", "method": "InventoryAd",
                    "arg": { "asset": "items/no_such_item" } },
                  { "target": { "ref": "dor" }, "method": "SetActive", "arg": false } ] },
              { "type": "Clikable" } ] },
          { "id": "sign", "name": "Sign", "components": [ { "type": "LocalizedText", "Key": "NO_SUCH_KEY" } ] }
        ] } ] })";
    // Stands in for the localisation table: every key exists except NO_SUCH_KEY. The second
    // argument plays no part here.
    LevelValidator validator([](const std::string& key, const std::string&) { return key != "NO_SUCH_KEY"; });
    std::vector<std::string> got;
    for (const auto& issue : validator.ValidateSceneText("scenes/Broken.json", text))
        got.push_back(issue.ToString());
    const std::vector<std::string> expected = {
        "scenes/Broken.json: object 'Level/Crate', key 'Clickable.Enabeld': unknown field 'Enabeld' on "
        "Clickable",
        "scenes/Broken.json: object 'Level/Crate', key 'Clickable.OnClick[0].method': unknown method "
        "'InventoryAd' on Level",
        "scenes/Broken.json: object 'Level/Crate', key 'Clickable.OnClick[0].arg': missing asset "
        "'items/no_such_item'",
        "scenes/Broken.json: object 'Level/Crate', key 'Clickable.OnClick[1].target': unresolved reference "
        "'dor'",
        "scenes/Broken.json: object 'Level/Crate', key 'components[1].type': unknown component type "
        "'Clikable'",
        "scenes/Broken.json: object 'Level/Sign', key 'LocalizedText.Key': missing localisation key "
        "'NO_SUCH_KEY'",
    };
    EXPECT_EQ(got, expected);

    // The text breaks off inside the array, so there is no object or key to name; the single issue
    // still carries the file.
    auto bad = validator.ValidateSceneText("scenes/Bad.json", "{ \"objects\": [ ");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].file, "scenes/Bad.json");
}

// The scene that does not exist matters as much as the good one: it must give an issue, so an
// empty result means that the scene was really read and found in order.
TEST_F(ContentValidationTest, TestLevelIsClean) {
    AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
    LevelValidator validator;
    // Reports every issue as a failure of its own and carries on, so one run lists them all.
    for (const auto& issue : validator.ValidateScene("LevelWalkthrough")) ADD_FAILURE() << issue.ToString();
    EXPECT_FALSE(validator.ValidateScene("NoSuchScene").empty());
    AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
}

// Every scene the game ships: a designer's broken reference fails the build's checks.
TEST_F(ContentValidationTest, GameScenesAreClean) {
    // Built without a localisation callback, as in the test level's check above.
    LevelValidator validator;
    for (const auto& name : LevelValidator::AllScenes()) {
        SCOPED_TRACE(name);
        for (const auto& issue : validator.ValidateScene(name)) ADD_FAILURE() << issue.ToString();
    }
}

// What the loader skips (with a warning) or a built component refuses once it runs, the checker
// names with its object and key: its answers come from the loader and the components themselves.
TEST_F(ContentValidationTest, NamesEveryValueTheLoaderSkipsOrTheComponentsRefuse) {
    namespace fs = std::filesystem;
    // The process id in the name keeps parallel test processes from writing into the same folder.
    const fs::path root = fs::temp_directory_path() / ("bq-hostile-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    AssetDatabase::Get().AddRoot(root.string());
    struct Case {
        const char* what;
        // roomKeys is pasted in front of the room's children key, so it is either empty or ends
        // with a comma. cubComponents fills the cub's component list.
        std::string roomKeys, cubComponents;
        const char* object;
        const char* key;
        const char* message;
        bool colliderDropped;  // the running game refuses the cub's collider too
    };
    std::string copies;
    // Joins 65 Clickables with a comma before each but the first. They must give one issue for the
    // whole list, with the count in its message, and not one for each copy.
    for (int i = 0; i < 65; ++i) copies += std::string(i ? ", " : "") + R"({"type": "Clickable"})";
    // object and key name the place of the wrong value, which need not be where the collider sits:
    // with the room scaled to (1, 0, 1) the cub's collider is refused, but the issue points at
    // Room and transform.scale. 1e999 lies beyond the range of a double, whose largest value is
    // about 1.8e308.
    const Case cases[] = {
        {"box of no size", "", R"({"type": "BoxCollider", "size": [0, 1, 1]})", "Room/Cub", "BoxCollider.size",
         "BoxCollider ignored: size (0, 1, 1) must be positive and finite", true},
        {"box of negative size", "", R"({"type": "BoxCollider", "size": [1, -1, 1]})", "Room/Cub",
         "BoxCollider.size", "size (1, -1, 1) must be positive", true},
        {"sphere", "", R"({"type": "SphereCollider", "radius": 0})", "Room/Cub", "SphereCollider.radius",
         "radius 0 must be positive", true},
        {"capsule", "", R"({"type": "CapsuleCollider", "height": -1})", "Room/Cub", "CapsuleCollider.height",
         "height -1 must be positive", true},
        {"parent of zero scale", R"("transform": {"scale": [1, 0, 1]},)", R"({"type": "BoxCollider"})", "Room",
         "transform.scale", "BoxCollider ignored: scale (1, 0, 1) is degenerate", true},
        {"flat box", "", R"({"type": "BoxCollider2D", "size": [1, 0]})", "Room/Cub", "BoxCollider2D.size",
         "size (1, 0) must be positive", true},
        {"circle", "", R"({"type": "CircleCollider2D", "radius": -2})", "Room/Cub", "CircleCollider2D.radius",
         "radius -2 must be positive", true},
        {"polygon on a line", "", R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]]})",
         "Room/Cub", "PolygonCollider2D.points", "polygon of 3 points has no area", true},
        {"edge of one point", "", R"({"type": "EdgeCollider2D", "points": [[0, 0]]})", "Room/Cub",
         "EdgeCollider2D.points", "edge needs two distinct points", true},
        {"number no double holds", "", R"({"type": "BoxCollider", "center": [0, 1e999, 0]})", "Room/Cub",
         "BoxCollider.center", "number 1e999 is out of range", false},
        {"copies of one component", "", copies, "Room/Cub", "components", "65 Clickable components", false},
    };
    LevelValidator validator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is written anew for each case. The temporary stream closes at the end of
        // the statement, before the validator and then the loader read it.
        std::ofstream(root / "scenes" / "Hostile.json")
            << R"({"objects": [{"id": "room", "name": "Room", )" << c.roomKeys
            << R"( "children": [{"id": "cub", "name": "Cub", "components": [)" << c.cubComponents << "]}]}]}";
        const auto issues = validator.ValidateScene("Hostile");
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].file, "scenes/Hostile.json");
        EXPECT_EQ(issues[0].object, c.object);
        EXPECT_EQ(issues[0].key, c.key);
        EXPECT_NE(issues[0].message.find(c.message), std::string::npos) << issues[0].message;

        std::string error;
        // The same file must still load: a refused value costs its component or field, not the
        // whole scene.
        ASSERT_TRUE(SceneManager::LoadScene("Hostile", &error)) << error;
        Frame();
        GameObject* cub = GameObject::Find("Room/Cub");
        ASSERT_NE(cub, nullptr);
        const bool has3d = cub->GetComponent<Collider>() != nullptr;
        // The cub may carry a 3D collider, a 2D one or neither, as in the case with the
        // Clickables. The second branch tests the pointer before asking for its shape, so neither
        // means not shaped.
        const bool shaped = has3d ? cub->GetComponent<Collider>()->HasShape()
                                  : cub->GetComponent<Collider2D>() && cub->GetComponent<Collider2D>()->HasShape();
        // Ties the checker's answer to the running game. It works one way only: a false flag
        // leaves the collider unchecked and does not claim that it has a shape.
        if (c.colliderDropped) EXPECT_FALSE(shaped);
    }
    // The outer object, the list and the inner object are levels 1 to 3, so the first bracket
    // after the tag key, at column 38, is level 4. Level 256 falls on column 290 and the bracket
    // at column 291 is the one too many, which is the place the message gives.
    std::ofstream(root / "scenes" / "Hostile.json")
        << R"({"objects": [{"name": "Deep", "tag": )" << std::string(1000, '[') << std::string(1000, ']') << "}]}";
    const auto deep = validator.ValidateScene("Hostile");
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep[0].ToString(), "scenes/Hostile.json: nested deeper than 256 levels at line 1, column 291; not read");
    AssetDatabase::Get().RemoveRoot(root.string());
    fs::remove_all(root);
}

// A collider switched off in the file, as a prefab instance's override too, stays off when the
// object's Clickable wakes switched on; a Clickable or drop target switched off takes it along.
TEST_F(ContentValidationTest, TapHandlersKeepAColliderTheFileSwitchedOff) {
    namespace fs = std::filesystem;
    // A folder of its own for this process, so that parallel runs do not share it.
    const fs::path root = fs::temp_directory_path() / ("bq-switches-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "props");
    // Collider and both handlers are switched on in the prefab, so each instance below changes one
    // switch at most.
    std::ofstream(root / "props" / "Spot.json")
        << R"({"name": "Spot", "components": [{"type": "BoxCollider"}, {"type": "Clickable"}, {"type": "DragItemTarget"}]})";
    // The four objects stand 2 units apart along x so that a pick aimed at one does not meet its
    // neighbour. TargetOff is written out in full instead of using the prefab: its drop target is
    // off while its Clickable stays on, and the collider must still be off.
    std::ofstream(root / "scenes" / "Switches.json") << R"({"objects": [
      {"name": "Plain", "prefab": "props/Spot", "transform": {"position": [-3, 0, 0]}},
      {"name": "ColliderOff", "prefab": "props/Spot", "transform": {"position": [-1, 0, 0]},
       "overrides": [{"path": "", "component": "BoxCollider", "enabled": false}]},
      {"name": "ClickableOff", "prefab": "props/Spot", "transform": {"position": [1, 0, 0]},
       "overrides": [{"path": "", "component": "Clickable", "Enabled": false}]},
      {"name": "TargetOff", "transform": {"position": [3, 0, 0]}, "components": [
        {"type": "BoxCollider"}, {"type": "DragItemTarget", "Enabled": false}, {"type": "Clickable"}]}
    ]})";
    AssetDatabase::Get().AddRoot(root.string());
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Switches", &error)) << error;
    auto* cam = MakeCamera();
    Frame();
    struct Case {
        const char* object;
        bool takesTaps;
    };
    for (const Case& c : {Case{"Plain", true}, Case{"ColliderOff", false}, Case{"ClickableOff", false},
                          Case{"TargetOff", false}}) {
        SCOPED_TRACE(c.object);
        GameObject* go = GameObject::Find(c.object);
        ASSERT_NE(go, nullptr);
        const Vector2 at = cam->GetCamera()->WorldToScreenPoint(go->transform()->Position());
        // takesTaps false accepts any other result of the pick, whether nothing or a different
        // object.
        EXPECT_EQ(cam->PickObject(at) == go, c.takesTaps);
    }
    GameObject* off = GameObject::Find("ColliderOff");
    // The file left this Clickable switched on, so the call does not change its value and must
    // still turn the collider on. Waking respects the file's switch; an explicit call overrides
    // it.
    off->GetComponent<Clickable>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(cam->PickObject(cam->GetCamera()->WorldToScreenPoint(off->transform()->Position())), off)
        << "the Clickable's own switch still works the collider";
    AssetDatabase::Get().RemoveRoot(root.string());
    fs::remove_all(root);
}
