#pragma once
// The icon that follows the finger while an item is dragged out of the bar (one in the HUD).
#include "engine/ui/Image.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/menus/UIElement.h"

#include <memory>


namespace game {

class UIDraggableItem : public UIElement {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIDraggableItem"; }

    /// The HUD's dragged icon (the one initialised last), or null.
    static UIDraggableItem* Current() { return _current.Get(); }

    void Init() override;
    /// Puts the icon at a screen position (overlay canvas units are screen pixels).
    void UpdatePosition(engine::Vector3 position);
    void SetIcon(std::shared_ptr<engine::Sprite> sprite);
    void SetIconColor(engine::Color color);
    /// From scale 1 to `scale` with a slight overshoot.
    void Scale(float scale);
    engine::ui::Image* Icon() const { return _icon.Get(); }

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Image> _icon;
    static inline engine::Ref<UIDraggableItem> _current;
};

}  // namespace game
