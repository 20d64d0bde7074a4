// The guide's speech panel and the puzzle line sequence: fades, the figures' slides and mood
// cross-fades, the panel's places, Level1's hex-board case, and the hooks the panel answers.
#include "../inventory/InventoryFixture.h"
#include "engine/core/Scene.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/InputManager.h"
#include "game/level/TutorialManager.h"
#include "game/localization/Lang.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/tutorial/ShowTextComponent.h"
#include "game/tutorial/SimpleSteps.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/tutorial/UITutorialText.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vector2;
using Mood = game::CharacterMood;

namespace {

// Reaches a component's field through the reflection registry, as a scene file would fill it. The
// cast is unchecked, so T must be exactly the field's type, and the class and field must already
// be registered under the given names.
template <typename T>
T& FieldOf(engine::Object* owner, const char* cls, const char* field) {
    const auto* info = engine::meta::Registry::Get().FindClass(cls);
    return *static_cast<T*>(info->FindField(field)->access(owner));
}

/// The speech panel as the HUD lays it out: a panel (group, label, small figure with three
/// pictures) and the big figure with three pictures, set up by Init.
struct PanelRig {
    explicit PanelRig(engine::Transform* parent = nullptr) {
        // Registration has to come before the first FieldOf call below, and once per process is
        // enough.
        static const bool registered = [] {
            game::tutorial::RegisterTypes();
            return true;
        }();
        (void)registered;
        root = engine::GameObject::CreateUI("TutorialText", parent);
        text = root->AddComponent<UITutorialText>();
        auto* box = engine::GameObject::CreateUI("Panel", root->transform());
        box->AddComponent<engine::ui::CanvasGroup>();
        auto* label = engine::GameObject::CreateUI("Text", box->transform())->AddComponent<engine::ui::Text>();
        auto* small = engine::GameObject::CreateUI("Small", box->transform());
        small->AddComponent<engine::ui::CanvasGroup>();
        auto* big = engine::GameObject::CreateUI("Big", root->transform());
        auto pictures = [](engine::GameObject* parent) {
            std::vector<engine::Ref<engine::ui::Image>> out;
            // Created in this order, so Sad begins as the last sibling, which is the place OnTop
            // tests for.
            for (const char* name : {"Happy", "Normal", "Sad"})
                out.emplace_back(engine::GameObject::CreateUI(name, parent->transform())->AddComponent<engine::ui::Image>());
            return out;
        };
        auto boxRect = dynamic_cast<engine::RectTransform*>(box->transform());
        // Set before Init, because the Level1 test expects DefaultTextBoxSize to give this
        // designed size back.
        boxRect->SetSizeDelta({1240.0f, 250.0f});
        const char* cls = "UITutorialText";
        FieldOf<engine::Ref<engine::ui::CanvasGroup>>(text, cls, "_textCanvasGroup").Reset(box->GetComponent<engine::ui::CanvasGroup>());
        FieldOf<engine::Ref<engine::ui::Text>>(text, cls, "_text").Reset(label);
        FieldOf<engine::Ref<engine::RectTransform>>(text, cls, "_textBoxTransform").Reset(boxRect);
        FieldOf<engine::Ref<engine::RectTransform>>(text, cls, "_characterRoot").Reset(dynamic_cast<engine::RectTransform*>(big->transform()));
        FieldOf<engine::Ref<engine::ui::CanvasGroup>>(text, cls, "_characterSmallRoot").Reset(small->GetComponent<engine::ui::CanvasGroup>());
        FieldOf<std::vector<engine::Ref<engine::ui::Image>>>(text, cls, "_character") = pictures(big);
        FieldOf<std::vector<engine::Ref<engine::ui::Image>>>(text, cls, "_characterSmall") = pictures(small);
        // Init comes after the fields are filled, since the panel works on the objects they refer
        // to.
        text->Init();
        text->Show();
    }

