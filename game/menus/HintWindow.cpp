/*
 * Sells one hint for a gem or leads the player to an advert. Both buttons first go through
 * HintAvailable, which asks the level and changes the message when no hint would show. Paying sets
 * _paying, plays the gem break and starts PayAndShow, which checks everything again before it
 * spends. BeforeOnOpen resets the display and subscribes to the end of adverts; Close and
 * OnDestroy end that subscription.
 */
#include "game/menus/HintWindow.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/routine/WaitInstruction.h"
#include "engine/tween/Tweens.h"
#include "game/core/Managers.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/CurrencyManager.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/localization/LocalizedText.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

using WindowsSystem::Core::WindowsConstants;

namespace {
constexpr const char* kQuestionKey = "TEXT_HINT_QUESTION";

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (auto* go = ref.Get()) go->SetActive(on);
}
}  // namespace

void HintWindow::RegisterType() {
    engine::meta::Class<HintWindow>("HintWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_IdleGem", &HintWindow::_IdleGem)
        .Field("_DestroyedGem", &HintWindow::_DestroyedGem)
        .Field("_messageText", &HintWindow::_messageText)
        .Field("_watchAdButton", &HintWindow::_watchAdButton)
        .Method("OnShowHintBClick", &HintWindow::OnShowHintBClick)
        .Method("OnWatchAdBClick", &HintWindow::OnWatchAdBClick)
        .Method("OnSettingsBClick", &HintWindow::OnSettingsBClick);
}

void HintWindow::BeforeOnOpen() {
    _adsFinished = Adverts().OnAdsFinished.Subscribe(this, [this] { OnAdsFinished(); });
    CurrencyManager* currency = CurrencyInitializer::CurrencyManager();
    // Points into the currency manager, so it must not be used after that manager is gone. Null is
    // treated as having no gems.
    _gemsBalance = currency ? &currency->gemsBalance : nullptr;
    if (!_gemsBalance) engine::Log::Warning("Hint: no gems manager, gems count as none");
    _paying = false;
    SetActive(_IdleGem, true);
    SetActive(_DestroyedGem, false);
    ShowMessage(kQuestionKey);
}

bool HintWindow::HintAvailable() {
    Level* level = Level::Instance();
    if (level && level->CanShowHints()) return true;
    engine::Log::Info("Hint: nothing to show now, nothing spent");
    ShowMessage(kNothingToShowKey);
    return false;
}

void HintWindow::OnShowHintBClick() {
    // _paying blocks further clicks while the gem breaks, so two quick clicks cannot start two
    // payments.
    if (_paying || Status() == WindowsSystem::Core::Status::Closing) return;
    // Tested ahead of HintAvailable, which would also refuse without a level but would leave the
    // window open with a message.
    if (!Level::Instance()) {
        engine::Log::Warning("Hint: no level, nothing spent");
        Close(nullptr);
        return;
    }
    if (!HintAvailable()) return;
    if (!_gemsBalance || _gemsBalance->Value() < kHintPrice) {
        ShowMessage(kNoGemsKey);
        PointAtAdvert();
        return;
    }
    // Nothing is spent yet: the gem only looks broken until PayAndShow takes it from the balance.
    _paying = true;
    SetActive(_IdleGem, false);
    SetActive(_DestroyedGem, true);
    BreakGem();
    engine::StartRoutine(this, PayAndShow());
}

void HintWindow::BreakGem() {
    engine::GameObject* broken = _DestroyedGem.Get();
    if (!broken) return;
    // The halves fall apart, each turning away from the crack.
    const auto& shards = broken->transform()->Children();
    for (size_t i = 0; i < shards.size(); ++i) {
        auto* shard = dynamic_cast<engine::RectTransform*>(shards[i]);
        if (!shard) continue;
        // Even children go left and odd ones right: shard 0 ends at (-26, -20) with a z angle of
        // 28, shard 1 at (26, -20) with -28.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Tweens from an earlier break are killed and the pose reset, so the gem starts whole each
        // time.
        engine::Tweens::Kill(shard);
        shard->SetAnchoredPosition({0.0f, 0.0f});
        shard->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // The 0.6 s are shorter than the 0.75 s wait in PayAndShow, so the fall can finish before
        // the hint runs.
        engine::Tweens::AnchorPos(shard, {side * 26.0f, -20.0f}, 0.6f).SetEase(engine::Ease::OutSine);
        engine::Tweens::LocalRotate(shard, {0.0f, 0.0f, -side * 28.0f}, 0.6f).SetEase(engine::Ease::OutSine);
    }
}

