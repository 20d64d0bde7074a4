/*
 * Keeps the list of enabled renderers and implements the mesh and sprite renderers on top of it.
 * OnEnable and OnDisable maintain the list that All exposes, with each renderer remembering its
 * index in _slot. Materials are shared until material() makes a private copy. Mesh and sprite
 * renderers each work out their world bounds from the object's transform.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static auto* list = new std::vector<Renderer*>();
    return *list;
}
}  // namespace

// Returns the live list: enabling or disabling a renderer while looping over it changes the list
// under the loop.
const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::OnEnable() {
    _slot = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    auto& list = Registry();
    // Checking that the slot really holds this renderer makes a repeated disable harmless.
    if (_slot >= 0 && _slot < static_cast<int>(list.size()) && list[size_t(_slot)] == this) {
        // Keep enable order: erase (renderers come and go rarely compared with frames).
        list.erase(list.begin() + _slot);
        // Everything behind the gap moved down by one, so the stored slots must follow: after
        // removing slot 1 of three, the renderer in slot 2 becomes slot 1.
        for (size_t i = size_t(_slot); i < list.size(); ++i) list[i]->_slot = static_cast<int>(i);
    }
    _slot = -1;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (_materials.empty())
        _materials.push_back(std::move(m));
    else
        _materials.front() = std::move(m);
    // The new material belongs to the caller, so the next material() call must copy it again.
    _ownsMaterialCopy = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    _materials = std::move(m);
    _ownsMaterialCopy = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (!_ownsMaterialCopy) {
        auto source = sharedMaterial();
        auto copy = Material::Copy(source ? *source : *Material::Default());
        copy->SetName(copy->Name() + " (Instance)");
        // SetSharedMaterial clears _ownsMaterialCopy, so the flag has to be set after this call;
        // otherwise every material() call would make another copy. Only the first material is
        // replaced.
        SetSharedMaterial(copy);
        _ownsMaterialCopy = true;
    }
    return _materials.front();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }

// ---------------------------------------------------------------- mesh filter

const std::shared_ptr<Mesh>& MeshFilter::mesh() const {
    // Resolves the primitive name on first use and keeps the result. The loop tries the values 0
    // to Torus, so a primitive numbered after Torus would not be found.
    if (!_mesh && !_primitive.empty()) {
        for (int t = 0; t <= int(PrimitiveType::Torus); ++t)
            if (_primitive == Mesh::PrimitiveName(PrimitiveType(t))) _mesh = Mesh::Primitive(PrimitiveType(t));
        if (!_mesh) {
            Log::Error("MeshFilter on '{}': no built-in mesh '{}'; showing a cube", gameObject() ? gameObject()->Path() : "", _primitive);
            // Storing the cube also keeps the error from being logged again on the next call.
            _mesh = Mesh::Primitive(PrimitiveType::Cube);
        }
    }
    return _mesh;
}

// ---------------------------------------------------------------- mesh renderer

Mesh* MeshRenderer::DrawnMesh() const {
    // The cached filter is reused while it still belongs to this object and looked up again
    // otherwise.
    if (!_filter || _filter->gameObject() != gameObject()) _filter = GetComponent<MeshFilter>();
    return _filter ? _filter->mesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    Mesh* mesh = DrawnMesh();
    Bounds local = mesh ? mesh->bounds() : Bounds{};
    return local.Transformed(transform()->LocalToWorldMatrix());
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent,
                            std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name.empty() ? Mesh::PrimitiveName(type) : std::move(name), parent);
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material ? std::move(material) : Material::Default());
    return go;
}

// ---------------------------------------------------------------- sprites

SpriteRenderer::SpriteRenderer() {
    // Sprites start with the default sprite material and, unlike other renderers, with both shadow
    // flags off.
    _materials.push_back(Material::DefaultSprite());
    _castShadows = false;
    _receiveShadows = false;
}

void SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    // Without a sprite the size is zero, so all four corners fall on the object's origin.
    Vector2 size = _sprite ? _sprite->worldSize() : Vector2(0.0f);
    Vector2 pivot = _sprite ? _sprite->pivot() : Vector2(0.5f);
    float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    // With width 2 and pivot x 0.25 the edges are -0.5 and 1.5; flipped they become 0.5 and -1.5.
    // Flipping a single axis reverses the winding of the corners.
    if (_flipX) x0 = -x0, x1 = -x1;  // mirror about the pivot; corner 0 keeps uv (0, 0)
    if (_flipY) y0 = -y0, y1 = -y1;
    const Matrix4& m = transform()->LocalToWorldMatrix();
    out[0] = Vector3(m * Vector4(x0, y0, 0, 1));
    out[1] = Vector3(m * Vector4(x0, y1, 0, 1));
    out[2] = Vector3(m * Vector4(x1, y1, 0, 1));
    out[3] = Vector3(m * Vector4(x1, y0, 0, 1));
}

Bounds SpriteRenderer::WorldBounds() const {
    Vector3 c[4];
    WorldCorners(c);
    // Starts from a zero-size box at the first corner so that the world origin is not included by
    // accident.
    Bounds b{c[0], Vector3(0.0f)};
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

}  // namespace engine
