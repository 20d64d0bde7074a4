/*
 * Exercises buttons, canvas groups, toggles, sliders and scroll views mainly through injected
 * pointer and wheel input, then checks the resulting state, tint, value or position. Each test
 * builds a small element tree under a fresh canvas and turns canvas coordinates into screen points
 * with At, so the sizes given at creation decide which element a press lands on. Events are
 * counted through listeners that capture test locals by reference. Steps build on one another
 * within a test, since later expectations start from the value, selection or scroll offset that
 * earlier input left behind. The scrolling tests share a fixture holding a list five times as tall
 * as its view.
 */
#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPaths.h"

namespace engine::ui::testing {
namespace {

using UiControlsTest = UITest;

TEST_F(UiControlsTest, ButtonClicksOnlyWhenInteractableAndTintsItsStates) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Button", canvas, {0, 0}, {200, 80});
    auto* button = image->gameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    colors.selectedColor = colors.normalColor;
    button->SetColors(colors);
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });
    Vector2 centre = At({0, 0});

    EXPECT_EQ(image->CanvasTint(), colors.normalColor);
    Press(centre);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image->CanvasTint(), colors.pressedColor);
    Release(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->CanvasTint(), colors.highlightedColor);  // the pointer is still over it

    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(image->CanvasTint(), colors.disabledColor);
    Tap(centre);
    // Calling Press from code must respect the disabled state just as the tap does, so the count
    // stays at 1 after both.
    button->Press();
    EXPECT_EQ(clicks, 1);

    // A canvas group above switches it off too, and on again.
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // The button's own flag is on again here, so Disabled can only come from the group above it.
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    group->SetInteractable(true);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiControlsTest, NestedCanvasGroupsMultiplyAlpha) {
    Canvas* canvas = MakeCanvas();
    RectTransform* window = MakeRect("Window", canvas, {0, 0}, {300, 300});
    window->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* panel = MakeRect("Panel", window, {0, 0}, {100, 100});
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    MakeImage("Icon", panel, {0, 0}, {50, 50})->SetColor({1, 0, 0, 0.8f});
    DrawList2D list;
    canvas->BuildDrawList(list);
    // Window and Panel are bare rects, so the icon's single quad is all that is drawn. The assert
    // also guards the index into the vertices below.
    ASSERT_EQ(list.Vertices().size(), 4u);
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.8f * 0.25f, 1e-5f);
    // Before this both groups apply: 0.8 * 0.5 * 0.5 = 0.2. Ignoring the window's group leaves 0.8
    // * 0.5 = 0.4.
    inner->SetIgnoreParentGroups(true);
    list.Clear();
    canvas->BuildDrawList(list);
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.8f * 0.5f, 1e-5f);
    // A fully transparent subtree is not drawn at all.
    inner->SetAlpha(0.0f);
    list.Clear();
    canvas->BuildDrawList(list);
    EXPECT_TRUE(list.Empty());
}

TEST_F(UiControlsTest, TogglesInAGroupAreExclusive) {
    Canvas* canvas = MakeCanvas();
    auto* group = MakeRect("Group", canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        Image* bg = MakeImage("T" + std::to_string(i), canvas, {float(i) * 150.0f - 150.0f, 0}, {100, 100});
        auto* t = bg->gameObject()->AddComponent<Toggle>();
        t->SetCheckGraphic(MakeImage("Check", bg, {0, 0}, {50, 50}));
        // The toggles are children of the canvas, not of the group's object, so this call alone
        // makes them members.
        t->SetGroup(group);
        // The index is captured by value because each listener outlives its loop pass, while the
        // counters are shared by reference.
        t->OnValueChanged.AddListener([&changes, i](bool) { ++changes[size_t(i)]; });
        toggles.push_back(t);
    }
    Tap(At({-150, 0}));
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_EQ(toggles[0]->CheckGraphic()->CanvasTint().a, 1.0f);
    Tap(At({150, 0}));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(toggles[0]->CheckGraphic()->CanvasTint().a, 0.0f);
    // Toggle 0 changed twice, on by its own tap and off when toggle 2 took over. Toggle 1 was
    // never touched and hears nothing.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
    // The last one on cannot be switched off unless the group allows it.
    Tap(At({150, 0}));
    EXPECT_TRUE(toggles[2]->IsOn());
    group->SetAllowSwitchOff(true);
    Tap(At({150, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiControlsTest, SliderFollowsPressAndDragAlongItsTrack) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Slider", canvas, {0, 0}, {200, 20});
    auto* slider = FindElement("Canvas/Slider")->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", slider, {0, 0}, {0, 0});
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track is 200 wide and runs from -100 to 100, so -50 lies 50 / 200 = 0.25 along, and the
    // 0 to 10 range makes that 2.5.
    Press(At({-50, 0}));  // a quarter along
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    Move(At({50, 0}));
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-3f);
    Move(At({500, 0}));  // clamped
    Release(At({500, 0}));
    EXPECT_EQ(slider->Value(), 10.0f);
    // One notification each for 2.5, 7.5 and 10. The release at the same clamped spot adds none.
    EXPECT_EQ(values.size(), 3u);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3.0f);
    // The fill was created with no size, so its width comes from the slider: 3 / 10 of the 200
    // track is 60.
    EXPECT_NEAR(ScreenRectOf(fill).width, 60.0f, 1e-3f);
    slider->SetDirection(SliderDirection::RightToLeft);
    Press(At({-50, 0}));
    EXPECT_EQ(slider->Value(), 8.0f);  // three quarters from the right: 7.5, rounded
}

