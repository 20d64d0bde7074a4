// glTF 2.0 loading. glTF is right-handed (+z towards the viewer of the model's front); the
// engine's world is left-handed with +z forward, so x is mirrored on import and triangle
// winding reversed, which keeps a model's front facing +z and its faces outward.
#include "engine/render/Model.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderInternal.h"

#include <SDL.h>
#include <SDL_image.h>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NOEXCEPTION
#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <filesystem>
#include <functional>
#include <unordered_map>

namespace engine {

namespace {

// Process-wide map from the path string passed to Model::Load to the finished model. It is
// allocated on first use and never destroyed, so it stays usable even while other statics are
// being torn down at exit.
std::unordered_map<std::string, std::shared_ptr<Model>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Model>>();
    return *cache;
}

// Image decoder handed to tinygltf, whose built-in one is compiled out by TINYGLTF_NO_STB_IMAGE.
// It turns what SDL_image can read into tightly packed 8-bit RGBA, the only layout MakeTexture
// accepts; on failure it appends the reason to err and returns false.
bool LoadImageWithSdl(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, size);
    // The second argument makes IMG_Load_RW close rw, even when decoding fails, so rw needs no
    // cleanup here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as
    // R, G, B, A.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        // SDL_image shares SDL's error string, so this also reports a failed conversion.
        if (err) *err += std::string("image: ") + IMG_GetError();
        return false;
    }
    image->width = rgba->w;
    image->height = rgba->h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because a surface's pitch may be larger than width * 4, while
    // the destination has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image->image[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Reads an accessor as floats (normalised integers scaled to 0..1), `comps` per element.
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, int comps, std::vector<float>& out) {
    if (accessorIndex < 0 || accessorIndex >= int(m.accessors.size())) return false;
    const auto& acc = m.accessors[size_t(accessorIndex)];
    if (acc.bufferView < 0 || acc.bufferView >= int(m.bufferViews.size())) return false;
    const auto& view = m.bufferViews[size_t(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= int(m.buffers.size())) return false;
    const auto& buf = m.buffers[size_t(view.buffer)];
    int n = tinygltf::GetNumComponentsInType(uint32_t(acc.type));
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType));
    if (n <= 0 || csize <= 0) return false;
    // A byteStride of 0 means tightly packed: a float VEC3 then advances 3 * 4 = 12 bytes per
    // element.
    size_t stride = view.byteStride ? view.byteStride : size_t(n * csize);
    size_t start = view.byteOffset + acc.byteOffset;
    // The last element needs only its own bytes, not a full stride. With 24 positions of 12 bytes
    // at stride 32, the data must reach start + 32 * 23 + 12 = start + 748. An empty accessor
    // skips the test, since count - 1 would wrap around.
    if (acc.count > 0 && start + stride * (acc.count - 1) + size_t(n * csize) > buf.data.size()) return false;
    out.assign(acc.count * size_t(comps), 0.0f);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buf.data.data() + start + stride * i;
        for (int c = 0; c < std::min(n, comps); ++c) {
            const unsigned char* q = p + c * csize;
            float v = 0;
            switch (acc.componentType) {
                // memcpy is used because buffer offsets give no guarantee of alignment for a
                // float; the 16-bit cases do the same.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = acc.normalized ? *q / 255.0f : *q; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = acc.normalized ? s / 65535.0f : s;
                    break;
                }
                // Signed normalised values map to -1..1. The clamp is for the lowest one: -128 /
                // 127 is about -1.008 and becomes -1.
                case TINYGLTF_COMPONENT_TYPE_BYTE: v = acc.normalized ? std::max(int8_t(*q) / 127.0f, -1.0f) : int8_t(*q); break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, q, 2);
                    v = acc.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                    break;
                }
                default: return false;
            }
            out[i * size_t(comps) + size_t(c)] = v;
        }
    }
    return true;
}

