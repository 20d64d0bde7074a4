// The tap route to Clickables and the interaction route to puzzle pieces: which taps count,
// how focus targets switch tap surfaces and report arriving, and press/drag/release pairing.
#include "LevelFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/level/IDragItemTarget.h"
#include "game/level/InteractManager.h"
#include "GateStep.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;
using V = std::vector<std::string>;

namespace {

// A piece that writes what it is told as "click", "start", "move", "end".
class Piece : public Component, public IClickHandler, public IDraggHandler {
public:
    InteractType type = InteractType::Click;
    // The piece does not own this list. The test must point it at its own vector before any input
    // arrives, because the handlers write through it unchecked.
    V* journal = nullptr;
    InteractType GetInteractType() const override { return type; }
    void Click(IInteract&) override { journal->push_back("click"); }
    void DragStart(IInteract&) override { journal->push_back("start"); }
    void DragMove(IInteract&) override { journal->push_back("move"); }
    void DragEnd(IInteract&) override { journal->push_back("end"); }
};

}  // namespace

// Both the camera and the level are in place before each test body, so tests can tap, pick and
// focus straight away.
class InteractTest : public LevelFixture {
protected:
    LevelCamera* cam = nullptr;
    Level* level = nullptr;
    void SetUp() override {
        LevelFixture::SetUp();
        cam = MakeCamera();
        level = MakeLevel();
    }
};

TEST_F(InteractTest, TapReachesTheNearestClickableOnly) {
    int front = 0, back = 0;
    auto* near = MakeClickable("Front", {0, 0, 0}, &front);
    MakeClickable("Back", {0, 0, 3}, &back);
    // The clickable sits on the parent while the collider sits on the child, so a ray can hit the
    // plank without finding a clickable on it. At x = 4 the plank stays out of the way of the
    // centre taps.
    auto* parent = GameObject::Create("Shelf");
    parent->AddComponent<Clickable>();
    GameObject::Create("Plank", parent->transform())
        ->AddComponent<BoxCollider>()
        ->transform()
        ->SetPosition({4, 0, 0});

    Tap(centre);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    // With Front off, the same tap goes on to Back at z = 3. Front's count stays at 1 and Back's
    // rises to 1.
    near->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1) << "a disabled clickable stops catching rays";
    // The flag is cleared first and the component is then switched on and off again, so that the
    // second disable happens with collider handling off. The earlier disable ran with handling
    // still on.
    near->SetColliderHandler(false);
    near->SetEnabled(true);
    near->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(front, 1) << "collider kept on: the tap stops at the disabled object";

    Vector2 plank = cam->GetCamera()->WorldToScreenPoint({4, 0, 0});
    // The pick proves that this point really hits the plank; otherwise the tap below would test
    // nothing more than a miss.
    EXPECT_NE(cam->PickObject(plank), nullptr);
    Tap(plank);  // components on parents are not searched; nothing to count, nothing breaks
}

