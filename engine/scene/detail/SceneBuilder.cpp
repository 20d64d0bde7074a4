/*
 * Builds game objects from the JSON of scenes and prefabs, depth first, stopping at the first
 * error. Build handles one node: it creates an object and passes it to BuildInto, or hands a node
 * with a "prefab" key to BuildInstance, which calls Build on the prefab's document and then lays
 * the instance's own keys on top. File, object path, key path and id scope are state shared with
 * JsonContext, moved along as nodes are entered so that messages and deferred work record the
 * right place. Objects of a failed build stay until DestroyBuilt removes the roots listed in
 * _roots.
 */
#include "engine/scene/detail/SceneBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

namespace engine::scene::detail {

namespace {

// Keeps one key on the path for the length of a block, early returns included. Fail and Warn copy
// the path when called, so they must run while the KeyScope is alive.
struct KeyScope {
    meta::DecodeContext& ctx;
    KeyScope(meta::DecodeContext& c, std::string key) : ctx(c) { ctx.PushKey(std::move(key)); }
    ~KeyScope() { ctx.PopKey(); }
};

using namespace std::string_view_literals;

// string_views: comparing a key against them checks the length first.
constexpr std::string_view kObjectKeys[] = {"id",        "name",          "active",     "layer",   "tag",
                                            "transform", "rectTransform", "components", "children"};
// An instance accepts each key a plain object does, plus "prefab" and "overrides". These lists
// only decide which keys are rejected; a key added here has no effect until a method reads it.
constexpr std::string_view kInstanceKeys[] = {"id",         "prefab",   "name",      "active",
                                              "layer",      "tag",      "transform", "rectTransform",
                                              "components", "children", "overrides"};

// Copies of one component type an object may carry before the loader warns.
constexpr size_t kManyCopies = 64;

template <size_t N>
bool Allowed(const std::string_view (&keys)[N], std::string_view k) {
    return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view a) { return k == a; });
}

// Names, ids, types and paths: a number too large to read stands as a marker string, which
// is no text.
bool IsText(const json& j) {
    return j.is_string() && !meta::IsOutOfRangeNumber(j);
}

// A member or null, by reference (a `cond ? j[k] : json()` would copy the whole subtree).
const json& Member(const json& node, const char* key) {
    // One shared null for every miss keeps the returned reference valid after the call.
    // AddComponents and BuildChildren take null as an empty list, so an absent key and an explicit
    // null act alike.
    static const json none;
    auto it = node.find(key);
    return it == node.end() ? none : *it;
}

// An empty parent path marks the top level, where the name stands alone without a leading slash.
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

// Each scope is a heap allocation of its own, so the raw pointers held in _scope and in deferred
// work survive further growth of _scopes.
SceneBuilder::Scope& SceneBuilder::NewScope() {
    _scopes.push_back(std::make_unique<Scope>());
    return *_scopes.back();
}

// Scopes store object ids, not pointers, and the object is looked up on each call. A result that
// is missing or not a GameObject becomes null, which FindById reports as an unknown id.
GameObject* SceneBuilder::FindInScope(void* scope, const std::string& id) {
    auto* s = static_cast<Scope*>(scope);
    if (!s) return nullptr;
    auto it = s->ids.find(id);
    if (it == s->ids.end()) return nullptr;
    return dynamic_cast<GameObject*>(Object::Find(it->second));
}

// Counts the nodes written in this list and below it, skipping entries that are not objects. A
// prefab instance counts as one plus its own "children"; the objects inside the prefab are not
// included.
size_t SceneBuilder::CountNodes(const json& list) {
    if (!list.is_array()) return 0;
    size_t n = 0;
    for (const json& node : list) {
        if (!node.is_object()) continue;
        ++n;
        if (auto it = node.find("children"); it != node.end()) n += CountNodes(*it);
    }
    return n;
}

// Removes the listed roots in reverse order of creation, skipping entries that no longer resolve
// to an object.
void SceneBuilder::DestroyBuilt() {
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        if (GameObject* go = it->Get()) DestroyImmediate(go);
    _roots.clear();
}