    float PanelAlpha() const { return text->TextGroup()->Alpha(); }
    float SmallAlpha() const { return text->SmallCharacterGroup()->Alpha(); }
    Vector2 PanelAt() const { return text->TextBox()->AnchoredPosition(); }
    Vector2 BigAt() const { return text->CharacterRoot()->AnchoredPosition(); }
    engine::ui::Image* Picture(bool big, Mood mood) const { return text->Picture(big, mood); }
    bool Shows(bool big, Mood mood) const { return Picture(big, mood)->gameObject()->ActiveSelf(); }
    // Later siblings are drawn over earlier ones, so the top picture is the last child: index 2 of
    // the three here.
    bool OnTop(bool big, Mood mood) const {
        auto* t = Picture(big, mood)->transform();
        return t->GetSiblingIndex() == static_cast<int>(t->Parent()->Children().size()) - 1;
    }

    engine::GameObject* root = nullptr;
    UITutorialText* text = nullptr;
};

/// Stands in for the hex board, which the panel finds by its type name.
class FakeHexPuzzle : public engine::Component {
public:
    const char* TypeName() const override { return "HexPuzzle"; }
};

class SpeechPanelTest : public inventory_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        rig = std::make_unique<PanelRig>();
        Seconds(0.5f);  // Init's own fades are over
    }
    void TearDown() override {
        // Frees only the helper. PanelRig holds plain pointers, so its game objects are not
        // destroyed by this.
        rig.reset();
        WorldFixture::TearDown();
    }
    std::unique_ptr<PanelRig> rig;
};

