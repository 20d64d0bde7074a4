/*
 * Picks the tutorial for the next step of the solution and starts it through the level. Init
 * collects the hints once; ChooseTutorial then serves both the real request and the silent check
 * beforehand, so the two follow the same rules. InstallHooks connects the level and the HUD to
 * whichever manager is current.
 */
#include "game/inventory/HintManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/Trigger.h"
#include "game/level/TutorialManager.h"
#include "game/menus/HUD.h"

namespace game {

void HintManager::RegisterType() {
    engine::meta::Class<HintManager>("HintManager")
        .Base<engine::Component>()
        .Method("ShowHint", &HintManager::ShowHint)
        .Method("StopHint", &HintManager::StopHint);
}

// Collection order is solution order, because the search walks this list from the front.
void HintManager::Init() {
    // Hints are data: a switched-off hint object still counts.
    for (auto* hint : gameObject()->GetComponentsInChildren<Hint>(true)) _hints.emplace_back(hint);
}

bool HintManager::CheckConditions(const Hint::HintVariant& variant) {
    for (const auto& condition : variant.TriggerConditions) {
        const game::Trigger* trigger = condition.Trigger.Get();
        // A missing counter fails the variant instead of being ignored. The comparison below is
        // exact: a counter at 3 does not meet a Value of 2.
        if (!trigger) return false;
        if (trigger->Current() != condition.Value) return false;
    }
    return true;
}

// Report turns on logging and does not affect the choice, so CanShowHint can ask without filling
// the log.
Tutorial* HintManager::ChooseTutorial(bool report) const {
    for (const auto& ref : _hints) {
        const Hint* hint = ref.Get();
        if (!hint || hint->IsCompleted) continue;
        // Only the first open hint counts: later steps of the solution wait for it.
        const std::string& name = hint->gameObject()->Name();
        // Say the first hint is completed and the second has variants for counter values 1 and 2.
        // At 2 its second variant is chosen; at 3 the result is null, even if a third hint would
        // fit.
        for (size_t i = 0; i < hint->HintVariants.size(); ++i) {
            const Hint::HintVariant& variant = hint->HintVariants[i];
            if (report)
                for (const auto& condition : variant.TriggerConditions)
                    if (!condition.Trigger)
                        engine::Log::Warning("Hint {}: variant {} names no counter, so it never fits", name, i);
            if (!CheckConditions(variant)) continue;
            // A fitting variant without a tutorial does not end the search; the next variant gets
            // its chance.
            if (Tutorial* tutorial = variant.HintObject.Get()) return tutorial;
            if (report) engine::Log::Warning("Hint {}: variant {} has no tutorial, passed over", name, i);
        }
        if (report) engine::Log::Info("Hint {}: no variant fits the level's counters now", name);
        return nullptr;
    }
    if (report) engine::Log::Info("Hints: every hint is completed");
    return nullptr;
}

void HintManager::ShowHint() {
    Tutorial* tutorial = ChooseTutorial(true);
    if (!tutorial) return;
    auto* tutorials = TutorialManager::Instance();
    // Asked twice for the same notification (the advert's window and the hint window): the
    // hint already on screen goes on rather than starting over.
    if (tutorials && tutorials->CurrentTutorial() == tutorial) return;
    Level* level = Level::Instance();
    if (!level) {
        engine::Log::Warning("Hints: no level to show {} in", tutorial->gameObject()->Name());
        return;
    }
    level->StartTutorial(tutorial);
}

void HintManager::StopHint() {
    if (auto* tutorials = TutorialManager::Instance()) tutorials->StopTutorial();
}

bool HintManager::TryGetHintByName(const std::string& hintName, Hint*& hint) const {
    // The output is cleared first, so a failed search leaves null and not the caller's old
    // pointer.
    hint = nullptr;
    for (const auto& ref : _hints)
        if (Hint* h = ref.Get(); h && h->gameObject()->Name() == hintName) return (hint = h), true;
    return false;
}

void HintManager::InstallHooks() {
    LevelHooks& h = Hooks();
    // A hook that is already set stays. The lambdas look the manager up on each call and hold no
    // pointer, so they can be installed before a level exists and outlast the manager of any one
    // level.
    if (!h.showHint)
        h.showHint = [] {
            if (auto* hints = Instance()) hints->ShowHint();
            else engine::Log::Warning("Hints: the level has no hint manager");
        };
    if (!h.canShowHint)
        h.canShowHint = [] {
            auto* hints = Instance();
            return hints && hints->CanShowHint();
        };
    if (!HUD::StopHint())
        HUD::StopHint() = [] {
            if (auto* hints = Instance()) hints->StopHint();
        };
}

}  // namespace game