// Returns null on failure, with the error already recorded by Fail. Scope and depth are put back
// either way, the object path only on success. A plain object's keys are checked before it is
// created; a failure after that leaves a partly built object for DestroyBuilt.
GameObject* SceneBuilder::Build(const json& node, Transform* parent, Scope& scope,
                                const std::string& parentPath) {
    void* savedScope = _scope;
    std::string savedPath = objectPath;
    _scope = &scope;
    // The outermost call records its parent so that nested calls can tell a top-level object from
    // a child: a child's parent is the transform of an object made during this build, which never
    // equals _outerParent.
    if (_depth++ == 0) _outerParent = parent;
    GameObject* result = nullptr;
    if (!node.is_object()) {
        objectPath = parentPath;
        Fail(fmt::format("expected an object, got {}", node.dump().substr(0, 40)));
    } else if (node.contains("prefab")) {
        // The mere presence of "prefab" picks this route; BuildInstance rejects a value that is
        // not text.
        result = BuildInstance(node, parent, scope, parentPath);
    } else {
        // One pass over the keys: checks them and finds the few the object itself needs.
        auto nameIt = node.find("name");
        const json* name = nameIt == node.end() ? nullptr : &*nameIt;
        // Set before the checks so that an unknown key is reported against this object. A missing
        // or non-text name shows as "GameObject".
        objectPath = Join(parentPath,
                          name && IsText(*name) ? name->get<std::string>() : std::string("GameObject"));
        bool hasTransform = false, hasRect = false, ok = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k == "name"sv) {
                continue;
            } else if (k == "transform"sv) {
                hasTransform = true;
            } else if (k == "rectTransform"sv) {
                hasRect = true;
            } else if (!Allowed(kObjectKeys, k)) {
                KeyScope key(*this, k);
                Fail(fmt::format("unknown key '{}' on an object", k));
                ok = false;
                break;
            }
        }
        if (ok && name && !IsText(*name)) {
            KeyScope key(*this, "name");
            Fail("expected a string");
            ok = false;
        }
        std::string objectName = name && ok ? name->get<std::string>() : std::string("GameObject");
        objectPath = Join(parentPath, objectName);
        // The kind of transform is fixed when the object is created below, so a node naming both
        // is refused first.
        if (ok && hasTransform && hasRect) {
            KeyScope key(*this, "rectTransform");
            Fail("an object has either a transform or a rectTransform");
            ok = false;
        }
        if (ok) {
            GameObject* go = hasRect ? GameObject::CreateUI(std::move(objectName), parent)
                                     : GameObject::Create(std::move(objectName), parent);
            ++_built;
            // Listed before BuildInto runs, so that DestroyBuilt also finds an object whose
            // contents failed.
            if (parent == _outerParent) _roots.emplace_back(go);  // a prefab instance's root too
            if (BuildInto(node, go, scope)) result = go;
        }
    }
    _scope = savedScope;
    --_depth;
    if (result) objectPath = savedPath;  // a failure keeps the path for the message
    return result;
}

// The steps run in this order and stop at the first false. A parent claims its id before its
// children are built, so a clash between them is reported against the child.
bool SceneBuilder::BuildInto(const json& node, GameObject* go, Scope& scope) {
    return RegisterId(node, go, scope) && ApplyObjectKeys(node, go) &&
           AddComponents(Member(node, "components"), go) &&
           BuildChildren(Member(node, "children"), go, scope);
}

bool SceneBuilder::RegisterId(const json& node, GameObject* go, Scope& scope) {
    auto it = node.find("id");
    if (it == node.end()) return true;
    KeyScope key(*this, "id");
    if (!IsText(*it) || it->get<std::string>().empty()) {
        Fail("expected a non-empty string id");
        return false;
    }
    const std::string id = it->get<std::string>();
    // On a clash emplace leaves the existing entry alone and returns it, so slot leads to the
    // object already holding the id and the message can name it.
    auto [slot, inserted] = scope.ids.emplace(id, go->Id());
    if (!inserted) {
        auto* other = dynamic_cast<GameObject*>(Object::Find(slot->second));
        Fail(fmt::format("duplicate id '{}' (also used by '{}')", id,
                         other ? PathOf(other) : std::string("?")));
        return false;
    }
    return true;
}

