/*
 * Runs a tutorial as a chain of steps. Each step's completion event calls back into AdvanceStep,
 * which ends that step and starts the next, until the list runs out and the tutorial raises its
 * own completion event. Speech text reaches the screen through a level hook, and nothing is shown
 * when that hook is unset.
 */
#include "game/level/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/level/LevelHooks.h"
#include "game/localization/Lang.h"

namespace game {

namespace {

void SetObjectsActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (auto& o : objects)
        if (auto* go = o.Get()) go->SetActive(active);
}

void ShowLine(const std::string& text, CharacterMood mood, bool big, engine::Vector2 position) {
    if (auto& change = Hooks().changeTutorialText) change(text, mood, big, position);
}

}  // namespace

void Tutorial::CollectSteps() {
    // Reached from both Awake and OnStartTutorial. A second search would miss the steps switched
    // off below, because it takes active objects only.
    if (_collected) return;
    _collected = true;
    // Depth first in hierarchy order; only steps whose objects are active count.
    for (auto* step : gameObject()->GetComponentsInChildren<TutorialStep>(false)) {
        _steps.emplace_back(step);
        step->Init();
        // A step may sit on the tutorial's own object, which must stay active or the tutorial
        // would switch itself off.
        if (step->gameObject() != gameObject()) step->gameObject()->SetActive(false);
    }
}

void Tutorial::OnStartTutorial() {
    CollectSteps();
    if (_steps.empty()) {
        // A tutorial without steps would count as running for ever and hold every input.
        engine::Log::Warning("Tutorial {} has no steps: completed at once", gameObject()->Name());
        ClearSpeechPanel();
        OnComplete.Invoke();
        return;
    }
    // AdvanceStep increments before it starts anything: an index of 2 runs step 3 first, and any
    // negative one becomes -1 and runs step 0.
    _stepIndex = _startStepIndex < 0 ? -1 : _startStepIndex;
    if (Hooks().restartActivePuzzle) Hooks().restartActivePuzzle();
    AdvanceStep();
}

void Tutorial::EndCurrentStep() {
    auto* step = _currentStep.Get();
    if (!step || _currentStepEnded) return;
    // The flag is set and the subscription dropped before EndStep, so a step that completes while
    // it is being ended can't advance the tutorial a second time.
    _currentStepEnded = true;
    _stepSubscription.Reset();
    SetObjectsActive(step->StepObjects, false);
    step->EndStep();
    if (step->gameObject() != gameObject()) step->gameObject()->SetActive(false);
}

void Tutorial::AdvanceStep() {
    EndCurrentStep();
    ++_stepIndex;
    // Steps destroyed since the tutorial was made are passed over.
    while (_stepIndex >= 0 && _stepIndex < StepCount() && !_steps[_stepIndex]) {
        engine::Log::Warning("Tutorial {}: step {} is gone, skipped", gameObject()->Name(), _stepIndex);
        ++_stepIndex;
    }
    if (_stepIndex >= 0 && _stepIndex < StepCount()) {
        StartCurrentStep(_steps[_stepIndex].Get());
        return;
    }
    ClearSpeechPanel();
    OnComplete.Invoke();
}

void Tutorial::StartCurrentStep(TutorialStep* step) {
    _currentStep.Reset(step);
    _currentStepEnded = false;
    SetObjectsActive(step->StepObjects, true);
    std::string text = step->TutorialText.empty() ? std::string() : Lang::Get(step->TutorialText, "Character");
    ShowLine(text, step->CharacterMood, step->UseBigCharacter, step->tutorialPanelAnchoredPosition);
    step->gameObject()->SetActive(true);
    // Subscribing has to come before StartStep, or a step that completes at once would go unheard
    // and the tutorial would hang on it.
    _stepSubscription = step->OnComplete.Subscribe(this, [this] { AdvanceStep(); });
    step->StartStep();
}

void Tutorial::Interrupt() {
    if (!_currentStep) return;
    EndCurrentStep();
    _currentStep.Reset();
}

void Tutorial::Stop() {
    if (!_currentStep) return;
    EndCurrentStep();
    ClearSpeechPanel();
    OnComplete.Invoke();
    // Cleared last, so listeners of OnComplete can still read the step that was stopped.
    _currentStep.Reset();
}

void Tutorial::ClearSpeechPanel() {
    ShowLine({}, CharacterMood::None, false, {0.0f, 0.0f});
}

void Tutorial::OnBackButtonClick() {
    if (auto* step = Step()) step->OnBackButtonClick();
}

void Tutorial::OnHintButtonClick() {
    if (auto* step = Step()) step->OnHintButtonClick();
}

bool Tutorial::ShouldBlockCameraOnNextStep() const {
    int next = _stepIndex + 1;
    // There is no next step after the last one, so the answer is then false.
    if (next < 0 || next >= StepCount()) return false;
    auto* step = _steps[next].Get();
    return step && step->BlockCamera;
}

void Tutorial::RegisterType() {
    engine::meta::Class<Tutorial>("Tutorial")
        .Base<engine::Component>()
        .Field("StartStepIndex", &Tutorial::_startStepIndex);
}

void StartTutorial::RegisterType() {
    engine::meta::Class<StartTutorial>("StartTutorial").Base<Tutorial>();
}

}  // namespace game
