// Knobs, rollers and toggles driving a piece's state through the interaction interfaces, and
// the canvas drag adapter ending its drag when it cannot see the finger any more.
#include "PuzzleFixture.h"

#include "engine/core/Time.h"
#include "game/puzzles/controls/ColorToggle.h"
#include "game/puzzles/controls/ControlsTypes.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/controls/Roller.h"
#include "game/puzzles/controls/SwitchEmissionColor.h"
#include "game/puzzles/controls/Toggle.h"
#include "game/puzzles/controls/UIDragHandler.h"
#include "game/puzzles/controls/UIKnob.h"

using namespace engine;
using namespace Puzzles::Common;
using namespace Puzzles::Controls;

namespace {
// A finger without a canvas or camera. Tests write pos between the drag calls and hand over the
// same object, so the control sees one finger moving.
struct Pointer final : IInteract {
    Vector2 pos{0.0f};
    Vector2 PointerPos() const override { return pos; }
    engine::Camera* Camera() const override { return nullptr; }
};

// Opens the inherited state limit to the tests, which otherwise could not set it from outside the
// class.
struct Piece : PuzzleItem {
    void Limit(int n) { _statesLimit = n; }
};

// Gives the finger position for a clockwise turn from straight up, with y pointing up: 0 is (0,
// r), 90 is (r, 0), and a negative angle lies to the left of the top.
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
    // Builds a piece and the control that drives it on one GameObject, which is the only link made
    // between them here. The callback runs immediately, before Make returns, so callers may
    // capture locals by reference.
    template <typename C>
    std::pair<Piece*, C*> Make(int states, std::function<void(C*)> configure = {}) {
        auto* go = GameObject::Create("Piece");
        // The object stays off until the limit and the private fields are set, because controls
        // such as ColorToggle already show their start state once Make returns.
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
    struct Case {
        const char* what;
        float turn;
        bool intermediate, snap;
        float tick;
        std::vector<int> angles;
        int start, state;
        float angle;
    };
    // A state is the index of its angle in the list, so 90 in {45, 90, 135} is state 1. At 97 the
    // knob is outside that window: the piece keeps state 1, or falls to 0 when there is an
    // intermediate state. The angle -2 is not turned into 358, yet it still lies in the window at
    // 0. With ticks of 30, 59 becomes 30 and not 60.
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
        // The start state is set before the drag, so a kept state can be told from a selected one.
        piece->SetState(c.start);
        Pointer p;
        // The stroke begins straight up, so the angle of the second position is the whole turn.
        p.pos = OnCircle(0);
        knob->DragStart(p);
        p.pos = OnCircle(c.turn);
        knob->DragMove(p);
        knob->DragEnd(p);
        EXPECT_NEAR(knob->Angle(), c.angle, 0.01f);
        EXPECT_EQ(piece->State(), c.state);
    }
}

TEST_F(ControlsTest, AWheelApartFromItsLeverTurnsAroundItselfAndWithTheLever) {
    // The lever stands at the origin, the wheel 300 units to the right: a turn of the finger
    // around the wheel turns both; measured around the lever, the same stroke would be another angle.
    auto* maze = GameObject::Create("Maze")->transform();
    auto [piece, wheel] = Make<Knob>(2, [&](Knob* k) {
        FieldOf<bool>(k, "Knob", "_2d") = true;
        FieldOf<bool>(k, "Knob", "_turnsWithLever") = true;
        // About -z a positive angle is clockwise on the screen, the same sense that OnCircle uses.
        FieldOf<Vector3>(k, "Knob", "_rotationAxis") = {0, 0, -1};
        FieldOf<Ref<Transform>>(k, "Knob", "_lever") = Ref<Transform>(maze);
        k->transform()->SetPosition({300, 0, 0});
    });
    // The finger circles the wheel at radius 100, from (300, 100) to (350, 86.6). Seen from the
    // lever at the origin that is only about 4.5 degrees, so a result of 30 proves which centre
    // was used.
    const Vector2 at{300, 0};
    Pointer p;
    p.pos = at + OnCircle(0);
    wheel->DragStart(p);
    p.pos = at + OnCircle(30);
    wheel->DragMove(p);
    wheel->DragEnd(p);
    EXPECT_NEAR(wheel->Angle(), 30.0f, 0.01f);
    const Quaternion turned = Puzzles::Controls::detail::EulerOf({0, 0, -1}, 30.0f);
    // The dot product of two unit quaternions is 1 when the rotations agree. The tolerance of 1e-4
    // allows a difference of about 1.6 degrees.
    EXPECT_NEAR(glm::dot(maze->LocalRotation(), turned), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(wheel->transform()->LocalRotation(), turned), 1.0f, 1e-4f) << "the wheel turns too";
    wheel->ResetRotation();
    // Wheel and lever are compared with each other and not with a fixed rotation: after the reset
    // they have to agree.
    EXPECT_NEAR(glm::dot(wheel->transform()->LocalRotation(), maze->LocalRotation()), 1.0f, 1e-4f);
}

