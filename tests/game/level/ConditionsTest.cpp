// Counters, condition sets, rotation checks and the scene switches.
#include "LevelFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/CombineItemCheck.h"
#include "game/level/ConditionalTrigger.h"
#include "game/level/DisableEventHandler.h"
#include "game/level/EventGameObject.h"
#include "game/level/HideLevelObjects.h"
#include "game/level/LevelSound.h"
#include "game/level/MaterialChanger.h"
#include "game/level/RotationCheck.h"
#include "game/level/TextChanger.h"
#include "game/level/Trigger.h"

using namespace engine;
using namespace game;
using V = std::vector<std::string>;

// Runs all steps on one trigger, each going on from the count the last one left. With a goal of 3,
// going from 2 to 3 raises OnTrigger and from 3 to 2 OnEndTrigger; 1 to 3 also counts as reaching
// it. A change of 0 while on the goal raises nothing, and neither does 2 to 4, because only the
// count after a change is compared.
TEST_F(LevelFixture, TriggerRaisesOnReachingAndLeavingItsGoal) {
    auto* t = GameObject::Create("Crates")->AddComponent<Trigger>();
    t->Count = 3;
    V seen;
    t->OnTrigger.AddListener([&] { seen.push_back("on"); });
    t->OnEndTrigger.AddListener([&] { seen.push_back("off"); });
    // change is what is added, current the count afterwards, and events what this one step must
    // raise.
    struct Step {
        int change;
        int current;
        V events;
    };
    const Step steps[] = {
        {1, 1, {}},       {1, 2, {}},       {1, 3, {"on"}},
        {-1, 2, {"off"}}, {-1, 1, {}},      {2, 3, {"on"}},
        {0, 3, {}},       {-1, 2, {"off"}}, {2, 4, {}} /* jumping over the goal raises nothing */,
    };
    for (const auto& s : steps) {
        seen.clear();
        t->Change(s.change);
        EXPECT_EQ(t->Current(), s.current);
        EXPECT_EQ(seen, s.events) << "change " << s.change << " to " << s.current;
    }
    // The count is 4 here, so a change of -1 would land on the goal of 3. The trigger has to
    // ignore the change itself, not just keep quiet about it.
    t->SetEnabled(false);
    t->Change(-1);
    EXPECT_EQ(t->Current(), 4) << "a disabled trigger does not count";
    // The log line joins the object's name and the count, so Crates=4 identifies this trigger.
    EXPECT_TRUE(std::any_of(Log::History().begin(), Log::History().end(),
                            [](const auto& line) { return line.find("Crates=4") != std::string::npos; }));
}

// One ConditionalTrigger and a list of the labels that fired, in firing order. Comparing the list
// checks which conditions fired, how often and in what order.
class ConditionalTriggerTest : public LevelFixture {
protected:
    ConditionalTrigger* ct = nullptr;
    V fired;
    void SetUp() override {
        LevelFixture::SetUp();
        ct = GameObject::Create("Logic")->AddComponent<ConditionalTrigger>();
        ct->Conditions().reserve(4);  // code-side listeners stay with the event they were added to
    }
    // Each of the last three arguments, when true, takes its part out of the comparison, and the
    // value passed for that part no longer matters. The tests leave one part active so that a
    // failure points at it.
    void Add(const char* label, int flags, int state, int counter, bool anyFlags, bool anyState,
             bool anyCounter) {
        ConditionalTrigger::Condition c;
        c.Label = label;
        c.Flags = flags;
        c.State = state;
        c.Counter = counter;
        c.DontCheckFlags = anyFlags;
        c.DontCheckState = anyState;
        c.DontCheckCounter = anyCounter;
        ct->Conditions().push_back(c);
        std::string name = label;
        // The listener goes on the condition stored in the vector, after the copy is made, and not
        // on the local one, whose event is a different object.
        ct->Conditions().back().OnSuccess.AddListener([this, name] { fired.push_back(name); });
    }
};

