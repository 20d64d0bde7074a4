// Level hints: which hint and variant a request shows, the stop button, finding hints by name,
// and the note that is taken out of the bar while it is read.
#include "InventoryFixture.h"

#include "engine/meta/Reflect.h"
#include "game/inventory/HintManager.h"
#include "game/inventory/NoteHint.h"
#include "game/level/Trigger.h"
#include "game/menus/HUD.h"
#include "../level/GateStep.h"

using namespace game;

namespace {

// Returns a reference to the live field, so a test can read it or assign to it in place. The class
// is looked up by the component's own type name. T can't be deduced and the cast from void* is
// unchecked, so the caller must spell out the field's exact type.
template <typename T>
T& FieldOf(engine::Component* c, const char* field) {
    const auto* info = engine::meta::Registry::Get().FindClass(c->TypeName());
    return *static_cast<T*>(info->FindField(field)->access(c));
}

class HintsTest : public inventory_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Comes after the base set-up, which ends by calling ResetHooks() and would otherwise undo
        // the installation.
        HintManager::InstallHooks();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        counterA = engine::GameObject::Create("A")->AddComponent<Trigger>();
        counterB = engine::GameObject::Create("B")->AddComponent<Trigger>();
        hintsRoot = engine::GameObject::Create("Hints");
    }

    /// A hint under the hints root; variants are (tutorial, conditions).
    Hint* AddHint(const std::string& name, std::vector<Hint::HintVariant> variants) {
        // Hints hang under the same object that MakeManager() puts the manager on. The tests add
        // them before making the manager, and the object's name is what a search by name compares.
        auto* go = engine::GameObject::Create(name, hintsRoot->transform());
        auto* hint = go->AddComponent<Hint>();
        hint->HintVariants = std::move(variants);
        return hint;
    }
    // A null tutorial is allowed here and gives a variant with nothing to show, which the
    // broken-variant test relies on.
    static Hint::HintVariant Variant(Tutorial* t, std::vector<Hint::TriggerCondition> conditions = {}) {
        Hint::HintVariant v;
        v.HintObject.Reset(t);
        v.TriggerConditions = std::move(conditions);
        return v;
    }
    Hint::TriggerCondition When(Trigger* counter, int value) {
        Hint::TriggerCondition c;
        c.Trigger.Reset(counter);
        c.Value = value;
        return c;
    }
    HintManager* MakeManager() { return hintsRoot->AddComponent<HintManager>(); }
    // Gives an empty string both when there is no tutorial manager yet and when it has no current
    // tutorial, so callers need not tell the two apart.
    static std::string Running() {
        auto* t = TutorialManager::Instance() ? TutorialManager::Instance()->CurrentTutorial() : nullptr;
        return t ? t->gameObject()->Name() : "";
    }

    Level* level = nullptr;
    Trigger* counterA = nullptr;
    Trigger* counterB = nullptr;
    engine::GameObject* hintsRoot = nullptr;
};

TEST_F(HintsTest, OnlyTheFirstOpenHintCountsAndItsFirstFittingVariantShows) {
    struct Case {
        const char* what;
        bool firstDone;
        int a, b;
        const char* shown;  // "" for nothing
    };
    // With A at 1, Hint1's first variant needs 2 and fails, so its unconditional sibling shows. In
    // the last row Hint1 is done and Hint2 wants B at 5 but finds 4. Hint3 has no conditions and
    // would fit, yet nothing shows, because the search stops at the first open hint.
    const Case cases[] = {
        {"a variant with no conditions stands in while its sibling's counter is short", false, 1, 0, "FirstGeneral"},
        {"the variant whose counter fits comes first", false, 2, 0, "FirstAtA2"},
        {"the next open hint shows, not a later one that also fits", true, 0, 5, "SecondAtB5"},
        {"an open hint with no fitting variant blocks later ones", true, 0, 4, ""},
    };
    Tutorial* firstAtA2 = MakeGateTutorial("FirstAtA2");
    Tutorial* firstGeneral = MakeGateTutorial("FirstGeneral");
    Tutorial* secondAtB5 = MakeGateTutorial("SecondAtB5");
    Tutorial* third = MakeGateTutorial("Third");
    Hint* first = AddHint("Hint1", {Variant(firstAtA2, {When(counterA, 2)}), Variant(firstGeneral)});
    // Two conditions on one variant: in the last row A is 0 as asked but B is only 4, so one met
    // condition is not enough.
    AddHint("Hint2", {Variant(secondAtB5, {When(counterB, 5), When(counterA, 0)})});
    AddHint("Hint3", {Variant(third)});
    auto* hints = MakeManager();
    ASSERT_EQ(hints->Hints().size(), 3u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one set of tutorials, so the previous row's hint is stopped first, or
        // Running() could still report it. Before the first request there may be no manager, hence
        // the test for null.
        if (auto* t = TutorialManager::Instance()) t->StopTutorial();
        first->SetCompleted(c.firstDone);
        // Change() takes a difference, not a target value. Going from the second row to the third,
        // A moves from 2 to 0 by a change of -2.
        counterA->Change(c.a - counterA->Current());
        counterB->Change(c.b - counterB->Current());
        // Asked before ShowHints(), so the answer can't be coloured by a hint that is already
        // running.
        EXPECT_EQ(level->CanShowHints(), *c.shown != '\0') << "the check agrees with what a request does";
        level->ShowHints();
        EXPECT_EQ(Running(), c.shown);
    }

    for (auto& h : hints->Hints()) h->CompleteHint();
    TutorialManager::Instance()->StopTutorial();
    EXPECT_FALSE(level->CanShowHints()) << "every hint done: nothing to show";
    level->ShowHints();
    EXPECT_EQ(Running(), "");
}

