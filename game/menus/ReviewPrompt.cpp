/*
 * Routes review requests through one replaceable prompt held in a shared slot. The default prompt
 * forwards to RateMeWindowManager, while the desktop one only logs and records.
 */
#include "game/menus/ReviewPrompt.h"

#include "engine/core/Log.h"
#include "game/services/RateMeWindowManager.h"

namespace game {

namespace {

// The static inside the function is built on first call, so it is ready even for code running
// during static initialisation.
std::shared_ptr<IReviewPrompt>& Slot() {
    static std::shared_ptr<IReviewPrompt> prompt;
    return prompt;
}

}  // namespace

void RateMeReviewPrompt::ShowWindow() {
    if (RateMeWindowManager* manager = RateMeWindowManager::Instance())
        manager->ShowWindow();
    else
        engine::Log::Info("Review: no review manager in this run");
}

void RateMeReviewPrompt::ShowWindowAfterLevelCompleted() {
    if (RateMeWindowManager* manager = RateMeWindowManager::Instance()) manager->ShowWindowAfterLevelCompleted();
}

void DesktopReviewPrompt::ShowWindow() {
    _requests.emplace_back("ShowWindow");
    engine::Log::Info("<color=cyan>Review: the prompt is asked for now</color>");
}

void DesktopReviewPrompt::ShowWindowAfterLevelCompleted() {
    _requests.emplace_back("ShowWindowAfterLevelCompleted");
    engine::Log::Info("<color=cyan>Review: one more completed level counted</color>");
}

// An empty slot is filled with the default, so SetActive with null brings the default back on the
// next call. The reference stays good only while the prompt is owned, so fetch it anew after
// SetActive.
IReviewPrompt& ReviewPrompt::Active() {
    if (!Slot()) Slot() = std::make_shared<RateMeReviewPrompt>();
    return *Slot();
}

void ReviewPrompt::SetActive(std::shared_ptr<IReviewPrompt> prompt) {
    Slot() = std::move(prompt);
}

// Goes through Active, so asking on an empty slot installs the default prompt and returns null.
DesktopReviewPrompt* ReviewPrompt::Desktop() {
    return dynamic_cast<DesktopReviewPrompt*>(&Active());
}

}  // namespace game
