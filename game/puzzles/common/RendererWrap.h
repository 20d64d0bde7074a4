#pragma once
// Colours one renderer through its own property block, so many pieces can share a material
// while each shows its own colour (no material copies).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine {
class Renderer;
class Texture;
}  // namespace engine

namespace Puzzles::Common {

struct Constants {
    static constexpr const char* kMaterialColorPropName = "_BaseColor";
    static constexpr const char* kMaterialEmissionColorPropName = "_EmissionColor";
};

/// An object that redraws itself from its piece's current state.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void UpdateRenderer() = 0;
};

class RendererWrap {
public:
    RendererWrap() = default;
    explicit RendererWrap(engine::Renderer* renderer);

    engine::Renderer* Renderer() const { return _renderer.Get(); }
    bool Valid() const { return static_cast<bool>(_renderer); }

    void SetColor(const std::string& name, engine::Color color);
    void SetTexture(const std::string& name, std::shared_ptr<engine::Texture> texture);
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, engine::Vector4 value);
    void SetMatrix(const std::string& name, const engine::Matrix4& value);
    /// Applies the block to the renderer.
    void Update();

    const engine::MaterialPropertyBlock& Block() const { return _matPropBlock; }

private:
    engine::Ref<engine::Renderer> _renderer;
    engine::MaterialPropertyBlock _matPropBlock;
};

}  // namespace Puzzles::Common
