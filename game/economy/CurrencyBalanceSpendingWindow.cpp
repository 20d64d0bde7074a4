/*
 * Asks the player to confirm a spending and reports the answer through one of two events. Show
 * fills in the window and grows it, after which the buttons lead to Confirm or Close. Both share
 * the _closed flag, so the first answer wins and at most one of the events is invoked. Each event
 * waits until its shrink has finished, and only the cancelled path destroys the window.
 */
#include "game/economy/CurrencyBalanceSpendingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

#include <string>

namespace game {

void CurrencyBalanceSpendingWindow::RegisterType() {
    engine::meta::Class<CurrencyBalanceSpendingWindow>(kTypeName)
        .Base<engine::Component>()
        .Field("_IdleItem", &CurrencyBalanceSpendingWindow::_IdleItem)
        .Field("_DestroyedItem", &CurrencyBalanceSpendingWindow::_DestroyedItem)
        .Field("_Text", &CurrencyBalanceSpendingWindow::_Text)
        .Field("_ItemsCount", &CurrencyBalanceSpendingWindow::_ItemsCount)
        .Field("_ConfirmedButton", &CurrencyBalanceSpendingWindow::_ConfirmedButton)
        .Field("_CancelButton", &CurrencyBalanceSpendingWindow::_CancelButton)
        .Field("_CloseBackgroundButton", &CurrencyBalanceSpendingWindow::_CloseBackgroundButton)
        .Field("_openSound", &CurrencyBalanceSpendingWindow::_openSound)
        .Field("_closeSound", &CurrencyBalanceSpendingWindow::_closeSound)
        .Method("Confirm", &CurrencyBalanceSpendingWindow::Confirm)
        .Method("Close", &CurrencyBalanceSpendingWindow::Close);
}

void CurrencyBalanceSpendingWindow::SetButtonsInteractable(bool on) {
    for (auto* b : {_ConfirmedButton.Get(), _CancelButton.Get(), _CloseBackgroundButton.Get()})
        if (b) b->SetInteractable(on);
}

// Awake turns the buttons off and Show's tween turns them on, so a click during the growth has no
// effect.
void CurrencyBalanceSpendingWindow::Awake() {
    SetButtonsInteractable(false);
    if (auto* b = _ConfirmedButton.Get()) b->OnClick.AddListener(this, [this] { Confirm(); });
    for (auto* b : {_CancelButton.Get(), _CloseBackgroundButton.Get()})
        if (b) b->OnClick.AddListener(this, [this] { Close(); });
    transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
}

void CurrencyBalanceSpendingWindow::Show(const BalanceOperationData& data,
                                         std::function<void()> confirmedCallback,
                                         std::function<void()> canceledCallback) {
    SoundManager::PlayIfAny(_openSound);
    if (auto* t = _Text.Get()) t->SetText(data.text);
    if (auto* t = _ItemsCount.Get()) t->SetText(std::to_string(data.itemsCount));
    engine::Ref<CurrencyBalanceSpendingWindow> self(this);
    engine::Tweens::Scale(transform(), engine::Vector3(1.0f), kScaleDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            // An answer given by calling Confirm or Close directly may come before the growth
            // ends; the buttons must then stay off.
            if (self && !self->_closed) self->SetButtonsInteractable(true);
        });
    // Both events are emptied first, so a repeated Show does not leave callbacks from the earlier
    // request behind.
    ConfirmedCallback.Clear();
    CanceledCallback.Clear();
    if (confirmedCallback) ConfirmedCallback.Add(std::move(confirmedCallback));
    if (canceledCallback) CanceledCallback.Add(std::move(canceledCallback));
}

void CurrencyBalanceSpendingWindow::Confirm() {
    if (_closed) return;
    _closed = true;
    SetButtonsInteractable(false);
    engine::StartRoutine(this, ConfirmRoutine());
}

// The gem is swapped for its broken form for 0.5 s, then the window shrinks for 0.5 s, so
// ConfirmedCallback runs about a second after the click. A balance changed by that callback is
// therefore still the old one while the gem breaks.
engine::Routine CurrencyBalanceSpendingWindow::ConfirmRoutine() {
    if (auto* idle = _IdleItem.Get()) idle->SetActive(false);
    if (auto* broken = _DestroyedItem.Get()) broken->SetActive(true);
    co_await engine::WaitForSeconds(kBreakSeconds);
    engine::Ref<CurrencyBalanceSpendingWindow> self(this);
    // Confirm does not stop the opening tween itself, so one still running is ended here before
    // the shrink takes over the scale.
    engine::Tweens::Kill(transform());
    // The window stays, scaled to nothing, once the spending went through.
    engine::Tweens::Scale(transform(), engine::Vector3(0.0f, 0.0f, 1.0f), kScaleDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            if (self) self->ConfirmedCallback.Invoke();
        });
}

// Shares the flag with Confirm: once a confirmation is under way, a cancel is ignored and cannot
// interrupt it.
void CurrencyBalanceSpendingWindow::Close() {
    if (_closed) return;
    _closed = true;
    SoundManager::PlayIfAny(_closeSound);
    SetButtonsInteractable(false);
    engine::Tweens::Kill(transform());
    engine::Ref<CurrencyBalanceSpendingWindow> self(this);
    engine::Tweens::Scale(transform(), engine::Vector3(0.0f, 0.0f, 1.0f), kScaleDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            if (!self) return;
            self->CanceledCallback.Invoke();
            // The Ref is tested again because a CanceledCallback listener may have destroyed the
            // window already.
            if (self) engine::Destroy(self->gameObject());
        });
}

// Neither event is invoked here, so a window destroyed before its shrink completes gives no answer
// at all.
void CurrencyBalanceSpendingWindow::OnDestroy() {
    for (auto* b : {_ConfirmedButton.Get(), _CancelButton.Get(), _CloseBackgroundButton.Get()})
        if (b) b->OnClick.RemoveAllListeners();
}

}  // namespace game
