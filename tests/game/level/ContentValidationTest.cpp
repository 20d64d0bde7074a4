// The content checker: every mistake of a scene file reported with file, object and key, and
// every level scene of the game's content clean.
#include "LevelFixture.h"

#include "app/RegisterTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "game/level/LevelValidator.h"

using namespace engine;
using namespace game;

// Runs scene text and scene files through LevelValidator and compares the issues it returns with
// the expected ones. Component types are registered before each test, since a type the registry
// lacks would be reported as unknown. The asset database is shared state, so it is emptied again
// before the base fixture is torn down.
class ContentValidationTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The game's own list: every type a content file may name.
        app::RegisterAllTypes();
    }
    void TearDown() override {
        AssetDatabase::Get().Clear();
        LevelFixture::TearDown();
    }
};

TEST_F(ContentValidationTest, ReportsEveryMistakeWithItsPlace) {
    // Valid entries are mixed with six mistakes. The call with the unknown method also carries a
    // missing asset, which shows that checking goes on after the first error in an entry.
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
    // The lookup passed in stands for the text table: every key exists except one, so the result
    // doesn't depend on real translations.
    LevelValidator validator([](const std::string& key, const std::string&) { return key != "NO_SUCH_KEY"; });
    std::vector<std::string> got;
    for (const auto& issue : validator.ValidateSceneText("scenes/Broken.json", text))
        got.push_back(issue.ToString());
    // The order counts, as whole vectors are compared, and it follows the document. Objects are
    // named by their path of names, not ids, and list positions start at 0, so the second
    // component is components[1].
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

    // Text that breaks off gives a single issue instead of an exception. The size is asserted
    // first because the next line indexes the result.
    auto bad = validator.ValidateSceneText("scenes/Bad.json", "{ \"objects\": [ ");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].file, "scenes/Bad.json");
}

TEST_F(ContentValidationTest, TestLevelIsClean) {
    AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
    LevelValidator validator;
    // Each issue becomes its own non-fatal failure, so one run lists them all and still reaches
    // the RemoveRoot call below.
    for (const auto& issue : validator.ValidateScene("LevelWalkthrough")) ADD_FAILURE() << issue.ToString();
    // A scene that can't be found must yield an issue, since an empty list means that the scene is
    // in order.
    EXPECT_FALSE(validator.ValidateScene("NoSuchScene").empty());
    AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
}

// Every scene the game ships: a designer's broken reference fails the build's checks.
TEST_F(ContentValidationTest, GameScenesAreClean) {
    LevelValidator validator;
    for (const auto& name : LevelValidator::AllScenes()) {
        // Adds the scene's name to any failure raised inside the loop body.
        SCOPED_TRACE(name);
        for (const auto& issue : validator.ValidateScene(name)) ADD_FAILURE() << issue.ToString();
    }
}
