// Designer-facing registration of the render module: component fields for scene files and the
// asset loaders.
#include "engine/render/RenderTypes.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace engine {

// The quoted strings are the names scene files use, so a C++ member can be renamed freely, but
// changing a string orphans the data already saved under it. The enum and Rect are described
// before the class whose fields have those types.
void Camera::RegisterType() {
    meta::Enum<CameraClearFlags>("CameraClearFlags")
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    meta::Struct<Rect>("Rect")
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    meta::Class<Camera>("Camera")
        .Base<Component>()
        .Field("_orthographic", &Camera::_orthographic)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_near", &Camera::_near)
        .Field("_far", &Camera::_far)
        .Field("_depth", &Camera::_depth)
        .Field("_clearFlags", &Camera::_clearFlags)
        .Field("_background", &Camera::_background)
        .Field("_rect", &Camera::_rect)
        .Field("_cullingMask", &Camera::_cullingMask);
}

void Light::RegisterType() {
    meta::Enum<LightType>("LightType").Value("Directional", LightType::Directional).Value("Point", LightType::Point);
    meta::Enum<LightShadows>("LightShadows")
        .Value("None", LightShadows::None)
        .Value("Hard", LightShadows::Hard)
        .Value("Soft", LightShadows::Soft);
    meta::Class<Light>("Light")
        .Base<Component>()
        .Field("_type", &Light::_type)
        .Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Field("_range", &Light::_range)
        .Field("_shadows", &Light::_shadows)
        .Field("_shadowStrength", &Light::_shadowStrength)
        .Field("_cullingMask", &Light::_cullingMask);
}

// These are static members because the member pointers name private fields, which a free function
// could not reach.
void MeshFilter::RegisterType() {
    meta::Class<MeshFilter>("MeshFilter")
        .Base<Component>()
        .Field("_mesh", &MeshFilter::_mesh)
        .Field("_primitive", &MeshFilter::_primitive);
}

// Registers the fields shared by all renderers once; MeshRenderer and SpriteRenderer take them
// over through Base<Renderer>.
void Renderer::RegisterType() {
    meta::Class<Renderer>("Renderer")
        .Base<Component>()
        .Field("_materials", &Renderer::_materials)
        .Field("_castShadows", &Renderer::_castShadows)
        .Field("_receiveShadows", &Renderer::_receiveShadows)
        .Field("_sortingOrder", &Renderer::_sortingOrder);
}

// Adds no fields of its own: the cached _filter pointer is runtime state and stays out of scene
// files.
void MeshRenderer::RegisterType() { meta::Class<MeshRenderer>("MeshRenderer").Base<Renderer>(); }

void SpriteRenderer::RegisterType() {
    meta::Class<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("_sprite", &SpriteRenderer::_sprite)
        .Field("_color", &SpriteRenderer::_color)
        .Field("_flipX", &SpriteRenderer::_flipX)
        .Field("_flipY", &SpriteRenderer::_flipY);
}

namespace render {

namespace {

// Accepts an array of three or four numbers, or a string "#RRGGBB" or "#RRGGBBAA". On false, `out`
// may already be partly written (the array [1, 0, "x"] sets two components first), so callers must
// discard it.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            // Array components are taken as they stand, neither divided by 255 nor clamped, so
            // values above 1 get through.
            out[int(i)] = j[i].get<float>();
        }
        if (j.size() == 3) out.a = 1.0f;
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so the six-digit form, which fills only three entries, comes out
        // opaque.
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            std::string pair = s.substr(1 + i * 2, 2);
            char* end = nullptr;
            v[i] = unsigned(std::strtoul(pair.c_str(), &end, 16));
            // strtoul stops at the first character that is not a hex digit: for "4G" it ends after
            // one character, and the colour is refused.
            if (end != pair.c_str() + 2) return false;
        }
        // "#FF8000" gives 255, 128, 0, 255 and so about (1, 0.5, 0, 1).
        out = Color(v[0], v[1], v[2], v[3]) / 255.0f;
        return true;
    }
    return false;
}

