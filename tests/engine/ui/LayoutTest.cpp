/*
 * Checks where layout puts elements, mostly by comparing screen rectangles with values worked out
 * by hand for a 1280x720 screen, whose centre is (640, 360) and whose y grows upwards. Several
 * tests run a table of cases over one canvas, so every case must set all the properties it depends
 * on. Tests with layout groups or fitters call ForceUpdateCanvases after a change and before
 * measuring. The last test covers lookup by path, shown text and whether an element can be
 * clicked.
 */
#include "UITestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPaths.h"

namespace engine::ui::testing {
namespace {

void ExpectRect(const Rect& r, const Rect& want, const char* what) {
    // Non-fatal checks, so a failure reports every side that is off, with the case's name to tell
    // table rows apart.
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

using UiLayoutTest = UITest;

// A child of a 400x200 panel centred on a 1280x720 screen (panel spans x 440..840, y 260..460).
TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceElementsOnScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect screen;
    };
    // Size is the anchor span plus sizeDelta, and the pivot then sits at the anchor point plus the
    // position. For "stretch with inset" the width is 400 - 20 = 380 and the height 200 - 40 =
    // 160, centred, which puts the corner at (450, 280). For "top strip" the pivot is on the top
    // edge at 460, so 30 units hang down to 430.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {620, 315, 100, 50}},
        {"pivot lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {640, 360, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {740, 410, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {450, 270, 100, 50}},
        {"stretch both", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {440, 260, 400, 200}},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {450, 280, 380, 160}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {440, 430, 400, 30}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {440, 260, 200, 200}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(c.name, panel, {0, 0}, {0, 0});
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        ExpectRect(ScreenRectOf(rt), c.screen, c.name);
    }
}

TEST_F(UiLayoutTest, CanvasScalesReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // Match 0 follows the width and 1 the height, against 1280x720. At 2560x720 the ratios are 2
    // and 1, so halfway in log space is the square root of 2, about 1.414, where a plain average
    // would give 1.5.
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f},   {1920, 1080, 0.5f, 1.5f}, {640, 360, 0.0f, 0.5f},
        {2560, 720, 0.0f, 2.0f},   {2560, 720, 1.0f, 1.0f},
        {2560, 720, 0.5f, std::sqrt(2.0f)},  // blended in log space
        {1280, 1440, 0.5f, std::sqrt(2.0f)},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* full = MakeRect("Full", canvas, {0, 0}, {0, 0});
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    RectTransform* button = MakeRect("Button", canvas, {0, 0}, {100, 100});
    // Pinned to the corner by a single anchor point, so its size stays fixed in canvas units and
    // only the scale factor changes it on screen.
    button->SetAnchorMin({0, 0});
    button->SetAnchorMax({0, 0});
    button->SetPivot({0, 0});
    for (const Case& c : cases) {
        engine::Screen::Set(c.w, c.h);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // A stretched element covers the screen whatever the scale; a fixed one scales.
        ExpectRect(ScreenRectOf(full), Rect{0, 0, float(c.w), float(c.h)}, "full");
        EXPECT_NEAR(ScreenRectOf(button).width, 100.0f * c.scale, 1e-3f);
    }
}

TEST_F(UiLayoutTest, HorizontalGroupSharesWidthAndAlignsChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas, {0, 0}, {400, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: 20 comes off the width and 10 off the height.
    group->SetPadding({10, 10, 5, 5});
    group->SetSpacing(20);
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        RectTransform* k = MakeRect("K" + std::to_string(i), row, {0, 0}, {50, 40});
        auto* le = k->gameObject()->AddComponent<LayoutElement>();
        // The preferred size of 60x30 differs from the 50x40 rectangle, so the checks can tell
        // which of the two the group used.
        le->PreferredWidth = 60;
        le->PreferredHeight = 30;
        kids.push_back(k);
    }
    // Control + force expand: (400 - 20 padding - 40 spacing) / 3 each, full inner height.
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i) {
        Rect r = ScreenRectOf(kids[size_t(i)]);
        EXPECT_NEAR(r.width, 340.0f / 3.0f, 0.01f);
        // Each child is 113.33 wide, so the left edges fall at 450, 583.33 and 716.67, and the
        // last one ends at 830, the inner right edge.
        EXPECT_NEAR(r.x, 440.0f + 10.0f + float(i) * (340.0f / 3.0f + 20.0f), 0.01f);
        EXPECT_NEAR(r.height, 90.0f, 0.01f);
    }
    // Preferred sizes only, centred: 3*60 + 2*20 = 220 wide, centred in the 380 inner width.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    Canvas::ForceUpdateCanvases();
    Rect first = ScreenRectOf(kids[0]);
    EXPECT_NEAR(first.width, 60.0f, 0.01f);
    // 380 - 220 leaves 160, half of it on the left, so the first child starts at 530.
    EXPECT_NEAR(first.x, 440.0f + 10.0f + (380.0f - 220.0f) / 2.0f, 0.01f);
    EXPECT_NEAR(first.height, 30.0f, 0.01f);
    EXPECT_NEAR(first.Center().y, 360.0f, 0.01f);
    // An inactive child takes no room.
    kids[1]->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    // Compared with the first child because centring shifts the whole row when one drops out. The
    // third now follows directly, 60 + 20 further on.
    EXPECT_NEAR(ScreenRectOf(kids[2]).x, ScreenRectOf(kids[0]).x + 80.0f, 0.01f);
}

