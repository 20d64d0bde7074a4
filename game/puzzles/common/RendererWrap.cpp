/*
 * Keeps a property block for one renderer and pushes the whole block to it after every setter
 * call.
 */
#include "game/puzzles/common/RendererWrap.h"

#include "engine/render/Renderer.h"

namespace Puzzles::Common {

RendererWrap::RendererWrap(engine::Renderer* renderer) : _renderer(renderer) {
    // Starting from the renderer's current block keeps properties set earlier, which the first
    // Update would otherwise replace.
    if (renderer) renderer->GetPropertyBlock(_matPropBlock);
}

void RendererWrap::SetColor(const std::string& name, engine::Color color) {
    _matPropBlock.SetColor(name, color);
    Update();
}
void RendererWrap::SetTexture(const std::string& name, std::shared_ptr<engine::Texture> texture) {
    _matPropBlock.SetTexture(name, std::move(texture));
    Update();
}
void RendererWrap::SetFloat(const std::string& name, float value) {
    _matPropBlock.SetFloat(name, value);
    Update();
}
void RendererWrap::SetVector(const std::string& name, engine::Vector4 value) {
    _matPropBlock.SetVector(name, value);
    Update();
}
void RendererWrap::SetMatrix(const std::string& name, const engine::Matrix4& value) {
    _matPropBlock.SetMatrix(name, value);
    Update();
}
void RendererWrap::Update() {
    // With no live renderer the value stays in the block and nothing is applied.
    if (auto* r = _renderer.Get()) r->SetPropertyBlock(_matPropBlock);
}

}  // namespace Puzzles::Common
