#pragma once
// Lights and the scene-wide lighting settings. A directional light shines along its transform's
// forward (+z) axis; a point light falls off to zero at its range. One directional light (the
// brightest with shadows on) casts shadows. A frame uses up to two directional lights and the
// four point lights reaching closest to the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

#include <vector>

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
public:
    static const std::vector<Light*>& All();

    const char* TypeName() const override { return "Light"; }
    static void RegisterType();

    LightType Type() const { return _type; }
    void SetType(LightType t) { _type = t; }
    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    float Range() const { return _range; }
    void SetRange(float r) { _range = r; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows s) { _shadows = s; }
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s) { _shadowStrength = s; }
    /// Bit i set = lights objects on layer i. Kept for scene data; the renderer lights every
    /// layer for now.
    uint32_t CullingMask() const { return static_cast<uint32_t>(_cullingMask); }
    void SetCullingMask(uint32_t m) { _cullingMask = static_cast<int32_t>(m); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Directional;
    Color _color{1.0f};
    float _intensity = 1.0f;
    float _range = 10.0f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.0f;
    int32_t _cullingMask = -1;
};

/// Lighting that belongs to no light: ambient colour and fog.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static float fogStart();
    static float fogEnd();
    static void SetFogRange(float start, float end);
    /// Back to the defaults (tests, scene loads).
    static void Reset();
};

}  // namespace engine
