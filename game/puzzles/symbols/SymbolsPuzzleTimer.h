#pragma once
// The dial of the symbol series: it shows the puzzle's own countdown, the hand turning back to
// rest as the time runs out, flashes green when a count starts and red in its last three
// seconds, and tells the puzzle when the time is up. Switching the dial off holds the count.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine::ui {
class Image;
}
namespace Puzzles::Common {
class Puzzle;
}

namespace game {

class SymbolsPuzzleTimer : public engine::Component {
public:
    /// The last seconds in which the dial flashes red.
    static constexpr float kAlertSeconds = 3.0f;
    static constexpr float kFlash = 0.5f;

    const char* TypeName() const override { return "SymbolsPuzzleTimer"; }
    static void RegisterType();

    /// The puzzle whose countdown the dial shows (its parent puzzle when not set).
    void Bind(Puzzles::Common::Puzzle* puzzle);
    void StartTimer(float seconds);
    void StopTimer();
    void ResetTimer();
    /// The dial's part of a time-out: its event, red, and OnTimerEnd.
    void TimeEnd();

    bool TimerEnabled() const { return _enabled; }
    bool Alert() const { return _alert; }
    float Remaining() const;

    engine::Event<> OnTimerEnd;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend void RegisterSymbolsTypes();
    void Flash(engine::Color color, int times);
    void SetDial(engine::Color color);
    void StopFlash();
    Puzzles::Common::Puzzle* Owner() const;

    engine::Ref<engine::Transform> _arrow;
    int32_t _tickAngle = 0;
    float _angleRatio = 36.0f;
    engine::SceneEvent<> _onStart;
    engine::SceneEvent<> _onTimeEnd;
    float _timer = 0.0f;
    bool _enabled = false;
    float _elapsed = 0.0f;
    bool _alert = false;
    engine::Ref<engine::ui::Image> _image;
    engine::Sequence _sequence;
    engine::Ref<Puzzles::Common::Puzzle> _puzzle;
};

}  // namespace game
