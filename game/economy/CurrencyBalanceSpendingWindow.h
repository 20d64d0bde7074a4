#pragma once
// The confirm-before-spending window: a gem that breaks on confirm. It never changes the
// balance itself; the confirmed callback is expected to Spend.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/economy/BalanceOperationData.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class CurrencyBalanceSpendingWindow : public engine::Component {
public:
    static constexpr const char* kTypeName = "CurrencyBalanceSpendingWindow";
    static constexpr float kScaleDuration = 0.5f;
    /// How long the gem breaks before the window shrinks.
    static constexpr float kBreakSeconds = 0.5f;

    static void RegisterType();
    const char* TypeName() const override { return kTypeName; }

    void Show(const BalanceOperationData& data, std::function<void()> confirmedCallback,
              std::function<void()> canceledCallback);
    void Confirm();
    void Close();

    bool IsClosed() const { return _closed; }
    engine::Event<> ConfirmedCallback;
    engine::Event<> CanceledCallback;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetButtonsInteractable(bool on);
    engine::Routine ConfirmRoutine();

    engine::Ref<engine::GameObject> _IdleItem;
    engine::Ref<engine::GameObject> _DestroyedItem;
    engine::Ref<engine::ui::Text> _Text;
    engine::Ref<engine::ui::Text> _ItemsCount;
    engine::Ref<engine::ui::Button> _ConfirmedButton;
    engine::Ref<engine::ui::Button> _CancelButton;
    engine::Ref<engine::ui::Button> _CloseBackgroundButton;
    /// Sounds (by name) when the window appears and when it is cancelled.
    std::string _openSound;
    std::string _closeSound;
    bool _closed = false;
};

}  // namespace game
