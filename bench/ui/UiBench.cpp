// User-interface costs per frame, headless: relaying a changed label, and laying out and
// building the draw list of a screen of controls and labels.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Creates a UI object under the parent and returns its rect, with the size and position set. The
// cast is unchecked and relies on CreateUI giving its objects a RectTransform rather than a plain
// Transform.
RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = static_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Gives each benchmark its own scene with one canvas, so objects from an earlier benchmark do not
// add to its time. The screen size is set before the canvas exists, so the first layout already
// works with 1920x1080.
Canvas* FreshCanvas() {
    Runtime::Get().Reset();
    Screen::Set(1920, 1080);
    Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* c = go->AddComponent<Canvas>();
    go->AddComponent<GraphicRaycaster>();
    // Brings the bare canvas up to date before the caller adds its content.
    Canvas::ForceUpdateCanvases();
    return c;
}

// A label whose 40-character text changes every frame (a counter, a timer): layout and mesh.
void BM_RelayoutChangedLabel(benchmark::State& state) {
    Canvas* canvas = FreshCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {0, 0}, {600, 80})->gameObject()->AddComponent<Text>();
    text->SetFontSize(28);
    // Both strings have the same length and differ in two digits, so each pass has about the same
    // amount of text to lay out.
    const std::string texts[2] = {"Gems: 1234 — level 7 of 12, time 03:15", "Gems: 1235 — level 7 of 12, time 03:16"};
    text->SetText(texts[1]);
    // The first mesh is built outside the loop, so first-use work is not timed.
    text->GetMesh();
    int i = 0;
    for (auto _ : state) {
        // The index runs 1, 0, 1, 0, so two passes in a row do not set the same string.
        text->SetText(texts[i ^= 1]);
        benchmark::DoNotOptimize(text->GetMesh().vertices.data());
    }
    // Empties the runtime for the next benchmark; canvas and text must not be used after this.
    Runtime::Get().Reset();
}
BENCHMARK(BM_RelayoutChangedLabel)->Unit(benchmark::kMicrosecond);

// The same with best fit on: the size search lays the text out several times.
void BM_RelayoutChangedBestFitLabel(benchmark::State& state) {
    Canvas* canvas = FreshCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(40);
    // The strings differ in their last letter and have equal length, so the size search between 10
    // and 40 faces nearly the same problem for both.
    const std::string texts[2] = {"Собери все предметы, чтобы открыть дверь", "Собери все предметы, чтобы открыть двери"};
    text->SetText(texts[1]);
    text->GetMesh();
    int i = 0;
    for (auto _ : state) {
        text->SetText(texts[i ^= 1]);
        benchmark::DoNotOptimize(text->GetMesh().vertices.data());
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_RelayoutChangedBestFitLabel)->Unit(benchmark::kMicrosecond);

// A screen of 150 elements (panels, buttons, a clipped list of rows in a layout group) and 20
// labels, one of which changes each frame: layout pass plus draw-list build.
void BM_ScreenLayoutAndDrawList(benchmark::State& state) {
    Canvas* canvas = FreshCanvas();
    Transform* root = canvas->transform();
    // These counts steer the loops below. The buttons give 20 elements and 10 labels, and the list
    // and its content make 22. Ten labelled rows bring that to 42 elements and 20 labels, then 54
    // rows with an icon reach exactly 150.
    int elements = 0, labels = 0;
    std::vector<Text*> texts;
    for (int i = 0; i < 10; ++i) {  // a grid of buttons: 10 x (image + button)
        // Buttons are 100 wide and 110 apart, from x = -500 to x = 490, which leaves gaps of 10.
        Image* bg = MakeRect(fmt::format("Button{}", i), root, {-500.0f + 110.0f * float(i), 400}, {100, 60})
                        ->gameObject()
                        ->AddComponent<Image>();
        // The button shares the image's object, so the pair counts as one element.
        bg->gameObject()->AddComponent<Button>();
        ++elements;
        if (labels < 10) {
            auto* t = MakeRect("Label", bg->transform(), {0, 0}, {100, 60})->gameObject()->AddComponent<Text>();
            t->SetText(fmt::format("Button {}", i));
            t->SetAlignment(TextAnchor::MiddleCenter);
            texts.push_back(t);
            ++labels;
            ++elements;
        }
    }
    RectTransform* view = MakeRect("List", root, {0, -100}, {600, 600});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = MakeRect("Content", view, {0, 0}, {600, 100});
    // Anchors and pivot sit on the view's top edge, so the content grows downwards as rows are
    // added.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    // The fitter takes its height from the layout group. 64 rows of 40 with 63 gaps of 4 make
    // 2812, far more than the view's 600, so the mask has many rows to clip.
    content->gameObject()->AddComponent<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
    elements += 2;
    for (int i = 0; elements < 150; ++i) {
        auto* row = MakeRect(fmt::format("Row{}", i), content, {0, 0}, {600, 40});
        row->gameObject()->AddComponent<Image>();
        auto* le = row->gameObject()->AddComponent<LayoutElement>();
        le->PreferredHeight = 40;
        ++elements;
        if (labels < 20) {
            auto* t = MakeRect("Label", row, {0, 0}, {580, 40})->gameObject()->AddComponent<Text>();
            t->SetText(fmt::format("Row number {} of the list", i));
            texts.push_back(t);
            ++labels;
            ++elements;
        } else if (elements < 150) {
            auto* icon = MakeRect("Icon", row, {-270, 0}, {30, 30})->gameObject()->AddComponent<Image>();
            icon->SetType(ImageType::Filled);
            icon->SetFillAmount(0.6f);
            ++elements;
        }
    }
    DrawList2D list;
    // One full update and build before the loop keeps the first layout of the whole screen out of
    // the timing.
    Canvas::ForceUpdateCanvases();
    Canvas::BuildFrameDrawList(list);
    int frame = 0;
    for (auto _ : state) {
        // Changes the first button's label and leaves the rest of the screen as it was. The modulo
        // keeps the number to three digits at most, so a long run does not widen the text.
        texts[0]->SetText(fmt::format("Button {}", frame++ % 1000));
        // One list serves every frame, so it is emptied before the next build.
        list.Clear();
        Canvas::ForceUpdateCanvases();
        Canvas::BuildFrameDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    // Reported beside the time. The item count comes from the last list built, the other two from
    // the setup.
    state.counters["elements"] = double(elements);
    state.counters["labels"] = double(labels);
    state.counters["items"] = double(list.Items().size());
    Runtime::Get().Reset();
}
BENCHMARK(BM_ScreenLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// One pointer hit test over that kind of screen.
void BM_RaycastScreen(benchmark::State& state) {
    Canvas* canvas = FreshCanvas();
    // Lays out 15 columns and 10 rows: the remainder picks the column, the integer division the
    // row. Element 149 lands in column 14, row 9, at (390, 200).
    for (int i = 0; i < 150; ++i)
        MakeRect(fmt::format("E{}", i), canvas->transform(), {float(i % 15) * 60.0f - 450.0f, float(i / 15) * 50.0f - 250.0f},
                 {50, 40})
            ->gameObject()
            ->AddComponent<Image>();
    // Settles the rectangles before the hit tests. Nothing moves afterwards, so one update is
    // enough.
    Canvas::ForceUpdateCanvases();
    // The pointer is at the middle of the 1920x1080 screen set by FreshCanvas.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Current().RaycastAll(Vector2(960, 540)).size());
    Runtime::Get().Reset();
}
BENCHMARK(BM_RaycastScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
