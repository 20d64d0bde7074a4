#pragma once
// The review prompt as the main menu asks for it after completed levels. By default the
// requests go to the whole-run RateMeWindowManager; tests install the recording stand-in.
#include <memory>
#include <string>
#include <vector>

namespace game {

class IReviewPrompt {
public:
    virtual ~IReviewPrompt() = default;
    /// Shows the prompt now.
    virtual void ShowWindow() = 0;
    /// Counts one more completed level; the prompt manager decides when to show.
    virtual void ShowWindowAfterLevelCompleted() = 0;
};

/// Hands the requests to RateMeWindowManager (a log line when the start scene made none).
class RateMeReviewPrompt final : public IReviewPrompt {
public:
    void ShowWindow() override;
    void ShowWindowAfterLevelCompleted() override;
};

/// Logs and records each request.
class DesktopReviewPrompt final : public IReviewPrompt {
public:
    void ShowWindow() override;
    void ShowWindowAfterLevelCompleted() override;

    /// "ShowWindow" / "ShowWindowAfterLevelCompleted", oldest first.
    const std::vector<std::string>& Requests() const { return _requests; }

private:
    std::vector<std::string> _requests;
};

class ReviewPrompt {
public:
    /// The installed prompt (RateMeReviewPrompt, made on first use).
    static IReviewPrompt& Active();
    static void SetActive(std::shared_ptr<IReviewPrompt> prompt);
    /// The desktop stand-in when it is the active prompt, else null.
    static DesktopReviewPrompt* Desktop();
};

}  // namespace game
