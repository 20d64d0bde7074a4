/*
 * Decodes JSON text into a reflected sample struct and checks either the resulting values or the
 * error message. The fixture registers the types and builds the scene objects that the JSON refers
 * to. TestContext stands between the codec and that scene: it looks up ids and assets, records the
 * first error with its key path, and queues work that has to wait until the whole value has been
 * read. Run() decodes first and then works through that queue, so references and events may be
 * looked at only after it returns true.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/meta/Codec.h"
#include "engine/meta/Reflect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

using namespace engine;
using nlohmann::json;

namespace {

// Happy is 0 and Sad is 1. The order matters, since the tests also decode the enum from its
// number.
enum class Mood { Happy, Sad };
// The asset type of these tests, held through a shared_ptr field and written in JSON as an asset
// path.
struct Note {
    std::string text;
};
struct Step {
    float Delay = 0;
    Ref<GameObject> Target;
};

// Has no tie to Component, so a Ref<IPing> has to be resolved by finding a component that also
// implements it.
struct IPing {
    virtual ~IPing() = default;
    virtual void Ping() = 0;
};

// Its methods add different amounts to Count, so the total shows which designer calls ran: Mark
// adds its argument, Ping adds 1, and Poke adds 10 to the Marker passed in.
class Marker : public Component, public IPing {
public:
    int Count = 0;
    void Mark(int n) { Count += n; }
    void Ping() override { ++Count; }
    void Poke(Marker* other) {
        if (other) other->Count += 10;
    }
};

// Brings together the kinds of field the codec handles: plain values, lists, vectors, an enum,
// nested structs, references, an asset and events. The initialisers give the values a field keeps
// when the JSON leaves it out.
struct Sample {
    bool Flag = false;
    int32_t Count = 0;
    int64_t Big = 0;
    float Speed = 0;
    std::string Name;
    std::vector<std::string> Tags;
    Vector3 Offset{0};
    Color Tint{0};
    Quaternion Turn{1, 0, 0, 0};
    Mood Feeling = Mood::Happy;
    std::vector<Step> Steps;
    Ref<GameObject> Target;
    Ref<Marker> Mark;
    Ref<IPing> Pinger;
    std::shared_ptr<Note> Text;
    SceneEvent<> OnDone;
    SceneEvent<int> OnValue;
};

// Runs before each test of the fixture, so the registry has to accept the same types again and
// again.
void RegisterSampleTypes() {
    meta::Interface<IPing>("IPing");
    meta::Enum<Mood>("Mood").Value("Happy", Mood::Happy).Value("Sad", Mood::Sad);
    meta::Struct<Step>("Step").Field("Delay", &Step::Delay).Field("Target", &Step::Target);
    // Base<Component>() is what makes inherited methods such as Destroy and SetEnabled callable by
    // name. "Add" isn't a member of Marker: it is a free function that gets the object as its
    // first parameter, and its text argument is turned into a number by stoi, so "7" adds 7.
    meta::Class<Marker>("Marker")
        .Base<Component>()
        .Field("Count", &Marker::Count)
        .Method("Mark", &Marker::Mark)
        .Method("Ping", &Marker::Ping)
        .Method("Poke", &Marker::Poke)
        .Function("Add", [](Marker& m, std::string& digits) { m.Count += std::stoi(digits); });
    meta::Struct<Sample>("Sample")
        .Field("Flag", &Sample::Flag)
        .Field("Count", &Sample::Count)
        .Field("Big", &Sample::Big)
        .Field("Speed", &Sample::Speed)
        .Field("Name", &Sample::Name)
        .Field("Tags", &Sample::Tags)
        .Field("Offset", &Sample::Offset)
        .Field("Tint", &Sample::Tint)
        .Field("Turn", &Sample::Turn)
        .Field("Feeling", &Sample::Feeling)
        .Field("Steps", &Sample::Steps)
        .Field("Target", &Sample::Target)
        .Field("Mark", &Sample::Mark)
        .Field("Pinger", &Sample::Pinger)
        .Field("Text", &Sample::Text)
        .Field("OnDone", &Sample::OnDone)
        .Field("OnValue", &Sample::OnValue);
}

// Ids name objects of the fixture; one asset exists.
struct TestContext : meta::DecodeContext {
    // The pointers are borrowed; the fixture refills the map whenever it replaces an object.
    std::map<std::string, GameObject*> ids;
    std::vector<std::function<bool(meta::DecodeContext&)>> deferred;
    std::string error;
    bool failed = false;

    // Keeps the first error and ignores later ones, which are often just its consequences. The key
    // path goes in front, as in "Tags[1]: expected string".
    void Fail(std::string message) override {
        if (failed) return;
        failed = true;
        error = KeyPath() + ": " + message;
    }
    bool Failed() const override { return failed; }
    // Puts off work until the whole value has been read.
    void Defer(std::function<bool(meta::DecodeContext&)> fn) override {
        // Keys are restored the way the scene loader does it.
        auto keys = Keys();
        // Both captures are copies, because the queued function runs after Defer() has returned.
        // Restoring the keys makes a late failure report the path at which the work was queued,
        // not the one where decoding stopped.
        deferred.push_back([fn, keys](meta::DecodeContext& c) {
            c.SetKeys(keys);
            return fn(c);
        });
    }
    // An unknown id both records an error and returns null, so the caller needs no message of its
    // own.
    GameObject* FindById(const std::string& id) override {
        auto it = ids.find(id);
        if (it == ids.end()) Fail("no object '" + id + "'");
        return it == ids.end() ? nullptr : it->second;
    }
    std::shared_ptr<void> LoadAsset(const std::string& path, const meta::TypeDesc& type) override {
        // The type is checked along with the path. The result is a shared_ptr<void>, so handing a
        // Note to a field of another asset type would go unnoticed by the compiler.
        if (path == "notes/hello" && type.assetType == typeid(Note))
            return std::make_shared<Note>(Note{"hello"});
        Fail("no asset " + path);
        return nullptr;
    }
    // Returns true only if the decode, each queued step and the context all report success. The
    // queued steps run in the order they were added, and the first one that fails ends the run.
    bool Run(const json& j, Sample& out) {
        if (!meta::Decode(meta::TypeOf<Sample>(), &out, j, *this)) return false;
        // The queue must not grow during this loop, since push_back may invalidate the iterators
        // it runs on.
        for (auto& d : deferred)
            if (!d(*this)) return false;
        // Also catches an error that was recorded through Fail() by a step that still returned
        // true.
        return !failed;
    }
};

// A struct, so its members are public: the check functions in the case table reach door, wall, lid
// and marker through a DecodeTest reference.
struct DecodeTest : ::testing::Test {
    void SetUp() override {
        RegisterSampleTypes();
        door = GameObject::Create("Door");
        marker = door->AddComponent<Marker>();
        // Wall gets no Marker, which makes it the target for the "has no ... component" errors.
        wall = GameObject::Create("Wall");
        ctx.ids = {{"door", door}, {"wall", wall}};
    }
    void TearDown() override { Runtime::Get().Reset(); }
    GameObject* door = nullptr;
    GameObject* wall = nullptr;
    // Stays null until the table test creates one per case.
    GameObject* lid = nullptr;
    Marker* marker = nullptr;
    TestContext ctx;
};

// Compares component by component. The tolerance of 0.001 is smaller than one step of an 8-bit
// colour channel, 1 / 255 or about 0.0039, so a channel that is off by one step fails.
bool Near(const Vector4& a, const Vector4& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vector4(1e-3f)));
}

}  // namespace

TEST_F(DecodeTest, FieldValuesGoodAndBad) {
    // A row expects either an error or a working check. Rows with an error leave check null,
    // because it isn't called for them.
    struct Case {
        const char* text;
        const char* error;  // substring of the message, or null when it must decode
        std::function<void(const Sample&, DecodeTest&)> check;
    };
    const Case cases[] = {
        {R"({"Flag": true, "Count": -7, "Big": 3000000000, "Speed": 2, "Name": "x"})", nullptr,
         [](const Sample& s, DecodeTest&) {
             EXPECT_TRUE(s.Flag);
             EXPECT_EQ(s.Count, -7);
             // 3000000000 is above the 32-bit limit of 2147483647. It fits the 64-bit Big, while
             // the same number in Count is an error in a later row.
             EXPECT_EQ(s.Big, 3000000000LL);
             // The JSON holds the integer 2: a float field takes whole numbers, though an int
             // field refuses 7.5.
             EXPECT_FLOAT_EQ(s.Speed, 2.0f);
             EXPECT_EQ(s.Name, "x");
         }},
        {R"({"Flag": 1})", "Flag: expected bool", nullptr},
        {R"({"Count": 7.5})", "Count: expected int", nullptr},
        {R"({"Count": 3000000000})", "Count: expected int", nullptr},
        {R"({"Speed": "fast"})", "Speed: expected float", nullptr},
        {R"({"Name": 5})", "Name: expected string", nullptr},
        {R"({"Tags": ["a", 2]})", "Tags[1]: expected string", nullptr},
        {R"({"Offset": [1, 2, 3], "Tint": "#ff000080"})", nullptr,
         [](const Sample& s, DecodeTest&) {
             EXPECT_EQ(s.Offset, Vector3(1, 2, 3));
             // The last two of the eight hex digits are alpha: 0x80 is 128, so 128 / 255. With six
             // digits, as in the next row, alpha is 1.
             EXPECT_TRUE(Near(s.Tint, Color(1, 0, 0, 128 / 255.0f)));
         }},
        {R"({"Tint": "#00ff00"})", nullptr,
         [](const Sample& s, DecodeTest&) { EXPECT_TRUE(Near(s.Tint, Color(0, 1, 0, 1))); }},
        {R"({"Tint": [0.5, 0.5, 0.5, 1]})", nullptr,
         [](const Sample& s, DecodeTest&) { EXPECT_TRUE(Near(s.Tint, Color(0.5f, 0.5f, 0.5f, 1))); }},
        {R"({"Offset": [1, 2]})", "Offset: expected Vector3", nullptr},
        {R"({"Tint": "#ff00"})", "Tint: expected Vector4 or Color", nullptr},
        {R"({"Tint": "#gg0000"})", "Tint: expected", nullptr},
        {R"({"Turn": [0, 90, 0]})", nullptr,
         [](const Sample& s, DecodeTest&) {
             // The three numbers are angles in degrees. A turn of 90 about y takes +z to +x, which
             // also pins down the direction of the turn.
             Vector3 forward = s.Turn * Vector3(0, 0, 1);
             EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
             EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
         }},
        {R"({"Turn": [0, 0, 0, 1]})", "Turn: expected rotation", nullptr},
        {R"({"Feeling": "Sad"})", nullptr,
         [](const Sample& s, DecodeTest&) { EXPECT_EQ(s.Feeling, Mood::Sad); }},
        {R"({"Feeling": 1})", nullptr, [](const Sample& s, DecodeTest&) { EXPECT_EQ(s.Feeling, Mood::Sad); }},
        {R"({"Feeling": "Angry"})", "'Angry' is not a Mood (one of: Happy, Sad)", nullptr},
        {R"({"Steps": [{"Delay": 1}, {"Delay": 2, "Target": {"ref": "wall"}}]})", nullptr,
         [](const Sample& s, DecodeTest& t) {
             ASSERT_EQ(s.Steps.size(), 2u);
             EXPECT_FLOAT_EQ(s.Steps[1].Delay, 2.0f);
             EXPECT_EQ(s.Steps[1].Target.Get(), t.wall);
             // The first step names no target, so its reference stays empty without being an
             // error.
             EXPECT_FALSE(s.Steps[0].Target);
         }},
        {R"({"Steps": [{"Delay": 1}, {"Wait": 2}]})", "Steps[1].Wait: unknown field 'Wait' on Step", nullptr},
        {R"({"Unknown": 1})", "Unknown: unknown field 'Unknown' on Sample", nullptr},
        {R"({"Target": {"ref": "door"}, "Mark": {"ref": "door"}})", nullptr,
         [](const Sample& s, DecodeTest& t) {
             // The same {"ref": "door"} gives the object itself or its Marker, depending on the
             // type of the field.
             EXPECT_EQ(s.Target.Get(), t.door);
             EXPECT_EQ(s.Mark.Get(), t.marker);
         }},
        {R"({"Mark": {"ref": "door", "component": "Marker"}})", nullptr,
         [](const Sample& s, DecodeTest& t) { EXPECT_EQ(s.Mark.Get(), t.marker); }},
        {R"({"Pinger": {"ref": "door"}})", nullptr,
         [](const Sample& s, DecodeTest& t) {
             ASSERT_TRUE(s.Pinger);  // an interface ref finds the component implementing it
             // IPing is the second base of Marker, so its pointer generally differs from the
             // component's. The call ending up in Count shows that the reference was converted
             // properly.
             s.Pinger->Ping();
             EXPECT_EQ(t.marker->Count, 1);
         }},
        {R"({"Pinger": {"ref": "wall"}})", "Pinger: 'Wall' has no IPing component", nullptr},
        {R"({"Target": {"ref": "nowhere"}})", "Target: no object 'nowhere'", nullptr},
        {R"({"Mark": {"ref": "wall"}})", "Mark: 'Wall' has no Marker component", nullptr},
        {R"({"Target": {"ref": "door", "component": "Marker"}})", "takes no \"component\"", nullptr},
        {R"({"Target": "door"})", "Target: expected {\"ref\": \"id\"}", nullptr},
        {R"({"Text": {"asset": "notes/hello"}})", nullptr,
         [](const Sample& s, DecodeTest&) {
             ASSERT_TRUE(s.Text);
             EXPECT_EQ(s.Text->text, "hello");
         }},
        {R"({"Text": "notes/hello"})", "Text: expected {\"asset\": \"path\"}", nullptr},
        {R"({"Text": {"asset": "notes/missing"}})", "Text: no asset notes/missing", nullptr},
        // Designer events: fixed, dynamic and missing arguments.
        {R"({"OnDone": [{"target": {"ref": "door"}, "component": "Marker", "method": "Mark", "arg": 3},
                        {"target": {"ref": "door"}, "component": "Marker", "method": "Ping"},
                        {"target": {"ref": "wall"}, "method": "SetActive", "arg": false},
                        {"target": {"ref": "lid"}, "component": "Marker", "method": "Destroy"}]})",
         nullptr,
         [](const Sample& s, DecodeTest& t) {
             s.OnDone.Invoke();
             // Mark adds its fixed 3 and Ping adds 1. The third call has no "component" and so
             // goes to the GameObject itself.
             EXPECT_EQ(t.marker->Count, 4);
             EXPECT_FALSE(t.wall->ActiveSelf());
             EXPECT_TRUE(t.lid->GetComponents<Marker>()[0]->IsDestroyPending());  // Component's, inherited
             EXPECT_FALSE(t.lid->IsDestroyPending());
         }},
        {R"({"OnValue": [{"target": {"ref": "door", "component": "Marker"}, "method": "Mark"},
                         {"target": {"ref": "door", "component": "Marker"}, "method": "Mark", "arg": 100}]})",
         nullptr,
         [](const Sample& s, DecodeTest& t) {
             s.OnValue.Invoke(5);  // the first call receives the event's value, the second its own
             // 5 from the event plus the fixed 100.
             EXPECT_EQ(t.marker->Count, 105);
         }},
        {R"({"OnDone": [{"target": {"ref": "lid"}, "component": "Marker", "method": "Poke", "arg": {"ref": "door"}},
                        {"target": {"ref": "door"}, "component": "Marker", "method": "Add", "arg": "7"}]})",
         nullptr,
         [](const Sample& s, DecodeTest& t) {
             s.OnDone.Invoke();  // an object-pointer argument arrives as the live object
             // Poke runs on the lid's Marker but adds 10 to the door's, which its argument names;
             // Add then brings 7 more.
             EXPECT_EQ(t.marker->Count, 17);
         }},
        {R"({"OnDone": [{"target": {"ref": "door"}, "component": "Marker", "method": "Jump"}]})",
         "OnDone[0].method: unknown method 'Jump' on Marker", nullptr},
        {R"({"OnDone": [{"target": {"ref": "door"}, "component": "Marker", "method": "Mark", "arg": "three"}]})",
         "OnDone[0].arg: expected int", nullptr},
        {R"({"OnDone": [{"target": {"ref": "door"}, "component": "Marker", "method": "Ping", "arg": 1}]})",
         "OnDone[0].arg: Marker.Ping takes no argument", nullptr},
        {R"({"OnDone": [{"target": {"ref": "door"}, "component": "Marker", "method": "Mark"}]})",
         "OnDone[0].arg: Marker.Mark needs an \"arg\"", nullptr},
        {R"({"OnDone": [{"target": {"ref": "wall"}, "component": "Marker", "method": "Ping"}]})",
         "OnDone[0]: 'Wall' has no Marker component", nullptr},
        {R"({"OnDone": [{"target": {"ref": "door"}, "component": "Door", "method": "Open"}]})",
         "OnDone[0].component: unknown component type 'Door'", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new context drops the previous case's error, ids and queued steps. The queue matters
        // most, as its functions may point into a Sample that no longer exists.
        ctx = TestContext();
        if (lid) DestroyImmediate(lid);
        lid = GameObject::Create("Lid");  // fresh for each case: one of them destroys its Marker
        lid->AddComponent<Marker>();
        ctx.ids = {{"door", door}, {"wall", wall}, {"lid", lid}};
        // Earlier cases count on this Marker and switch the wall off, while the checks expect to
        // start from 0 and an active wall.
        marker->Count = 0;
        wall->SetActive(true);
        Sample s;
        bool ok = ctx.Run(json::parse(c.text), s);
        if (c.error) {
            EXPECT_FALSE(ok);
            // A substring is enough, so a row can leave out the key path or the end of a message.
            // The full text is printed on a mismatch.
            EXPECT_NE(ctx.error.find(c.error), std::string::npos) << ctx.error;
        } else {
            // Stops the whole table here, because check would otherwise look at a half-filled
            // Sample. An ASSERT inside a check leaves just that check.
            ASSERT_TRUE(ok) << ctx.error;
            c.check(s, *this);
        }
    }
}

TEST_F(DecodeTest, EventCallOnDestroyedTargetIsSkippedWithOneLine) {
    Sample s;
    ASSERT_TRUE(ctx.Run(json::parse(R"({"OnDone": [
        {"target": {"ref": "wall"}, "method": "SetActive", "arg": false},
        {"target": {"ref": "door"}, "component": "Marker", "method": "Ping"}]})"),
                        s))
        << ctx.error;
    Sample copy = s;  // a copy keeps the designer calls
    // Destroyed after decoding, so the call was bound to a live object and loses its target before
    // Invoke().
    DestroyImmediate(wall);
    // From here on, the history holds just what Invoke() logs, which makes the count of one line
    // below exact.
    Log::ClearHistory();
    copy.OnDone.Invoke();
    // The skipped first call must not stop the second, which still reaches the door's Marker.
    EXPECT_EQ(marker->Count, 1);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].find("Wall/GameObject.SetActive"), std::string::npos) << Log::History()[0];
}

TEST_F(DecodeTest, RegistryKnowsInheritedMembersAndIgnoresRepeats) {
    RegisterSampleTypes();  // a second registration changes nothing
    const meta::ClassInfo* cls = meta::Registry::Get().FindClass("Marker");
    ASSERT_NE(cls, nullptr);
    // Mark, Ping, Poke and Add. SetUp has already registered them once, so a registry that
    // appended repeats would give more than four.
    EXPECT_EQ(cls->OwnMethods().size(), 4u);
    EXPECT_NE(cls->FindMethod("SetEnabled"), nullptr);  // from Component
    EXPECT_TRUE(cls->IsComponent());
    // The way back from a live object to its class description; the very same ClassInfo is
    // expected, not an equal copy.
    EXPECT_EQ(meta::Registry::Get().ClassOf(*marker), cls);
    EXPECT_EQ(meta::Describe(meta::TypeOf<std::vector<Ref<Marker>>>()), "list of Ref<Marker>");
}
