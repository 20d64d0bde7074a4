#pragma once
// One level button of a country's panel: locked, open (animated face: the level to play next)
// or completed. A click on an open button plays the level; a level whose scene is not in the
// content yet says so instead.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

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
    void SetLevel(int32_t level);
    bool Locked() const { return _locked; }
    bool IsCompleted() const { return _isCompleted; }
    /// Whether the animated face shows (the level to play next).
    bool IsAnimated() const;
    engine::ui::Image* LevelButtonImage() const;

    void Refresh(std::shared_ptr<engine::Sprite> sprite, bool locked, bool isCompleted);
    void OnClick();

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _DefaultSprite;
    engine::Ref<engine::GameObject> _Animation;
    engine::Ref<engine::ui::Image> _levelButtonImage;
    /// Shows the level's number (optional).
    engine::Ref<engine::ui::Text> _levelNumberText;
    int32_t _level = 0;
    bool _locked = false;
    bool _isCompleted = false;
};

}  // namespace game
