#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIPaths.h"

#include <string>
#include <vector>

namespace engine::ui::testing {
namespace {

std::vector<std::string> g_log;

// Writes every pointer event it gets as "kind:Object".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        lastDelta = e.Delta;
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }
    Vector2 lastDelta{0.0f};

private:
    void Add(const char* kind) { g_log.push_back(std::string(kind) + ":" + gameObject()->Name()); }
};

// Only takes clicks (a parent of objects that have no handler of their own).
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { g_log.push_back("click:" + gameObject()->Name()); }
};

class UiEventsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_log.clear();
        canvas = MakeCanvas();
        a = MakeImage("A", canvas, {-200, 0}, {100, 100});
        b = MakeImage("B", canvas, {200, 0}, {100, 100});
        a->gameObject()->AddComponent<Recorder>();
        b->gameObject()->AddComponent<Recorder>();
    }
    static std::vector<std::string> Take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
    using V = std::vector<std::string>;
    Canvas* canvas = nullptr;
    Image* a = nullptr;
    Image* b = nullptr;
    Vector2 pa = At({-200, 0}), pb = At({200, 0});
};

TEST_F(UiEventsTest, TapIsEnterDownUpClick) {
    Tap(pa);
    EXPECT_EQ(Take(), (V{"enter:A", "down:A", "up:A", "click:A"}));
    // The mouse stays over A after the tap; moving it away leaves.
    Input::InjectTouch(0, TouchPhase::Began, pb);
    Frame();
    EXPECT_EQ(Take(), (V{"exit:A", "enter:B", "down:B"}));
}

// Takes presses and clicks, not drags.
class Presser : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { g_log.push_back("down:" + gameObject()->Name()); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back("up:" + gameObject()->Name()); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back("click:" + gameObject()->Name()); }
};

TEST_F(UiEventsTest, PressOnOneObjectAndReleaseOnAnotherIsNoClick) {
    MakeImage("C", canvas, {-200, 200}, {100, 100})->gameObject()->AddComponent<Presser>();
    MakeImage("D", canvas, {200, 200}, {100, 100})->gameObject()->AddComponent<Presser>();
    Press(At({-200, 200}));
    Move(At({200, 200}));
    Release(At({200, 200}));
    EXPECT_EQ(Take(), (V{"down:C", "up:C"}));
    // A draggable pressed and released elsewhere drags and drops instead.
    Press(pa);
    Move(pb);
    Release(pb);
    EXPECT_EQ(Take(), (V{"enter:A", "down:A", "exit:A", "enter:B", "begin:A", "drag:A", "up:A", "drop:B", "end:A"}));
}

TEST_F(UiEventsTest, DragStartsOnlyPastTheThreshold) {
    EventSystem::Current().SetPixelDragThreshold(10);
    Press(pa);
    Move(pa + Vector2(5, 0));  // inside the threshold: still a click candidate
    EXPECT_EQ(Take(), (V{"enter:A", "down:A"}));
    Move(pa + Vector2(12, 0));
    Move(pa + Vector2(20, 3));
    Release(pa + Vector2(20, 3));
    EXPECT_EQ(Take(), (V{"begin:A", "drag:A", "drag:A", "up:A", "drop:A", "end:A"}));
    auto* rec = a->GetComponent<Recorder>();
    EXPECT_EQ(rec->lastDelta, Vector2(8, 3));
}

TEST_F(UiEventsTest, ClickBubblesToTheFirstParentWithAHandler) {
    auto* parent = MakeImage("Parent", canvas, {0, 200}, {200, 100});
    parent->gameObject()->AddComponent<ClickOnly>();
    MakeImage("Icon", parent, {0, 0}, {50, 50});  // no handler of its own
    Tap(At({0, 200}));
    EXPECT_EQ(Take(), (V{"click:Parent"}));
    Tap(At({80, 200}));  // the parent itself, beside the icon
    EXPECT_EQ(Take(), (V{"click:Parent"}));
}

TEST_F(UiEventsTest, EnterAndExitFollowTheHierarchy) {
    auto* child = MakeImage("Child", a, {0, 0}, {40, 40});
    child->gameObject()->AddComponent<Recorder>();
    Press(pa + Vector2(45, 45));  // on A, outside the child
    Move(pa);                     // onto the child: A stays entered
    Move(pb);
    EXPECT_EQ(Take(), (V{"enter:A", "down:A", "enter:Child", "begin:A", "drag:A", "exit:Child", "exit:A",
                         "enter:B", "drag:A"}));
}

