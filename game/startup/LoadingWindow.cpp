/*
 * Animates the loading window and shows how far a scene load has come. Opening places the clouds
 * far out and tweens them to rest while the label fades in; StartReadProgress hands over the
 * operation that Update then reads each frame. Close plays the movement outwards before it calls
 * the base close. Opening also drops the previous operation and clears the hiding flag, so the
 * same window object can be used again.
 */
#include "game/startup/LoadingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/localization/Lang.h"
#include "game/utils/InvokeHelper.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void LoadingWindow::RegisterType() {
    engine::meta::Class<LoadingWindow>("LoadingWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_lodaingText", &LoadingWindow::_lodaingText)
        .Field("_cloudsContainer", &LoadingWindow::_cloudsContainer)
        .Field("_clouds", &LoadingWindow::_clouds)
        .Field("_cloudsInitPos", &LoadingWindow::_cloudsInitPos)
        .Field("_textInitColor", &LoadingWindow::_textInitColor)
        .Field("_showDuration", &LoadingWindow::_showDuration)
        .Field("_hideDuration", &LoadingWindow::_hideDuration)
        .Field("_distanceOutMult", &LoadingWindow::_distanceOutMult)
        .Field("_overlayHideRatio", &LoadingWindow::_overlayHideRatio);
}

std::string LoadingWindow::FormatProgress(const std::string& title, float percent) {
    // Whole numbers, halves away from zero.
    return fmt::format("{} {}%", title, static_cast<long>(std::lround(percent)));
}

void LoadingWindow::Awake() {
    BaseWindow::Awake();
    if (_clouds.empty()) CaptureClouds();
}

// The clouds are the container's children; their resting places are where the template has them.
void LoadingWindow::CaptureClouds() {
    engine::GameObject* container = _cloudsContainer.Get();
    if (!container) return;
    // Both lists are rebuilt together, since MoveClouds pairs them by index; a child that is not a
    // RectTransform is left out of both.
    _clouds.clear();
    _cloudsInitPos.clear();
    for (engine::Transform* child : container->transform()->Children()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(child);
        if (!rect) continue;
        _clouds.emplace_back(rect);
        _cloudsInitPos.push_back(rect->LocalPosition());
    }
}

void LoadingWindow::MoveClouds(float distanceFactor, float duration) {
    const size_t n = std::min(_clouds.size(), _cloudsInitPos.size());
    for (size_t i = 0; i < n; ++i) {
        engine::RectTransform* cloud = _clouds[i].Get();
        if (!cloud) continue;
        // A tween left from an earlier move would keep pulling the cloud towards its old goal.
        engine::Tweens::Kill(cloud);
        // The factor scales the resting place away from the container's origin. With the default
        // _distanceOutMult it is 1 + 5 = 6, so a cloud resting at (100, 50) goes to (600, 300); a
        // factor of 1 brings it back.
        const engine::Vector3 to = _cloudsInitPos[i] * distanceFactor;
        if (duration <= 0.0f)
            cloud->SetLocalPosition(to);
        else
            engine::Tweens::LocalMove(cloud, to, duration);
    }
}

void LoadingWindow::OnOpen(WindowsSystem::Core::IncomingDataPtr data) {
    BaseWindow::OnOpen(data);
    StopReadProgress();
    _hiding = false;
    // The zero duration puts the clouds outside at once, which gives the second call a distance to
    // animate.
    MoveClouds(1.0f + _distanceOutMult, 0.0f);
    MoveClouds(1.0f, _showDuration);
    if (engine::ui::Text* text = _lodaingText.Get()) {
        engine::Tweens::Kill(text);
        text->SetColor(kTransparentColor);
        // With the defaults the label takes 1.0 * 0.6 = 0.6 s, so it is readable before the clouds
        // settle at 1.0 s.
        engine::Tweens::FadeColor(
            text, [text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); },
            _textInitColor, _showDuration * _overlayHideRatio);
    }
    _titleText = Lang::Get("TITLE_LOADING", ESheet::Interface);
    UpdateText();
    engine::Ref<LoadingWindow> self(this);
    InvokeHelper::Invoke(
        this,
        [self] {
            if (self) self->OnOpenAnimPlayed();
        },
        _showDuration);
}

// A null operation leaves the label at 0 % and Update with nothing to follow.
void LoadingWindow::StartReadProgress(std::shared_ptr<engine::AsyncOperation> operation) {
    _operationHandle = std::move(operation);
    _currentShowPercent = 0.0f;
    _isReadProgress = _operationHandle != nullptr;
    UpdateText();
}

void LoadingWindow::StopReadProgress() {
    _isReadProgress = false;
    _operationHandle.reset();
}

void LoadingWindow::Update() {
    BaseWindow::Update();
    if (!_isReadProgress || !_operationHandle) return;
    const float target = _operationHandle->Progress() * 100.0f;
    // The shown value climbs at a steady pace and is then capped at the real one. At 0.02 s per
    // frame a step is 75 * 0.02 = 1.5 points: from 49 towards a target of 50 it reaches 50.5 and
    // is cut back to 50.
    if (_currentShowPercent < target)
        _currentShowPercent += kShowPercentPerSecond * engine::Time::deltaTime();
    if (target < _currentShowPercent) _currentShowPercent = target;
    UpdateText();
}

void LoadingWindow::UpdateText() {
    if (engine::ui::Text* text = _lodaingText.Get())
        text->SetText(FormatProgress(_titleText, _currentShowPercent));
}

void LoadingWindow::Close(WindowsSystem::Core::CloseCallback callback) {
    // _hiding covers the time before the base close begins; a repeated call returns here and its
    // callback is not kept.
    if (_hiding || _status == WindowsSystem::Core::Status::Closing) return;
    _hiding = true;
    MoveClouds(1.0f + _distanceOutMult, _hideDuration);
    if (engine::ui::Text* text = _lodaingText.Get()) {
        engine::Tweens::Kill(text);
        engine::Tweens::Fade(
            text, [text] { return text->GetColor(); }, [text](engine::Color c) { text->SetColor(c); }, 0.0f,
            _hideDuration * _overlayHideRatio);
    }
    // An inactive window skips the wait and closes at once.
    if (IsActiveAndEnabled())
        engine::StartRoutine(this, CloseAfterHide(std::move(callback)));
    else
        BaseWindow::Close(std::move(callback));
}

engine::Routine LoadingWindow::CloseAfterHide(WindowsSystem::Core::CloseCallback callback) {
    // The operation is still followed during this wait, so the label goes on counting while it
    // fades.
    co_await engine::WaitForSeconds(_hideDuration);
    BaseWindow::Close(std::move(callback));
    StopReadProgress();
}

}  // namespace game
