#pragma once
// The close-up picture of a tapped item; a tap on it hides it.
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/ui/EventHandlers.h"
#include "game/menus/UIElement.h"

#include <memory>


namespace game {

class UISpriteItem : public UIElement, public engine::ui::IPointerClickHandler {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UISpriteItem"; }

    /// The HUD's close-up (the one initialised last), or null.
    static UISpriteItem* Current() { return _current.Get(); }

    void Init() override;
    void ShowSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 size,
                    std::shared_ptr<engine::AudioClip> hideSound);
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    engine::ui::Image* Picture() const { return _image.Get(); }

    engine::Event<> OnHide;

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Image> _image;
    std::shared_ptr<engine::AudioClip> _hideSound;
    static inline engine::Ref<UISpriteItem> _current;
};

}  // namespace game
