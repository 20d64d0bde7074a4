/*
 * Drives the animation state machine frame by frame and checks the state it reports, the position
 * its clips write and the state events it raises. Most tests share one door controller parsed from
 * JSON: they set parameters or call Play, advance some frames, then read the current state's name
 * or the object's x. After a parameter change they run a frame before looking, whereas Play is
 * visible at once. The remaining tests cover controllers with missing names, exit times in loops
 * and components filled from scene data. A default frame is a quarter of a second, so the expected
 * values follow from counting frames.
 */
#include "AnimFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

#include <vector>

using namespace engine;

namespace {

// Closed --open && !locked--> Opening --exit time 1--> Open; any state --count > 2--> Shake;
// Open --close (fade 0.5)--> Closed.
const char* kDoor = R"({
  "name": "Door",
  "parameters": [ { "name": "open", "type": "Trigger" }, { "name": "close", "type": "Trigger" },
                  { "name": "locked", "type": "Bool" }, { "name": "count", "type": "Int" },
                  { "name": "speed", "type": "Float" } ],
  "clips": {
    "shut":  { "length": 1, "curves": [ { "property": "localPosition.x", "keys": [[0, 0], [1, 0]] } ] },
    "slide": { "length": 1, "curves": [ { "property": "localPosition.x", "keys": [[0, 0], [1, 1]] } ] },
    "wide":  { "length": 1, "wrap": "Loop", "curves": [ { "property": "localPosition.x", "keys": [[0, 2], [1, 2]] } ] } },
  "default": "Closed",
  "states": [ { "name": "Closed", "clip": "shut" }, { "name": "Opening", "clip": "slide" },
              { "name": "Open", "clip": "wide" }, { "name": "Shake" }, { "name": "Fast" } ],
  "transitions": [
    { "from": "Closed", "to": "Opening",
      "conditions": [ { "param": "open" }, { "param": "locked", "mode": "IfNot" } ] },
    { "from": "Opening", "to": "Open", "exitTime": 1 },
    { "from": "Open", "to": "Closed", "duration": 0.5, "conditions": [ "close" ] },
    { "from": "Any", "to": "Shake", "canTransitionToSelf": false,
      "conditions": [ { "param": "count", "mode": "Greater", "value": 2 } ] },
    { "from": "Closed", "to": "Fast", "conditions": [ { "param": "speed", "mode": "Less", "value": -1 } ] } ]
})";

// The clips put x in different places, so a position tells which state is playing: 0 in Closed, 0
// to 1 in Opening, a constant 2 in Open. Shake and Fast have no clip and are recognised by name
// alone.
class AnimatorFixture : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        std::string error;
        auto ctrl = AnimatorController::FromJson(kDoor, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the
        // null pointers below.
        ASSERT_TRUE(ctrl) << error;
        go = GameObject::Create("Door");
        animator = go->AddComponent<Animator>();
        animator->SetController(ctrl);
        // Subscribed before the first frame, so the entry into the default state is recorded as
        // well.
        animator->OnStateEntered.Add([this](int, const std::string& s) { entered.push_back(s); });
    }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    GameObject* go = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> entered;
};

}  // namespace

// The trigger is one of two conditions and is spent only when the transition is really taken. It
// therefore outlives the frames in which the door is locked and opens it later without being set
// again.
TEST_F(AnimatorFixture, TriggerWaitsForItsOtherConditionsAndIsUsedUp) {
    Frame();
    EXPECT_EQ(entered, (std::vector<std::string>{"Closed"}));
    animator->SetBool("locked", true);
    animator->SetTrigger("open");
    Frame(2);
    EXPECT_EQ(Current(), "Closed");  // locked: the trigger stays set
    animator->SetBool("locked", false);
    Frame();
    EXPECT_EQ(Current(), "Opening");
    // Exit time 1: after one second of the opening clip the door is open
    Frame(3);
    // Opening was entered in the previous frame at clip time 0, so three steps of 0.25 s reach
    // 0.75. That is short of the exit time, and slide's straight line from 0 to 1 gives x = 0.75.
    EXPECT_EQ(Current(), "Opening");
    EXPECT_FLOAT_EQ(X(go), 0.75f);
    Frame();
    EXPECT_EQ(Current(), "Open");
    EXPECT_EQ(entered, (std::vector<std::string>{"Closed", "Opening", "Open"}));
    // Closed is left as soon as open is set and locked is false, so a leftover trigger would show
    // up as Opening after the next frame.
    animator->Play("Closed");
    Frame();
    EXPECT_EQ(Current(), "Closed");  // the trigger was used up by the first opening
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAPendingTrigger) {
    animator->SetTrigger("open");
    animator->ResetTrigger("open");
    Frame(2);
    EXPECT_EQ(Current(), "Closed");
}

