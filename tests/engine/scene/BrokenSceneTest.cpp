/*
 * Loads content that is wrong in one chosen way and checks both the report and what is left in
 * memory. The fixture builds a temporary content root that is searched ahead of the shared test
 * content, and most tests rewrite scenes/Broken.json there and load it by name. Log history is
 * emptied before a load whose log lines are counted, so one line means one report. A refused scene
 * or prefab must leave the active scene, the scene count and the live component count as they
 * were. Out-of-range numbers and too many copies of a component warn, and the scene still loads.
 */
#include "SceneFixture.h"

#include "engine/scene/ContentJson.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Owns the files on disk: base is named after the process id, so test processes running side by
// side do not share it, and root inside it is the content root. The gap between the two gives the
// tests a place that exists but lies outside the content.
struct BrokenScenes : SceneFixture {
    fs::path base, root;
    void SetUp() override {
        SceneFixture::SetUp();
        base = fs::temp_directory_path() / ("bq-broken-" + std::to_string(::getpid()));
        root = base / "content";
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        fs::create_directories(root / "items");
        // A well-formed asset one level above the root. Since "../outside" names a real, readable
        // ItemData, a refusal must come from where it lies and not from a missing or bad file.
        Write(base / "outside.json", R"({"type": "ItemData", "Title": "Secret"})");
        // The content path items/Outside looks ordinary; it takes resolving the link to see that
        // it leaves the root.
        fs::create_symlink(base / "outside.json", root / "items" / "Outside.json");
        // The fault sits on a child, so the path in the report has to be built from the prefab's
        // own root: Bad/Knob.
        Write(root / "prefabs" / "Bad.json", R"({"name": "Bad", "children": [{"name": "Knob",
            "components": [{"type": "Switch", "Colour": 1}]}]})");
        Write(root / "prefabs" / "Loop.json",
              R"({"name": "Outer", "children": [{"prefab": "prefabs/Loop"}]})");
        // Order matters: the temporary root comes first and wins, while TestHall, TestRoom and
        // TestLamp, which are not written here, are found in the second root.
        AssetDatabase::Get().SetRoots({root.string(), BQ_TEST_CONTENT_DIR});
    }
    // The directory goes last, so the base fixture tears down while the content files still exist.
    void TearDown() override {
        SceneFixture::TearDown();
        fs::remove_all(base);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file. The parent directory must already exist.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
};

// One object with one Switch, whose fields are the case's.
std::string Crate(const std::string& switchFields) {
    // The comma is added only when there are fields, because a trailing one would itself be bad
    // JSON. Crate("\"Count\": 1") gives a component {"type": "Switch", "Count": 1}. The ids room
    // and crate are there for refs to aim at, while reports use the names, as in Room/Crate.
    return R"({"objects": [{"id": "room", "name": "Room", "children": [{"id": "crate", "name": "Crate",
        "components": [{"type": "Switch")" +
           (switchFields.empty() ? "" : ", " + switchFields) + "}]}]}]}";
}

}  // namespace

