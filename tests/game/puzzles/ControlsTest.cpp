// Knobs, rollers and toggles driving a piece's state through the interaction interfaces, and
// the canvas drag adapter ending its drag when it cannot see the finger any more.
#include "PuzzleFixture.h"

#include "engine/core/Time.h"
#include "game/puzzles/controls/ColorToggle.h"
#include "game/puzzles/controls/ControlsTypes.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/controls/Roller.h"
#include "game/puzzles/controls/Toggle.h"
#include "game/puzzles/controls/UIDragHandler.h"

using namespace engine;
using namespace Puzzles::Common;
using namespace Puzzles::Controls;

namespace {
// Takes the place of a finger: a test sets pos and hands the object straight to the drag or click
// methods, with no input system between. The camera is null, so the controls have to work from the
// position alone.
struct Pointer final : IInteract {
    Vector2 pos{0.0f};
    Vector2 PointerPos() const override { return pos; }
    engine::Camera* Camera() const override { return nullptr; }
};

// Opens the inherited _statesLimit to the tests, so each can choose its number of states.
struct Piece : PuzzleItem {
    void Limit(int n) { _statesLimit = n; }
};

// Angles run clockwise from the top around the origin, where the knob sits: 0 gives (0, 100), 90
// gives (100, 0), and -2 lands just left of the top.
Vector2 OnCircle(float clockwiseDegrees, float r = 100.0f) {
    const float a = glm::radians(90.0f - clockwiseDegrees);  // 0 = straight up
    return {r * std::cos(a), r * std::sin(a)};
}
}  // namespace

class ControlsTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        Puzzles::Controls::RegisterTypes();
    }
    // Builds a piece and its control on one object. The object stays inactive until configure has
    // written the fields, so that activation sees the final values and not the defaults.
    template <typename C>
    std::pair<Piece*, C*> Make(int states, std::function<void(C*)> configure = {}) {
        auto* go = GameObject::Create("Piece");
        go->SetActive(false);
        auto* piece = go->AddComponent<Piece>();
        piece->Limit(states);
        auto* c = go->AddComponent<C>();
        if (configure) configure(c);
        go->SetActive(true);
        return {piece, c};
    }
};