// An Int is not used up by a transition as a trigger is: count stays 3 and the condition holds in
// all four frames. With canTransitionToSelf false, Shake is still entered just once.
TEST_F(AnimatorFixture, AnyStateTransitionEntersOnceWithoutSelfTransitions) {
    Frame();
    animator->SetInteger("count", 3);
    Frame(4);
    EXPECT_EQ(Current(), "Shake");
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "Shake"), 1);
    EXPECT_EQ(animator->GetInteger("count"), 3);
}

// Greater and Less are strict. A count of 2 is not greater than 2 and a speed of -1 is not less
// than -1, so these cases stay in Closed, while 3 and -1.5 leave it.
TEST_F(AnimatorFixture, ParameterConditions) {
    struct Case {
        int count;
        float speed;
        const char* expected;
    };
    const Case cases[] = {{2, 0.0f, "Closed"}, {3, 0.0f, "Shake"}, {0, -1.0f, "Closed"}, {0, -1.5f, "Fast"}};
    for (const Case& c : cases) {
        // The case before may have ended in Shake or Fast, and no transition leads from there back
        // to Closed.
        animator->Play("Closed");
        animator->SetInteger("count", c.count);
        animator->SetFloat("speed", c.speed);
        Frame();
        EXPECT_EQ(Current(), c.expected) << c.count << " " << c.speed;
        animator->SetInteger("count", 0);
        animator->SetFloat("speed", 0);
    }
}

// While a fade runs, the source stays the current state and the target is reported as the next
// one. The events lie apart in the same way: the target's entry is raised when the fade starts,
// the source's exit when it ends.
TEST_F(AnimatorFixture, CrossFadeMixesAndKeepsTheSourceAsCurrent) {
    animator->Play("Open");
    Frame();
    EXPECT_FLOAT_EQ(X(go), 2.0f);
    std::vector<std::string> exited;
    animator->OnStateExited.Add([&exited](int, const std::string& s) { exited.push_back(s); });
    animator->SetTrigger("close");
    Frame();  // the fade starts: Closed is entered but Open is still current
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Open");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Closed");
    EXPECT_EQ(entered.back(), "Closed");
    // The fade lasts 0.5 s and started in the previous frame, so one step of 0.25 s gives both
    // states half the weight: 2 * 0.5 + 0 * 0.5 = 1.
    Frame();  // half way: between x = 2 (open) and x = 0 (shut)
    EXPECT_FLOAT_EQ(X(go), 1.0f);
    EXPECT_TRUE(exited.empty());
    Frame();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Closed");
    EXPECT_EQ(exited, (std::vector<std::string>{"Open"}));
    EXPECT_FLOAT_EQ(X(go), 0.0f);
}

// A call with an unknown state or parameter name leaves the machine where it was, and repeating
// the call adds no second log line.
TEST_F(AnimatorFixture, PlayJumpsAndUnknownNamesAreLoggedOnce) {
    animator->Play("Open");
    EXPECT_EQ(Current(), "Open");
    animator->Play("Ajar");
    animator->Play("Ajar");
    animator->SetBool("slam", true);
    animator->SetBool("slam", true);
    // The parameter exists, but as a Bool, so the integer is refused and GetBool still gives false
    // below.
    animator->SetInteger("locked", 1);  // wrong type
    EXPECT_EQ(Current(), "Open");
    EXPECT_EQ(LogLinesWith("'Ajar'"), 1);
    EXPECT_EQ(LogLinesWith("'slam'"), 1);
    EXPECT_EQ(LogLinesWith("'locked'"), 1);
    EXPECT_FALSE(animator->GetBool("locked"));
}

// Switching the object off and on restarts the machine (puzzles restart animations that way);
// switching only the component off keeps where it was (letterbox bars start switched off).
TEST_F(AnimatorFixture, ReactivatingTheObjectRestartsDisablingTheComponentDoesNot) {
    // State and parameter are both moved away from their defaults, so a restart would show in
    // either of them.
    animator->SetBool("locked", true);
    animator->Play("Open");
    Frame();
    animator->SetEnabled(false);
    Frame();
    animator->SetEnabled(true);
    Frame();
    EXPECT_EQ(Current(), "Open");
    EXPECT_TRUE(animator->GetBool("locked"));
    // No frame runs between the two calls, so switching off and on is enough by itself. The
    // parameters restart along with the state, which is why locked is false again.
    go->SetActive(false);
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Current(), "Closed");
    EXPECT_FALSE(animator->GetBool("locked"));
}

