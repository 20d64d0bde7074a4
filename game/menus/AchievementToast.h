#pragma once
// The short notice of a newly unlocked achievement: a small panel with the badge and the name
// slides down from the top, stays a moment and fades. Unlocks that come together (a level that
// earns three) follow one another. It sits above the windows and takes no taps.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <deque>
#include <string>

namespace engine {
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AchievementToast : public engine::Component {
public:
    static constexpr const char* PREFAB_PATH = "windows/menu/AchievementToast";
    static constexpr float kSlideSeconds = 0.35f;
    static constexpr float kHoldSeconds = 2.2f;
    static constexpr float kFadeSeconds = 0.4f;

    static void RegisterType();
    const char* TypeName() const override { return "AchievementToast"; }

    /// Shows the notice for this achievement (by service id), after any still showing; makes
    /// the notice under the windows root when there is none.
    static void Announce(const std::string& achievementId);
    /// The notice on screen, or nullptr.
    static AchievementToast* Current();

    void Enqueue(const std::string& achievementId);
    /// Id of the achievement shown now ("" between notices).
    const std::string& Showing() const { return _showing; }
    size_t Waiting() const { return _queue.size(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowNext();

    engine::Ref<engine::Transform> _panel;
    engine::Ref<engine::ui::Image> _badge;
    engine::Ref<engine::ui::Text> _name;
    engine::Ref<engine::ui::CanvasGroup> _group;

    std::deque<std::string> _queue;
    std::string _showing;
    float _elapsed = 0.0f;
    float _restY = 0.0f;
    bool _started = false;
};

}  // namespace game
