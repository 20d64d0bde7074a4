#pragma once
// A label that shows the gem count and follows every change; when it has a received animation,
// that animation restarts on each change.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class UITextGemsBalanceValue : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UITextGemsBalanceValue"; }

    void UpdateText(int value);
    engine::ui::Text* Text() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// The object whose animation plays on a change (optional).
    engine::Ref<engine::GameObject> _ReceivedAnimation;
    engine::Ref<engine::ui::Text> _text;
    engine::Subscription _subscription;
};

}  // namespace game
