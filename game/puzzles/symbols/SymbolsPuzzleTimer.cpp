/*
 * Shows a countdown that belongs to the puzzle and keeps no clock of its own. StartTimer hands
 * that countdown a length and a callback, Update reads the time left to turn the hand and raise
 * the alert, and TimeEnd runs when the callback fires. Direct writes and one fade sequence share
 * the image's colour, so a state change ends the sequence before it sets a colour.
 */
#include "game/puzzles/symbols/SymbolsPuzzleTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/puzzles/common/Puzzle.h"

namespace game {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0.35f, 0.85f, 0.4f, 1};
const engine::Color kRed{0.95f, 0.3f, 0.25f, 1};

}  // namespace

void SymbolsPuzzleTimer::Awake() {
    if (!_image) _image.Reset(gameObject()->GetComponent<engine::ui::Image>());
}

void SymbolsPuzzleTimer::Bind(Puzzles::Common::Puzzle* puzzle) { _puzzle.Reset(puzzle); }

// A bound puzzle comes first; the parent search is not stored, so it runs again on each call.
Puzzles::Common::Puzzle* SymbolsPuzzleTimer::Owner() const {
    return _puzzle ? _puzzle.Get() : gameObject()->GetComponentInParent<Puzzles::Common::Puzzle>();
}

float SymbolsPuzzleTimer::Remaining() const {
    auto* puzzle = Owner();
    return puzzle ? puzzle->Countdown().Remaining() : 0.0f;
}

void SymbolsPuzzleTimer::StartTimer(float seconds) {
    _onStart.Invoke();
    // The reset clears _enabled, so it has to come before the flag is raised.
    ResetTimer();
    _enabled = true;
    _timer = seconds;
    if (auto* puzzle = Owner()) puzzle->Countdown().Start(seconds, [this] { TimeEnd(); });
    else engine::Log::Warning("SymbolsPuzzleTimer {}: no puzzle to count for", gameObject()->Path());
    Flash(kGreen, 2);
}

// Unlike ResetTimer, this leaves the hand, _elapsed and _alert as they stand.
void SymbolsPuzzleTimer::StopTimer() {
    StopFlash();
    _enabled = false;
    if (auto* puzzle = Owner()) puzzle->Countdown().Stop();
    SetDial(kWhite);
}

void SymbolsPuzzleTimer::ResetTimer() {
    StopFlash();
    _alert = false;
    _enabled = false;
    _elapsed = 0.0f;
    if (auto* puzzle = Owner()) puzzle->Countdown().Reset();
    SetDial(kWhite);
    if (auto* arrow = _arrow.Get()) arrow->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
}

void SymbolsPuzzleTimer::TimeEnd() {
    _onTimeEnd.Invoke();
    _alert = false;
    _enabled = false;
    // The alert's six passes last 6 x (0.5 + 0.5) = 6 seconds but start with under 3 left, so they
    // can still be running here and would paint over the red.
    StopFlash();
    SetDial(kRed);
    OnTimerEnd.Invoke();
}

void SymbolsPuzzleTimer::Update() {
    if (!_enabled) return;
    const float remaining = Remaining();
    _elapsed = _timer - remaining;
    // At the default ratio of 36, 10 seconds left is a full turn and 2.5 seconds is 90 degrees.
    if (auto* arrow = _arrow.Get()) arrow->SetLocalEulerAngles({0.0f, 0.0f, remaining * _angleRatio});
    // _alert lets the flash start once per count; without it each frame would restart the fade.
    // With no puzzle Remaining gives 0, which the lower bound keeps out.
    if (!_alert && remaining > 0.0f && remaining < kAlertSeconds) {
        _alert = true;
        Flash(kRed, 6);
    }
}

// Switched off (a lesson that must not be hurried), the dial holds the count where it stands.
void SymbolsPuzzleTimer::OnDisable() {
    if (auto* puzzle = Owner()) puzzle->Countdown().SetPaused(true);
}

void SymbolsPuzzleTimer::OnEnable() {
    if (auto* puzzle = Owner()) puzzle->Countdown().SetPaused(false);
}

// The queued fades write through a plain Image pointer, so they are ended together with the
// component.
void SymbolsPuzzleTimer::OnDestroy() { StopFlash(); }

void SymbolsPuzzleTimer::SetDial(engine::Color color) {
    if (auto* image = _image.Get()) image->SetColor(color);
}

void SymbolsPuzzleTimer::StopFlash() { _sequence.Kill(); }

void SymbolsPuzzleTimer::Flash(engine::Color color, int times) {
    StopFlash();
    auto* image = _image.Get();
    if (!image) return;
    auto get = [image] { return image->GetColor(); };
    auto set = [image](engine::Color c) { image->SetColor(c); };
    _sequence = engine::Tweens::NewSequence();
    // Each pass fades to the colour and back, so a flash that runs to its end leaves the dial
    // white.
    for (int i = 0; i < times; ++i) {
        _sequence.Append(engine::Tweens::FadeColor(image, get, set, color, kFlash));
        _sequence.Append(engine::Tweens::FadeColor(image, get, set, kWhite, kFlash));
    }
}

void SymbolsPuzzleTimer::RegisterType() {
    engine::meta::Class<SymbolsPuzzleTimer>("SymbolsPuzzleTimer")
        .Base<engine::Component>()
        .Field("_arrow", &SymbolsPuzzleTimer::_arrow)
        .Field("_tickAngle", &SymbolsPuzzleTimer::_tickAngle)
        .Field("_angleRatio", &SymbolsPuzzleTimer::_angleRatio)
        .Field("_onStart", &SymbolsPuzzleTimer::_onStart)
        .Field("_onTimeEnd", &SymbolsPuzzleTimer::_onTimeEnd)
        .Field("_image", &SymbolsPuzzleTimer::_image)
        .Method("StopTimer", &SymbolsPuzzleTimer::StopTimer)
        .Method("ResetTimer", &SymbolsPuzzleTimer::ResetTimer);
}

}  // namespace game
