/*
 * Makes new object trees in two ways: by copying a live tree, or by building one from a parsed
 * prefab. Copying takes two passes that share one map from source ids to new objects. CopyTree
 * creates the objects and copies their field values, which may still refer to the source, and
 * Remap then redirects the references whose targets were copied too. The prefab path leaves the
 * work to a SceneBuilder and discards a partial result on failure. Both ways run inside a
 * lifecycle batch, which has to be closed on success and failure alike.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/detail/SceneBuilder.h"

#include <set>
#include <unordered_map>

namespace engine {

namespace {

// Puts the generation above the low 32 bits, so an index reused under a new generation gives a
// different key: generation 2, index 5 becomes 0x0000000200000005.
uint64_t Key(ObjectId id) {
    return (uint64_t(id.generation) << 32) | id.index;
}

struct Copier {
    struct Copied {
        Component* dst;
        const meta::ClassInfo* cls;
    };
    std::unordered_map<uint64_t, Object*> map;  // template object -> its copy
    std::vector<Copied> copies;

    // The set is static, so a type name is reported once per process, however many copies meet it.
    static void WarnUnregistered(const Component& c) {
        static std::set<std::string> warned;
        std::string name = meta::Registry::Get().NameOf(typeid(c));
        if (warned.insert(name).second)
            Log::Warning("Instantiate: component type {} is not registered, so copies leave it out", name);
    }

    GameObject* CopyTree(const GameObject& src, Transform* parent) {
        // Taken before the copy exists: it may be going under the template itself.
        const std::vector<Transform*> children = src.transform()->Children();
        // The kind of transform decides how the object is created, because it comes with the
        // object and is not copied as a component below.
        const auto* srcRect = dynamic_cast<const RectTransform*>(src.transform());
        GameObject* go =
            srcRect ? GameObject::CreateUI(src.Name(), parent) : GameObject::Create(src.Name(), parent);
        go->SetActive(src.ActiveSelf());
        go->SetLayer(src.Layer());
        go->SetTag(src.Tag());
        Transform* t = go->transform();
        if (srcRect) {
            auto* rt = static_cast<RectTransform*>(t);
            rt->SetAnchorMin(srcRect->AnchorMin());
            rt->SetAnchorMax(srcRect->AnchorMax());
            rt->SetPivot(srcRect->Pivot());
            rt->SetSizeDelta(srcRect->SizeDelta());
            rt->SetAnchoredPosition(srcRect->AnchoredPosition());
        } else {
            t->SetLocalPosition(src.transform()->LocalPosition());
        }
        t->SetLocalRotation(src.transform()->LocalRotation());
        t->SetLocalScale(src.transform()->LocalScale());
        // Objects and transforms are mapped as well as components, since a reference may point at
        // any of them.
        map[Key(src.Id())] = go;
        map[Key(src.transform()->Id())] = t;

        meta::Registry& reg = meta::Registry::Get();
        const auto& comps = src.Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            // The transform was already made and filled in above.
            if (c == src.transform() || c->IsDestroyPending()) continue;
            const meta::ClassInfo* cls = reg.ClassOf(*c);
            if (!cls || !cls->CanCreate()) {
                WarnUnregistered(*c);
                continue;
            }
            // Ownership passes from the registry's pointer through this raw one to the unique_ptr
            // handed to AttachComponent on the next line.
            auto* dst = static_cast<Component*>(cls->Create().release());
            go->AttachComponent(std::unique_ptr<Component>(dst));
            cls->ForEachField([&](const meta::FieldInfo& f) {
                f.type->copy(f.access(static_cast<Object*>(dst)), f.access(static_cast<Object*>(c)));
            });
            if (!c->Enabled()) dst->SetEnabled(false);
            map[Key(c->Id())] = dst;
            copies.push_back({dst, cls});
        }
        for (Transform* child : children)
            if (!child->gameObject()->IsDestroyPending()) CopyTree(*child->gameObject(), t);
        return go;
    }

    // Has to wait for the whole tree: a field may refer to an object that CopyTree creates later,
    // which has no map entry until then.
    void Remap() {
        auto lookup = [this](ObjectId id) -> Object* {
            auto it = map.find(Key(id));
            // Null tells RemapRefs that the target was not copied, so the reference keeps pointing
            // where it did.
            return it == map.end() ? nullptr : it->second;
        };
        std::function<Object*(ObjectId)> fn = lookup;
        for (const Copied& c : copies)
            c.cls->ForEachField([&](const meta::FieldInfo& f) {
                meta::RemapRefs(*f.type, f.access(static_cast<Object*>(c.dst)), fn);
            });
    }
};

}  // namespace

GameObject* Instantiate(const GameObject& templ, Transform* parent) {
    Runtime& rt = Runtime::Get();
    rt.BeginLifecycleBatch();
    Copier copier;
    GameObject* root = copier.CopyTree(templ, parent);
    copier.Remap();
    rt.EndLifecycleBatch();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Runtime& rt = Runtime::Get();
    rt.BeginLifecycleBatch();
    scene::detail::SceneBuilder builder;
    GameObject* root = builder.BuildPrefab(prefab, parent, "");
    // RunDeferred is reached only when a root was built. On either failure the partial tree is
    // destroyed before the batch ends, ahead of the point where Awake and OnEnable would run.
    if (!root || !builder.RunDeferred()) {
        builder.DestroyBuilt();
        Log::Error("Prefab '{}' not instantiated: {}", prefab.Path(), builder.Error());
        root = nullptr;
    } else {
        for (const ContentProblem& w : builder.Warnings())
            Log::Warning("Prefab '{}': {}", prefab.Path(), w.ToString());
    }
    rt.EndLifecycleBatch();
    return root;
}

}  // namespace engine
