#pragma once
// Materials: a shading model plus named properties, and per-renderer property blocks that
// override them without copying the material.
//
// Properties the built-in shaders read:
//   _BaseColor (colour, white)   _MainTex (texture, white)      _EmissionColor (colour, black)
//   _Metallic (float, 0)         _Smoothness (float, 0.5)       _Dither (float, 0 = solid,
//   1 = fully dissolved: a screen-door fade that needs no sorting)   _Cutoff (float, alpha test, 0)
//   _MainTex_ST (vector: texture scale xy and offset zw, (1, 1, 0, 0))
// The sway vertex shader (MeshShader::Sway) also reads _Transform (matrix, identity) and
// _BaseHeight (float, 0): see MeshShader.
// Any other name is stored and can be read back (custom effects), but draws nothing.
// "_Color" is an alias of "_BaseColor" and "_BaseMap" of "_MainTex".
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A set of named values: floats, colours/vectors, matrices and textures.
class PropertySet {
public:
    using Value = std::variant<float, Vector4, Matrix4, std::shared_ptr<Texture>>;

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetMatrix(std::string_view name, const Matrix4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    /// The stored value, or the fallback when the name is absent or holds another kind.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    Color GetColor(std::string_view name, const Color& fallback = Color(0.0f)) const;
    Vector4 GetVector(std::string_view name, const Vector4& fallback = Vector4(0.0f)) const;
    Matrix4 GetMatrix(std::string_view name, const Matrix4& fallback = Matrix4(1.0f)) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    bool Has(std::string_view name) const;
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }
    const Value* Find(std::string_view name) const;

    struct Entry {
        std::string name;
        Value value;
    };
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    void Put(std::string_view name, Value value);
    std::vector<Entry> _entries;
};

/// Per-renderer overrides (Renderer::SetPropertyBlock copies it in).
class MaterialPropertyBlock : public PropertySet {
public:
    bool isEmpty() const { return Empty(); }
    bool HasProperty(std::string_view name) const { return Has(name); }
};

enum class ShadingModel { Lit, Unlit };

/// The vertex stage a material's meshes go through.
///  - Standard: the object's transform only.
///  - Sway: after the transform, each vertex is moved by the matrix _Transform, taken about the
///    object's origin in world-aligned axes, in proportion to its height above the origin:
///    nothing at the origin's height or below, fully at _BaseHeight and above (0 = fully
///    everywhere), per vertex. Many bushes can bend this way with one property block each and no change
///    to their transforms. Shadows cast keep the rest shape and swaying meshes receive none;
///    every swaying renderer is its own draw.
enum class MeshShader { Standard, Sway };
enum class BlendMode { Opaque, Transparent, Additive };

class Material final : public Object {
public:
    Material();
    explicit Material(std::string name, ShadingModel shading = ShadingModel::Lit);
    /// A copy with the same shading, blend and properties (Renderer::material() makes these).
    static std::shared_ptr<Material> Copy(const Material& source);
    /// The shared default: lit, white.
    static std::shared_ptr<Material> Default();
    /// Unlit, vertex-coloured and blended (sprites, billboards).
    static std::shared_ptr<Material> DefaultSprite();

    const char* TypeName() const override { return "Material"; }

    ShadingModel Shading() const { return _shading; }
    void SetShading(ShadingModel s) { _shading = s; ++_version; }
    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode b) { _blend = b; ++_version; }
    bool IsTransparent() const { return _blend != BlendMode::Opaque; }
    /// Draw order inside a pass; lower first (transparent objects are also sorted by distance).
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int q) { _renderQueue = q; }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    bool DoubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool on) { _doubleSided = on; }
    MeshShader Shader() const { return _shader; }
    void SetShader(MeshShader shader) { _shader = shader; ++_version; }

    void SetColor(std::string_view name, const Color& c) { _props.SetColor(name, c); ++_version; }
    void SetFloat(std::string_view name, float v) { _props.SetFloat(name, v); ++_version; }
    void SetVector(std::string_view name, const Vector4& v) { _props.SetVector(name, v); ++_version; }
    void SetMatrix(std::string_view name, const Matrix4& m) { _props.SetMatrix(name, m); ++_version; }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        _props.SetTexture(name, std::move(t));
        ++_version;
    }
    /// Values fall back to the built-in defaults above for known names, else to zero.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Matrix4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    /// Set on this material, or one of the built-in shader's properties.
    bool HasProperty(std::string_view name) const;

    // Convenience for the main colour and texture
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    /// Where the main texture starts and how often it repeats (uv' = uv * scale + offset).
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(Vector2 offset);
    Vector2 mainTextureScale() const;
    void SetMainTextureScale(Vector2 scale);

    const PropertySet& Properties() const { return _props; }
    uint64_t Version() const { return _version; }

private:
    ShadingModel _shading = ShadingModel::Lit;
    BlendMode _blend = BlendMode::Opaque;
    int _renderQueue = 2000;
    bool _castShadows = true;
    bool _doubleSided = false;
    MeshShader _shader = MeshShader::Standard;
    PropertySet _props;
    uint64_t _version = 1;
};

/// Canonical property name (aliases resolved): "_Color" -> "_BaseColor", "_BaseMap" -> "_MainTex".
std::string_view CanonicalPropertyName(std::string_view name);

}  // namespace engine