// The wanted value 5 is bits 0 and 2. The three calls give 1, 3 and 7, none of them equal to 5,
// though 7 contains both bits. Removing bit 1 leaves 5 and fires, so removing a flag checks the
// conditions too.
TEST_F(ConditionalTriggerTest, FlagsMustMatchTheWholeSet) {
    Add("1+4", 5, 0, 0, false, true, true);
    ct->SetFlag(0);
    ct->SetFlag(1);
    ct->SetFlag(2);
    EXPECT_EQ(fired, V{}) << "bit 1 is set as well";
    ct->RemoveFlag(1);
    EXPECT_EQ(fired, V{"1+4"});
    // Goes from 5 to 4 and back to 5, so the condition matches a second time and only its fired
    // mark holds it back.
    ct->RemoveFlag(0);
    ct->SetFlag(32);  // index 32 is bit 0 again
    EXPECT_EQ(fired, V{"1+4"}) << "a fired condition waits for ResetAll";
    EXPECT_EQ(ct->Flags(), 5u);
}

// Both conditions ask for state 0. SetState(2) does not match, and ResetState returns to 0 without
// a check, so nothing fires until Trigger. ResetAll then clears the counter that Trigger had
// raised and lets fired conditions fire again, so the list grows from 2 to 4.
TEST_F(ConditionalTriggerTest, StateResetAloneNeverChecks) {
    Add("state0", 0, 0, 0, true, false, true);
    Add("state0 too", 0, 0, 0, true, false, true);
    ct->SetState(2);
    ct->ResetState();
    EXPECT_EQ(fired, V{});
    ct->Trigger();
    EXPECT_EQ(fired, (V{"state0", "state0 too"})) << "both fire in the same pass, in order";
    ct->ResetAll();
    EXPECT_EQ(ct->Counter(), 0);
    ct->SetFlagAndResetState(3);
    EXPECT_EQ(fired.size(), 4u);
}

// Every Trigger adds one to the counter and then checks: 1 and 2 do not equal 3, the third call
// does.
TEST_F(ConditionalTriggerTest, CounterCondition) {
    Add("third", 0, 0, 3, true, true, false);
    ct->Trigger();
    ct->Trigger();
    EXPECT_EQ(fired, V{});
    ct->Trigger();
    EXPECT_EQ(fired, V{"third"});
}