// Shared by new objects, instance roots and object overrides. Each value starts from what the
// object has now, so an absent key, or a value Decode skips, leaves the current setting, such as
// the one from the prefab.
bool SceneBuilder::ApplyObjectKeys(const json& node, GameObject* go) {
    if (auto it = node.find("active"); it != node.end()) {
        KeyScope key(*this, "active");
        bool active = go->ActiveSelf();
        if (!meta::Decode(meta::TypeOf<bool>(), &active, *it, *this)) return false;
        go->SetActive(active);
    }
    if (auto it = node.find("layer"); it != node.end()) {
        KeyScope key(*this, "layer");
        int32_t layer = go->Layer();
        if (!meta::Decode(meta::TypeOf<int32_t>(), &layer, *it, *this)) return false;
        go->SetLayer(layer);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        KeyScope key(*this, "tag");
        std::string tag = go->Tag();
        if (!meta::Decode(meta::TypeOf<std::string>(), &tag, *it, *this)) return false;
        go->SetTag(std::move(tag));
    }
    // The actual transform decides, not the key: on an instance or an override it came from the
    // prefab, so the node can name the wrong kind.
    bool rect = dynamic_cast<RectTransform*>(go->transform()) != nullptr;
    if (auto it = node.find("transform"); it != node.end()) {
        KeyScope key(*this, "transform");
        if (rect) {
            Fail("this object has a rect transform; use \"rectTransform\"");
            return false;
        }
        if (!ApplyTransform(*it, go, false)) return false;
    }
    if (auto it = node.find("rectTransform"); it != node.end()) {
        KeyScope key(*this, "rectTransform");
        if (!rect) {
            Fail("this object has a plain transform; use \"transform\"");
            return false;
        }
        if (!ApplyTransform(*it, go, true)) return false;
    }
    return true;
}

// A rect takes two passes. The first rejects unknown keys, applies rotation and scale, and checks
// that each rect value is a two-element array; the second applies the rect values. A failure can
// therefore leave some values already changed.
bool SceneBuilder::ApplyTransform(const json& t, GameObject* go, bool rect) {
    if (!t.is_object()) {
        Fail(fmt::format("expected an object, got {}", t.dump().substr(0, 40)));
        return false;
    }
    Transform* tr = go->transform();
    for (auto& [k, v] : t.items()) {
        KeyScope key(*this, k);
        if (k == "rotation") {
            Quaternion q = tr->LocalRotation();
            if (!meta::Decode(meta::TypeOf<Quaternion>(), &q, v, *this)) return false;
            tr->SetLocalRotation(q);
        } else if (k == "scale") {
            Vector3 s = tr->LocalScale();
            if (!meta::Decode(meta::TypeOf<Vector3>(), &s, v, *this)) return false;
            tr->SetLocalScale(s);
        } else if (!rect && k == "position") {
            Vector3 p = tr->LocalPosition();
            if (!meta::Decode(meta::TypeOf<Vector3>(), &p, v, *this)) return false;
            tr->SetLocalPosition(p);
        } else if (rect && (k == "anchorMin" || k == "anchorMax" || k == "pivot" || k == "anchoredPosition" ||
                            k == "sizeDelta")) {
            if (!v.is_array() || v.size() != 2) {
                Fail(fmt::format("expected Vector2, got {}", v.dump().substr(0, 40)));
                return false;
            }
        } else {
            Fail(fmt::format("unknown key '{}' in a {}", k, rect ? "rectTransform" : "transform"));
            return false;
        }
    }
    if (rect) {
        // Anchors and size before the anchored position, whatever order the file lists them in.
        auto* rt = static_cast<RectTransform*>(tr);
        // nlohmann::json walks an object's keys in sorted order, which would put anchoredPosition
        // ahead of pivot and sizeDelta, so this list sets the order instead. A new rect key needs
        // an entry here, in the check above and in both chains below, whose last branch takes
        // anything unmatched as anchoredPosition.
        for (const char* k : {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}) {
            auto it = t.find(k);
            if (it == t.end()) continue;
            KeyScope key(*this, k);
            // Each keeps its current value when the file's is skipped.
            std::string_view name = k;
            Vector2 v = name == "anchorMin"   ? rt->AnchorMin()
                        : name == "anchorMax" ? rt->AnchorMax()
                        : name == "pivot"     ? rt->Pivot()
                        : name == "sizeDelta" ? rt->SizeDelta()
                                              : rt->AnchoredPosition();
            if (!meta::Decode(meta::TypeOf<Vector2>(), &v, *it, *this)) return false;
            if (name == "anchorMin")
                rt->SetAnchorMin(v);
            else if (name == "anchorMax")
                rt->SetAnchorMax(v);
            else if (name == "pivot")
                rt->SetPivot(v);
            else if (name == "sizeDelta")
                rt->SetSizeDelta(v);
            else
                rt->SetAnchoredPosition(v);
        }
    }
    return true;
}

