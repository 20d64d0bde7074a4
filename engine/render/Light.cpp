/*
 * Keeps the list of enabled lights and one process-wide block of ambient and fog settings. A light
 * adds itself in OnEnable and takes itself out in OnDisable, so the list holds raw pointers in the
 * order of enabling. The RenderSettings functions all go through a single static Settings object.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

namespace {
// Never deleted, so a light disabled during static destruction still finds a live list.
std::vector<Light*>& Registry() {
    static auto* list = new std::vector<Light*>();
    return *list;
}

struct Settings {
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float fogStart = 20.0f, fogEnd = 80.0f;
};
Settings& CurrentSettings() {
    static Settings s;
    return s;
}
}  // namespace

// A live reference: enabling or disabling a light while looping over it invalidates the iterators.
const std::vector<Light*>& Light::All() { return Registry(); }

void Light::OnEnable() { Registry().push_back(this); }

void Light::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Color RenderSettings::ambientLight() { return CurrentSettings().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { CurrentSettings().ambient = c; }
bool RenderSettings::fog() { return CurrentSettings().fog; }
void RenderSettings::SetFog(bool on) { CurrentSettings().fog = on; }
Color RenderSettings::fogColor() { return CurrentSettings().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { CurrentSettings().fogColor = c; }
float RenderSettings::fogStart() { return CurrentSettings().fogStart; }
float RenderSettings::fogEnd() { return CurrentSettings().fogEnd; }
void RenderSettings::SetFogRange(float start, float end) {
    CurrentSettings().fogStart = start;
    CurrentSettings().fogEnd = end;
}
void RenderSettings::Reset() { CurrentSettings() = Settings{}; }

}  // namespace engine
