/*
 * Plays a row of knob targets one at a time against a dial. Awake reads the layout, hooks the
 * knobs and the dial's end, and shows the target at _current. A matching knob change goes to
 * TargetComplete, which stops the dial, locks the knobs and starts the green fade; WaitForTarget
 * polls until that ends, and NextTarget times the next target or leads to the win. A lesson skips
 * both the wait and the dial. When time runs out, Restart goes back to the first target.
 */
#include "game/puzzles/symbols/SymbolsPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/puzzles/controls/UIKnob.h"
#include "game/puzzles/symbols/SymbolsKnobRing.h"
#include "game/puzzles/symbols/SymbolsPuzzleTimer.h"
#include "game/puzzles/symbols/SymbolsTutorialStep.h"

#include <fmt/format.h>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0.35f, 0.85f, 0.4f, 1};
const engine::Color kRed{0.95f, 0.3f, 0.25f, 1};

}  // namespace

// ---- knobs ----

void SymbolsPuzzleKnob::Awake() {
    PuzzleItem::Awake();
    // The rotation the knob has at creation is the one SetStartValues puts back.
    _startRot = transform()->LocalRotation();
}

void SymbolsPuzzleKnob::SetStartValues() { transform()->SetLocalRotation(_startRot); }

// ---- targets ----

void SymbolsPuzzleTarget::SetActive(bool value) {
    BasePuzzleItem::SetActive(value);
    gameObject()->SetActive(value);
}

engine::ui::Image* SymbolsPuzzleTarget::TargetImage() {
    // An image assigned in the scene is kept; otherwise the lookup takes one from the children,
    // switched-off ones included, since a target may be hidden when asked. Callers must accept
    // null.
    if (!_targetImage) _targetImage.Reset(gameObject()->GetComponentInChildren<engine::ui::Image>(true));
    return _targetImage.Get();
}

void SymbolsPuzzleTarget::Colour(engine::Color c) {
    if (auto* image = TargetImage()) image->SetColor(c);
}

void SymbolsPuzzleTarget::SetComplete() {
    _onComplete.Invoke();
    // An earlier flash would go on driving the same image and could clear the animating flag too
    // soon.
    _sequence.Kill();
    auto* image = TargetImage();
    if (!image) return;
    // WaitForTarget and FinishWhenStill poll this flag. A target without an image returns before
    // it is set, so it does not hold the series up.
    SetIsAnimating(true);
    _sequence = engine::Tweens::NewSequence();
    _sequence.Append(engine::Tweens::FadeColor(image, [image] { return image->GetColor(); }, [image](engine::Color c) { image->SetColor(c); }, kGreen, kTween));
    _sequence.OnComplete([this] { SetIsAnimating(false); });
}

void SymbolsPuzzleTarget::SetFail() {
    _onFail.Invoke();
    _sequence.Kill();
    auto* image = TargetImage();
    if (!image) return;
    SetIsAnimating(true);
    auto get = [image] { return image->GetColor(); };
    auto set = [image](engine::Color c) { image->SetColor(c); };
    _sequence = engine::Tweens::NewSequence();
    // Five fades of kTween 0.5 last 2.5 s in all and end on red, which stays until ResetState or
    // another flash recolours the image.
    for (engine::Color c : {kRed, kWhite, kRed, kWhite, kRed}) _sequence.Append(engine::Tweens::FadeColor(image, get, set, c, kTween));
    _sequence.OnComplete([this] { SetIsAnimating(false); });
}

void SymbolsPuzzleTarget::ResetState() {
    _onReset.Invoke();
    _sequence.Kill();
    // The flag is cleared by hand, not left to the completion step of the sequence just killed.
    SetIsAnimating(false);
    Colour(kWhite);  // shown plain until it is matched
    SetActive(false);
}

// The sequence's callbacks hold raw pointers to this target and its image, so it must not outlive
// them.
void SymbolsPuzzleTarget::OnDestroy() { _sequence.Kill(); }

// ---- the series ----

