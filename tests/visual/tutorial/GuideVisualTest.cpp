// Pictures of the guide over Level1 with the HUD, through the real drawing path (an offscreen GL
// window): the big and the small figure in each mood, the panel moved aside, and the pointing
// hand. Frames go to <build>/visual/guide_<name>.png for people to look at; the checks read the
// pixels where the figure and the panel must be.
#include "tests/game/menus/MenusFixture.h"
#include "tests/visual/VisualTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIPaths.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/menus/HUD.h"
#include "game/tutorial/UITutorialFingers.h"
#include "game/tutorial/UITutorialText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using game::CharacterMood;

// Drives the guide in a loaded Level1 with the HUD open and judges it from rendered frames. SetUp
// builds the scene and fetches the two presenters. A test then changes the guide through the level
// hooks or the fingers, lets time run, and calls Shot, which leaves the frame in rgba for At to
// read. Layout rectangles say where to look and pixels say what was drawn there, so the order
// change, wait, Shot, read must hold: At knows only the last frame taken.
class GuideVisualTest : public menus_test::MenusFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the menus fixture is set up, and the test body does
        // not run.
        if (!visual::OpenWindow(1280, 720)) GTEST_SKIP() << "no offscreen GL window";
        MenusFixture::SetUp();
        // The windows' parent must outlive the scene load below, because the HUD is opened under
        // the fixture's windows afterwards.
        engine::DontDestroyOnLoad(windowsRoot->Parent()->gameObject());
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadScene("Level1", &error)) << error;
        game::HUD::InstallLevelHooks();
        hud = Open<game::HUD>("HUD");
        ASSERT_TRUE(hud);
        if (auto* level = game::Level::Instance()) level->Play();
        hud->Show();
        Seconds(1.0f);
        // A cast to the wrong type gives null, which the assertion below turns into a fatal
        // failure before a test body can dereference it.
        panel = dynamic_cast<game::UITutorialText*>(hud->TutorialText());
        fingers = dynamic_cast<game::UITutorialFingers*>(hud->TutorialFingers());
        ASSERT_TRUE(panel && fingers) << "the HUD's tutorial elements are the presenters";
    }

    void Shot(const std::string& name) {
        ASSERT_TRUE(visual::RenderFrame(rgba, width, height, 2));
        const std::string dir = BQ_VISUAL_OUT;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(visual::SavePng(dir + "/guide_" + name + ".png", rgba, width, height));
    }
    /// The colour at a point in screen pixels (origin bottom left, as the UI reports rectangles).
    engine::Color At(engine::Vector2 p) const {
        // Rows in rgba run down while p.y runs up, so y is flipped: at height 720, p.y 0 reads row
        // 719 and p.y 719 reads row 0. Clamping keeps a point on or past the edge inside the
        // buffer, but needs a frame from Shot first, as width and height start at 0.
        const int x = std::clamp(int(p.x), 0, width - 1), y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const uint8_t* c = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
    }
    static bool Near(engine::Color a, engine::Color b) {
        // The tolerance is about 20 of 255 levels in each channel; alpha is not compared.
        return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
    }
    engine::Rect RectOf(engine::RectTransform* rt) const { return engine::ui::ScreenRectOf(rt); }

    game::HUD* hud = nullptr;
    game::UITutorialText* panel = nullptr;
    game::UITutorialFingers* fingers = nullptr;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

const engine::Color kPanelCream(1.0f, 0.97f, 0.92f, 1.0f);  // the panel's face, top
const engine::Color kHat(0.84f, 0.65f, 0.35f, 1.0f);         // the guide's hat

TEST_F(GuideVisualTest, TheGuideInEachMoodBigAndSmall) {
    struct Case {
        const char* name;
        CharacterMood mood;
        bool big;
        const char* line;
    };
    const Case shots[] = {
        {"big_happy", CharacterMood::Happy, true, "Hello! I'm Pip, the park ranger. A fox cub is locked in the shed!"},
        {"big_normal", CharacterMood::Normal, true, "Look around the garden: swipe to turn it, pinch to zoom."},
        {"big_sad", CharacterMood::Sad, true, "Oh no, the shed is locked. Let's find a way in."},
        {"small_happy", CharacterMood::Happy, false, "Well done! Keep looking around the garden."},
        {"small_normal", CharacterMood::Normal, false, "Tap the well to look at it up close."},
        {"small_sad", CharacterMood::Sad, false, "That does not fit there. Try something else."},
    };
    for (const Case& s : shots) {
        SCOPED_TRACE(s.name);
        // The hook is the level's own way to the panel, so the path from hook to HUD is tested
        // too.
        game::Hooks().changeTutorialText(s.line, s.mood, s.big, {0.0f, 0.0f});
        Seconds(0.6f);
        Shot(s.name);
        const engine::Rect box = RectOf(panel->TextBox());
        // Samples a fifth of the height below the top edge: a box from y 500 to 600 is read at
        // 580.
        EXPECT_TRUE(Near(At({box.Center().x, box.Max().y - box.height * 0.2f}), kPanelCream)) << "the panel shows";
        // 360 is half the 720-pixel window, with y measured from the bottom.
        EXPECT_GT(box.y, 360.0f) << "the panel stays in the upper half, clear of the bar";
        auto* figure = s.big ? panel->CharacterRoot() : static_cast<engine::RectTransform*>(
                                                             panel->SmallCharacterGroup()->transform());
        const engine::Rect r = RectOf(figure);
        EXPECT_GE(r.x, 0.0f) << "the figure is on screen";
        EXPECT_LE(r.Max().x, 1280.5f);
        // The hat's crown sits at the top of every picture of the guide.
        const engine::Vector2 crown{r.x + r.width * 0.38f, r.Max().y - r.height * (s.big ? 0.10f : 0.11f)};
        EXPECT_TRUE(Near(At(crown), kHat)) << "the guide's hat at the top of the figure";
    }
    game::Hooks().changeTutorialText("", CharacterMood::None, false, {0.0f, 0.0f});
    Seconds(0.6f);
    Shot("hidden");
    const engine::Rect out = RectOf(panel->CharacterRoot());
    // Even the left edge must be past the 1280-pixel width, so no part of the figure remains in
    // view.
    EXPECT_GE(out.x, 1280.0f) << "the big figure parks off screen";
}

TEST_F(GuideVisualTest, TheHandPointsAndTheGesturePicturesShow) {
    game::Hooks().changeTutorialText("Tap the hint button whenever you are stuck.", CharacterMood::Happy, false,
                                     {0.0f, 0.0f});
    fingers->Show();
    fingers->SetArrowAnimated(true);
    const engine::Vector3 hint = hud->HintButtonPosition();
    fingers->SetArrowAnimatedPosition({hint.x - 10.0f, hint.y - 20.0f}, 0.0f);
    Seconds(0.6f);
    Shot("hand_hint");
    // Each gesture is switched off before the next goes on, so a picture shows one at a time.
    fingers->SetArrowAnimated(false);
    fingers->SetSwipeLeft(true);
    game::Hooks().changeTutorialText("Swipe to turn the garden around.", CharacterMood::Normal, false, {0.0f, 0.0f});
    Seconds(0.6f);
    Shot("swipe");
    fingers->SetSwipeLeft(false);
    fingers->SetPinchIn(true);
    game::Hooks().changeTutorialText("Pinch to zoom out and see the whole garden.", CharacterMood::Normal, false,
                                     {0.0f, 0.0f});
    Seconds(0.6f);
    Shot("pinch");
}

}  // namespace
