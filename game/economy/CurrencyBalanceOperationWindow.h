#pragma once
// The window that announces a change of the balance ("Level 3 completed!", +1). Made fresh for
// each announcement, scaled from nothing with its buttons off; usable once it has grown, closes
// once, and is destroyed when it has shrunk. In a level a copy of the gem then flies to the
// counter before the closed callback runs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/economy/BalanceOperationData.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class CurrencyBalanceOperationWindow : public engine::Component {
public:
    static constexpr const char* kTypeName = "CurrencyBalanceOperationWindow";
    static constexpr float kScaleDuration = 0.5f;
    static constexpr float kFlyDuration = 1.0f;

    static void RegisterType();
    const char* TypeName() const override { return kTypeName; }

    void Show(const BalanceOperationData& data, std::function<void()> closedCallback,
              engine::Vector3 windowPositionOffset);
    void CloseWindow();

    bool IsClosed() const { return _closed; }
    engine::Event<> ClosedCallback;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetButtonsInteractable(bool on);
    void FlyToCounter(std::function<void()> done);

    engine::Ref<engine::GameObject> _ItemAnimation;
    engine::Ref<engine::RectTransform> _WindowTransform;
    engine::Ref<engine::ui::Text> _OperationText;
    engine::Ref<engine::ui::Text> _ItemsCount;
    engine::Ref<engine::ui::Button> _OkButton;
    engine::Ref<engine::ui::Button> _CloseBackgroundButton;
    /// Where the flying gem lands, from the canvas's top left: the HUD's gem counter.
    engine::Vector2 _FlyTarget{430.0f, -135.0f};
    /// Sounds (by name) when the window appears and when it starts closing.
    std::string _openSound;
    std::string _closeSound;
    bool _closed = false;
};

}  // namespace game