SymbolsStart SymbolsPuzzle::ReadStart(const ProblemSink& problem) const {
    SymbolsStart start;
    // Knobs and targets not assigned are collected below the puzzle, switched-off ones too.
    if (_knobs.empty())
        for (auto* knob : gameObject()->GetComponentsInChildren<SymbolsPuzzleKnob>(true)) start.knobs.push_back(knob);
    else
        for (size_t i = 0; i < _knobs.size(); ++i) {
            if (!_knobs[i]) problem(this, fmt::format("_knobs[{}]", i), "names no knob"), start.broken = true;
            // A null is pushed too, so that knob k still lines up with ItemsState[k]. The broken
            // mark keeps Awake from using the list.
            start.knobs.push_back(_knobs[i].Get());
        }
    if (_targets.empty())
        for (auto* target : gameObject()->GetComponentsInChildren<SymbolsPuzzleTarget>(true)) start.targets.push_back(target);
    else
        for (size_t i = 0; i < _targets.size(); ++i) {
            if (!_targets[i]) problem(this, fmt::format("_targets[{}]", i), "names no target"), start.broken = true;
            start.targets.push_back(_targets[i].Get());
        }
    if (start.knobs.empty()) problem(this, "_knobs", "the series has no knobs"), start.broken = true;
    if (start.targets.empty()) problem(this, "_targets", "the series has no targets"), start.broken = true;
    if (!_timer) problem(this, "_timer", "the series has no dial to count on"), start.broken = true;
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(_timerTime > 0.0f)) problem(this, "_timerTime", fmt::format("{} s: a timed target needs some time", _timerTime)), start.broken = true;
    for (const SymbolsPuzzleTarget* target : start.targets) {
        if (!target) continue;
        if (target->ItemsState.size() != start.knobs.size()) {
            problem(target, "ItemsState", fmt::format("has {} states for {} knobs", target->ItemsState.size(), start.knobs.size()));
            start.broken = true;
            // The loop below indexes ItemsState by knob, so a list of another length must not
            // reach it.
            continue;
        }
        for (size_t k = 0; k < start.knobs.size(); ++k) {
            const SymbolsPuzzleKnob* knob = start.knobs[k];
            const int32_t want = target->ItemsState[k];
            // A limit of 2 allows states 0 and 1; a limit of 0 counts as 1 and allows only state
            // 0.
            if (knob && (want < 0 || want >= std::max(1, knob->StatesLimit()))) {
                problem(target, fmt::format("ItemsState[{}]", k),
                        fmt::format("{} is outside the states 0..{} of knob '{}'", want, std::max(1, knob->StatesLimit()) - 1, knob->gameObject()->Name()));
                start.broken = true;
            }
        }
    }
    return start;
}

void SymbolsPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    _knobChanges.clear();
    if (_start.broken) return;  // inert, and closable
    // Knobs and targets collected from the children are written back, so later methods work on
    // these two lists whichever way they were filled. Past the broken test neither is empty nor
    // holds a null.
    _knobs.assign(_start.knobs.begin(), _start.knobs.end());
    _targets.assign(_start.targets.begin(), _start.targets.end());
    for (auto& ref : _knobs) {
        SymbolsPuzzleKnob* knob = ref.Get();
        knob->SetActive(true);
        _knobChanges.push_back(knob->OnChangeState.Subscribe(this, [this](Puzzles::Common::IPuzzleItem*) { HandleKnobChange(); }));
    }
    if (auto* timer = _timer.Get()) {
        timer->Bind(this);
        _timeOut = timer->OnTimerEnd.Subscribe(this, [this] { Restart(); });
    }
    // Every target is hidden first, so Begin shows only the current one.
    for (auto& ref : _targets) ref->ResetState();
    Begin();
}

void SymbolsPuzzle::OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) {
    Puzzle::OnStart(std::move(startData));
    // A target timed before the puzzle was closed goes on from where its count stopped.
    if (!_start.broken && !_finished && _current > 0) _countdown.Resume();
}

// Undoes the lock set by TargetComplete and shows the current target. Earlier targets are not
// hidden here: matched ones stay visible until a restart.
void SymbolsPuzzle::Begin() {
    for (auto& ref : _knobs)
        if (auto* knob = ref.Get()) knob->SetLocked(false);
    if (_current >= 0 && _current < static_cast<int32_t>(_targets.size()))
        if (auto* target = _targets[static_cast<size_t>(_current)].Get()) target->SetActive(true);
}

// The states must agree knob by knob, in list order: {1, 0} needs the first knob at 1 and the
// second at 0.
bool SymbolsPuzzle::Matches(const SymbolsPuzzleTarget* target) const {
    if (!target || target->ItemsState.size() != _knobs.size()) return false;
    for (size_t i = 0; i < _knobs.size(); ++i)
        if (!_knobs[i] || _knobs[i]->State() != target->ItemsState[i]) return false;
    return true;
}

void SymbolsPuzzle::HandleKnobChange() {
    if (_start.broken || _restarting || _state == PuzzleState::Completed) return;
    if (_current < 0 || _current >= static_cast<int32_t>(_targets.size())) return;
    if (_runningRoutine) return;  // a match is being shown already
    if (Matches(_targets[static_cast<size_t>(_current)].Get())) TargetComplete();
}

// HandleKnobChange has checked that _current is in range; a new caller must do the same.
void SymbolsPuzzle::TargetComplete() {
    SymbolsPuzzleTarget* target = _targets[static_cast<size_t>(_current)].Get();
    // Stopped before the fade, so the dial cannot run out and restart the series while a match is
    // shown.
    if (auto* timer = _timer.Get()) timer->StopTimer();
    for (auto& ref : _knobs)
        if (auto* knob = ref.Get()) {
            knob->SetLocked(true);
            // The matched knobs click into the positions the symbol shows.
            if (auto* control = knob->gameObject()->GetComponent<Puzzles::Controls::UIKnob>()) control->SetAngleByState();
        }
    target->SetComplete();
    if (Puzzles::Common::IsTutorialActive()) {
        // A lesson goes from target to target at once and never against the clock.
        ++_current;
        if (_current < static_cast<int32_t>(_targets.size())) {
            Begin();
            return;
        }
        // The lesson's last match is announced at once, without waiting for the green fade, so
        // _finished is set here and not by FinishWhenStill.
        SetState(PuzzleState::Completed);
        _finished = true;
        InvokeChangeStateEvent();
        return;
    }
    // Set before WaitForTarget, which clears it again, within the same call if the target is not
    // animating.
    _runningRoutine = true;
    // On the controller: closing the puzzle meanwhile does not leave the series stuck.
    WaitForTarget(target);
}