TEST_F(UiLayoutTest, VerticalGroupWithFitterGrowsToItsRows) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect("List", canvas, {0, 0}, {200, 10});
    list->SetPivot({0.5f, 1.0f});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 8, 8});
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    // The group works out the preferred height and the fitter applies it to the list, replacing
    // the initial 10.
    fitter->VerticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) {
        auto* le = MakeRect("Row" + std::to_string(i), list, {0, 0}, {10, 10})->gameObject()->AddComponent<LayoutElement>();
        le->PreferredHeight = 30;
    }
    Canvas::ForceUpdateCanvases();
    Rect r = ScreenRectOf(list);
    // Padding, five rows and four gaps: 8 + 150 + 16 + 8 = 182.
    EXPECT_NEAR(r.height, 8 + 5 * 30 + 4 * 4 + 8, 0.01f);
    EXPECT_NEAR(r.y + r.height, 360.0f, 0.01f);  // grew downwards from its top pivot
    Rect row0 = ScreenRectOf(FindElement("Canvas/List/Row0"));
    Rect row4 = ScreenRectOf(FindElement("Canvas/List/Row4"));
    EXPECT_NEAR(row0.y + row0.height, 360.0f - 8.0f, 0.01f);
    // Rows were made 10 wide but fill the list, as only the height expansion was switched off.
    EXPECT_NEAR(row0.width, 200.0f, 0.01f);
    EXPECT_NEAR(row0.y - row4.y, 4 * 34.0f, 0.01f);
}

TEST_F(UiLayoutTest, GridFillsRowsOfCellsAndSizesToThem) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = MakeRect("Grid", canvas, {0, 0}, {200, 10});
    grid->SetPivot({0, 1});  // grows down from its top-left corner at the canvas centre
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({50, 40});
    g->SetCellSpacing({10, 6});
    g->SetPadding({4, 0, 2, 0});
    grid->gameObject()->AddComponent<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) MakeRect("Cell" + std::to_string(i), grid, {0, 0}, {1, 1});
    struct Case {
        GridConstraint constraint;
        int count;
        float height;
        Vector2 cell4;  // top-left of the last cell, from the grid's top-left
    };
    // Cell4 is the fifth cell. With two columns it starts the third row, at y = 2 + 2 * 46 = 94.
    // In the flexible case three 50-unit columns with gaps of 10 need 170 of the 196 left after
    // padding, and a fourth would need 230, so it lands in row two, column two. In a single row it
    // starts at x = 244, past the grid's 200 width, because only the height is fitted.
    const Case cases[] = {
        {GridConstraint::FixedColumnCount, 2, 2 + 3 * 40 + 2 * 6, {4, 2 + 2 * 46}},
        {GridConstraint::Flexible, 0, 2 + 2 * 40 + 6, {4 + 60, 2 + 46}},  // 3 columns fit in 200
        {GridConstraint::FixedRowCount, 1, 2 + 40, {4 + 4 * 60, 2}},
    };
    for (const Case& c : cases) {
        g->SetConstraint(c.constraint);
        // A count of 0 marks a case that needs none, and the group then keeps the count set by the
        // case before.
        if (c.count) g->SetConstraintCount(c.count);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(ScreenRectOf(grid).height, c.height, 0.01f) << int(c.constraint);
        Rect cell = ScreenRectOf(FindElement("Canvas/Grid/Cell4"));
        EXPECT_NEAR(cell.x - 640.0f, c.cell4.x, 0.01f) << int(c.constraint);
        // Screen y grows upwards, so the cell's top edge is y + height, and its distance below the
        // grid's top is measured down from 360.
        EXPECT_NEAR(360.0f - (cell.y + cell.height), c.cell4.y, 0.01f) << int(c.constraint);
        EXPECT_EQ(cell.Size(), Vector2(50, 40));
    }
}

TEST_F(UiLayoutTest, PathsFindElementsAndWhatTheyShow) {
    Canvas* canvas = MakeCanvas("MainMenu");
    RectTransform* play = MakeRect("Play", canvas, {0, -100}, {200, 60});
    play->gameObject()->AddComponent<Image>();
    RectTransform* label = MakeRect("Label", play, {0, 0}, {200, 60});
    label->gameObject()->AddComponent<Text>()->SetText("<b>Play</b> <color=red>now</color>");

    EXPECT_EQ(FindElement("MainMenu/Play"), play);
    EXPECT_EQ(FindElement("MainMenu/Nope"), nullptr);
    GameObject::Create("NotUI");
    // The object exists but has a plain transform, so the lookup must not return it.
    EXPECT_EQ(FindElement("NotUI"), nullptr);
    ExpectRect(ScreenRectOf(play), Rect{540, 230, 200, 60}, "play");
    // The text sits on the child Label, so the search goes below the element it is given, and the
    // markup tags are left out of the result.
    EXPECT_EQ(ShownTextOf(play).value_or(""), "Play now");
    EXPECT_FALSE(ShownTextOf(MakeRect("Empty", canvas, {0, 0}, {1, 1})).has_value());
    // Play has an Image but no Button, so being clickable here does not depend on a click handler.
    EXPECT_TRUE(IsElementClickable(play));
    MakeImage("Cover", canvas, {0, 0}, {1280, 720});  // drawn later, so in front
    EXPECT_FALSE(IsElementClickable(play));
}

}  // namespace
}  // namespace engine::ui::testing