TEST_F(ControlsTest, KnobAnglesSelectStates) {
    // turn is where the finger goes, start the state before the drag, and state and angle what is
    // expected after it. tick matters to the row with snap: 59 with ticks of 30 becomes 30, where
    // rounding to the nearest tick would give 60.
    struct Case {
        const char* what;
        float turn;
        bool intermediate, snap;
        float tick;
        std::vector<int> angles;
        int start, state;
        float angle;
    };
    const Case cases[] = {
        {"90 selects state 1", 90, false, false, 1, {45, 90, 135}, 0, 1, 90},
        {"97 keeps the state", 97, false, false, 1, {45, 90, 135}, 1, 1, 97},
        {"97 with an intermediate state is 0", 97, true, false, 1, {45, 90, 135}, 1, 0, 97},
        {"the window wraps at 0", -2, false, false, 1, {0, 90, 180}, 1, 0, -2},
        {"snap rounds down to ticks", 59, false, true, 30, {45, 90, 135}, 0, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [piece, knob] = Make<Knob>(4, [&](Knob* k) {
            FieldOf<bool>(k, "Knob", "_2d") = true;
            FieldOf<bool>(k, "Knob", "_hasIntermediateState") = c.intermediate;
            FieldOf<bool>(k, "Knob", "_snap") = c.snap;
            FieldOf<float>(k, "Knob", "_tickAngle") = c.tick;
            FieldOf<std::vector<int>>(k, "Knob", "_stateAngles") = c.angles;
        });
        // The start state tells a kept state from a chosen one. The row for -2 starts at 1, so its
        // 0 can only come from matching the angle 0 across the wrap.
        piece->SetState(c.start);
        Pointer p;
        // The drag begins at the top, so the angle of the next position is also the whole turn.
        p.pos = OnCircle(0);
        knob->DragStart(p);
        p.pos = OnCircle(c.turn);
        knob->DragMove(p);
        knob->DragEnd(p);
        EXPECT_NEAR(knob->Angle(), c.angle, 0.01f);
        EXPECT_EQ(piece->State(), c.state);
    }
}

TEST_F(ControlsTest, LerpedKnobMeasuresAboutItsOwnAxis) {
    // A y-axis knob: the old z reading would always see 0 and never leave state 0.
    auto [piece, knob] = Make<Knob>(4, [](Knob* k) {
        FieldOf<bool>(k, "Knob", "_2d") = true;
        FieldOf<bool>(k, "Knob", "_lerpRotation") = true;
        FieldOf<float>(k, "Knob", "_rotationSpeed") = 1000.0f;  // reaches the target in one move
        FieldOf<std::vector<int>>(k, "Knob", "_stateAngles") = {0, 90, 180};
    });
    Frame();
    Pointer p;
    p.pos = OnCircle(0);
    knob->DragStart(p);
    p.pos = OnCircle(90);
    knob->DragMove(p);
    EXPECT_NEAR(AngleAbout(knob->transform()->LocalRotation(), {0, 1, 0}), 90.0f, 0.5f);
    // 90 is entry 1 of _stateAngles. The state is read before any DragEnd, so it has to change
    // during the move itself.
    EXPECT_EQ(piece->State(), 1);
}

TEST_F(ControlsTest, RollerRoundsToStatesAndRateLimitsClicks) {
    struct Case {
        float travel;
        int state;
        float settled;
    };
    // Ten states share a full turn, 36 degrees each, so the border between states 1 and 2 lies at
    // 54. Taking a unit of travel as a degree, 50 rounds down to state 1 and 55 up to state 2.
    for (const Case& c : {Case{50, 1, 36}, Case{55, 2, 72}}) {
        auto [piece, roller] = Make<Roller>(10);
        Pointer p;
        // The drag starts with the pointer at zero, so pos.y is the total travel so far.
        roller->DragStart(p);
        for (int i = 1; i <= 10; ++i) {  // ten 2-degree-plus moves within one frame
            p.pos.y = c.travel * static_cast<float>(i) / 10.0f;
            roller->DragMove(p);
        }
        EXPECT_EQ(roller->ClickSounds(), 1) << "at most one click per 0.1 s";
        roller->DragEnd(p);
        EXPECT_EQ(piece->State(), c.state);
        // The state is final as soon as the drag ends, but the rotation needs time to settle on
        // the multiple of 36.
        Seconds(0.25f);
        EXPECT_NEAR(AngleAbout(roller->transform()->LocalRotation(), {0, 1, 0}), c.settled, 0.5f);
    }
}

TEST_F(ControlsTest, TogglesStepActivePiecesOnly) {
    auto [piece, toggle] = Make<Toggle>(3, [](Toggle* t) {
        // Positions are indexed by state. The field is looked up under the name PuzzleToggle,
        // which differs from the C++ class name.
        FieldOf<std::vector<Vector3>>(t, "PuzzleToggle", "_statesPos") = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    });
    int clicks = 0;
    toggle->_onClick.AddListener([&clicks] { ++clicks; });
    Pointer p;
    toggle->Click(p);
    EXPECT_EQ(piece->State(), 1);
    EXPECT_FLOAT_EQ(toggle->transform()->LocalPosition().x, 1.0f);
    EXPECT_EQ(clicks, 1);
    piece->SetActive(false);
    // Click is called directly, so nothing filters the input beforehand: the toggle itself has to
    // notice that its piece is inactive.
    toggle->Click(p);
    EXPECT_EQ(piece->State(), 1);
    EXPECT_EQ(clicks, 1) << "an inactive piece neither changes nor raises the event";

    // Three states but two colours, so state 2 has no entry of its own. The emission colour is
    // expected to follow the same list.
    auto [cpiece, colour] = Make<ColorToggle>(3, [](ColorToggle* t) {
        FieldOf<std::vector<Color>>(t, "ColorToggle", "_statesColors") = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    });
    // The state is set on the piece, without a click, so the toggle has to follow changes it did
    // not make.
    cpiece->SetState(1);
    EXPECT_EQ(colour->Wrap().Block().GetColor(Constants::kMaterialColorPropName), Color(0, 1, 0, 1));
    EXPECT_EQ(colour->Wrap().Block().GetColor(Constants::kMaterialEmissionColorPropName), Color(0, 1, 0, 1));
    cpiece->SetState(2);  // past the colour list: the last colours stay
    EXPECT_EQ(colour->Wrap().Block().GetColor(Constants::kMaterialColorPropName), Color(0, 1, 0, 1));
}

TEST_F(ControlsTest, DragAdapterEndsOnDisableAndWhenTheTouchIsGone) {
    // Notes the order of the calls it receives. It sits on the same object as the UIDragHandler,
    // which passes the drag on to it.
    struct Journal : Component, IDraggHandler {
        std::vector<std::string> log;
        InteractType GetInteractType() const override { return InteractType::Drag; }
        void DragStart(IInteract&) override { log.push_back("start"); }
        void DragMove(IInteract&) override { log.push_back("move"); }
        void DragEnd(IInteract&) override { log.push_back("end"); }
    };
    auto* go = GameObject::CreateUI("Handle");
    go->SetActive(false);
    auto* journal = go->AddComponent<Journal>();
    auto* handler = go->AddComponent<UIDragHandler>();
    go->SetActive(true);

    ui::PointerEventData e;
    e.PointerId = 0;
    // The handler watches Input for its finger, so touch 0 must be down there before the pointer
    // event starts a drag.
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Frame();
    handler->OnPointerDown(e);
    e.PointerId = 1;
    handler->OnPointerDown(e);  // a second finger without multitouch is ignored
    Input::InjectTouch(0, TouchPhase::Moved, {20, 10});
    Frame();
    // No pointer-up is sent, so the end in the journal can only come from the disabling.
    go->SetActive(false);
    EXPECT_EQ(journal->log.back(), "end") << "ended on disable";
    EXPECT_FALSE(handler->Dragging());

    go->SetActive(true);
    // Emptied so that the first and last entries below belong to the second drag. Touch 0 was
    // never lifted in Input, so this drag needs no new Began.
    journal->log.clear();
    e.PointerId = 0;
    handler->OnPointerDown(e);
    Input::InjectTouch(0, TouchPhase::Ended, {20, 10});
    Frame(3);  // the finger lifted but the pointer-up went elsewhere
    EXPECT_FALSE(handler->Dragging());
    // front() and back() need a non-empty log, hence the ASSERT.
    ASSERT_FALSE(journal->log.empty());
    EXPECT_EQ(journal->log.front(), "start");
    EXPECT_EQ(journal->log.back(), "end");
}