// Strict reader: one unknown key or bad value drops the half-built material and returns null with
// the reason in `error`. Keys left out keep the Material defaults (lit, opaque, queue 2000).
std::shared_ptr<Material> LoadMaterial(const AssetFile& f, std::string& error) {
    std::ifstream in(f.file);
    // With exceptions off, bad syntax gives a discarded value. A file that can't be opened reads
    // as empty input and ends the same way.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto mat = std::make_shared<Material>(f.path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "shading" && v.is_string()) {
            std::string s = v.get<std::string>();
            // The comma operator sets `error` first and then returns the null pointer; the other
            // failures below do the same.
            if (s != "Lit" && s != "Unlit") return error = "shading must be Lit or Unlit", nullptr;
            mat->SetShading(s == "Lit" ? ShadingModel::Lit : ShadingModel::Unlit);
        } else if (key == "blend" && v.is_string()) {
            std::string s = v.get<std::string>();
            if (s == "Opaque") {
                mat->SetBlend(BlendMode::Opaque);
            } else if (s == "Transparent" || s == "Additive") {
                mat->SetBlend(s == "Transparent" ? BlendMode::Transparent : BlendMode::Additive);
                // Blended materials move behind the default queue of 2000. An explicit renderQueue
                // wins whichever of the two keys is visited first.
                if (!j.contains("renderQueue")) mat->SetRenderQueue(3000);
            } else {
                return error = "blend must be Opaque, Transparent or Additive", nullptr;
            }
        } else if (key == "shader" && v.is_string()) {
            std::string s = v.get<std::string>();
            if (s != "Standard" && s != "Sway") return error = "shader must be Standard or Sway", nullptr;
            mat->SetShader(s == "Sway" ? MeshShader::Sway : MeshShader::Standard);
        } else if (key == "renderQueue" && v.is_number_integer()) {
            mat->SetRenderQueue(v.get<int>());
        } else if (key == "castShadows" && v.is_boolean()) {
            mat->SetCastShadows(v.get<bool>());
        } else if (key == "doubleSided" && v.is_boolean()) {
            mat->SetDoubleSided(v.get<bool>());
        } else if (key == "properties" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                Color c;
                if (p.value().is_number()) {
                    mat->SetFloat(p.key(), p.value().get<float>());
                } else if (p.value().is_string() && p.value().get<std::string>().rfind('#', 0) != 0) {
                    auto tex = AssetDatabase::Get().Load<Texture>(p.value().get<std::string>());
                    // A texture that fails to load doesn't fail the material; the placeholder
                    // takes its slot.
                    mat->SetTexture(p.key(), tex ? tex : Texture::Placeholder());
                } else if (ReadColor(p.value(), c)) {
                    mat->SetColor(p.key(), c);
                } else {
                    return error = "properties." + p.key() + ": expected a number, a colour or a texture path", nullptr;
                }
            }
        } else {
            // Known keys land here too when their value has the wrong type, because each branch
            // tests both.
            return error = "unknown or mistyped key '" + key + "'", nullptr;
        }
    }
    return mat;
}

}  // namespace

void RegisterTypes() {
    Camera::RegisterType();
    Light::RegisterType();
    MeshFilter::RegisterType();
    Renderer::RegisterType();
    MeshRenderer::RegisterType();
    SpriteRenderer::RegisterType();

    AssetDatabase& db = AssetDatabase::Get();
    // The Texture loader stands for all five: it is registered first, so finding it means an
    // earlier call did the rest. The component registrations above run on every call.
    if (db.HasLoader(typeid(Texture))) return;
    // Missing art still loads as the placeholder (Texture::Load logs it once).
    db.RegisterLoader<Texture>("Texture", {".png", ".jpg"}, [](const AssetFile& f, std::string&) {
        return Texture::Load(f.file.string());
    });
    db.RegisterLoader<Sprite>("Sprite", {".png", ".jpg"}, [](const AssetFile& f, std::string&) {
        auto sprite = Sprite::Create(Texture::Load(f.file.string()));
        sprite->SetName(f.path);
        return sprite;
    });
    db.RegisterLoader<Model>("Model", {".glb", ".gltf"}, [](const AssetFile& f, std::string&) {
        return Model::Load(f.file.string());
    });
    // Yields geometry only; the model's materials are not carried along and must be assigned to
    // the renderer, one per sub-mesh in MergedMaterials() order.
    db.RegisterLoader<Mesh>("Mesh", {".glb", ".gltf"}, [](const AssetFile& f, std::string&) {
        auto mesh = Model::Load(f.file.string())->MergedMesh();
        mesh->SetName(f.path);
        return mesh;
    });
    // The one loader here that reports failure through `error`; the others ignore that parameter.
    db.RegisterLoader<Material>("Material", {".mat.json"}, &LoadMaterial);
}

}  // namespace render

}  // namespace engine