TEST_F(BrokenScenes, EachFailsWithOneLineAndLeavesTheRunningSceneAlone) {
    // A null object or key skips that check, for faults found before there is an object or key to
    // name.
    struct Case {
        const char* what;
        std::string text;
        const char* object;  // expected object path in the line, or null
        const char* key;     // expected key, or null
        const char* message;
    };
    // Each text has a single fault, so the message can be matched exactly. The ref to "room"
    // resolves but finds no Switch there, which must read differently from the ref to "ghost",
    // which resolves to nothing. For a duplicate id the second holder, B, is blamed and the first,
    // A, is mentioned.
    const Case cases[] = {
        {"bad JSON", R"({"objects": [{"name": "A",}]})", nullptr, nullptr, "not valid JSON at line 1"},
        {"not a scene", R"({"things": []})", nullptr, "things", "unknown key"},
        {"misspelt object key", R"({"objects": [{"name": "A", "childs": []}]})", "A", "childs",
         "unknown key 'childs'"},
        {"unknown type", R"({"objects": [{"name": "Crate", "components": [{"type": "Nope"}]}]})", "Crate",
         "components[0].type", "unknown type 'Nope'"},
        {"unknown field", Crate(R"("Colour": 1)"), "Room/Crate", "Switch.Colour",
         "unknown field 'Colour' on Switch"},
        {"wrong field type", Crate(R"("Count": "many")"), "Room/Crate", "Switch.Count", "expected int"},
        {"dangling ref", Crate(R"("Target": {"ref": "ghost"})"), "Room/Crate", "Switch.Target",
         "no object with id 'ghost'"},
        {"ref to a missing component", Crate(R"("Partner": {"ref": "room"})"), "Room/Crate", "Switch.Partner",
         "'Room' has no Switch component"},
        {"duplicate id", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})", "B", "id",
         "duplicate id 'a' (also used by 'A')"},
        {"unknown method",
         Crate(R"("OnFlip": [{"target": {"ref": "crate"}, "component": "Switch", "method": "Explode"}])"),
         "Room/Crate", "Switch.OnFlip[0].method", "unknown method 'Explode' on Switch"},
        {"wrong arg kind",
         Crate(R"("OnFlip": [{"target": {"ref": "crate"}, "method": "SetActive", "arg": "yes"}])"),
         "Room/Crate", "Switch.OnFlip[0].arg", "expected bool"},
        {"event target missing",
         Crate(R"("OnFlip": [{"target": {"ref": "lid"}, "method": "SetActive", "arg": true}])"), "Room/Crate",
         "Switch.OnFlip[0]", "no object with id 'lid'"},
        {"path with ..", Crate(R"("Item": {"asset": "../outside"})"), "Room/Crate", "Switch.Item",
         "is not a content path"},
        {"absolute path", Crate(R"("Item": {"asset": "/etc/passwd"})"), "Room/Crate", "Switch.Item",
         "is not a content path"},
        {"symlink out of the root", Crate(R"("Item": {"asset": "items/Outside"})"), "Room/Crate",
         "Switch.Item", "leads outside the content root"},
        {"not a data asset", Crate(R"("Item": {"asset": "prefabs/TestLamp"})"), "Room/Crate", "Switch.Item",
         "prefabs/TestLamp.json"},
        {"missing prefab", R"({"objects": [{"prefab": "prefabs/Nope", "name": "Lamp"}]})", "Lamp", "prefab",
         "missing prefab"},
        {"broken prefab", R"({"objects": [{"prefab": "prefabs/Bad", "name": "Thing"}]})", "Bad/Knob",
         "Switch.Colour", "prefabs/Bad.json"},
        {"prefab inside itself", R"({"objects": [{"prefab": "prefabs/Loop"}]})", "Outer/(Loop)", "prefab",
         "prefab 'prefabs/Loop' contains itself"},
        {"override of a missing child",
         R"({"objects": [{"prefab": "prefabs/TestLamp", "overrides": [{"path": "Wick", "active": false}]}]})",
         "Lamp", "overrides[0].path", "no object 'Wick' in the prefab"},
        {"transform on a UI object",
         R"({"objects": [{"name": "P", "rectTransform": {"position": [1, 2, 3]}}]})", "P",
         "rectTransform.position", "unknown key"},
    };

    // A healthy scene runs first, and the counts taken after it are the baseline that every failed
    // load must return to.
    Load("TestHall");
    Scene* running = SceneManager::GetActiveScene();
    const size_t scenes = Runtime::Get().Scenes().size();
    const size_t components = Runtime::Get().LiveComponentCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(root / "scenes" / "Broken.json", c.text);
        // Drops assets kept from the previous case, so that prefabs and items are read from disk
        // again.
        AssetDatabase::Get().Clear();
        Log::ClearHistory();
        std::string error;
        EXPECT_FALSE(SceneManager::LoadScene("Broken", &error));
        // Fatal on purpose, since the next line indexes the first entry.
        ASSERT_EQ(Log::History().size(), 1u);
        const std::string& line = Log::History()[0];
        const std::string what = c.what;
        // A fault inside a prefab is reported against the prefab's file, not the scene that uses
        // it. The other cases name the scene, even "not a data asset", where the asset's file
        // appears in the message part.
        const char* file = what == "broken prefab"          ? "prefabs/Bad.json"
                           : what == "prefab inside itself" ? "prefabs/Loop.json"
                                                            : "scenes/Broken.json";
        EXPECT_NE(line.find(file), std::string::npos) << line;
        // The closing quote is part of the search, so 'Room/Crate' does not match a longer path
        // that merely starts that way.
        if (c.object) {
            EXPECT_NE(line.find(std::string("object '") + c.object + "'"), std::string::npos) << line;
        }
        if (c.key) {
            EXPECT_NE(line.find(std::string("key '") + c.key + "'"), std::string::npos) << line;
        }
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        // The caller's error text must appear whole within the logged line, so both channels tell
        // the same story.
        EXPECT_NE(line.find(error), std::string::npos);
        std::string checkError;  // the validators' entry point sees the same, quietly
        EXPECT_FALSE(SceneManager::CheckScene("Broken", &checkError));
        EXPECT_EQ(checkError, error);
        EXPECT_EQ(Log::History().size(), 1u);

        EXPECT_EQ(SceneManager::GetActiveScene(), running);
        EXPECT_EQ(Runtime::Get().Scenes().size(), scenes);
        EXPECT_EQ(Runtime::Get().LiveComponentCount(), components);  // nothing half-built remains
        EXPECT_NE(GameObject::Find("Hall"), nullptr);
    }
}

