#pragma once
// One level button of a country's panel: locked (a padlock beside its number), open (animated
// face: the level to play next), completed, or coming soon (a level this build does not have
// yet: its own face and mark, never animated). A click on an open button plays the level; on a
// coming-soon one it says so.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UILevelSelectButton : public engine::Component {
public:
    static constexpr float kPulseSeconds = 0.6f;

    static void RegisterType();
    const char* TypeName() const override { return "UILevelSelectButton"; }

    int32_t Level() const { return _level; }
    /// The level and what its label shows: `mark` when given, else the displayed number.
    void SetLevel(int32_t level, const std::string& mark = {});
    bool Locked() const { return _locked; }
    bool IsCompleted() const { return _isCompleted; }
    bool IsComingSoon() const { return _comingSoon; }
    /// Whether the animated face shows (the level to play next).
    bool IsAnimated() const;
    engine::ui::Image* LevelButtonImage() const;

    void Refresh(std::shared_ptr<engine::Sprite> sprite, bool locked, bool isCompleted);
    /// Shows the level as not yet available: the given face, the coming-soon mark, still.
    void ShowComingSoon(std::shared_ptr<engine::Sprite> sprite);
    void OnClick();

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _DefaultSprite;
    engine::Ref<engine::GameObject> _Animation;
    engine::Ref<engine::ui::Image> _levelButtonImage;
    /// Shows the level's number (optional).
    engine::Ref<engine::ui::Text> _levelNumberText;
    /// Shown while locked: the padlock badge beside the number (optional).
    engine::Ref<engine::GameObject> _lockedMark;
    /// Shown while the level is not in this build yet (optional).
    engine::Ref<engine::GameObject> _comingSoonMark;
    int32_t _level = 0;
    bool _locked = false;
    bool _isCompleted = false;
    bool _comingSoon = false;

    void SetFace(std::shared_ptr<engine::Sprite> sprite, bool still);
};

}  // namespace game