TEST_F(ControlsTest, KnobWindowsReachHalfTheRangeToEitherSide) {
    // States at 0, 90 and 200 degrees with a 10-degree range; the piece starts in a fourth state
    // that has no window, so an angle outside every window leaves it there. A lerped knob reads
    // the angle from its lever, which a fast knob brings to the target in one move.
    struct Edge {
        float angle;
        int state;
    };
    // The angles lie half a degree to either side of each limit, so rounding cannot decide the
    // result. Around 200 the limits are 195 and 205; around 0 they are -5 and 5, so -4.5 selects
    // state 0 although it equals 355.5.
    const Edge edges[] = {
        {-5.5f, 3}, {-4.5f, 0}, {4.5f, 0},   {5.5f, 3},   // the window at 0 wraps
        {84.5f, 3}, {85.5f, 1}, {94.5f, 1},  {95.5f, 3},  //
        {194.5f, 3}, {195.5f, 2}, {204.5f, 2}, {205.5f, 3},
    };
    Frame();  // a frame time for the lerp
    for (bool lerp : {false, true}) {
        for (const auto& e : edges) {
            SCOPED_TRACE(std::string(lerp ? "lerped, " : "") + std::to_string(e.angle));
            // Each angle gets a new piece and knob, so no rotation is carried over from the
            // previous one.
            auto [piece, knob] = Make<Knob>(4, [&](Knob* k) {
                FieldOf<bool>(k, "Knob", "_2d") = true;
                FieldOf<bool>(k, "Knob", "_lerpRotation") = lerp;
                FieldOf<float>(k, "Knob", "_rotationSpeed") = 1000.0f;
                FieldOf<std::vector<int>>(k, "Knob", "_stateAngles") = {0, 90, 200};
            });
            piece->SetState(3);
            Pointer p;
            p.pos = OnCircle(0);
            knob->DragStart(p);
            p.pos = OnCircle(e.angle);
            knob->DragMove(p);
            // Checked without a DragEnd, since the state has to follow while the finger is still
            // moving.
            EXPECT_EQ(piece->State(), e.state);
        }
    }
}

TEST_F(ControlsTest, LerpedKnobMeasuresAboutItsOwnAxis) {
    // A y-axis knob: the old z reading would always see 0 and never leave state 0.
    auto [piece, knob] = Make<Knob>(4, [](Knob* k) {
        // No rotation axis is set here: the knob keeps its default, which is the y axis measured
        // below.
        FieldOf<bool>(k, "Knob", "_2d") = true;
        FieldOf<bool>(k, "Knob", "_lerpRotation") = true;
        FieldOf<float>(k, "Knob", "_rotationSpeed") = 1000.0f;  // reaches the target in one move
        FieldOf<std::vector<int>>(k, "Knob", "_stateAngles") = {0, 90, 180};
    });
    // The lerp moves by speed times frame time, so a frame has to pass before the drag.
    Frame();
    Pointer p;
    p.pos = OnCircle(0);
    knob->DragStart(p);
    p.pos = OnCircle(90);
    knob->DragMove(p);
    EXPECT_NEAR(AngleAbout(knob->transform()->LocalRotation(), {0, 1, 0}), 90.0f, 0.5f);
    // 90 is the second angle in the list, hence state 1.
    EXPECT_EQ(piece->State(), 1);
}

