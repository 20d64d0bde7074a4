// Reference frame of the user interface: a menu panel with buttons in their states, a clipped
// scroll list built by a layout group, a slider, a toggle, a radial fill, and labels in Latin,
// Cyrillic, Chinese, Japanese and Korean with markup.
#include "tests/visual/VisualTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a UI scene in code and compares one rendered frame of it with a stored reference. The
// helpers stack up: a bare rectangle pinned to one anchor point, an image on top of that, a text
// stretched over its parent, and a button made of an image plus such a text. The test builds the
// scene from them, forces a layout pass, scrolls the list and only then renders. The scroll step
// depends on sizes the layout pass produces, so that order has to stay. The runtime is global
// state, which is why it is reset both before the scene is built and after the comparison.
RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* Panel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color c) {
    auto* img = Rect(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
    img->SetColor(c);
    return img;
}

// The anchors span the whole parent, so the size delta is a margin rather than a size: a 300x70
// button leaves its label 284x62. The parent therefore needs its final rectangle from elsewhere,
// and a label cannot be placed on its own.
Text* Label(Transform* parent, const std::string& text, int size, TextAnchor align = TextAnchor::MiddleCenter,
            Color c = Color(1)) {
    GameObject* go = GameObject::CreateUI("Label", parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({-16, -8});
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(c);
    return t;
}

// The Button sits on the same object as its background image, and the text is a child of that
// object.
Button* MakeButton(Transform* parent, const std::string& name, Vector2 pos, const std::string& text) {
    Image* bg = Panel(name, parent, {0.5f, 0.5f}, pos, {300, 70}, Color(0.25f, 0.55f, 0.35f, 1));
    auto* b = bg->gameObject()->AddComponent<Button>();
    Label(bg->transform(), text, 30);
    return b;
}

TEST(UiVisual, MenuWithScrollListAndFiveScripts) {
    // ASSERT leaves the test at once, so without a window none of the scene code below runs.
    ASSERT_TRUE(visual::OpenWindow(1280, 720)) << "no offscreen GL window";
    Runtime::Get().Reset();
    Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("UiVisual"));
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->AddComponent<Camera>()->SetBackgroundColor(Color(0.16f, 0.18f, 0.24f, 1));

    GameObject* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<GraphicRaycaster>();
    Transform* root = canvasGo->transform();

    // Left: the menu with three buttons (normal, pressed look, disabled).
    Image* menu = Panel("Menu", root, {0.5f, 0.5f}, {-380, 0}, {420, 620}, Color(0.95f, 0.92f, 0.84f, 1));
    // Anchored to the middle of the menu's top edge; -60 moves the centre down, so the 80 high bar
    // covers 20 to 100 units below that edge.
    Label(Panel("Title", menu->transform(), {0.5f, 1}, {0, -60}, {400, 80}, Color(0.55f, 0.3f, 0.2f, 1))->transform(),
          "<b>Bramble</b> <color=#ffd866>Quest</color>", 40);
    MakeButton(menu->transform(), "Play", {0, 100}, "Play");
    Button* settings = MakeButton(menu->transform(), "Settings", {0, 10}, "Настройки");
    // The pressed look is faked by copying the pressed colour into the normal one, since no
    // pointer input is sent in this test. The block is a local copy and has to be handed back with
    // SetColors.
    ColorBlock pressed = settings->Colors();
    pressed.normalColor = pressed.pressedColor;
    settings->SetColors(pressed);
    MakeButton(menu->transform(), "Shop", {0, -80}, "Shop")->SetInteractable(false);
    auto* progress = Panel("Progress", menu->transform(), {0.5f, 0.5f}, {-110, -200}, {100, 100}, Color(0.9f, 0.5f, 0.1f, 1));
    progress->SetType(ImageType::Filled);
    progress->SetFillMethod(FillMethod::Radial360);
    progress->SetFillOrigin(2);
    progress->SetFillAmount(0.7f);
    Image* sliderBg = Panel("Slider", menu->transform(), {0.5f, 0.5f}, {60, -180}, {200, 16}, Color(0.6f, 0.6f, 0.6f, 1));
    auto* slider = sliderBg->gameObject()->AddComponent<Slider>();
    // Created with zero size, so whatever width the fill shows in the frame comes from the slider
    // and not from this call.
    Image* fill = Panel("Fill", sliderBg->transform(), {0, 0}, {0, 0}, {0, 0}, Color(0.2f, 0.5f, 0.9f, 1));
    slider->SetFillRect(fill->rectTransform());
    slider->SetValue(0.6f);
    Image* toggleBg = Panel("Toggle", menu->transform(), {0.5f, 0.5f}, {0, -250}, {36, 36}, Color(1));
    auto* toggle = toggleBg->gameObject()->AddComponent<Toggle>();
    toggle->SetCheckGraphic(Panel("Check", toggleBg->transform(), {0.5f, 0.5f}, {0, 0}, {22, 22}, Color(0.2f, 0.6f, 0.3f, 1)));
    toggle->SetIsOn(true);
    // The label stretches over its parent, so a plain rectangle without an image gives it a 200x40
    // box of its own.
    Label(Rect("ToggleLabel", menu->transform(), {0.5f, 0.5f}, {120, -250}, {200, 40}), "Sound", 26,
          TextAnchor::MiddleLeft, Color(0.2f, 0.2f, 0.2f, 1));

    // Right: a scroll list of greetings, scrolled a little, clipped to its viewport.
    Image* view = Panel("List", root, {0.5f, 0.5f}, {260, 0}, {640, 560}, Color(0.1f, 0.1f, 0.12f, 1));
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect("Content", view->transform(), {0.5f, 1}, {0, 0}, {640, 100});
    // Replaces the point anchor from Rect with one that spans the viewport's top edge. The size
    // delta must then be reset too: the old 640 would be added to the viewport width and give
    // 1280. The pivot at the top lets the content grow downwards.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 100});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({12, 12, 12, 12});
    group->SetSpacing(10);
    group->SetChildForceExpandHeight(false);
    // Takes over from the provisional height of 100. Counting nine rows at their preferred 80,
    // eight gaps of 10 and 24 of padding, the content needs 824, which leaves 264 to scroll in the
    // 560 high viewport.
    content->gameObject()->AddComponent<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    const char* rows[] = {
        "Welcome, brave rescuer! Find the lost kitten.",
        "Добро пожаловать! Найдите котёнка.",
        "欢迎你，勇敢的救援者！找到走失的小猫。",
        "ようこそ、勇敢な救助者！迷子の子猫を探そう。",
        "환영합니다, 용감한 구조대원! 길 잃은 고양이를 찾으세요.",
        "<color=#7fd1ff>Rich</color> text with <b>bold</b> and <color=orange>colour</color>",
        "A long line that wraps onto a second line inside the list row because it is long.",
        "Last row, partly hidden below the viewport edge.",
        "Hidden row",
    };
    int i = 0;
    for (const char* row : rows) {
        Image* bg = Panel("Row" + std::to_string(i), content, {0.5f, 0.5f}, {0, 0}, {600, 90},
                          i % 2 ? Color(0.22f, 0.24f, 0.3f, 1) : Color(0.28f, 0.3f, 0.38f, 1));
        auto* le = bg->gameObject()->AddComponent<LayoutElement>();
        le->PreferredHeight = 80;
        Label(bg->transform(), row, 25, TextAnchor::MiddleLeft);
        ++i;
    }
    // Must come before the scroll position is set: until the layout has run, the content still has
    // its provisional height, which is smaller than the viewport, and a fraction of the scroll
    // range would mean nothing.
    Canvas::ForceUpdateCanvases();
    scroll->SetVerticalNormalizedPosition(0.8f);

    auto r = visual::RenderAndCompare("ui_menu_scroll_scripts", 1.5, 2);
    // EXPECT lets the test go on after a mismatch, so the reset below still runs.
    EXPECT_TRUE(r.ok) << r.message << " (frame: " << r.actualPath << ")";
    Runtime::Get().Reset();
}

}  // namespace
