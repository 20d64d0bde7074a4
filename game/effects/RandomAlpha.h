#pragma once
// Restless opacity (candle light, a sparkle): the image fades linearly to a random opacity in
// [minAlpha, maxAlpha] over a random time in [minDuration, maxDuration], then picks the next.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace game {

class RandomAlpha : public engine::Component {
public:
    const char* TypeName() const override { return "RandomAlpha"; }
    static void RegisterType();

    /// The opacity at game time `now` (starting the next fade when the current one is over).
    float Step(double now);

    // Designer fields
    float minDuration = 0.5f, maxDuration = 1.5f;
    float minAlpha = 0.0f, maxAlpha = 1.0f;

    double StartTime() const { return _startTime; }
    double EndTime() const { return _endTime; }
    float EndAlpha() const { return _endAlpha; }

protected:
    void Awake() override;
    void Update() override;

private:
    double _startTime = 0.0, _endTime = 0.0;
    float _startAlpha = 1.0f, _endAlpha = 1.0f;
    engine::Ref<engine::ui::Image> _image;
    engine::Color _color{1.0f};
};

}  // namespace game
