/*
 * Stores shading parameters by name and answers lookups with a fallback for whatever was not set.
 * A PropertySet is a short list of named values of several types, searched from front to back,
 * with alias names folded into one on both writing and reading. A Material looks in its own set
 * first, then in a shared table of built-in defaults, and last falls back to zero, the identity
 * matrix or a null texture. A value of another type than the one asked for counts as absent.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

// Lets two spellings address one value: something set as "_Color" is found as "_BaseColor". Other
// names come back as the caller's own view, so the result must not outlive the string passed in.
std::string_view CanonicalPropertyName(std::string_view name) {
    if (name == "_Color") return "_BaseColor";
    if (name == "_BaseMap") return "_MainTex";
    return name;
}

// ---------------------------------------------------------------- property set

void PropertySet::Put(std::string_view name, Value value) {
    name = CanonicalPropertyName(name);
    for (auto& e : _entries)
        if (e.name == name) {
            // Replaces the type along with the value: a float put over a vector makes GetVector
            // return its fallback from then on.
            e.value = std::move(value);
            return;
        }
    _entries.push_back(Entry{std::string(name), std::move(value)});
}

// The pointer leads into the entry list, so it is good only until the next Put, which may move or
// overwrite the entry.
const PropertySet::Value* PropertySet::Find(std::string_view name) const {
    name = CanonicalPropertyName(name);
    for (const auto& e : _entries)
        if (e.name == name) return &e.value;
    return nullptr;
}

void PropertySet::SetFloat(std::string_view name, float value) { Put(name, value); }
// Colours are kept as Vector4, so a value set as a colour can be read as a vector and the other
// way round.
void PropertySet::SetColor(std::string_view name, const Color& value) { Put(name, Vector4(value)); }
void PropertySet::SetVector(std::string_view name, const Vector4& value) { Put(name, value); }
void PropertySet::SetMatrix(std::string_view name, const Matrix4& value) { Put(name, value); }
void PropertySet::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Put(name, std::move(value));
}

float PropertySet::GetFloat(std::string_view name, float fallback) const {
    const Value* v = Find(name);
    if (!v) return fallback;
    if (auto* f = std::get_if<float>(v)) return *f;
    return fallback;
}

Color PropertySet::GetColor(std::string_view name, const Color& fallback) const {
    return GetVector(name, fallback);
}

Vector4 PropertySet::GetVector(std::string_view name, const Vector4& fallback) const {
    const Value* v = Find(name);
    if (!v) return fallback;
    if (auto* c = std::get_if<Vector4>(v)) return *c;
    return fallback;
}

Matrix4 PropertySet::GetMatrix(std::string_view name, const Matrix4& fallback) const {
    const Value* v = Find(name);
    if (!v) return fallback;
    if (auto* m = std::get_if<Matrix4>(v)) return *m;
    return fallback;
}

// Null can mean a missing name, a value of another type or a texture stored as null; Has tells the
// first case from the others.
std::shared_ptr<Texture> PropertySet::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    if (!v) return nullptr;
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
    return nullptr;
}

bool PropertySet::Has(std::string_view name) const { return Find(name) != nullptr; }

// ---------------------------------------------------------------- material

namespace {

struct BuiltIn {
    std::string_view name;
    PropertySet::Value value;
};

const std::vector<BuiltIn>& BuiltIns() {
    // Allocated once and never freed, so the table stays usable while other static objects are
    // being destroyed.
    static const auto* list = new std::vector<BuiltIn>{
        {"_BaseColor", Vector4(1.0f)},  {"_EmissionColor", Vector4(0, 0, 0, 1)},
        {"_MainTex", std::shared_ptr<Texture>()}, {"_Metallic", 0.0f},
        {"_Smoothness", 0.5f},           {"_Dither", 0.0f},
        {"_Cutoff", 0.0f},               {"_MainTex_ST", Vector4(1, 1, 0, 0)},
    };
    return *list;
}

const PropertySet::Value* BuiltInValue(std::string_view name) {
    name = CanonicalPropertyName(name);
    for (const auto& b : BuiltIns())
        if (b.name == name) return &b.value;
    return nullptr;
}

// T has to be the exact type held in the table: asking for "_Metallic" as a Vector4 gives the
// fallback, since it is stored as a float.
template <typename T>
T BuiltInOr(std::string_view name, T fallback) {
    if (const auto* v = BuiltInValue(name))
        if (auto* t = std::get_if<T>(v)) return *t;
    return fallback;
}

}  // namespace

Material::Material() : Object("Material") {}

Material::Material(std::string name, ShadingModel shading) : Object(std::move(name)), _shading(shading) {}

// Properties are copied, so later edits to one material do not show in the other, but both point
// at the same textures. A field added to Material has to be added here by hand.
std::shared_ptr<Material> Material::Copy(const Material& source) {
    auto m = std::make_shared<Material>(source.Name(), source._shading);
    m->_blend = source._blend;
    m->_renderQueue = source._renderQueue;
    m->_castShadows = source._castShadows;
    m->_doubleSided = source._doubleSided;
    m->_shader = source._shader;
    m->_props = source._props;
    return m;
}

Vector2 Material::mainTextureOffset() const {
    Vector4 st = GetVector("_MainTex_ST");
    return {st.z, st.w};
}

// Scale and offset share one vector, so the current one is read first to keep the scale. On a
// fresh material an offset of (0.25, 0) stores (1, 1, 0.25, 0).
void Material::SetMainTextureOffset(Vector2 offset) {
    Vector4 st = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", {st.x, st.y, offset.x, offset.y});
}

Vector2 Material::mainTextureScale() const {
    Vector4 st = GetVector("_MainTex_ST");
    return {st.x, st.y};
}

void Material::SetMainTextureScale(Vector2 scale) {
    Vector4 st = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", {scale.x, scale.y, st.z, st.w});
}

// Every caller gets the same object, so a change made through it shows wherever the default is
// used.
std::shared_ptr<Material> Material::Default() {
    static auto* material = new std::shared_ptr<Material>(std::make_shared<Material>("Default"));
    return *material;
}

std::shared_ptr<Material> Material::DefaultSprite() {
    // The lambda sets the material up completely before the static is initialised, so no caller
    // sees it half configured.
    static auto* material = [] {
        auto m = std::make_shared<Material>("Sprite", ShadingModel::Unlit);
        m->SetBlend(BlendMode::Transparent);
        m->SetRenderQueue(3000);
        m->SetCastShadows(false);
        m->SetDoubleSided(true);
        return new std::shared_ptr<Material>(m);
    }();
    return *material;
}

Color Material::GetColor(std::string_view name) const {
    return _props.GetColor(name, BuiltInOr<Vector4>(name, Vector4(0.0f)));
}
float Material::GetFloat(std::string_view name) const {
    return _props.GetFloat(name, BuiltInOr<float>(name, 0.0f));
}
Vector4 Material::GetVector(std::string_view name) const {
    return _props.GetVector(name, BuiltInOr<Vector4>(name, Vector4(0.0f)));
}
Matrix4 Material::GetMatrix(std::string_view name) const { return _props.GetMatrix(name, Matrix4(1.0f)); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const { return _props.GetTexture(name); }
// True for the built-in names even on a material that never set them.
bool Material::HasProperty(std::string_view name) const {
    return _props.Has(name) || BuiltInValue(name) != nullptr;
}

}  // namespace engine