// Widens 8-, 16- or 32-bit indices to 32 bits. The values are not compared with the vertex count
// here; Convert does that as it builds triangles.
bool ReadIndices(const tinygltf::Model& m, int accessorIndex, std::vector<uint32_t>& out) {
    if (accessorIndex < 0 || accessorIndex >= int(m.accessors.size())) return false;
    const auto& acc = m.accessors[size_t(accessorIndex)];
    if (acc.bufferView < 0 || acc.bufferView >= int(m.bufferViews.size())) return false;
    const auto& view = m.bufferViews[size_t(acc.bufferView)];
    const auto& buf = m.buffers[size_t(view.buffer)];
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType));
    if (csize <= 0) return false;
    size_t stride = view.byteStride ? view.byteStride : size_t(csize);
    size_t start = view.byteOffset + acc.byteOffset;
    // As in ReadFloats, the last index needs only its own size, and count 0 must skip the
    // subtraction.
    if (acc.count > 0 && start + stride * (acc.count - 1) + size_t(csize) > buf.data.size()) return false;
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buf.data.data() + start + stride * i;
        uint32_t v = 0;
        if (csize == 1) v = *p;
        else if (csize == 2) { uint16_t s; std::memcpy(&s, p, 2); v = s; }
        else std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

// Returns null when there is no such texture, so the material keeps its own main texture, and the
// placeholder when the image has no usable RGBA pixels. Results are kept in made by image index
// rather than texture index, so two glTF textures over one image share a single Texture.
std::shared_ptr<Texture> MakeTexture(const tinygltf::Model& m, int textureIndex,
                                     std::unordered_map<int, std::shared_ptr<Texture>>& made) {
    if (textureIndex < 0 || textureIndex >= int(m.textures.size())) return nullptr;
    int source = m.textures[size_t(textureIndex)].source;
    if (source < 0 || source >= int(m.images.size())) return nullptr;
    if (auto it = made.find(source); it != made.end()) return it->second;
    const auto& img = m.images[size_t(source)];
    if (img.width <= 0 || img.height <= 0 || img.component != 4 || img.image.empty()) return Texture::Placeholder();
    auto tex = Texture::Create(img.width, img.height);
    tex->SetPixels(0, 0, img.width, img.height, img.image.data(), img.width * 4, true);
    tex->SetName(img.name.empty() ? img.uri : img.name);
    // Repeat is glTF's default wrap mode.
    tex->SetWrap(WrapMode::Repeat);
    made[source] = tex;
    return tex;
}

// Builds a new material on each call; sharing between primitives comes from the map in Convert. An
// index outside the list, such as -1 for a primitive without a material, gives a material with its
// default settings.
std::shared_ptr<Material> MakeMaterial(const tinygltf::Model& m, int index,
                                       std::unordered_map<int, std::shared_ptr<Texture>>& textures) {
    auto mat = std::make_shared<Material>();
    if (index < 0 || index >= int(m.materials.size())) return mat;
    const auto& src = m.materials[size_t(index)];
    mat->SetName(src.name.empty() ? "Material" : src.name);
    const auto& pbr = src.pbrMetallicRoughness;
    // Factors are applied only when they have the expected length, so indexing them cannot run
    // past the end.
    if (pbr.baseColorFactor.size() == 4)
        mat->SetColor("_BaseColor", Color(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                                          pbr.baseColorFactor[3]));
    if (auto tex = MakeTexture(m, pbr.baseColorTexture.index, textures)) mat->SetMainTexture(tex);
    if (src.emissiveFactor.size() == 3)
        mat->SetColor("_EmissionColor", Color(src.emissiveFactor[0], src.emissiveFactor[1], src.emissiveFactor[2], 1));
    mat->SetFloat("_Metallic", float(pbr.metallicFactor));
    // Smoothness is the complement of roughness: a roughness of 0.25 becomes 0.75.
    mat->SetFloat("_Smoothness", 1.0f - float(pbr.roughnessFactor));
    // Blended materials change both blend mode and render queue, masked ones only get a cutoff,
    // and any other alpha mode keeps the material's defaults.
    if (src.alphaMode == "BLEND") {
        mat->SetBlend(BlendMode::Transparent);
        mat->SetRenderQueue(3000);
    } else if (src.alphaMode == "MASK") {
        mat->SetFloat("_Cutoff", float(src.alphaCutoff));
    }
    mat->SetDoubleSided(src.doubleSided);
    return mat;
}

