#pragma once
// The "Loading" window: clouds drift in from far out over the screen, a label counts the
// percentage of the scene load it follows (never ahead of the real progress, at most 75 points
// per second), and on close the clouds drift out again before the window goes.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/windows/BaseWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AsyncOperation;
class GameObject;
class RectTransform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class LoadingWindow : public WindowsSystem::Core::BaseWindow {
public:
    /// Percentage points the label climbs per second of game time.
    static constexpr float kShowPercentPerSecond = 75.0f;
    static constexpr engine::Color kTransparentColor{1.0f, 1.0f, 1.0f, 0.0f};

    static void RegisterType();
    const char* TypeName() const override { return "LoadingWindow"; }

    float CurrentShowPercent() const { return _currentShowPercent; }
    void SetCurrentShowPercent(float percent) { _currentShowPercent = percent; }

    /// Follows this scene load from 0 %.
    void StartReadProgress(std::shared_ptr<engine::AsyncOperation> operation);
    void StopReadProgress();
    bool IsReadingProgress() const { return _isReadProgress; }

    /// Hide animation first, then the ordinary close.
    void Close(WindowsSystem::Core::CloseCallback callback) override;
    /// The back key does nothing while loading.
    void OnBackButtonClick() override {}

    /// "{title} {percent}%", the percentage rounded to a whole number.
    static std::string FormatProgress(const std::string& title, float percent);

protected:
    void Awake() override;
    void Update() override;
    void OnOpen(WindowsSystem::Core::IncomingDataPtr data) override;

private:
    void CaptureClouds();
    void MoveClouds(float distanceFactor, float duration);
    void UpdateText();
    engine::Routine CloseAfterHide(WindowsSystem::Core::CloseCallback callback);

    engine::Ref<engine::ui::Text> _lodaingText;
    engine::Ref<engine::GameObject> _cloudsContainer;
    std::vector<engine::Ref<engine::RectTransform>> _clouds;
    std::vector<engine::Vector3> _cloudsInitPos;
    engine::Color _textInitColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _showDuration = 1.0f;
    float _hideDuration = 1.0f;
    float _distanceOutMult = 5.0f;
    float _overlayHideRatio = 0.6f;

    float _currentShowPercent = 0.0f;
    std::shared_ptr<engine::AsyncOperation> _operationHandle;
    bool _isReadProgress = false;
    bool _hiding = false;
    std::string _titleText;
};

}  // namespace game