bool SceneBuilder::AddComponents(const json& list, GameObject* go) {
    if (list.is_null()) return true;
    if (!list.is_array()) {
        KeyScope key(*this, "components");
        Fail("expected a list of components");
        return false;
    }
    meta::Registry& reg = meta::Registry::Get();
    // Counted per call, so components a prefab already put on the object are not included when an
    // instance adds more.
    std::unordered_map<const meta::ClassInfo*, size_t> copies;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        auto where = [i] { return fmt::format("components[{}].type", i); };
        auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeIt == entry.end() || !IsText(*typeIt)) {
            KeyScope key(*this, where());
            Fail("a component is an object naming its \"type\"");
            return false;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const meta::ClassInfo* cls = reg.FindClass(typeName);
        // Nothing has been created at this point. An unknown name, a transform class and any other
        // class that files cannot add each get their own message.
        if (!cls || !cls->IsComponent() || !cls->CanCreate()) {
            KeyScope key(*this, where());
            if (!cls)
                Fail(fmt::format("unknown type '{}'", typeName));
            else if (cls->Type() == typeid(Transform) || cls->Type() == typeid(RectTransform))
                Fail("set the transform with the object's \"transform\" or \"rectTransform\" key");
            else
                Fail(fmt::format("{} is not a component that files can add", typeName));
            return false;
        }
        // Testing for equality makes the warning appear once per type: with 200 copies it fires at
        // the 65th, and counting over the whole list lets the message say 200.
        if (++copies[cls] == kManyCopies + 1) {
            KeyScope key(*this, "components");
            const size_t total = size_t(std::count_if(list.begin(), list.end(), [&](const json& e) {
                auto t = e.is_object() ? e.find("type") : e.end();
                return t != e.end() && IsText(*t) && t->get_ref<const std::string&>() == typeName;
            }));
            Warn(fmt::format("{} {} components on one object (more than {} is surely a mistake, and every "
                             "one of them costs time each frame)",
                             total, typeName, kManyCopies));
        }
        std::unique_ptr<Object> made = cls->Create();
        // The static_cast relies on the IsComponent check above. AttachComponent takes over
        // ownership, and comp is then a plain pointer for filling in the fields; a failure below
        // leaves the component attached.
        auto* comp = static_cast<Component*>(made.release());
        go->AttachComponent(std::unique_ptr<Component>(comp));
        // Keys inside a component are reported under its class name, as in
        // "Clickable.OnClick[0].method", not under its index in the list.
        KeyScope key(*this, cls->Name());
        if (!meta::DecodeFields(*cls, comp, entry, *this, {"type", "enabled"})) return false;
        // Applied after the fields, so SetEnabled acts on a component that already has its decoded
        // values, though work those fields deferred has yet to run.
        if (auto it = entry.find("enabled"); it != entry.end()) {
            KeyScope ek(*this, "enabled");
            bool enabled = comp->Enabled();
            if (!meta::Decode(meta::TypeOf<bool>(), &enabled, *it, *this)) return false;
            comp->SetEnabled(enabled);
        }
    }
    return true;
}

bool SceneBuilder::BuildChildren(const json& list, GameObject* go, Scope& scope) {
    if (list.is_null()) return true;
    if (!list.is_array()) {
        KeyScope key(*this, "children");
        Fail("expected a list of objects");
        return false;
    }
    // A copy, since objectPath moves while a child is built. Children share this object's scope,
    // so an id must be unique across the file and not just among siblings. Errors place a child by
    // its object path; no "children" key is pushed for it.
    const std::string path = objectPath;
    for (const json& child : list) {
        if (!Build(child, go->transform(), scope, path)) return false;
        objectPath = path;
    }
    return true;
}