TEST_F(ControlsTest, CanvasKnobLeverFollowsTheFinger) {
    // Whichever way the axis points and however the canvas is turned, the lever turns with the
    // finger: the grip that started under the finger is under it again after the turn.
    struct Case {
        const char* what;
        Vector3 axis;
        Quaternion parent;
    };
    const Case cases[] = {
        {"axis out of the screen", {0, 0, 1}, glm::angleAxis(0.0f, Vector3(0, 0, 1))},
        {"axis into the screen", {0, 0, -1}, glm::angleAxis(0.0f, Vector3(0, 0, 1))},
        {"canvas turned over", {0, 0, 1}, glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder stands for the canvas. Its rotation is set first, and the knob is hung under
        // it after Make, which creates its object without a parent.
        auto* holder = GameObject::Create("Dial");
        holder->transform()->SetRotation(c.parent);
        auto [piece, knob] = Make<UIKnob>(3, [&](UIKnob* k) {
            FieldOf<Vector3>(k, "UIKnob", "_rotationAxis") = c.axis;
        });
        knob->transform()->SetParent(holder->transform(), false);
        Pointer p;
        p.pos = OnCircle(0);
        knob->DragStart(p);
        // Both positions belong to one drag and are measured from its start: the second brings the
        // turn to 50 degrees, not 70.
        for (float turn : {20.0f, 50.0f}) {
            p.pos = OnCircle(turn);
            knob->DragMove(p);
            // The grip is the lever's own up direction in world space, which lay under the finger
            // at the start. Dividing the finger position by the radius of 100 gives the unit
            // vector to compare with, about (0.77, 0.64) at 50 degrees.
            const Vector3 grip = knob->transform()->TransformDirection({0, 1, 0});
            EXPECT_NEAR(grip.x, p.pos.x / 100.0f, 1e-3f) << turn;
            EXPECT_NEAR(grip.y, p.pos.y / 100.0f, 1e-3f) << turn;
        }
        knob->DragEnd(p);
    }
}

TEST_F(ControlsTest, RollerRoundsToStatesAndSettles) {
    struct Case {
        float travel;
        int state;
        float settled;
    };
    // Ten states are 36 degrees apart, and one unit of travel turns the roller by one degree. 50 /
    // 36 is 1.39, which rounds to state 1 at 36 degrees; 55 / 36 is 1.53, which rounds to state 2
    // at 72.
    for (const Case& c : {Case{50, 1, 36}, Case{55, 2, 72}}) {
        auto [piece, roller] = Make<Roller>(10);
        Pointer p;
        roller->DragStart(p);
        p.pos.y = c.travel;
        roller->DragMove(p);
        roller->DragEnd(p);
        EXPECT_EQ(piece->State(), c.state);
        // The state is already right at the end of the drag, while the roller needs time to turn
        // to the exact angle.
        Seconds(0.25f);
        EXPECT_NEAR(AngleAbout(roller->transform()->LocalRotation(), {0, 1, 0}), c.settled, 0.5f);
    }
}

TEST_F(ControlsTest, RollerClicksOnFastMovesAtMostOncePerLimit) {
    // A click takes 2 degrees within one move and at most one click per 0.1 s.
    struct Case {
        const char* what;
        float degreesPerMove, secondsBetween;
        int moves, clicks;
    };
    // The slow slide covers 10 degrees in all but only 1 per move, so small moves do not add up to
    // a click. Moves of 3 degrees every 0.2 s pass both limits each time, while ten moves within
    // one frame share a single click.
    const Case cases[] = {
        {"a slow slide stays quiet", 1.0f, 0.2f, 10, 0},
        {"fast moves far apart click each", 3.0f, 0.2f, 5, 5},
        {"fast moves in one frame click once", 5.0f, 0.0f, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [piece, roller] = Make<Roller>(10);
        Pointer p;
        roller->DragStart(p);
        for (int i = 1; i <= c.moves; ++i) {
            if (c.secondsBetween > 0.0f) Seconds(c.secondsBetween);
            // The position is the total travel, so the difference between two moves is
            // degreesPerMove.
            p.pos.y = c.degreesPerMove * static_cast<float>(i);
            roller->DragMove(p);
        }
        // Read before DragEnd, so only the moves are counted and not the settling.
        EXPECT_EQ(roller->ClickSounds(), c.clicks);
        roller->DragEnd(p);
    }
}

TEST_F(ControlsTest, TogglesStepActivePiecesOnly) {
    auto [piece, toggle] = Make<Toggle>(3, [](Toggle* t) {
        // One position for each of the three states; the step from 0 to 1 is therefore visible as
        // x = 1.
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
    // A click that still worked would raise both the state and the counter from 1 to 2.
    toggle->Click(p);
    EXPECT_EQ(piece->State(), 1);
    EXPECT_EQ(clicks, 1) << "an inactive piece neither changes nor raises the event";

    GameObject* triangle = GameObject::Create("Triangle");
    GameObject* square = GameObject::Create("Square");
    auto [cpiece, colour] = Make<ColorToggle>(3, [&](ColorToggle* t) {
        // Two colours and two symbols for three states, which leaves state 2 without either for
        // the last checks.
        FieldOf<std::vector<Color>>(t, "ColorToggle", "_statesColors") = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        FieldOf<std::vector<Ref<GameObject>>>(t, "ColorToggle", "_statesSymbols") = {Ref<GameObject>(triangle),
                                                                                    Ref<GameObject>(square)};
    });
    EXPECT_TRUE(triangle->ActiveSelf() && !square->ActiveSelf()) << "the start state's symbol alone";
    // Set directly on the piece and not by a click, so the toggle has to follow state changes from
    // elsewhere too.
    cpiece->SetState(1);
    EXPECT_EQ(colour->Wrap().Block().GetColor(Constants::kMaterialColorPropName), Color(0, 1, 0, 1));
    EXPECT_EQ(colour->Wrap().Block().GetColor(Constants::kMaterialEmissionColorPropName), Color(0, 1, 0, 1));
    EXPECT_TRUE(!triangle->ActiveSelf() && square->ActiveSelf()) << "the symbol changes with the colour";
    cpiece->SetState(2);  // past the colour list: the last colours stay
    EXPECT_EQ(colour->Wrap().Block().GetColor(Constants::kMaterialColorPropName), Color(0, 1, 0, 1));
    EXPECT_FALSE(triangle->ActiveSelf() || square->ActiveSelf()) << "a state without a symbol shows none";
}

TEST_F(ControlsTest, EmissionSwitchColoursItsSharedMaterialByState) {
    // Works on a copy, because recolouring the default material itself would show up wherever else
    // it is used. The switch gets this same material, so its changes can be read through lamp.
    auto lamp = Material::Copy(*Material::Default());
    auto [piece, sw] = Make<SwitchEmissionColor>(3, [&](SwitchEmissionColor* s) {
        s->TargetMaterial = lamp;
        s->Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    });
    const char* emission = Constants::kMaterialEmissionColorPropName;
    EXPECT_EQ(lamp->GetColor(emission), Color(1, 0, 0, 1)) << "the start state is shown";
    Pointer p;
    sw->Click(p);
    EXPECT_EQ(piece->State(), 1);
    EXPECT_EQ(lamp->GetColor(emission), Color(0, 1, 0, 1));
    // Cleared so that the message found below can only come from the next click.
    Log::ClearHistory();
    sw->Click(p);  // state 2 has no colour: reported, the colour stays
    EXPECT_EQ(piece->State(), 2);
    EXPECT_EQ(lamp->GetColor(emission), Color(0, 1, 0, 1));
    EXPECT_TRUE(Log::Contains("Item state > colors array..."));
    piece->SetActive(false);
    sw->Click(p);
    EXPECT_EQ(piece->State(), 2) << "an inactive piece does not switch";
}

TEST_F(ControlsTest, DragAdapterEndsOnDisableAndWhenTheTouchIsGone) {
    // Records the calls that the adapter passes on, so a test can check how a drag began and
    // ended.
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
    // Switched on only when both the adapter and its receiver are on the object.
    go->SetActive(true);

    ui::PointerEventData e;
    e.PointerId = 0;
    // The touch has the same id as the pointer event, and a frame passes so that the input knows
    // the finger before the pointer-down arrives.
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Frame();
    handler->OnPointerDown(e);
    e.PointerId = 1;
    handler->OnPointerDown(e);  // a second finger without multitouch is ignored
    Input::InjectTouch(0, TouchPhase::Moved, {20, 10});
    Frame();
    // No pointer-up is sent: switching the object off has to end the drag by itself.
    go->SetActive(false);
    EXPECT_EQ(journal->log.back(), "end") << "ended on disable";
    EXPECT_FALSE(handler->Dragging());

    go->SetActive(true);
    // Emptied so that "start" at the front can only come from the second drag. No new touch is
    // injected, since finger 0 is still down from the first one.
    journal->log.clear();
    e.PointerId = 0;
    handler->OnPointerDown(e);
    Input::InjectTouch(0, TouchPhase::Ended, {20, 10});
    // The handler never hears of a pointer-up here. It has to notice from the input state that its
    // finger is gone, and it gets three frames to do so.
    Frame(3);  // the finger lifted but the pointer-up went elsewhere
    EXPECT_FALSE(handler->Dragging());
    // Stops the test on an empty log, where front() and back() would be undefined.
    ASSERT_FALSE(journal->log.empty());
    EXPECT_EQ(journal->log.front(), "start");
    EXPECT_EQ(journal->log.back(), "end");
}