void SymbolsPuzzle::WaitForTarget(SymbolsPuzzleTarget* target) {
    if (target && target->IsAnimating()) {
        // Each look asks the Ref anew. A null target counts as still, and the series moves on.
        engine::Ref<SymbolsPuzzleTarget> ref(target);
        StartOutcomeWait(kPoll, [this, ref] { WaitForTarget(ref.Get()); });
        return;
    }
    // Cleared before the next target is shown, or HandleKnobChange would ignore the changes meant
    // for it.
    _runningRoutine = false;
    NextTarget();
}

void SymbolsPuzzle::NextTarget() {
    // With three targets, _current becomes 1 and 2 for the timed ones; at 3 it equals the list's
    // size and the series is won.
    ++_current;
    if (_current < static_cast<int32_t>(_targets.size())) {
        Begin();
        if (auto* timer = _timer.Get()) timer->StartTimer(_timerTime);
        return;
    }
    SetState(PuzzleState::Completed);
    // The state is already Completed, but the change event waits until FinishWhenStill finds no
    // target animating.
    _isCompleting = true;
    FinishWhenStill();
}

void SymbolsPuzzle::FinishWhenStill() {
    for (auto& ref : _targets)
        if (const auto* target = ref.Get(); target && target->IsAnimating()) {
            StartOutcomeWait(kPoll, [this] { FinishWhenStill(); });
            return;
        }
    // Both flags change before the event, so a listener that asks IsFinished gets true.
    _finished = true;
    _isCompleting = false;
    InvokeChangeStateEvent();
}

void SymbolsPuzzle::Restart() {
    // Knobs go back one by one and can pass through a target's states: from {1, 1} to {0, 0} by
    // way of {0, 1}. The flag keeps HandleKnobChange from taking that for a match.
    _restarting = true;
    Puzzle::Restart();  // the waits (a target being shown) cancelled, the knobs turned back
    // A cancelled wait never reaches the line in WaitForTarget that clears this; left set, it
    // would make the series ignore every later knob change.
    _runningRoutine = false;
    _finished = false;
    _current = 0;
    if (!_start.broken) {
        for (auto& ref : _targets)
            if (auto* target = ref.Get()) target->ResetState();
        for (auto& ref : _knobs)
            if (auto* knob = ref.Get()) {
                knob->SetState(0);
                knob->SetLocked(false);
                // The canvas knob turning it keeps its own angle: it shows the state again.
                if (auto* control = knob->gameObject()->GetComponent<Puzzles::Controls::UIKnob>()) control->SetAngleByState();
            }
        if (auto* timer = _timer.Get()) timer->ResetTimer();
    }
    _restarting = false;
    // Comes last, once the targets are hidden again and _current is 0, so that the first one is
    // shown. The dial is not started: only NextTarget does that.
    if (!_start.broken) Begin();
}

void RegisterSymbolsTypes() {
    engine::meta::Class<SymbolsPuzzleKnob>("SymbolsPuzzleKnob").Base<Puzzles::Common::PuzzleItem>();
    engine::meta::Class<SymbolsPuzzleTarget>("SymbolsPuzzleTarget")
        .Base<Puzzles::Common::BasePuzzleItem>()
        .Field("_onComplete", &SymbolsPuzzleTarget::_onComplete)
        .Field("_onFail", &SymbolsPuzzleTarget::_onFail)
        .Field("_onReset", &SymbolsPuzzleTarget::_onReset)
        .Field("ItemsState", &SymbolsPuzzleTarget::ItemsState)
        .Field("_targetImage", &SymbolsPuzzleTarget::_targetImage)
        .Method("SetFail", &SymbolsPuzzleTarget::SetFail);
    SymbolsPuzzleTimer::RegisterType();
    SymbolsKnobRing::RegisterType();
    engine::meta::Class<SymbolsPuzzle>("SymbolsPuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_knobs", &SymbolsPuzzle::_knobs)
        .Field("_targets", &SymbolsPuzzle::_targets)
        .Field("_timer", &SymbolsPuzzle::_timer)
        .Field("_timerTime", &SymbolsPuzzle::_timerTime);
    TutorialStepHieroglyphMinigame::RegisterType();
    // The kind is the same string that SymbolsPuzzle::TypeName returns; change both together.
    Puzzles::Common::SolutionChecks::Register("SymbolsPuzzle", &SymbolsPuzzle::CheckLayout);
}

}  // namespace game