// Lays the instance over its prefab: the prefab's root is built first, then name, id, object keys,
// components, overrides and children are applied. Overrides come after the added components, so
// they can change those too, and before this node's children exist, so an override path cannot
// reach them.
GameObject* SceneBuilder::BuildInstance(const json& node, Transform* parent, Scope& scope,
                                        const std::string& parentPath) {
    // Until the prefab is read its root's name is unknown: "(Cell)" for prefabs/Cell.
    std::string placeholder = "(prefab)";
    if (auto p = node.find("prefab"); p != node.end() && IsText(*p)) {
        const std::string& path = p->get_ref<const std::string&>();
        const size_t slash = path.rfind('/');
        placeholder =
            fmt::format("({})", std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
    }
    objectPath =
        Join(parentPath, node.contains("name") && IsText(node["name"]) ? node["name"].get<std::string>()
                                                                           : placeholder);
    for (auto& [k, v] : node.items())
        if (!Allowed(kInstanceKeys, k)) {
            KeyScope key(*this, k);
            Fail(fmt::format("unknown key '{}' on a prefab instance", k));
            return nullptr;
        }
    std::shared_ptr<Prefab> prefab;
    {
        // This key is popped before the prefab is built, so keys inside the prefab's file are not
        // reported under "prefab".
        KeyScope key(*this, "prefab");
        if (!IsText(node["prefab"])) {
            Fail("expected a prefab path");
            return nullptr;
        }
        const std::string path = node["prefab"].get<std::string>();
        // The chain holds the prefabs being built now. If A holds B and B holds A again, the chain
        // is A, B when A is found, and the build stops before recursing. The length check refuses
        // a further level once 17 are open, with the same message.
        if (std::find(_prefabChain.begin(), _prefabChain.end(), path) != _prefabChain.end() ||
            _prefabChain.size() > 16) {
            Fail(fmt::format("prefab '{}' contains itself", path));
            return nullptr;
        }
        std::string error;
        // The cast relies on Load returning the type it was asked for.
        prefab = std::static_pointer_cast<Prefab>(AssetDatabase::Get().Load(typeid(Prefab), path, error));
        if (!prefab) {
            Fail(fmt::format("missing prefab: {}", error));
            return nullptr;
        }
    }
    // The prefab's own ids live in their own scope; the instance sees them as "instance/inner".
    Scope& inner = NewScope();
    _prefabChain.push_back(prefab->Path());
    const std::string savedFile = file;
    file = prefab->FileName();
    // The local prefab pointer keeps the document alive while it is built. The root gets this
    // instance's parent and parent path but the inner scope, so two instances of one prefab can
    // carry the same inner ids.
    GameObject* root = Build(*static_cast<const json*>(prefab->Document()), parent, inner, parentPath);
    _prefabChain.pop_back();
    if (!root) return nullptr;  // the message names the prefab file
    // The remaining keys were written in the file that holds the instance, so messages name that
    // file again and ids resolve in its scope.
    file = savedFile;
    _scope = &scope;
    if (auto it = node.find("name"); it != node.end()) {
        if (!IsText(*it)) {
            KeyScope key(*this, "name");
            Fail("expected a string");
            return nullptr;
        }
        root->SetName(it->get<std::string>());
    }
    objectPath = Join(parentPath, root->Name());
    if (!RegisterId(node, root, scope)) return nullptr;
    // Inner ids are copied outward only when the instance has an id itself. With "door1", the
    // inner id "handle" becomes "door1/handle", and "lock/key" from a nested instance becomes
    // "door1/lock/key". An id already in the outer scope keeps its object.
    if (auto it = node.find("id"); it != node.end())
        for (auto& [innerId, objId] : inner.ids)
            scope.ids.emplace(it->get<std::string>() + "/" + innerId, objId);
    if (!ApplyObjectKeys(node, root)) return nullptr;
    if (!AddComponents(Member(node, "components"), root)) return nullptr;
    if (auto it = node.find("overrides"); it != node.end()) {
        KeyScope key(*this, "overrides");
        if (!ApplyOverrides(*it, root)) return nullptr;
    }
    // The name is read again because an override without a path may have renamed the root.
    objectPath = Join(parentPath, root->Name());
    if (!BuildChildren(Member(node, "children"), root, scope)) return nullptr;
    return root;
}

// "overrides": [{"path": "Handle", "active": false},
//               {"path": "Handle", "component": "Clickable", "Enabled": false}]
bool SceneBuilder::ApplyOverrides(const json& list, GameObject* root) {
    if (!list.is_array()) {
        Fail("expected a list of overrides");
        return false;
    }
    // Fixed for the whole list: objectPath moves to each target so that messages name it, and is
    // put back at the end.
    const std::string rootPath = objectPath;
    for (size_t i = 0; i < list.size(); ++i) {
        // The index is popped on each way out of the iteration, as KeyScope does for named keys.
        PushIndex(i);
        struct Pop {
            SceneBuilder* b;
            ~Pop() { b->PopKey(); }
        } pop{this};
        const json& o = list[i];
        if (!o.is_object()) {
            Fail("expected an object");
            return false;
        }
        // No path, or an empty one, means the prefab's root. Any other path is looked up from the
        // root's transform, so it does not include the root's own name.
        GameObject* target = root;
        if (auto it = o.find("path"); it != o.end()) {
            KeyScope key(*this, "path");
            if (!IsText(*it)) {
                Fail("expected a path inside the prefab");
                return false;
            }
            const std::string path = it->get<std::string>();
            if (!path.empty()) {
                Transform* t = root->transform()->Find(path);
                if (!t) {
                    Fail(fmt::format("no object '{}' in the prefab", path));
                    return false;
                }
                target = t->gameObject();
            }
        }
        objectPath = target == root ? rootPath : rootPath + "/" + o["path"].get<std::string>();
        if (auto it = o.find("component"); it != o.end()) {
            const std::string typeName = IsText(*it) ? it->get<std::string>() : std::string();
            const meta::ClassInfo* cls = meta::Registry::Get().FindClass(typeName);
            Component* comp = nullptr;
            if (cls)
                for (const auto& c : target->Components())
                    if (cls->IsInstance(c.get())) {
                        comp = c.get();
                        break;
                    }
            if (!comp) {
                KeyScope key(*this, "component");
                Fail(cls ? fmt::format("'{}' has no {} component", PathOf(target), typeName)
                         : fmt::format("unknown type '{}'", typeName));
                return false;
            }
            KeyScope key(*this, cls->Name());
            // The keys listed here steer the override itself and are not component fields;
            // "enabled" is applied after the fields, as in AddComponents.
            if (!meta::DecodeFields(*cls, comp, o, *this, {"path", "component", "enabled"})) return false;
            if (auto e = o.find("enabled"); e != o.end()) {
                KeyScope ek(*this, "enabled");
                bool enabled = comp->Enabled();
                if (!meta::Decode(meta::TypeOf<bool>(), &enabled, *e, *this)) return false;
                comp->SetEnabled(enabled);
            }
        } else {
            // All keys are checked before one is applied, so an unknown key leaves the target as
            // it was. "components" and "children" are not accepted here; an instance adds those at
            // its root through its own keys.
            for (auto& [k, v] : o.items())
                if (k != "path" && k != "active" && k != "layer" && k != "tag" && k != "transform" &&
                    k != "rectTransform" && k != "name") {
                    KeyScope key(*this, k);
                    Fail(fmt::format("unknown key '{}' in an object override", k));
                    return false;
                }
            if (!ApplyObjectKeys(o, target)) return false;
            if (auto n = o.find("name"); n != o.end() && IsText(*n))
                target->SetName(n->get<std::string>());
        }
    }
    objectPath = rootPath;
    return true;
}

// Builds a prefab directly, without an instance node. Its path goes on the chain first, so an
// instance of the same prefab inside it is refused at the first level, and its ids get a fresh
// scope. Unlike BuildInstance, it leaves file set to the prefab's file. Deferred work stays
// queued, so RunDeferred has to follow before references are complete.
GameObject* SceneBuilder::BuildPrefab(const Prefab& prefab, Transform* parent,
                                      const std::string& parentPath) {
    file = prefab.FileName();
    _prefabChain.push_back(prefab.Path());
    GameObject* root = Build(*static_cast<const json*>(prefab.Document()), parent, NewScope(), parentPath);
    _prefabChain.pop_back();
    return root;
}

}  // namespace engine::scene::detail