// There are three ways out after the wait. If the hint and the gem are still there, it spends,
// shows the hint and closes. If a level exists but either is gone, it restores the whole gem and
// stays open. Without a level it closes with nothing spent.
engine::Routine HintWindow::PayAndShow() {
    co_await engine::WaitForSeconds(kGemBreakSeconds);
    Level* level = Level::Instance();
    // The level may have moved on while the gem broke: check again before taking it.
    if (level && level->CanShowHints() && _gemsBalance && _gemsBalance->Value() >= kHintPrice) {
        // _paying stays true on this path, so clicks remain blocked while the window closes;
        // BeforeOnOpen clears it.
        _gemsBalance->Spend(kHintPrice);
        level->ShowHints();
    } else if (level) {
        _paying = false;
        SetActive(_IdleGem, true);
        SetActive(_DestroyedGem, false);
        // When the hint is the cause, HintAvailable has already set its own message; a yes here
        // means the gems ran short.
        if (HintAvailable()) ShowMessage(kNoGemsKey);
        co_return;
    }
    Close(nullptr);
}

void HintWindow::OnWatchAdBClick() {
    if (_paying || Status() == WindowsSystem::Core::Status::Closing) return;
    if (!HintAvailable()) return;
    CurrencyManager* currency = CurrencyInitializer::CurrencyManager();
    if (currency) currency->ShowWatchAdsWindow();
    // Whether the advert window really opened is judged by its object being there after the call.
    if (!currency || !currency->WatchAdsWindowObject()) {
        engine::Log::Info("Hint: no advert window to offer");
        ShowMessage(kAdsNotAvailableKey);
        return;
    }
    // Lets Close hide the advert window, but only if it was opened from here.
    _openedWatchAds = true;
}

void HintWindow::OnAdsFinished() {
    // The watch-adverts button has shown the hint; this window only makes way for it.
    Close(nullptr);
}

void HintWindow::OnSettingsBClick() {
    if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(WindowsConstants::GAME_OPTIONS);
}

void HintWindow::ShowMessage(const char* key) {
    // The key is kept even without a label, so MessageKey() still tells which message is current.
    _messageKey = key;
    if (auto* text = _messageText.Get()) {
        text->Key = key;
        text->Localize();
    }
}

void HintWindow::PointAtAdvert() {
    engine::GameObject* button = _watchAdButton.Get();
    if (!button) return;
    engine::Transform* t = button->transform();
    // Killing the old tween and resetting the scale keeps repeated clicks from starting at a
    // half-grown size.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3(1.0f));
    engine::Tweens::Scale(t, 1.12f, 0.15f).SetLoops(4, engine::LoopType::Yoyo);
}

void HintWindow::Close(WindowsSystem::Core::CloseCallback callback) {
    // Done first, so that an advert ending during the close does not call Close again.
    Unsubscribe();
    if (_openedWatchAds)
        if (CurrencyManager* currency = CurrencyInitializer::CurrencyManager()) currency->HideWatchAdsWindow();
    _openedWatchAds = false;
    BaseWindow::Close(std::move(callback));
}

// Covers a window destroyed without Close, whose subscription would otherwise still call into it.
void HintWindow::OnDestroy() {
    Unsubscribe();
    BaseWindow::OnDestroy();
}

void HintWindow::Unsubscribe() {
    _adsFinished.Reset();
}

}  // namespace game