// The fault is in D, whose Count is a bool where an int is expected, so A, B and C have had their
// turn before the load fails and must be taken away again.
TEST_F(BrokenScenes, AsyncLoadFailingMidwayLeavesNothing) {
    // Several objects build over several frames before the last one turns out broken.
    Write(root / "scenes" / "Broken.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
        {"name": "D", "components": [{"type": "Switch", "Count": true}]}]})");
    Load("TestHall");
    Scene* running = SceneManager::GetActiveScene();
    const size_t scenes = Runtime::Get().Scenes().size();
    const size_t components = Runtime::Get().LiveComponentCount();
    // One object per frame spreads the four objects out; with a large budget they could all be
    // built in a single frame and the midway failure would not be exercised.
    SceneManager::SetObjectsPerFrame(1);
    auto op = SceneManager::LoadSceneAsync("Broken");
    int frames = 0;
    // The cap of 20 frames turns a load that never finishes into a failed assertion instead of a
    // hang.
    for (; frames < 20 && !op->IsDone(); ++frames) Frame();
    // This setting is shared by later loads, so it is raised again before the first ASSERT, which
    // would return from the test and leave it at 1.
    SceneManager::SetObjectsPerFrame(500);
    ASSERT_TRUE(op->IsDone());
    // Four objects at one per frame need at least four frames, which proves the work really was
    // spread out.
    EXPECT_GE(frames, 4);
    EXPECT_FALSE(op->Succeeded());
    EXPECT_NE(op->Error().find("object 'D', key 'Switch.Count'"), std::string::npos) << op->Error();
    EXPECT_EQ(op->GetScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), running);
    EXPECT_EQ(Runtime::Get().Scenes().size(), scenes);
    EXPECT_EQ(Runtime::Get().LiveComponentCount(), components);
}

// Covers the two ways a prefab's contents get examined, the checks and Instantiate, and expects
// the same file, object and key from both.
TEST_F(BrokenScenes, BrokenPrefabInstantiatesNothing) {
    Load("TestHall");
    const size_t scenes = Runtime::Get().Scenes().size();
    std::string checkError;
    // Good content passes first, so the refusal of prefabs/Bad below cannot come from a check that
    // refuses everything.
    EXPECT_TRUE(SceneManager::CheckPrefab("prefabs/TestLamp", &checkError)) << checkError;
    EXPECT_TRUE(SceneManager::CheckScene("TestRoom", &checkError)) << checkError;
    EXPECT_FALSE(SceneManager::CheckPrefab("prefabs/Bad", &checkError));
    EXPECT_NE(checkError.find("prefabs/Bad.json: object 'Bad/Knob'"), std::string::npos) << checkError;
    EXPECT_EQ(Runtime::Get().Scenes().size(), scenes);  // the checks' scratch scenes are gone
    const size_t components = Runtime::Get().LiveComponentCount();
    auto prefab = AssetDatabase::Get().Load<Prefab>("prefabs/Bad");
    // Loading the asset succeeds although its content is broken: the unknown field comes to light
    // when objects are built from it, not when the file is read.
    ASSERT_TRUE(prefab);
    Log::ClearHistory();
    EXPECT_EQ(Instantiate(*prefab, GameObject::Find("Hall")->transform()), nullptr);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].find("prefabs/Bad.json: object 'Bad/Knob', key 'Switch.Colour'"),
              std::string::npos)
        << Log::History()[0];
    // The would-be parent gains no child, so nothing was attached before the failure was noticed.
    EXPECT_EQ(GameObject::Find("Hall")->transform()->ChildCount(), 0);
    EXPECT_EQ(Runtime::Get().LiveComponentCount(), components);
}

