/*
 * Holds the one review prompt that callers share, in a function-local slot filled either by
 * SetActive or on first use by Active.
 */
#include "game/menus/ReviewPrompt.h"

#include "engine/core/Log.h"

namespace game {

namespace {

std::shared_ptr<IReviewPrompt>& Slot() {
    static std::shared_ptr<IReviewPrompt> prompt;
    return prompt;
}

}  // namespace

void DesktopReviewPrompt::ShowWindow() {
    _requests.emplace_back("ShowWindow");
    engine::Log::Info("<color=cyan>Review: the prompt is asked for now</color>");
}

void DesktopReviewPrompt::ShowWindowAfterLevelCompleted() {
    _requests.emplace_back("ShowWindowAfterLevelCompleted");
    engine::Log::Info("<color=cyan>Review: one more completed level counted</color>");
}

IReviewPrompt& ReviewPrompt::Active() {
    // Installing null is allowed: the next call then makes a fresh desktop prompt with an empty
    // request list.
    if (!Slot()) Slot() = std::make_shared<DesktopReviewPrompt>();
    return *Slot();
}

void ReviewPrompt::SetActive(std::shared_ptr<IReviewPrompt> prompt) {
    Slot() = std::move(prompt);
}

DesktopReviewPrompt* ReviewPrompt::Desktop() {
    // Goes through Active, so asking for it can itself create the desktop prompt.
    return dynamic_cast<DesktopReviewPrompt*>(&Active());
}

}  // namespace game