// Mirrors a right-handed glTF pose into the engine's frame (x negated).
void MirrorPose(Model::Node& node) {
    node.position.x = -node.position.x;
    node.rotation = Quaternion(node.rotation.w, node.rotation.x, -node.rotation.y, -node.rotation.z);
}

std::shared_ptr<Model> PlaceholderModel(const std::string& path) {
    auto model = std::make_shared<Model>();
    auto mat = std::make_shared<Material>("Missing");
    mat->SetMainTexture(Texture::Placeholder());
    // CreatePrimitive gives a fresh cube; the shared one from Mesh::Primitive must not be used,
    // because this mesh is renamed and marked as a placeholder.
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    mesh->SetName(path);
    mesh->MarkPlaceholder();
    model->meshes.push_back({mesh, {mat}});
    model->nodes.push_back(Model::Node{"Missing", -1, Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(1.0f), 0});
    return model;
}

}  // namespace

// Does the work behind Model::Load and, as a friend of Model, fills in its private fields. Convert
// reports failure by returning null with a reason in err, and Load turns that into the
// placeholder, so callers of Load always receive a model.
struct ModelLoader {
    static std::shared_ptr<Model> Load(const std::string& path) {
        std::string file = render::ResolveContentPath(path);
        tinygltf::TinyGLTF loader;
        // This has to be set before the file is loaded, because images are decoded during parsing.
        loader.SetImageLoader(&LoadImageWithSdl, nullptr);
        tinygltf::Model gm;
        std::string err, warn;
        bool binary = std::filesystem::path(file).extension() == ".glb";
        bool ok = binary ? loader.LoadBinaryFromFile(&gm, &err, &warn, file)
                         : loader.LoadASCIIFromFile(&gm, &err, &warn, file);
        std::shared_ptr<Model> model;
        if (ok) model = Convert(gm, err);
        if (!model) {
            // The log line needs some reason even if the parser gave none; trailing line breaks
            // are then trimmed to keep it on one line.
            if (err.empty()) err = "no file";
            while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
            Log::Error("Model '{}' could not be loaded ({}); showing a placeholder cube", path, err);
            model = PlaceholderModel(path);
            model->_placeholder = true;
        }
        // Stores the path as the caller gave it, not the resolved file, and names the model after
        // its stem: "models/lantern.glb" becomes "lantern".
        model->_path = path;
        model->SetName(std::filesystem::path(path).stem().string());
        return model;
    }

