/*
 * Update asks Step for the opacity at the current game time and writes it to the image with the
 * colour read in Awake. Step holds the running fade as two times and two opacities.
 */
#include "game/effects/RandomAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Image.h"

namespace game {

void RandomAlpha::Awake() {
    _image = GetComponent<engine::ui::Image>();
    if (auto* image = _image.Get()) _color = image->GetColor();
    // Both ends begin at the image's own opacity, so the first fade starts from what is shown.
    _startAlpha = _endAlpha = _color.a;
}

float RandomAlpha::Step(double now) {
    if (now > _endTime) {
        _startTime = now;
        // The old target becomes the new start, which avoids a jump between fades.
        _startAlpha = _endAlpha;
        _endTime = now + double(engine::Random::Range(minDuration, maxDuration));
        _endAlpha = engine::Random::Range(minAlpha, maxAlpha);
    }
    double span = _endTime - _startTime;
    // A zero span counts as finished, which avoids dividing by zero. Half a second into a 2 second
    // fade from 0.2 to 0.8, f is 0.25 and the opacity 0.35.
    float f = span > 0.0 ? engine::Mathf::Clamp01(float((now - _startTime) / span)) : 1.0f;
    return engine::Mathf::Clamp01(_startAlpha + (_endAlpha - _startAlpha) * f);
}

void RandomAlpha::Update() {
    float alpha = Step(engine::Time::time());
    if (auto* image = _image.Get()) {
        engine::Color c = _color;
        c.a = alpha;
        image->SetColor(c);
    }
}

void RandomAlpha::RegisterType() {
    engine::meta::Class<RandomAlpha>("RandomAlpha")
        .Base<engine::Component>()
        .Field("minDuration", &RandomAlpha::minDuration)
        .Field("maxDuration", &RandomAlpha::maxDuration)
        .Field("minAlpha", &RandomAlpha::minAlpha)
        .Field("maxAlpha", &RandomAlpha::maxAlpha);
}

}  // namespace game