TEST_F(UiEventsTest, RaycastOrderFollowsSortOrderHierarchyGroupsAndTargets) {
    // Front to back at the centre of A: overlay canvas (sort 5) above everything.
    Canvas* top = MakeCanvas("Top", 5);
    MakeImage("TopImage", top, {-200, 0}, {50, 50});
    auto* over = MakeImage("Over", canvas, {-200, 0}, {80, 80});  // later sibling: in front of A
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& r : EventSystem::Current().RaycastAll(pa)) out.push_back(r.gameObject->Name());
        return out;
    };
    EXPECT_EQ(names(), (V{"TopImage", "Over", "A"}));

    top->SetSortOrder(-1);
    EXPECT_EQ(names(), (V{"Over", "A", "TopImage"}));

    over->SetRaycastTarget(false);
    EXPECT_EQ(names(), (V{"A", "TopImage"}));

    auto* group = a->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(names(), (V{"TopImage"}));
    group->SetBlocksRaycasts(true);

    // A mask clips what lies outside it.
    auto* viewport = MakeRect("Viewport", canvas, {-200, 100}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Clipped", viewport, {0, -100}, {100, 100});  // wholly below the mask
    EXPECT_EQ(names(), (V{"A", "TopImage"}));

    // Inactive and disabled graphics are not hit.
    a->SetEnabled(false);
    EXPECT_EQ(names(), (V{"TopImage"}));
}

// A scene ray caster that reports one object at a distance, as the physics casters do.
class FakeSceneCaster : public BaseRaycaster {
public:
    GameObject* target = nullptr;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) override {
        RaycastResult r;
        r.gameObject = target;
        r.module = this;
        r.distance = 3.0f;
        out.push_back(r);
    }
};

TEST_F(UiEventsTest, UserInterfaceWinsOverSceneObjectsAndIsReportedOverUI) {
    GameObject* thing = GameObject::Create("Thing");
    auto* caster = GameObject::Create("Camera")->AddComponent<FakeSceneCaster>();
    caster->target = thing;
    auto hits = EventSystem::Current().RaycastAll(pa);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, a->gameObject());
    EXPECT_EQ(hits[1].gameObject, thing);

    Press(At({0, 300}));  // only the scene object there
    EXPECT_FALSE(IsPointerOverUI(0));
    EXPECT_EQ(EventSystem::Current().GetPointer(0)->PointerCurrentRaycast.gameObject, thing);
    Move(pa);
    EXPECT_TRUE(IsPointerOverUI(0));
    EXPECT_TRUE(IsPointerOverUI(-1));  // the mouse is pointer 0
}

TEST_F(UiEventsTest, WorldSpaceCanvasIsHitThroughItsCameraAndSortsByDistance) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* boardGo = GameObject::CreateUI("Board");
    auto* board = boardGo->AddComponent<Canvas>();
    board->SetRenderMode(RenderMode::WorldSpace);
    board->SetWorldCamera(cam);
    boardGo->AddComponent<GraphicRaycaster>();
    static_cast<RectTransform*>(boardGo->transform())->SetSizeDelta({4, 2});
    Image* sign = MakeImage("Sign", board, {0, 0}, {2, 2});
    Vector2 centre(640, 360);
    // The sign faces the camera straight on, in the middle of the screen.
    Rect signRect = ScreenRectOf(sign->rectTransform());
    EXPECT_NEAR(signRect.Center().x, 640.0f, 0.5f);
    EXPECT_NEAR(signRect.Center().y, 360.0f, 0.5f);
    EXPECT_GT(signRect.width, 50.0f);

    auto* caster = GameObject::Create("Physics")->AddComponent<FakeSceneCaster>();
    GameObject* thing = GameObject::Create("Thing");
    caster->target = thing;  // at distance 3: in front of the board (10 away)
    auto hits = EventSystem::Current().RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, thing);
    EXPECT_EQ(hits[1].gameObject, sign->gameObject());
    EXPECT_NEAR(hits[1].distance, 10.0f - cam->NearClipPlane(), 1e-3f);  // along the ray from the near plane
    caster->SetEnabled(false);
    auto far = EventSystem::Current().RaycastAll(centre + Vector2(0, 300));
    EXPECT_TRUE(far.empty());
    // Handlers learn which camera the press came through (none for screen canvases).
    Press(centre);
    EXPECT_EQ(EventSystem::Current().GetPointer(0)->PressEventCamera.Get(), cam);
    Release(centre);
    Press(pa);
    EXPECT_EQ(EventSystem::Current().GetPointer(0)->PressEventCamera.Get(), nullptr);
}

TEST_F(UiEventsTest, DestroyingTheTargetDuringAPressIsSafe) {
    Press(pa);
    DestroyImmediate(a->gameObject());
    Move(pa + Vector2(30, 0));
    Release(pa + Vector2(30, 0));
    Tap(pb);
    EXPECT_EQ(Take(), (V{"enter:A", "down:A", "enter:B", "down:B", "up:B", "click:B"}));
}

TEST_F(UiEventsTest, SecondFingerIsItsOwnPointer) {
    Input::InjectTouch(0, TouchPhase::Began, pa);
    Input::InjectTouch(1, TouchPhase::Began, pb);
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, pb);
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, pa);
    Frame();
    // Finger 1 leaves B when it lifts; finger 0 (the mouse) stays over A.
    EXPECT_EQ(Take(), (V{"enter:A", "down:A", "enter:B", "down:B", "up:B", "click:B", "exit:B", "up:A", "click:A"}));
}

}  // namespace
}  // namespace engine::ui::testing