    // Builds meshes first and nodes second, because a node's mesh index is checked against the
    // finished list. Each glTF mesh yields exactly one entry, even if none of its primitives are
    // usable, so glTF mesh indices work unchanged in model->meshes.
    static std::shared_ptr<Model> Convert(const tinygltf::Model& gm, std::string& err) {
        auto model = std::make_shared<Model>();
        std::unordered_map<int, std::shared_ptr<Texture>> textures;
        std::unordered_map<int, std::shared_ptr<Material>> materials;
        for (const auto& gmesh : gm.meshes) {
            auto mesh = std::make_shared<Mesh>(gmesh.name.empty() ? "Mesh" : gmesh.name);
            Model::MeshEntry entry{mesh, {}};
            for (const auto& prim : gmesh.primitives) {
                // An unset mode (-1) counts as triangles, the glTF default. Primitives skipped
                // here or for lack of POSITION add neither a sub-mesh nor a material, which keeps
                // those two lists in step.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
                auto posIt = prim.attributes.find("POSITION");
                if (posIt == prim.attributes.end()) continue;
                std::vector<float> pos, nrm, uv, col;
                // A missing POSITION only skips the primitive, but an unreadable one fails the
                // whole model.
                if (!ReadFloats(gm, posIt->second, 3, pos)) {
                    err = "bad POSITION data";
                    return nullptr;
                }
                size_t count = pos.size() / 3;
                // Optional attributes count as present only when they hold one element per
                // position. A mismatch is treated as absence, not as an error, and the vertex loop
                // fills in a default.
                auto get = [&](const char* name, int comps, std::vector<float>& out) {
                    auto it = prim.attributes.find(name);
                    return it != prim.attributes.end() && ReadFloats(gm, it->second, comps, out) &&
                           out.size() == count * size_t(comps);
                };
                bool hasN = get("NORMAL", 3, nrm), hasUV = get("TEXCOORD_0", 2, uv);
                bool hasC = false;
                if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end()) {
                    col.clear();
                    hasC = ReadFloats(gm, it->second, 4, col) && col.size() == count * 4;
                    // RGB colours were read into four components, leaving alpha at 0; without this
                    // they would be fully transparent.
                    if (hasC && tinygltf::GetNumComponentsInType(uint32_t(gm.accessors[size_t(it->second)].type)) == 3)
                        for (size_t i = 0; i < count; ++i) col[i * 4 + 3] = 1.0f;
                }
                std::vector<uint32_t> idx;
                if (prim.indices >= 0) {
                    if (!ReadIndices(gm, prim.indices, idx)) {
                        err = "bad index data";
                        return nullptr;
                    }
                } else {
                    // Without an index accessor, the vertices form triangles in the order they are
                    // stored.
                    idx.resize(count);
                    for (size_t i = 0; i < count; ++i) idx[i] = uint32_t(i);
                }
                // Primitives share one vertex array, so their indices are shifted by the vertices
                // already there: with 24 earlier vertices, index 5 becomes 29.
                uint32_t base = uint32_t(mesh->positions.size());
                bool needColors = hasC || !mesh->colors.empty();
                // colors must be empty or match positions in length. When the first coloured
                // primitive follows uncoloured ones, the earlier vertices are filled with white;
                // later uncoloured primitives get white in the loop below.
                if (needColors && mesh->colors.size() < mesh->positions.size())
                    mesh->colors.resize(mesh->positions.size(), Color(1.0f));
                for (size_t i = 0; i < count; ++i) {
                    mesh->positions.push_back(Vector3(-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
                    // The up vector only keeps the arrays equal in length; RecalculateNormals
                    // replaces it once this primitive's triangles exist.
                    mesh->normals.push_back(hasN ? Vector3(-nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]) : Vector3(0, 1, 0));
                    // glTF counts v from the top of the image, so it is flipped: 0.25 becomes
                    // 0.75.
                    mesh->uvs.push_back(hasUV ? Vector2(uv[i * 2], 1.0f - uv[i * 2 + 1]) : Vector2(0.0f));
                    if (needColors)
                        mesh->colors.push_back(hasC ? Color(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3])
                                                    : Color(1.0f));
                }
                Mesh::SubMesh sub{uint32_t(mesh->indices.size()), 0};
                // Leftover indices that do not complete a triangle are dropped: 7 indices give two
                // triangles.
                for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                    // Indices are tested before base is added, so a primitive cannot reach another
                    // primitive's vertices.
                    if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) {
                        err = "index out of range";
                        return nullptr;
                    }
                    // Mirroring x flips handedness: swap two corners to keep faces outward.
                    mesh->indices.insert(mesh->indices.end(), {base + idx[t], base + idx[t + 2], base + idx[t + 1]});
                }
                // Counted from what was really added, so dropped leftovers are not included.
                sub.indexCount = uint32_t(mesh->indices.size()) - sub.firstIndex;
                mesh->subMeshes.push_back(sub);
                if (!hasN) {
                    // Flat-ish fallback: smooth normals over this primitive only would need a
                    // second pass; recomputing for the whole mesh is fine for generated models.
                    mesh->RecalculateNormals();
                }
                // Primitives with the same material index share one Material across the whole
                // model, including those with index -1. operator[] inserts a null entry the first
                // time, which is then filled.
                auto& mat = materials[prim.material];
                if (!mat) mat = MakeMaterial(gm, prim.material, textures);
                entry.materials.push_back(mat);
            }
            // Recomputes the bounds and bumps the mesh for upload, so it has to follow the last
            // change to the arrays.
            mesh->UploadChanged();
            model->meshes.push_back(std::move(entry));
        }
        // Nodes keep their glTF order and none is skipped, so the child indices in the file can be
        // used directly when parents are linked.
        for (size_t i = 0; i < gm.nodes.size(); ++i) {
            const auto& gn = gm.nodes[i];
            Model::Node node;
            node.name = gn.name.empty() ? "Node" + std::to_string(i) : gn.name;
            // A mesh index out of range becomes -1; Instantiate and the merge functions index
            // meshes with any value that is not negative.
            node.mesh = gn.mesh >= 0 && gn.mesh < int(model->meshes.size()) ? gn.mesh : -1;
            // glTF matrices and glm are both column-major, so the 16 values copy straight across.
            // A node can hold only position, rotation and scale, so skew and perspective from the
            // decomposition are discarded.
            if (gn.matrix.size() == 16) {
                Matrix4 mtx;
                for (int k = 0; k < 16; ++k) glm::value_ptr(mtx)[k] = float(gn.matrix[size_t(k)]);
                Vector3 skew;
                Vector4 persp;
                glm::decompose(mtx, node.scale, node.rotation, node.position, skew, persp);
            } else {
                if (gn.translation.size() == 3)
                    node.position = Vector3(gn.translation[0], gn.translation[1], gn.translation[2]);
                // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
                if (gn.rotation.size() == 4)
                    node.rotation = Quaternion(float(gn.rotation[3]), float(gn.rotation[0]), float(gn.rotation[1]),
                                               float(gn.rotation[2]));
                if (gn.scale.size() == 3) node.scale = Vector3(gn.scale[0], gn.scale[1], gn.scale[2]);
            }
            MirrorPose(node);
            model->nodes.push_back(node);
        }
        // glTF lists children but Node stores its parent, so links are inverted in a second pass,
        // once every node exists. If two nodes claim the same child, the later one wins.
        for (size_t i = 0; i < gm.nodes.size(); ++i)
            for (int child : gm.nodes[i].children)
                if (child >= 0 && child < int(model->nodes.size())) model->nodes[size_t(child)].parent = int(i);
        // A file with meshes but no nodes still shows its meshes.
        if (model->nodes.empty())
            for (size_t i = 0; i < model->meshes.size(); ++i)
                model->nodes.push_back(Model::Node{model->meshes[i].mesh->Name(), -1, Vector3(0.0f),
                                                   Quaternion(1, 0, 0, 0), Vector3(1.0f), int(i)});
        if (model->meshes.empty()) {
            err = "no meshes";
            return nullptr;
        }
        return model;
    }
};