TEST_F(BrokenScenes, EarlierRootWins) {
    // Same content path as an item in the shared test content, but with another title, so the
    // title tells which root served it.
    Write(root / "items" / "TestRope.json", R"({"type": "ItemData", "Title": "Shadow"})");
    EXPECT_EQ(AssetDatabase::Get().Load<scenetest::ItemData>("items/TestRope")->Title, "Shadow");
    AssetDatabase::Get().RemoveRoot(root.string());
    // Removing the root is followed by a clear because the database hands out assets it has
    // already loaded; the copy titled Shadow must not be served again.
    AssetDatabase::Get().Clear();
    auto rope = AssetDatabase::Get().Load<scenetest::ItemData>("items/TestRope");
    EXPECT_EQ(rope->Title, "Rope");
    // With or without the .json ending, the path leads to the same object, so both spellings share
    // one cache entry.
    EXPECT_EQ(AssetDatabase::Get().Load<scenetest::ItemData>("items/TestRope.json"), rope);  // one asset
}

// A number no double holds is one bad value, not a bad file: the scene loads, that field keeps
// its default and one warning names the place; the loader's check reports the same quietly.
TEST_F(BrokenScenes, NumbersTooLargeKeepTheirFieldsDefault) {
    // crateKeys is pasted in front of "components", so when it is not empty it must end with a
    // comma.
    struct Case {
        const char* what;
        std::string crateKeys;  // keys of the Crate object beside its Switch
        std::string switchFields;
        const char* key;  // expected in the warning; null: no warning at all
    };
    // A 1 followed by 400 zeros, about 1e400 written without an exponent; the largest double is
    // about 1.8e308.
    const std::string huge = "1" + std::string(400, '0');
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the range check
    // must follow the field's type. The last case has 1e999 as text inside a string, where it must
    // be left untouched.
    const Case cases[] = {
        {"int field", "", R"("On": true, "Count": 1e999)", "Switch.Count"},
        {"negative", "", R"("On": true, "Count": -1E+400)", "Switch.Count"},
        {"long integer", "", R"("On": true, "Count": )" + huge, "Switch.Count"},
        {"vector element", R"("transform": {"position": [1, 1e999, 0]},)", R"("On": true)", "transform.position"},
        {"too large for a float", R"("transform": {"scale": [1e39, 1, 1]},)", R"("On": true)", "transform.scale"},
        {"inside a string", R"("tag": "say \"1e999\" twice",)", R"("On": true)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(root / "scenes" / "Broken.json",
              R"({"objects": [{"id": "room", "name": "Room", "children": [{"id": "crate", "name": "Crate", )" +
                  c.crateKeys + R"( "components": [{"type": "Switch", )" + c.switchFields + "}]}]}]}");
        Log::ClearHistory();
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene("Broken", &error)) << error;
        auto* crate = Get<scenetest::Switch>("Room/Crate");
        ASSERT_NE(crate, nullptr);
        EXPECT_TRUE(crate->On);  // the rest of the object is read
        EXPECT_EQ(crate->Count, 0);
        // One bad element rejects the whole vector: [1, 1e999, 0] leaves the position at (0, 0,
        // 0), not (1, 0, 0).
        EXPECT_EQ(crate->transform()->LocalPosition(), Vector3(0.0f));
        EXPECT_EQ(crate->transform()->LocalScale(), Vector3(1.0f));
        std::vector<ContentProblem> warnings;
        // The check still returns true; an out-of-range number goes into the warnings list and not
        // into the error.
        EXPECT_TRUE(SceneManager::CheckScene("Broken", &error, &warnings)) << error;
        if (!c.key) {
            EXPECT_TRUE(Log::History().empty());
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(crate->gameObject()->Tag(), "say \"1e999\" twice");
            continue;
        }
        // Both the load and the check have run by now, so a count of one also shows that the check
        // logged nothing.
        ASSERT_EQ(Log::History().size(), 1u);
        const std::string& line = Log::History()[0];
        EXPECT_NE(line.find("scenes/Broken.json: object 'Room/Crate', key '" + std::string(c.key) + "'"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("is out of range; the field keeps its default"), std::string::npos) << line;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].object, "Room/Crate");
        EXPECT_EQ(warnings[0].key, c.key);
    }
}

