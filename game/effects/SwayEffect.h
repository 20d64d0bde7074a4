#pragma once
// Bends meshes through a material matrix instead of their transforms, so a whole hedge can sway
// at once: Play() runs the sway curve once over its duration, each step setting the matrix
// property on every renderer (materials with the sway vertex shader read it, see
// engine::MeshShader::Sway). The object stays where it is; only what is drawn moves.
// The shader weighs the bend by height above each mesh's own origin up to _effectHeight: a mesh
// with its pivot at its foot bends from the ground; 0 moves every part rigidly about the anchor.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/puzzles/common/RendererWrap.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

class SwayEffect : public engine::Component {
public:
    enum class EffectType { Translate = 0, Rotate = 1, Scale = 2 };

    const char* TypeName() const override { return "SwayEffect"; }
    static void RegisterType();

    void Play();
    /// The deformation at curve value `v`: a translation by _power * v, or a rotation by those
    /// Euler degrees or a scale by 1 + _power * v about the anchor, relative to this object.
    engine::Matrix4 EffectMatrix(float v) const;

    // Designer fields
    EffectType _effectType = EffectType::Translate;
    std::string _transformMatPropName = "_Transform";
    std::string _heightPropName = "_BaseHeight";
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    engine::AnimationCurve _swayCurve;
    float _swayDuration = 1.0f;
    float _effectHeight = 1.0f;
    engine::Vector3 _power{0.0f};
    engine::Ref<engine::Transform> _anchor;
    std::shared_ptr<engine::AudioClip> _swaySound;
    bool _swayVibration = false;

protected:
    void OnDestroy() override { _tween.Kill(); }

private:
    void ApplyEffect(float v);

    std::vector<Puzzles::Common::RendererWrap> _rendererWraps;
    bool _wrapped = false;
    engine::Tween _tween;
    float _progress = 0.0f;
};

}  // namespace game