// Placeholders are cached too, so a missing file is logged once and not tried again until
// ClearCache. The key is the exact string: two spellings of one path load two models.
std::shared_ptr<Model> Model::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto model = ModelLoader::Load(path);
    cache.emplace(path, model);
    return model;
}

// Drops only the cache's references. Models still held elsewhere stay alive, and the next Load of
// the same path reads the file again and returns a different object.
void Model::ClearCache() { Cache().clear(); }

// Creates one object per node, including nodes without a mesh, because those still carry
// transforms for their children. Meshes are passed on by shared pointer, so editing one through an
// instance affects every other instance.
GameObject* Model::Instantiate(Transform* parent) const {
    GameObject* root = GameObject::Create(Name().empty() ? "Model" : Name(), parent);
    std::vector<GameObject*> made(nodes.size(), nullptr);
    // Creates a node's parent before the node itself, since a parent may come later in the list.
    // If node 0 has parent 1, make(0) first creates 1, and the loop's later make(1) finds it in
    // made. It is a std::function so that it can call itself.
    std::function<GameObject*(size_t)> make = [&](size_t i) -> GameObject* {
        if (made[i]) return made[i];
        const Node& n = nodes[i];
        // Nodes with no parent, a parent out of range or themselves as parent hang directly under
        // the root.
        Transform* p = n.parent >= 0 && size_t(n.parent) < nodes.size() && size_t(n.parent) != i
                           ? make(size_t(n.parent))->transform()
                           : root->transform();
        GameObject* go = GameObject::Create(n.name, p);
        // The pose is relative to the parent, so these are the local setters.
        go->transform()->SetLocalPosition(n.position);
        go->transform()->SetLocalRotation(n.rotation);
        go->transform()->SetLocalScale(n.scale);
        if (n.mesh >= 0) {
            const MeshEntry& e = meshes[size_t(n.mesh)];
            go->AddComponent<MeshFilter>()->SetMesh(e.mesh);
            go->AddComponent<MeshRenderer>()->SetSharedMaterials(e.materials);
        }
        made[i] = go;
        return go;
    };
    for (size_t i = 0; i < nodes.size(); ++i) make(i);
    return root;
}