// A view 200 high over content 1000 high, which leaves 800 units of vertical travel. The content
// hangs from the view's top edge, so its anchored y is 0 at the top of the list and grows towards
// 800 as the list scrolls down.
class UiScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        RectTransform* view = MakeImage("Scroll", canvas, {0, 0}, {300, 200})->rectTransform();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", view, {0, 0}, {300, 1000});
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        // With the anchors stretched across the view, a zero x here means exactly the view's
        // width; the y is still a plain height.
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // Items are placed from the content's centre: Item0 at 450 spans 405 to 495, just under
        // the top edge at 500, and each next one sits 100 lower with a gap of 10.
        for (int i = 0; i < 10; ++i) MakeImage("Item" + std::to_string(i), content, {0, 450.0f - 100.0f * float(i)}, {280, 90});
        Frame();
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(UiScrollTest, DragMovesContentAndKeepsItInsideAfterRelease) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    Vector2 p = At({0, 0});
    Press(p);
    // The first 20 pixel step only starts the drag; the other nine move the content, giving 180.
    for (int i = 1; i <= 10; ++i) Move(p + Vector2(0, 20.0f * float(i)));
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f - 20.0f, 0.01f);  // follows from where the drag began
    Release(p + Vector2(0, 200));
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);
    // Inertia carries it on after release, then it stops.
    float atRelease = content->AnchoredPosition().y;
    Frame(5);
    EXPECT_GT(content->AnchoredPosition().y, atRelease);
    Frame(600);
    EXPECT_EQ(scroll->Velocity(), Vector2(0.0f));
    float rest = content->AnchoredPosition().y;
    EXPECT_GE(rest, 0.0f);
    // The limit is content height less view height, 1000 - 200, with half a unit of tolerance.
    EXPECT_LE(rest, 800.0f + 0.5f);

    // Pulled past the top it gives less than the finger moved, then springs back.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.01f);
    Press(p);
    Move(p + Vector2(0, -20));
    Move(p + Vector2(0, -120));
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -110.0f);
    Release(p + Vector2(0, -120));
    Frame(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(UiScrollTest, ContentThatFitsTheViewIsNotMovedByANormalizedPosition) {
    content->SetSizeDelta({0, 150});  // shorter than the 200 of the view
    // Lets the shortened content settle first, so that the loop measures only what the normalized
    // position does.
    Frame(120);
    const float rest = content->AnchoredPosition().y;
    for (float v : {0.0f, 0.5f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(content->AnchoredPosition().y, rest, 0.01f) << v;
    }
}

TEST_F(UiScrollTest, WheelScrollsWhereTheMouseIs) {
    // The mouse starts in the middle of the screen, over the list.
    Input::InjectScroll(-2.0f);  // towards the user: further down the list
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 2 * scroll->ScrollSensitivity(), 0.01f);
    // Five notches up against the two already scrolled down overshoot the top by three, and the 30
    // frames give the content time to return.
    Input::InjectScroll(5.0f);
    Frame(30);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);  // past the top, pulled back
}

TEST_F(UiScrollTest, ButtonsInsideStillClickAndDraggingCancelsTheirClick) {
    auto* item = FindElement("Canvas/Scroll/Content/Item0")->gameObject()->AddComponent<Button>();
    int clicks = 0;
    item->OnClick.AddListener([&] { ++clicks; });
    // Item0's centre on the canvas: the content's top is at 100 and the item's centre lies 50
    // below it.
    Vector2 p = At({0, 50});
    Tap(p);
    EXPECT_EQ(clicks, 1);
    Press(p);
    Move(p + Vector2(0, 20));
    // The first move begins the drag and this one shifts the content, so both the missing click
    // and the changed offset can be checked.
    Move(p + Vector2(0, 60));
    Release(p + Vector2(0, 60));
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->AnchoredPosition().y, 0.0f);
    // Items scrolled out of the viewport are clipped away from pointer hits.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    auto hits = EventSystem::Current().RaycastAll(p);
    ASSERT_FALSE(hits.empty());
    // At the end of the list the content has risen by 800, which brings Item8 to about the point
    // where Item0 was: 50 - 8 * 100 + 800 = 50.
    EXPECT_NE(hits.front().gameObject->Name(), "Item0");
}

}  // namespace
}  // namespace engine::ui::testing