// Everything that walks a document recurses, so a deep one is refused as it is read: one line
// naming the file, whichever kind of file it is.
TEST_F(BrokenScenes, DeepNestingIsRefusedWhenRead) {
    // nested(3) gives [[[]]].
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    struct Depth {
        int depth;
        bool read;
    };
    // Tests both sides of the limit: exactly kMaxJsonNesting levels are read, one more is refused.
    for (const Depth& d : {Depth{kMaxJsonNesting, true}, Depth{kMaxJsonNesting + 1, false}}) {
        nlohmann::json doc;
        std::string error;
        EXPECT_EQ(ParseContentJson("deep.json", nested(d.depth), doc, error), d.read) << d.depth;
        if (!d.read) {
            EXPECT_NE(error.find("deep.json: nested deeper than 256 levels"), std::string::npos) << error;
        }
    }

    // The nest stands where Count or Title expects a plain value, so the report must be about
    // depth and not about a wrong type.
    const std::string deep = nested(10000);
    Write(root / "prefabs" / "Deep.json", R"({"name": "Deep", "components": [{"type": "Switch", "Count": )" + deep + "}]}");
    Write(root / "items" / "Deep.json", R"({"type": "ItemData", "Title": )" + deep + "}");
    struct Case {
        const char* what;
        std::string scene;
        const char* file;
    };
    // In the last two cases the scene itself is shallow and pulls in the deep file, which must be
    // the one named.
    const Case cases[] = {
        {"scene", Crate(R"("Count": )" + deep), "scenes/Broken.json"},
        {"prefab", R"({"objects": [{"prefab": "prefabs/Deep"}]})", "prefabs/Deep.json"},
        {"data asset", Crate(R"("Item": {"asset": "items/Deep"})"), "items/Deep.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(root / "scenes" / "Broken.json", c.scene);
        AssetDatabase::Get().Clear();
        Log::ClearHistory();
        std::string error;
        EXPECT_FALSE(SceneManager::LoadScene("Broken", &error));
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_NE(Log::History()[0].find(std::string(c.file) + ": nested deeper than 256 levels"),
                  std::string::npos)
            << Log::History()[0];
        EXPECT_FALSE(SceneManager::CheckScene("Broken", &error));
    }
}

// Pins the threshold: 64 copies are silent, 65 give one warning, and either way the scene loads.
TEST_F(BrokenScenes, ManyCopiesOfOneComponentWarn) {
    for (int copies : {64, 65}) {
        SCOPED_TRACE(copies);
        std::string components;
        for (int i = 0; i < copies; ++i) components += std::string(i ? ", " : "") + R"({"type": "Switch"})";
        // The extra Probe shows that copies are counted per type: with 64 Switches the object has
        // 65 components and no warning, and with 65 Switches the message says 65, not 66.
        Write(root / "scenes" / "Broken.json",
              R"({"objects": [{"name": "Crate", "components": [{"type": "Probe"}, )" + components + "]}]}");
        Log::ClearHistory();
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene("Broken", &error)) << error;
        // The warning removes nothing; all the copies are built.
        EXPECT_EQ(GameObject::Find("Crate")->GetComponents<scenetest::Switch>().size(), size_t(copies));
        if (copies == 64) {
            EXPECT_TRUE(Log::History().empty());
            continue;
        }
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_NE(Log::History()[0].find("scenes/Broken.json: object 'Crate', key 'components': 65 Switch components"),
                  std::string::npos)
            << Log::History()[0];
    }
}