namespace {
// Node-to-model transform: scale is applied first, then rotation, then translation, then the
// parents' matrices. With a parent at x = 1 scaled by 2 and a child at x = 3, the child's origin
// lands at 1 + 2 * 3 = 7.
Matrix4 NodeMatrix(const std::vector<Model::Node>& nodes, size_t i, int depth = 0) {
    const Model::Node& n = nodes[i];
    Matrix4 local = glm::translate(Matrix4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
                    glm::scale(Matrix4(1.0f), n.scale);
    // The depth limit ends the recursion if the parent links form a loop; beyond it, higher
    // ancestors are ignored.
    if (n.parent < 0 || size_t(n.parent) >= nodes.size() || depth > 64) return local;
    return NodeMatrix(nodes, size_t(n.parent), depth + 1) * local;
}
}  // namespace

// Bakes each node's transform into a copy of its mesh, so a mesh used by two nodes appears twice.
// The source meshes are left unchanged.
std::shared_ptr<Mesh> Model::MergedMesh() const {
    auto out = std::make_shared<Mesh>(Name());
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].mesh < 0) continue;
        const Mesh& src = *meshes[size_t(nodes[i].mesh)].mesh;
        Matrix4 m = NodeMatrix(nodes, i);
        // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1,
        // 1), the direction (1, 1, 0) becomes (0.5, 1, 0), which is then normalised.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        // A negative determinant, as from scale (-1, 1, 1), turns triangles inside out; swapping
        // two corners below restores the clockwise front faces.
        bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        uint32_t base = uint32_t(out->positions.size());
        // Same rule as in Convert: once any source has colours, vertices merged earlier are filled
        // with white so that colors stays parallel to positions.
        if (!src.colors.empty() && out->colors.size() < out->positions.size())
            out->colors.resize(out->positions.size(), Color(1.0f));
        for (size_t v = 0; v < src.positions.size(); ++v) {
            out->positions.push_back(Vector3(m * Vector4(src.positions[v], 1.0f)));
            out->normals.push_back(glm::normalize(nm * (v < src.normals.size() ? src.normals[v] : Vector3(0, 1, 0))));
            out->uvs.push_back(v < src.uvs.size() ? src.uvs[v] : Vector2(0.0f));
            if (!src.colors.empty() || !out->colors.empty())
                out->colors.push_back(v < src.colors.size() ? src.colors[v] : Color(1.0f));
        }
        // A source without sub-meshes still counts as one, covering all its indices.
        // MergedMaterials relies on the same count.
        for (int s = 0; s < src.SubMeshCount(); ++s) {
            Mesh::SubMesh sm = src.GetSubMesh(s);
            Mesh::SubMesh dst{uint32_t(out->indices.size()), sm.indexCount};
            for (uint32_t k = 0; k + 2 < sm.indexCount; k += 3) {
                uint32_t a = src.indices[sm.firstIndex + k], b = src.indices[sm.firstIndex + k + 1],
                         c = src.indices[sm.firstIndex + k + 2];
                if (mirrored) std::swap(b, c);
                out->indices.insert(out->indices.end(), {base + a, base + b, base + c});
            }
            out->subMeshes.push_back(dst);
        }
    }
    // Bounds are computed only now, from the transformed positions.
    out->UploadChanged();
    if (_placeholder) out->MarkPlaceholder();
    return out;
}

// Walks nodes and sub-meshes in the same order as MergedMesh, so entry i belongs to its sub-mesh
// i; a change to the order or the skipping in one must be made in the other. Sub-meshes without a
// material get the default one, so later entries do not shift.
std::vector<std::shared_ptr<Material>> Model::MergedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (const Node& n : nodes) {
        if (n.mesh < 0) continue;
        const MeshEntry& e = meshes[size_t(n.mesh)];
        for (int s = 0; s < e.mesh->SubMeshCount(); ++s)
            out.push_back(size_t(s) < e.materials.size() ? e.materials[size_t(s)] : Material::Default());
    }
    return out;
}

}  // namespace engine
