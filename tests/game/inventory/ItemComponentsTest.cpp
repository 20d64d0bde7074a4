// The small components that travel with items: the hint switch's four events and when a piece's
// sound plays.
#include "InventoryFixture.h"

#include "engine/meta/Reflect.h"
#include "game/inventory/InvetoryHintKill.h"
#include "game/inventory/ItemAudio.h"
#include "game/level/Clickable.h"
#include "../level/GateStep.h"

using namespace game;

namespace {

// Checks two item components on bare objects, without an inventory or a bar. The hint switch is
// flipped three times per table row, and its four events write into one list that is compared in
// order. The sound component is only asked whether it would play, first by state, then while a
// tutorial step refuses its piece, and last after it has been silenced.
class ItemComponentsTest : public inventory_test::WorldFixture {};

TEST_F(ItemComponentsTest, HintSwitchRaisesTheEventOfItsNewState) {
    struct Case {
        const char* what;
        bool let, isCombine;
        std::vector<std::string> events;  // after three SetValue calls
    };
    // An unlocked switch goes on, off, on over the three calls, so it raises its start event twice
    // and ends active. A locked one does nothing and stays inactive, which is why the final
    // Activate equals let in each row.
    const std::vector<Case> cases = {
        {"locked switch", false, false, {}},
        {"plain switch", true, false, {"OnTrigger", "EndTrigger", "OnTrigger"}},
        {"combination switch", true, true, {"OnTriggerCombine", "EndTriggerCombine", "OnTriggerCombine"}},
    };
    for (const auto& c : cases) {
        auto* k = engine::GameObject::Create("HintKiller")->AddComponent<InvetoryHintKill>();
        k->let = c.let;
        k->isCombine = c.isCombine;
        std::vector<std::string> got;
        k->OnTrigger.AddListener([&] { got.push_back("OnTrigger"); });
        k->EndTrigger.AddListener([&] { got.push_back("EndTrigger"); });
        k->OnTriggerCombine.AddListener([&] { got.push_back("OnTriggerCombine"); });
        k->EndTriggerCombine.AddListener([&] { got.push_back("EndTriggerCombine"); });
        for (int i = 0; i < 3; ++i) k->SetValue();
        EXPECT_EQ(got, c.events) << c.what;
        EXPECT_EQ(k->Activate, c.let) << c.what;
    }
}

TEST_F(ItemComponentsTest, PieceSoundPlaysOnItsStateUnlessSilencedOrForbidden) {
    auto* go = engine::GameObject::Create("Lock");
    auto* clickable = go->AddComponent<Clickable>();
    auto* audio = go->AddComponent<ItemAudio>();
    // The state and the clip are set by field name through the reflection data. The access
    // function gives an untyped pointer, so each cast must match the field's real type.
    const auto* info = engine::meta::Registry::Get().FindClass("ItemAudio");
    *static_cast<int*>(info->FindField("_playOnState")->access(audio)) = 2;
    *static_cast<std::shared_ptr<engine::AudioClip>*>(info->FindField("_audioClip")->access(audio)) =
        engine::AudioClip::Create("click", std::vector<float>(64, 0.0f));

    EXPECT_TRUE(audio->ShouldPlay(2));
    EXPECT_FALSE(audio->ShouldPlay(1));

    auto* tutorial = TutorialManager::CreateInstance(false);
    auto* lesson = MakeGateTutorial("Lesson");
    // The step refuses a tap on this one clickable and accepts other targets; state 2 still
    // matches, so the refusal alone makes ShouldPlay false.
    GateAt(lesson, 0)->click = [clickable](const Clickable* target) { return target != clickable; };
    tutorial->StartTutorial(lesson);
    EXPECT_FALSE(audio->ShouldPlay(2)) << "the tutorial forbids tapping this piece";
    tutorial->StopTutorial();
    EXPECT_TRUE(audio->ShouldPlay(2));

    audio->DisableAudio();
    EXPECT_FALSE(audio->ShouldPlay(2));
}

}  // namespace
