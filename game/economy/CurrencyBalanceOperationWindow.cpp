/*
 * Runs the announcement window from opening to the closed callback. Awake leaves it at zero size
 * with its buttons off, Show fills in the content and starts the growth, and CloseWindow shrinks
 * it and destroys its object. The callback is run not by CloseWindow but from OnDestroy: straight
 * away outside a level, or after FlyToCounter's flight inside one. Tween callbacks hold a Ref or
 * shared state, since the window may be gone when they fire.
 */
#include "game/economy/CurrencyBalanceOperationWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/CurrencyManager.h"
#include "game/level/Level.h"

#include <string>

namespace game {

// The references are exposed to the type registry under these names and are not assigned by the
// code below, which checks each for null before use.
void CurrencyBalanceOperationWindow::RegisterType() {
    engine::meta::Class<CurrencyBalanceOperationWindow>(kTypeName)
        .Base<engine::Component>()
        .Field("_ItemAnimation", &CurrencyBalanceOperationWindow::_ItemAnimation)
        .Field("_WindowTransform", &CurrencyBalanceOperationWindow::_WindowTransform)
        .Field("_OperationText", &CurrencyBalanceOperationWindow::_OperationText)
        .Field("_ItemsCount", &CurrencyBalanceOperationWindow::_ItemsCount)
        .Field("_OkButton", &CurrencyBalanceOperationWindow::_OkButton)
        .Field("_CloseBackgroundButton", &CurrencyBalanceOperationWindow::_CloseBackgroundButton)
        .Field("_FlyTarget", &CurrencyBalanceOperationWindow::_FlyTarget)
        .Field("_openSound", &CurrencyBalanceOperationWindow::_openSound)
        .Field("_closeSound", &CurrencyBalanceOperationWindow::_closeSound)
        .Method("CloseWindow", &CurrencyBalanceOperationWindow::CloseWindow);
}

void CurrencyBalanceOperationWindow::SetButtonsInteractable(bool on) {
    if (auto* b = _OkButton.Get()) b->SetInteractable(on);
    if (auto* b = _CloseBackgroundButton.Get()) b->SetInteractable(on);
}

void CurrencyBalanceOperationWindow::Awake() {
    SetButtonsInteractable(false);
    for (auto* b : {_OkButton.Get(), _CloseBackgroundButton.Get()})
        if (b) b->OnClick.AddListener(this, [this] { CloseWindow(); });
    transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
}

void CurrencyBalanceOperationWindow::Show(const BalanceOperationData& data,
                                          std::function<void()> closedCallback,
                                          engine::Vector3 windowPositionOffset) {
    SoundManager::PlayIfAny(_openSound);
    if (auto* item = _ItemAnimation.Get()) item->SetActive(true);
    if (auto* t = _OperationText.Get()) t->SetText(data.text);
    if (auto* t = _ItemsCount.Get()) t->SetText(std::to_string(data.itemsCount));
    // The offset is added to the current position, so a zero offset leaves the window where its
    // template put it.
    if (auto* w = _WindowTransform.Get(); w && windowPositionOffset != engine::Vector3(0.0f))
        w->SetLocalPosition(w->LocalPosition() + windowPositionOffset);
    // The buttons come on only when the growth completes; the _closed check keeps them off if
    // CloseWindow, which can also be reached by its registered name, came first.
    engine::Ref<CurrencyBalanceOperationWindow> self(this);
    engine::Tweens::Scale(transform(), engine::Vector3(1.0f), kScaleDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            if (self && !self->_closed) self->SetButtonsInteractable(true);
        });
    // A second Show replaces the earlier callback instead of adding to it.
    ClosedCallback.Clear();
    if (closedCallback) ClosedCallback.Add(std::move(closedCallback));
}

// _closed is not reset, so a click on the background after one on OK cannot start a second shrink.
void CurrencyBalanceOperationWindow::CloseWindow() {
    if (_closed) return;
    _closed = true;
    SoundManager::PlayIfAny(_closeSound);
    SetButtonsInteractable(false);
    // Stops a growth still in progress; otherwise two tweens would drive the same scale.
    engine::Tweens::Kill(transform());
    engine::Ref<engine::GameObject> go(gameObject());
    engine::Tweens::Scale(transform(), engine::Vector3(0.0f, 0.0f, 1.0f), kScaleDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete([go] {
            if (go) engine::Destroy(go.Get());
        });
}

// Because the callback hangs on destruction, it is also run for a window destroyed without
// CloseWindow.
void CurrencyBalanceOperationWindow::OnDestroy() {
    for (auto* b : {_OkButton.Get(), _CloseBackgroundButton.Get()})
        if (b) b->OnClick.RemoveAllListeners();
    // The listeners move out of the window: they run after it is gone.
    auto callback = std::make_shared<engine::Event<>>(std::move(ClosedCallback));
    // Each copy of run shares the moved event and keeps it alive, including the one held through
    // the flight, which lasts a second beyond the window.
    auto run = [callback] { callback->Invoke(); };
    if (!Level::HasInstance()) {
        run();
        return;
    }
    FlyToCounter(run);
}

// A copy of the gem, drawn over everything, flies from the middle of the canvas to the counter.
void CurrencyBalanceOperationWindow::FlyToCounter(std::function<void()> done) {
    // done has to run on the failing paths too: without a manager, a root, a gem or a
    // RectTransform the flight is skipped and done is called at once.
    CurrencyManager* manager = CurrencyInitializer::CurrencyManager();
    engine::Transform* root = manager ? manager->WindowsParent() : nullptr;
    engine::GameObject* item = _ItemAnimation.Get();
    auto* rootRect = dynamic_cast<engine::RectTransform*>(root);
    engine::GameObject* copy = item && rootRect ? engine::Instantiate(*item, root) : nullptr;
    auto* rect = copy ? dynamic_cast<engine::RectTransform*>(copy->transform()) : nullptr;
    if (!rect) {
        if (copy) engine::Destroy(copy);
        done();
        return;
    }
    copy->SetActive(true);
    rect->SetAsLastSibling();
    // With both anchors at the top left, positions count from that corner and y is negative
    // downwards, the frame _FlyTarget is given in.
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({0.0f, 1.0f});
    rect->SetLocalScale(engine::Vector3(1.0f));
    // Canvas units, not screen pixels: the canvas is scaled to the screen.
    const engine::Rect area = rootRect->RectInSelf();
    // A canvas of 1080 by 1920 starts the gem at (540, -960). The halves are whole numbers, so a
    // width of 1081 also gives 540.
    rect->SetAnchoredPosition({float(int(area.width) / 2), -float(int(area.height) / 2)});
    engine::Ref<engine::GameObject> flying(copy);
    engine::Tweens::AnchorPos(rect, _FlyTarget, kFlyDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([flying, done] {
            // The copy may already be gone by now; done is called either way.
            if (flying) engine::Destroy(flying.Get());
            done();
        });
}

}  // namespace game