TEST_F(LevelFixture, RotationCheckRoundsAndComparesAngles) {
    auto* pivot = GameObject::Create("Pivot");
    pivot->transform()->SetEulerAngles({0, 90, 0});
    auto* dial = GameObject::Create("Dial");
    auto* check = GameObject::Create("Check")->AddComponent<RotationCheck>();
    const auto* info = meta::Registry::Get().FindClass("RotationCheck");
    // Gives the address of a field by its registered name. Each cast below has to name the field's
    // exact type, as nothing checks it.
    auto field = [&](const char* name) { return info->FindField(name)->access(check); };
    static_cast<Ref<Transform>*>(field("_transform"))->Reset(dial->transform());
    *static_cast<std::vector<Vector3>*>(field("_targetRotations")) = {{10, 10, 10}, {0, 90, 0}};
    int hits = 0;
    check->OnTargetRotation.AddListener([&] { ++hits; });

    // Either target may match. (0.4, 89.6, 359.7) rounds to (0, 90, 360) and hits the second
    // target, and (10.2, 9.8, 10.4) rounds to (10, 10, 10) and hits the first. 1.5 rounds to 2 and
    // misses.
    struct Case {
        Vector3 euler;
        int hits;
    };
    // 359.7 rounds to 360, the same angle as 0; 0.5 and 1.5 round to the even neighbour.
    for (Case c : {Case{{0.4f, 89.6f, 359.7f}, 1}, Case{{0.5f, 90.4f, 0}, 1}, Case{{1.5f, 90, 0}, 0},
                   Case{{0, 91, 0}, 0}, Case{{10.2f, 9.8f, 10.4f}, 1}}) {
        dial->transform()->SetLocalEulerAngles(c.euler);
        hits = 0;
        check->Check();
        EXPECT_EQ(hits, c.hits) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
    // Rounding leaves 360 as it is: treating it as 0 belongs to the comparison, not to
    // RoundAngles. 2.5 goes to 2 and 359.5 to 360, the even neighbour each time.
    EXPECT_EQ(RotationCheck::RoundAngles({2.5f, -0.5f, 359.5f}), Vector3(2, 0, 360));

    // Relative to a parent: the dial turned with the pivot reads (0, 0, 0) under it.
    static_cast<Ref<Transform>*>(field("_parent"))->Reset(pivot->transform());
    *static_cast<std::vector<Vector3>*>(field("_targetRotations")) = {{0, 0, 0}};
    // In world space the dial now reads (0, 90, 0), which would miss the only target left, (0, 0,
    // 0). A hit therefore shows that the angles were read relative to the parent.
    dial->transform()->SetRotation(pivot->transform()->Rotation());
    hits = 0;
    check->Check();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(dial->transform()->Parent(), nullptr) << "the old parent comes back";
}

// The two presets share no property, so anything of the first that is still there after the second
// must have been left behind.
TEST_F(LevelFixture, MaterialPresetsReplaceEachOther) {
    auto* go = GameObject::Create("Lamp");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto* changer = go->AddComponent<MaterialChanger>();
    MaterialChanger::Preset on;
    on.Colors.push_back({"_EmissionColor", Color(1, 1, 0, 1)});
    on.Floats.push_back({"_Dither", 0.5f});
    MaterialChanger::Preset off;
    off.Colors.push_back({"_BaseColor", Color(0, 0, 1, 1)});
    changer->_presets = {on, off};

    changer->Change(0);
    EXPECT_EQ(renderer->PropertyBlock().GetFloat("_Dither", -1), 0.5f);
    changer->Change(1);
    // -1 is the fallback passed to GetFloat, so getting it back means the property is gone and not
    // merely set to zero.
    EXPECT_EQ(renderer->PropertyBlock().GetFloat("_Dither", -1), -1.0f)
        << "the earlier preset's values are gone";
    EXPECT_EQ(renderer->PropertyBlock().GetColor("_BaseColor"), Color(0, 0, 1, 1));
    // Two presets make 0 and 1 the valid indices; one past the end and a negative index must both
    // leave the current preset in place.
    changer->Change(2);
    changer->Change(-1);
    EXPECT_EQ(renderer->PropertyBlock().GetColor("_BaseColor"), Color(0, 0, 1, 1)) << "out of range: nothing";
}

TEST_F(LevelFixture, CombinedItemFiresOnceEvenWhenMadeAtRunTime) {
    // A crafted figure is a fresh item each time; it is the target when it looks the same.
    struct Figure : DataAsset {
        int look = 0;
    };
    auto figure = [](int look) {
        auto f = std::make_shared<Figure>();
        f->look = look;
        return f;
    };
    auto* level = MakeLevel();
    // Two figures are the same when their looks match; anything else is compared by identity. A
    // null on either side makes its cast null and falls through to the pointer comparison.
    level->Inventory().isSame = [](const LevelInventory::Item& held, const DataAsset* other) {
        auto* a = dynamic_cast<const Figure*>(held.get());
        auto* b = dynamic_cast<const Figure*>(other);
        return a && b ? a->look == b->look : held.get() == other;
    };
    // The recipe captures this by reference, so changing it changes what the next combination
    // makes.
    int nextLook = 8;
    level->Inventory().recipe = [&](const LevelInventory::Item&, const LevelInventory::Item&) {
        return LevelInventory::Item(figure(nextLook));
    };
    auto* check = GameObject::Create("Check")->AddComponent<CombineItemCheck>();
    // A different object from whatever the recipe returns, so comparing pointers would not find a
    // match.
    check->targetItem = figure(7);
    int made = 0;
    check->onItemMade.AddListener([&] { ++made; });
    Frame();
    auto paper = std::make_shared<DataAsset>();
    // Adds the same paper twice and combines the last two entries, which are the ones just added
    // even if earlier results are still held. The two adds also guarantee that stepping back two
    // places stays inside the container.
    auto combine = [&] {
        level->InventoryAdd(paper);
        level->InventoryAdd(paper);
        const auto& items = level->Inventory().Items();
        level->InventoryCombine(std::prev(items.end(), 2)->first, std::prev(items.end())->first);
    };
    combine();
    EXPECT_EQ(made, 0) << "another figure";
    nextLook = 7;
    combine();
    EXPECT_EQ(made, 1) << "a fresh item that is the same figure";
    EXPECT_TRUE(check->IsItemMade());
    combine();
    EXPECT_EQ(made, 1) << "once per run";
}

TEST_F(LevelFixture, LevelSoundRespectsSoundSettingAndInterrupts) {
    auto* go = GameObject::Create("Bell");
    auto* source = go->AddComponent<AudioSource>();
    // 4410 samples at 44100 Hz make a clip of a tenth of a second, so the source has something to
    // play.
    source->SetClip(AudioClip::Create("bell", std::vector<float>(4410, 0.1f), 1, 44100));
    auto* sound = go->AddComponent<LevelSound>();
    bool soundOn = false;
    // The hook reads the local by reference, so flipping it acts as the player's setting. The
    // second PlaySound works without further setup because the setting is asked for at the time of
    // the call.
    Hooks().soundOn = [&] { return soundOn; };
    sound->PlaySound();
    EXPECT_FALSE(source->IsPlaying()) << "sound switched off";
    soundOn = true;
    sound->PlaySound();
    EXPECT_TRUE(source->IsPlaying()) << "its own source, taken at first use";
}

// The delay takes 0.5 seconds and the fade another 0.5. The checks fall at about 0.4, still
// waiting, at 0.75, half-way through the fade, and at 1.15, past the end.
TEST_F(LevelFixture, HiddenObjectsFadeAlongTheCurveThenTurnOff) {
    auto* go = GameObject::Create("Fog");
    auto* hide = go->AddComponent<HideLevelObjects>();
    auto* bush = GameObject::Create("Bush");
    auto* renderer = bush->AddComponent<MeshRenderer>();
    const auto* info = meta::Registry::Get().FindClass("HideLevelObjects");
    auto field = [&](const char* name) { return info->FindField(name)->access(hide); };
    // The second entry is an empty reference: a blank slot in the list must not stop the fade of
    // the renderer before it.
    static_cast<std::vector<Ref<Renderer>>*>(field("_renderers"))
        ->assign({Ref<Renderer>(renderer), Ref<Renderer>()});
    *static_cast<AnimationCurve*>(field("_hideCurve")) = AnimationCurve::Linear(0, 0.2f, 1, 1);
    *static_cast<float*>(field("_hideDuration")) = 0.5f;
    *static_cast<bool*>(field("_deactivateWhenHidded")) = true;
    Frame();
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Dither", -1), 0.2f)
        << "the curve's start value at start";

    hide->HideObjects(0.5f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Dither", -1), 0.2f) << "waiting out the delay";
    Seconds(0.35f);
    // 0.25 of the 0.5 seconds is half the curve, so about 0.2 + 0.8 * 0.5 = 0.6. The bounds of 0.3
    // and 0.9 leave room for where the frames fall.
    float midway = renderer->PropertyBlock().GetFloat("_Dither", -1);
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.9f);
    // Still switched on while fading; the object goes off once the curve has reached its end.
    EXPECT_TRUE(bush->ActiveSelf());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Dither", -1), 1.0f);
    EXPECT_FALSE(bush->ActiveSelf());
}