// A missing name costs only the part that uses it. Hidden stays a usable state without its clip,
// but a transition is dropped when its target state or the parameter it tests does not exist.
TEST_F(AnimFixture, ControllerNamingMissingThingsKeepsWorking) {
    const char* text = R"({ "name": "Bars", "parameters": [ { "name": "enable", "type": "Bool" } ],
      "default": "Hidden",
      "states": [ { "name": "Hidden", "clip": "no_such_clip" }, { "name": "Shown" } ],
      "transitions": [ { "from": "Hidden", "to": "Shown", "conditions": [ "enable" ] },
                       { "from": "Shown", "to": "Gone", "conditions": [ "enable" ] },
                       { "from": "Shown", "to": "Hidden", "conditions": [ "nothing" ] } ] })";
    auto ctrl = AnimatorController::FromJson(text);
    ASSERT_TRUE(ctrl);
    // Only Hidden to Shown is left: the second transition leads to the unknown state Gone, the
    // third tests the undeclared parameter nothing.
    EXPECT_EQ(ctrl->layers[0].transitions.size(), 1u);
    EXPECT_EQ(LogLinesWith("no_such_clip"), 1);
    EXPECT_EQ(LogLinesWith("'Gone'"), 1);
    EXPECT_EQ(LogLinesWith("'nothing'"), 1);
    auto* animator = GameObject::Create("Bars")->AddComponent<Animator>();
    animator->SetController(ctrl);
    animator->SetBool("enable", true);
    Frame();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Shown");
}

// In a looping state the exit time comes round in each loop, so 0.5 gives marks at 0.5, 1.5 and so
// on. A mark passed while the condition was false is not made up for later; the machine waits for
// the next one.
TEST_F(AnimFixture, LoopingStateWithExitTimeLeavesAtTheMarkOfALoop) {
    const char* text = R"({ "name": "Idle", "clips": { "bob": { "length": 1, "wrap": "Loop",
        "curves": [ { "property": "localPosition.y", "keys": [[0, 0], [1, 1]] } ] } },
      "parameters": [ { "name": "go", "type": "Bool" } ],
      "states": [ { "name": "Bob", "clip": "bob" }, { "name": "Done" } ],
      "transitions": [ { "from": "Bob", "to": "Done", "exitTime": 0.5, "conditions": [ "go" ] } ] })";
    // The JSON names no default state, and the machine starts in Bob, the first one listed.
    auto* animator = GameObject::Create("Hand")->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(text));
    Frame(3);  // 0.75 into the first loop: past the mark without the condition
    animator->SetBool("go", true);
    Frame(2);  // 1.25: the next mark is at 1.5
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Bob");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
    Frame();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Done");
}

#include "engine/anim/Animation.h"
#include "engine/anim/PlayableDirector.h"
#include "tests/engine/camera/DecodeHelper.h"

TEST_F(AnimFixture, PlayersReadTheirSceneFields) {
    anim::RegisterTypes();
    auto ctrl = AnimatorController::FromJson(kDoor);
    auto clip = AnimationClip::FromJson(R"({ "name": "wave", "length": 1, "wrap": "Loop",
        "curves": [ { "property": "localPosition.y", "keys": [[0, 0], [1, 1]] } ] })");
    // The return type is written out because the branches return pointers of different types. The
    // capture is by reference, so ctrl and clip must live as long as the helpers may call this.
    auto assets = [&](const std::string& path) -> std::shared_ptr<void> {
        if (path == "anim/door") return ctrl;
        if (path == "anim/wave") return clip;
        return nullptr;
    };
    // Fields are set on inactive objects, as the loader does before anything wakes.
    auto* go = GameObject::Create("Props");
    go->SetActive(false);
    auto* animator = go->AddComponent<Animator>();
    auto* animation = go->AddComponent<Animation>();
    DecodeHelper a, b;
    a.assets = b.assets = assets;
    EXPECT_EQ(a.Read(animator, "Animator", R"({ "_controller": { "asset": "anim/door" }, "_updateMode": "UnscaledTime" })"), "");
    EXPECT_EQ(b.Read(animation, "Animation", R"({ "_clip": { "asset": "anim/wave" }, "_wrapMode": "PingPong" })"), "");
    go->SetActive(true);
    EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
    animator->SetTrigger("open");  // the controller's parameters are live after wake-up
    Frame();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Opening");
    EXPECT_TRUE(animation->IsPlaying("wave"));  // plays automatically
    // The wrap mode set on the component wins over the Loop stored in the clip.
    EXPECT_EQ(animation->WrapMode(), AnimWrapMode::PingPong);

    // Looks the director up by name only: its Pause method and _timeline field must be registered,
    // but no timeline is played here.
    const auto* director = meta::Registry::Get().FindClass("PlayableDirector");
    ASSERT_NE(director, nullptr);
    EXPECT_NE(director->FindMethod("Pause"), nullptr);
    EXPECT_NE(director->FindField("_timeline"), nullptr);
}