TEST_F(SpeechPanelTest, AnEmptyLineWhileHiddenChangesNothing) {
    // Clearing a panel that shows nothing must start no fade or slide, and Mood::None must not
    // replace the mood that Init prepared.
    rig->text->ChangeText("", Mood::None, false, {0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_FALSE(rig->text->LineShown());
    EXPECT_FLOAT_EQ(rig->PanelAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(rig->SmallAlpha(), 0.0f);
    EXPECT_EQ(rig->BigAt(), UITutorialText::CharacterOutOfScreenPosition);
    EXPECT_EQ(rig->text->Mood(), Mood::Happy) << "set up with the happy pictures ready";
    EXPECT_EQ(rig->text->SmallMood(), Mood::Happy);
    EXPECT_TRUE(rig->Shows(true, Mood::Happy));
}

TEST_F(SpeechPanelTest, TheFirstLineFadesThePanelInOnceALaterOneOnlyReplacesTheText) {
    rig->text->ChangeText("Hello", Mood::Normal, false, {0.0f, 0.0f});
    Seconds(0.2f);
    // Halfway through the 0.4 s fade; the bounds are wide so that the exact easing does not
    // matter.
    EXPECT_GT(rig->PanelAlpha(), 0.3f);
    EXPECT_LT(rig->PanelAlpha(), 1.0f) << "0.4 s fade";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(rig->PanelAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(rig->SmallAlpha(), 1.0f);
    EXPECT_FALSE(rig->Shows(false, Mood::Happy)) << "normal faded in over happy, which then hid";

    rig->text->ChangeText("Again", Mood::Normal, false, {0.0f, 0.0f});
    EXPECT_EQ(rig->text->Label()->GetText(), "Again");
    // Checked without running a frame, so a fade started by the second line would still be under
    // way and be caught here.
    EXPECT_FALSE(engine::Tweens::IsTweening(rig->text->TextGroup())) << "no second panel fade";
    EXPECT_FLOAT_EQ(rig->Picture(false, Mood::Normal)->GetColor().a, 1.0f) << "the same mood does not fade again";

    rig->text->ChangeText("", Mood::None, false, {0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_FALSE(rig->text->LineShown());
    EXPECT_FLOAT_EQ(rig->PanelAlpha(), 0.0f);
    EXPECT_EQ(rig->text->SmallMood(), Mood::Normal) << "the mood is kept for the next line";
}

TEST_F(SpeechPanelTest, ANewMoodComesOnTopFadesInThenTheOthersHide) {
    // Runs for the big figure and then the small one, since each has its own set of pictures. The
    // empty line at the end of a round hides the panel, so the second round starts from the same
    // state as the first.
    for (bool big : {true, false}) {
        rig->text->ChangeText("Yay", Mood::Happy, big, {0.0f, 0.0f});
        // Happy has to be fully shown first, so that Sad has an old face to cover.
        Seconds(0.5f);
        rig->text->ChangeText("Oh no", Mood::Sad, big, {0.0f, 0.0f});
        Frame();
        EXPECT_TRUE(rig->OnTop(big, Mood::Sad)) << big;
        // One frame in, the new face is still nearly transparent. If the old one were hidden
        // already, the figure would blink out between moods.
        EXPECT_LT(rig->Picture(big, Mood::Sad)->GetColor().a, 0.3f) << big;
        EXPECT_TRUE(rig->Shows(big, Mood::Happy)) << "the old face stays under the fade " << big;
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(rig->Picture(big, Mood::Sad)->GetColor().a, 1.0f) << big;
        EXPECT_FALSE(rig->Shows(big, Mood::Happy)) << big;
        EXPECT_FALSE(rig->Shows(big, Mood::Normal)) << big;
        rig->text->ChangeText("", Mood::None, false, {0.0f, 0.0f});
        Seconds(0.5f);
    }
}

TEST_F(SpeechPanelTest, FiguresAndThePanelGoToTheirPlaces) {
    const Vector2 start{123.0f, 45.0f};
    const Vector2 out = UITutorialText::CharacterOutOfScreenPosition;
    // A place of {0, 0} stands for none given, so the small figure's line then goes to {0, -600},
    // while {-300, -200} is used as it is. A big figure's line ignores the place and jumps to {0,
    // -600}.
    struct Case {
        const char* what;
        Mood mood;
        bool big;
        Vector2 pos;
        bool atOnce;          // the panel jumps rather than moving over 0.4 s
        Vector2 panelEnd;
        Vector2 bigEnd;
        float smallEnd;
    };
    const Case cases[] = {
        {"big figure", Mood::Happy, true, {0, 0}, true, {0, -600}, {0, 0}, 0.0f},
        {"big figure ignores a place", Mood::Sad, true, {-300, -200}, true, {0, -600}, {0, 0}, 0.0f},
        {"small figure, default place", Mood::Normal, false, {0, 0}, false, {0, -600}, out, 1.0f},
        {"small figure, given place", Mood::Happy, false, {-300, -200}, false, {-300, -200}, out, 1.0f},
        {"no figure, given place", Mood::None, false, {200, -100}, false, {200, -100}, out, 0.0f},
    };
    for (const Case& c : cases) {
        // Starts away from every end position in the table, so a panel that failed to move could
        // not pass by still being where the last round left it.
        rig->text->TextBox()->SetAnchoredPosition(start);
        rig->text->ChangeText("Line", c.mood, c.big, c.pos);
        // A single frame tells the two apart: a jump has already arrived, while a 0.4 s move has
        // barely begun.
        Frame();
        if (c.atOnce)
            EXPECT_EQ(rig->PanelAt(), c.panelEnd) << c.what;
        else
            EXPECT_NE(rig->PanelAt(), c.panelEnd) << c.what << ": moves over 0.4 s";
        Seconds(0.5f);
        EXPECT_EQ(rig->PanelAt(), c.panelEnd) << c.what;
        EXPECT_EQ(rig->BigAt(), c.bigEnd) << c.what;
        EXPECT_FLOAT_EQ(rig->SmallAlpha(), c.smallEnd) << c.what;
        rig->text->ChangeText("", Mood::None, false, {0.0f, 0.0f});
        Seconds(0.5f);
        // Holds for the rows without a big figure too, where it was off screen all along.
        EXPECT_EQ(rig->BigAt(), out) << c.what << ": the big figure leaves with the line";
    }
}

TEST_F(SpeechPanelTest, ALineThatPlacesThePanelAtOnceStopsAMoveUnderWay) {
    rig->text->ChangeText("Over there", Mood::Normal, false, {-300.0f, -200.0f});
    // The move to {-300, -200} has 0.3 s left at this point. If it went on after the second line
    // placed the panel, it would drag the panel away again, and the 0.5 s wait below is long
    // enough to show that.
    Seconds(0.1f);
    rig->text->ChangeText("Look at me", Mood::Happy, true, {0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_EQ(rig->PanelAt(), UITutorialText::TextWithCharacterPosition);
}

TEST_F(SpeechPanelTest, ALineDuringATransitionLetsTheFiguresArrive) {
    // Init's own happy fade is still running when the level clears the panel.
    PanelRig fresh;
    fresh.text->ChangeText("", Mood::None, false, {0.0f, 0.0f});
    fresh.text->ChangeText("Hi", Mood::Happy, true, {0.0f, 0.0f});
    // Long enough for the figure to have left its off-screen place, short enough that it has not
    // arrived when the next line comes.
    Seconds(0.1f);
    // The same mood and figure again: the new line must change the text and leave the running
    // slide and fade to finish, or bring them to their end.
    fresh.text->ChangeText("Still me", Mood::Happy, true, {0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_EQ(fresh.BigAt(), Vector2(0.0f, 0.0f)) << "not stopped half way in";
    EXPECT_FLOAT_EQ(fresh.Picture(true, Mood::Happy)->GetColor().a, 1.0f) << "not left see-through";
}

TEST_F(SpeechPanelTest, InLevel1TheHexBoardMovesAReplacedLineAsideAndShrinksThePanel) {
    const Vector2 designed = rig->text->DefaultTextBoxSize();
    ASSERT_EQ(designed, Vector2(1240.0f, 250.0f));
    // The special layout needs the Level1 scene, a hex board and a line that replaces another. The
    // second row lacks the board and the third the scene, so both keep 1240 by 250 at {0, -600};
    // the first shrinks to 583 by 296 at {-829, -697}.
    struct Case {
        const char* scene;
        bool hex;
        Vector2 size, at;
    };
    const Case cases[] = {
        {"Level1", true, {583, 296}, {-829, -697}},
        {"Level1", false, designed, {0, -600}},
        {"Level2", true, designed, {0, -600}},
    };
    for (const Case& c : cases) {
        auto* scene = engine::Runtime::Get().CreateScene(c.scene);
        // The case depends on the active scene's name, so the new scene is made active before any
        // line is shown.
        engine::Runtime::Get().SetActiveScene(scene);
        auto* board = engine::GameObject::Create("Board", scene);
        if (c.hex) board->AddComponent<FakeHexPuzzle>();
        // The panel is hidden at this point, so this counts as a first line and keeps the designed
        // size even in the first row.
        rig->text->ChangeText("First", Mood::Normal, false, {0.0f, 0.0f});
        Seconds(0.5f);
        EXPECT_EQ(rig->text->TextBox()->SizeDelta(), designed) << c.scene << ": a first line is not resized";
        rig->text->ChangeText("Second", Mood::Normal, false, {0.0f, 0.0f});
        Seconds(0.5f);
        EXPECT_EQ(rig->text->TextBox()->SizeDelta(), c.size) << c.scene << " hex " << c.hex;
        EXPECT_EQ(rig->PanelAt(), c.at) << c.scene << " hex " << c.hex;
        rig->text->ChangeText("", Mood::None, false, {0.0f, 0.0f});
        Seconds(0.5f);
        // Put back by hand, so that the next round's first-line check does not see the shrunken
        // size left by this one.
        rig->text->TextBox()->SetSizeDelta(designed);
        // The second row uses Level1 again but without a board, so the first row's board has to be
        // gone by then.
        engine::Destroy(board);
        Frame();
    }
}

TEST_F(SpeechPanelTest, ThePanelAnswersTheLevelAndPuzzleHooksUntilItIsDestroyed) {
    ASSERT_TRUE(Hooks().changeTutorialText);
    // A level step and a puzzle reach the same panel through two separate hook tables, so both are
    // called here and the label is read after each.
    Hooks().changeTutorialText("From a step", Mood::Happy, true, {0.0f, 0.0f});
    EXPECT_EQ(rig->text->Label()->GetText(), "From a step");
    // Taken by reference, so the check after the panel's destruction sees the live hook table and
    // not an earlier copy.
    auto& puzzles = Puzzles::Common::PuzzleHud();
    ASSERT_TRUE(puzzles.changeText && puzzles.showCharacter);
    puzzles.changeText("From a puzzle", Mood::None, false, {0.0f, 0.0f});
    puzzles.showCharacter(false);
    EXPECT_EQ(rig->text->Label()->GetText(), "From a puzzle");
    // showCharacter(false) switches the big figure's object off, which is different from sliding
    // it out of the screen.
    EXPECT_FALSE(rig->text->CharacterRoot()->gameObject()->ActiveSelf());

    engine::Destroy(rig->root);
    Frame();
    EXPECT_EQ(UITutorialText::Current(), nullptr);
    // Empty hooks let callers test for a panel before calling; a hook left behind would lead to a
    // destroyed component.
    EXPECT_FALSE(Hooks().changeTutorialText);
    EXPECT_FALSE(puzzles.changeText);
}

// ---- the puzzle line sequence, on the test level (input and tutorials) ----

class ShowTextTest : public inventory_test::BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        // The component under test advances on InputManager's swipe event, so the set-up stops
        // here if the test level has none.
        input = InputManager::Instance();
        ASSERT_NE(input, nullptr);
        rig = std::make_unique<PanelRig>();
        auto* go = engine::GameObject::Create("Lines");
        lines = go->AddComponent<ShowTextComponent>();
        // Two lines are enough to cover showing, advancing and running out; the second has no
        // mood, for the case of a line without the guide.
        lines->_tutorialSets = {{"LINE_ONE", {0.0f, 0.0f}, Mood::Normal, false},
                                {"LINE_TWO", {10.0f, 10.0f}, Mood::None, false}};
    }
    void TearDown() override {
        rig.reset();
        BarFixture::TearDown();
    }
    std::string Shown() const { return rig->text->Label()->GetText(); }
    // Raises the event directly, so listeners run before this returns and no frame is needed
    // between a swipe and its check.
    void Swipe() { input->OnSwipeStart.Invoke({100.0f, 100.0f}); }

    InputManager* input = nullptr;
    std::unique_ptr<PanelRig> rig;
    ShowTextComponent* lines = nullptr;
};

TEST_F(ShowTextTest, EachSwipeShowsTheNextLineAndTheOneAfterTheLastClearsAndStartsOver) {
    Swipe();
    // The component starts listening with its first line, so a swipe made earlier must not bring
    // one up.
    EXPECT_EQ(Shown(), "") << "nothing listens before the first line";
    lines->TryShowTutorial();
    EXPECT_EQ(Shown(), Lang::Get("LINE_ONE", "Character"));
    EXPECT_TRUE(lines->Listening());
    Swipe();
    EXPECT_EQ(Shown(), Lang::Get("LINE_TWO", "Character"));
    EXPECT_FALSE(rig->text->CharacterRoot()->gameObject()->ActiveSelf()) << "a line without the guide";
    Swipe();
    // The second swipe finds no third line: it clears the panel, stops listening and sets the
    // index back to 0.
    EXPECT_FALSE(rig->text->LineShown());
    EXPECT_FALSE(lines->Listening());
    EXPECT_EQ(lines->CurrentTutorialIndex(), 0);
    lines->TryShowTutorial();
    EXPECT_EQ(Shown(), Lang::Get("LINE_ONE", "Character")) << "the run starts over";
}

TEST_F(ShowTextTest, NoLineWhileATutorialRunsOrForAnEmptyKey) {
    auto* lesson = engine::GameObject::Create("Lesson");
    engine::GameObject::Create("Step", lesson->transform())->AddComponent<TutorialStepDialog>();
    TutorialManager::Instance()->StartTutorial(lesson->AddComponent<Tutorial>());
    ASSERT_TRUE(TutorialManager::Instance()->IsTutorialActive());
    // The tutorial's own step may have written to the panel, so the text is noted here and
    // compared instead of being expected empty.
    const std::string tutorialLine = Shown();
    lines->TryShowTutorial();
    EXPECT_EQ(Shown(), tutorialLine);
    // A refused line must not use up its place, or the run would later begin at the second line.
    EXPECT_EQ(lines->CurrentTutorialIndex(), 0);
    // Stopped first, so that the refusal below can come only from the empty key.
    TutorialManager::Instance()->StopTutorial();

    // Index 0 is the line due next, so it is the one whose key is emptied.
    lines->_tutorialSets.front().tutorialText.clear();
    lines->TryShowTutorial();
    EXPECT_EQ(lines->CurrentTutorialIndex(), 0);
    // Not listening matters here: otherwise a swipe would advance a run that never showed a line.
    EXPECT_FALSE(lines->Listening());
}

}  // namespace