TEST_F(InteractTest, WhichTapsCount) {
    auto* a = MakeTarget("A", false);
    auto* b = MakeTarget("B", false);
    int taps = 0;
    auto* c = MakeClickable("Drawer", {0, 0, 0}, &taps);

    // One row of settings: the target focused before the click (null for none), whether the
    // clickable is a child, whether it lists A as a required target, whether it is blocked by an
    // animation, and the expected tap count.
    struct Case {
        const char* what;
        CameraFocusTarget* focus;
        bool child;
        bool listsA;
        bool animBlock;
        int taps;
    };
    // A child passes under whichever target is focused, but a non-empty target list is stricter.
    // With B focused, a child that lists A counts 0 taps, and with A focused it counts 1.
    const Case cases[] = {
        {"plain, nothing focused", nullptr, false, false, false, 1},
        {"plain, while focused", a, false, false, false, 0},
        {"child, while focused", a, true, false, false, 1},
        {"needs A, nothing focused", nullptr, true, true, false, 0},
        {"needs A, B focused", b, true, true, false, 0},
        {"needs A, A focused", a, true, true, false, 1},
        {"animating", nullptr, false, false, true, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The rows share one level and one clickable. Without this, a focus left by the previous
        // row would still be on the stack and could make the next Focus call be ignored.
        level->EndFocusCompletely();
        if (k.focus) level->Focus(k.focus);
        c->SetChild(k.child);
        c->SetAnimBlock(k.animBlock);
        // The target list is reached through reflection by its field name. The cast has to name
        // the field's exact type, since nothing checks it.
        const auto* info = meta::Registry::Get().FindClass("Clickable");
        auto& targets = *static_cast<std::vector<Ref<CameraFocusTarget>>*>(
            info->FindField("_cameraFocusTargets")->access(c));
        targets.clear();
        if (k.listsA) targets.emplace_back(a);
        taps = 0;
        // Calling Click directly leaves the ray and the collider out, so the row's settings alone
        // decide the count.
        c->Click();
        EXPECT_EQ(taps, k.taps);
    }
    c->SetAnimBlock(false);
    level->EndFocusCompletely();
    // This is the setup of the row "plain, while focused", where Click counts 0 taps.
    level->Focus(a);
    c->SetChild(false);
    taps = 0;
    c->ForceClick();
    EXPECT_EQ(taps, 1) << "a forced click skips the focus checks";
}

TEST_F(InteractTest, TutorialGateBlocksTaps) {
    int taps = 0;
    auto* c = MakeClickable("Drawer", {0, 0, 0}, &taps);
    auto* tutorial = TutorialManager::Instance();
    // The lesson's single step has no click function set, and an unset gate answers false, so each
    // clickable is refused.
    tutorial->StartTutorial(MakeGateTutorial("Lesson"));
    Tap(centre);
    EXPECT_EQ(taps, 0);
    tutorial->StopTutorial();
    Tap(centre);
    EXPECT_EQ(taps, 1) << "with no tutorial running every gate opens";
}

TEST_F(InteractTest, FocusArrivesAfterTheBlendAndNotAfterLeaving) {
    // This gives the camera a view to fly from, and the frame lets it settle there before A is
    // focused.
    GameObject::Create("Island")->AddComponent<VirtualCamera>()->SetPriority(10);
    Frame();
    auto* a = MakeTarget("A", false);
    int focused = 0;
    a->OnFocused.AddListener([&] { ++focused; });
    a->TryBeginFocus();
    EXPECT_TRUE(a->IsFocusing());
    Frame();
    // One frame in, the blend is still running, so this call meets a target that is already on the
    // stack but has not arrived.
    a->TryBeginFocus();
    EXPECT_EQ(level->CamerasFocusTarget().size(), 1u) << "a target blending in is not pushed twice";
    Seconds(1.0f);
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(a->IsFocused());
    EXPECT_TRUE(InputManager::UIHovered()) << "camera input waits for the next touch";

    level->EndFocus();
    Frame();
    // The first arrival left this flag set. It is cleared by hand so that the last check can tell
    // whether the abandoned focus set it again.
    InputManager::SetUIHovered(false);
    focused = 0;
    level->Focus(a);
    // Three frames start the blend without finishing it. The full second after leaving gives a
    // wrongly kept arrival time to show itself.
    Frame(3);
    level->EndFocus();
    Seconds(1.0f);
    EXPECT_EQ(focused, 0) << "a focus left mid-blend never reports arriving";
    EXPECT_FALSE(a->IsFocusing());
    EXPECT_FALSE(InputManager::UIHovered());
}

TEST_F(InteractTest, TapOnTheViewBeingLeftTurnsTheCameraBack) {
    GameObject::Create("Island")->AddComponent<VirtualCamera>()->SetPriority(10);
    Frame();
    auto* a = MakeTarget("A", true);
    int focused = 0;
    a->OnFocused.AddListener([&] { ++focused; });
    a->TryBeginFocus();
    Seconds(1.0f);
    Transform* view = a->GetCamera()->transform();
    // The new position differs from the one the target was made with, so the check below would
    // notice the view being reset on return.
    view->SetPosition({1, 2, -4});  // the player orbited in the close-up

    level->EndFocus();
    Frame();
    // The rest depends on the camera being on its way out, so the test stops here if no blend is
    // running.
    ASSERT_TRUE(cam->Blender()->IsBlending());
    a->TryBeginFocus();
    EXPECT_EQ(level->CurrentCameraFocusTarget(), a) << "the tap is taken, not swallowed";
    EXPECT_EQ(view->Position(), Vector3(1, 2, -4)) << "back to where the player left the view";
    Seconds(1.0f);
    // The first arrival counts once and the return counts again, though the flight out was never
    // completed.
    EXPECT_EQ(focused, 2);
    EXPECT_TRUE(a->IsFocused());

    // Flying out of A into a view nested inside it: A is still on the stack, nothing is pushed.
    auto* b = MakeTarget("B", true);
    // The stack becomes A, B. A never left it, so tapping A one frame later neither pushes it
    // again nor pops B.
    b->TryBeginFocus();
    Frame();
    a->TryBeginFocus();
    EXPECT_EQ(level->CamerasFocusTarget().size(), 2u);
    EXPECT_EQ(level->CurrentCameraFocusTarget(), b);
}

TEST_F(InteractTest, PressDragReleasePairing) {
    V j;
    auto* go = GameObject::Create("Knob");
    go->AddComponent<BoxCollider>();
    auto* piece = go->AddComponent<Piece>();
    piece->journal = &j;
    // The manager is stepped by hand, with each step giving the pointer and the button edges of
    // one frame, so no real input is involved.
    auto& im = InputManager::Instance()->InteractManager();
    // Half a unit is already enough to count as travel in the drag rows, while a piece that takes
    // clicks only still gets its click after it.
    Vector2 far = centre + Vector2(0.5f, 0);

    struct Case {
        const char* what;
        InteractType type;
        std::vector<std::pair<Vector2, int>> steps;  // pointer, 1 press / 2 release / 3 both / 0 none
        V expected;
    };
    const InteractType both = InteractType::Click | InteractType::Drag;
    // In the "drag" row the press gives "start" and the first step to far gives "move". The second
    // step stays at far and adds nothing, and the release gives "end". For a piece of both types,
    // travel drops the click, and without travel the click comes between "start" and "end".
    const Case cases[] = {
        {"click on release", InteractType::Click, {{centre, 1}, {far, 0}, {far, 2}}, {"click"}},
        {"press and release in one frame", InteractType::Click, {{centre, 3}}, {"click"}},
        {"drag without travel still ends", InteractType::Drag, {{centre, 1}, {centre, 2}}, {"start", "end"}},
        {"drag", InteractType::Drag, {{centre, 1}, {far, 0}, {far, 0}, {far, 2}}, {"start", "move", "end"}},
        {"both, no travel", both, {{centre, 1}, {centre, 2}}, {"start", "click", "end"}},
        {"both, dragged", both, {{centre, 1}, {far, 0}, {far, 0}, {far, 2}}, {"start", "move", "end"}},
        {"drag in one frame", InteractType::Drag, {{centre, 3}}, {"start", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        piece->type = c.type;
        j.clear();
        // Bit 1 is the press and bit 2 the release, so 3 sets both flags in a single step.
        for (auto [p, what] : c.steps) im.Step(p, what & 1, what & 2);
        EXPECT_EQ(j, c.expected);
    }
    j.clear();
    // Press and release arrive together away from the knob, so the release also has no held piece
    // to act on.
    im.Step(centre + Vector2(700, 0), true, true);
    EXPECT_EQ(j, V{}) << "a press on nothing is a no-op";
}

TEST_F(InteractTest, InteractionRouteFromRealInput) {
    V j;
    auto* go = GameObject::Create("Switch");
    go->AddComponent<BoxCollider>();
    auto* piece = go->AddComponent<Piece>();
    piece->journal = &j;
    // Here the press and release come through Tap instead of hand-made steps. The piece keeps its
    // default click type, so one tap gives one entry.
    Tap(centre);
    EXPECT_EQ(j, V{"click"});
}

namespace {
// Takes items only when told to; counts what it was offered.
class DropSpot : public Component, public IDragItemTarget {
public:
    // The answer to an offer. The offer is counted before the answer is given, so a refusal shows
    // up in the count too.
    bool accepts = false;
    int offered = 0;
    bool DragItem(const LevelInventory::Item&) override {
        ++offered;
        return accepts;
    }
};
}  // namespace

TEST_F(InteractTest, DroppedItemFallsThroughARefusingPanelToTheScene) {
    auto* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<ui::Canvas>();
    canvasGo->AddComponent<ui::GraphicRaycaster>();
    auto* panel = GameObject::CreateUI("Panel", canvasGo->transform());
    static_cast<RectTransform*>(panel->transform())->SetSizeDelta({400, 400});
    panel->AddComponent<ui::Image>();
    auto* uiSpot = panel->AddComponent<DropSpot>();
    // No frame runs in this test, so the canvas is updated by hand to put the panel's rectangle in
    // place before the drop is cast against it.
    ui::Canvas::ForceUpdateCanvases();

    auto* door = GameObject::Create("Door");
    door->AddComponent<BoxCollider>();
    auto* sceneSpot = door->AddComponent<DropSpot>();
    sceneSpot->accepts = true;
    auto rope = std::make_shared<DataAsset>();

    // The panel over the centre is asked first and refuses, then the door behind it is asked and
    // accepts. Each spot has therefore been offered the rope once.
    EXPECT_TRUE(cam->EndDragItem(centre, rope));
    EXPECT_EQ(uiSpot->offered, 1);
    EXPECT_EQ(sceneSpot->offered, 1);

    uiSpot->accepts = true;
    EXPECT_TRUE(cam->EndDragItem(centre, rope));
    EXPECT_EQ(sceneSpot->offered, 1) << "a panel that takes the item ends the drop";

    // With both refusing, no spot ends the drop and the result is false.
    uiSpot->accepts = sceneSpot->accepts = false;
    EXPECT_FALSE(cam->EndDragItem(centre, rope)) << "nobody takes it: the bar handles the miss";
    EXPECT_FALSE(cam->EndDragItem(centre + Vector2(800, 0), rope));
}