TEST_F(HintsTest, BrokenVariantsArePassedOverWithALogLine) {
    Tutorial* good = MakeGateTutorial("Good");
    Hint::TriggerCondition unnamed;  // a condition whose counter was never set
    // Variants 1 and 2 share the same tutorial, so Running() alone can't tell which of them was
    // shown. The log line about variant 1 settles that it was passed over.
    AddHint("Hint1", {Variant(nullptr), Variant(good, {unnamed}), Variant(good, {When(counterA, 0)})});
    MakeManager();
    level->ShowHints();
    EXPECT_EQ(Running(), "Good");
    EXPECT_TRUE(Logged("Hint Hint1: variant 0 has no tutorial"));
    EXPECT_TRUE(Logged("Hint Hint1: variant 1 names no counter"));
}

TEST_F(HintsTest, StopButtonEndsTheHintAndAskingAgainDoesNotRestartIt) {
    // The second step gives AdvanceStep() somewhere to go, so the tutorial is still running at
    // index 1 when the hint is requested again.
    Tutorial* tutorial = MakeGateTutorial("Show", 2);
    AddHint("Hint1", {Variant(tutorial)});
    MakeManager();
    level->ShowHints();
    ASSERT_EQ(Running(), "Show");
    tutorial->AdvanceStep();
    ASSERT_EQ(tutorial->StepIndex(), 1);
    level->ShowHints();
    // A restart would put the index back to 0 and start the first gate a second time, so the index
    // and the gate's count of 1 are both checked.
    EXPECT_EQ(tutorial->StepIndex(), 1) << "a second request for the same hint leaves it where it is";
    EXPECT_EQ(GateAt(tutorial, 0)->started, 1);

    // Has to be a fatal check, since the next line calls what StopHint() returns.
    ASSERT_TRUE(HUD::StopHint());
    HUD::StopHint()();
    EXPECT_EQ(Running(), "");
}

TEST_F(HintsTest, HintsAreFoundByTheirExactName) {
    Hint* fold = AddHint("FoldCrane", {});
    AddHint("FoldCrane", {});
    AddHint("FoldCraneWing", {});
    auto* hints = MakeManager();
    Hint* found = nullptr;
    EXPECT_TRUE(hints->TryGetHintByName("FoldCrane", found));
    EXPECT_EQ(found, fold) << "the first of two namesakes";
    // `found` still holds the hint from the search before, so the null that follows proves that a
    // failed search clears it.
    EXPECT_FALSE(hints->TryGetHintByName("foldcrane", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(hints->TryGetHintByName("FoldCran", found));
}

TEST_F(HintsTest, NoteHintTakesTheFullNoteFirstAndPutsItBack) {
    auto fullNote = std::make_shared<ItemScriptableObject>();
    auto piece = std::make_shared<ItemScriptableObject>();
    auto other = std::make_shared<ItemScriptableObject>();
    struct Case {
        const char* what;
        bool holdFull, holdPiece;
        int taken;  // 0 none, 1 the full note, 2 the piece
    };
    // In the first row both notes are in the bar and only the full one leaves it. The second row
    // falls back to the piece, and the third has nothing to take, so the content stays hidden.
    const Case cases[] = {
        {"both held: the full note only", true, true, 1},
        {"only the piece", false, true, 2},
        {"neither", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use the same level and the same three item objects, so what the last row left
        // in the bar must go first.
        level->Inventory().Clear();
        // An unrelated item keeps the bar from being empty, so a row with neither note still has
        // something that could be taken wrongly.
        level->InventoryAdd(other);
        if (c.holdPiece) level->InventoryAdd(piece);
        if (c.holdFull) level->InventoryAdd(fullNote);
        auto* content = engine::GameObject::Create("NoteContent");
        auto* note = engine::GameObject::Create("Note")->AddComponent<NoteHint>();
        FieldOf<ItemPtr>(note, "_NoteCombinedItem") = fullNote;
        FieldOf<ItemPtr>(note, "_Note1Item") = piece;
        FieldOf<engine::Ref<engine::GameObject>>(note, "_HintObject").Reset(content);
        // The three fields are filled in before this first tick, after which the content must be
        // hidden.
        Frame();
        EXPECT_FALSE(content->ActiveSelf()) << "the content starts hidden";

        note->ShowNoteHint();
        note->ShowNoteHint();  // a second show takes nothing more
        const ItemPtr expected = c.taken == 1 ? fullNote : c.taken == 2 ? piece : nullptr;
        EXPECT_EQ(note->CurrentNote(), expected);
        EXPECT_EQ(content->ActiveSelf(), c.taken != 0);
        EXPECT_FALSE(c.taken == 1 && level->Inventory().Contains(fullNote.get()));
        // In the first row the piece must still be in the bar. If the second ShowNoteHint() fell
        // through to the next note, this is where it would show.
        EXPECT_EQ(level->Inventory().Contains(piece.get()), c.holdPiece && c.taken != 2);

        note->HideNoteHint();
        EXPECT_FALSE(content->ActiveSelf());
        EXPECT_EQ(note->CurrentNote(), nullptr);
        EXPECT_EQ(level->Inventory().Contains(fullNote.get()), c.holdFull);
        EXPECT_EQ(level->Inventory().Contains(piece.get()), c.holdPiece);
        // With neither note held nothing was taken, so there is no returned item to look for at
        // the end.
        if (expected) {
            EXPECT_EQ(level->Inventory().Items().rbegin()->second, expected) << "back at the end of the bar";
        }
    }
}

}  // namespace
