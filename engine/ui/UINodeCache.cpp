#include "engine/ui/UINodeCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

#include <unordered_map>

namespace engine::ui {

namespace {
struct Cache {
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::unordered_map<uint64_t, UINode> nodes{&pool};
    int64_t lastPrune = 0;
};
Cache& TheCache() {
    // Never deleted, so it outlives static destruction.
    static Cache* cache = new Cache();
    return *cache;
}

// Identifies the exact set of live components: any add or removal changes it.
uint64_t SignatureOf(const GameObject* go) {
    uint64_t h = 1469598103934665603ull;
    for (auto& c : go->Components()) h = (h ^ c->GetInstanceID()) * 1099511628211ull;
    return h ^ go->Components().size();
}
}  // namespace

const UINode& NodeOf(const GameObject* go) {
    Cache& cache = TheCache();
    int64_t frame = Time::frameCount();
    if (frame - cache.lastPrune > 600) {
        // Forget destroyed objects. A live one keeps its node while hidden, so showing it again
        // (a card's face turned over once more) finds its node without touching the heap.
        for (auto it = cache.nodes.begin(); it != cache.nodes.end();) {
            const ObjectId id{uint32_t(it->first & 0xffffffffu), uint32_t(it->first >> 32)};
            it = Object::Find(id) ? std::next(it) : cache.nodes.erase(it);
        }
        cache.lastPrune = frame;
    }
    uint64_t sig = SignatureOf(go);
    UINode& node = cache.nodes[go->GetInstanceID()];
    node.frame = frame;
    if (node.signature == sig) return node;
    // Listed again in the same lists: an object whose components change keeps their storage.
    node.graphics.clear();
    node.groups.clear();
    node.mask = nullptr;
    node.layoutGroup = nullptr;
    node.layoutElement = nullptr;
    node.fitter = nullptr;
    node.signature = sig;
    node.frame = frame;
    for (auto& c : go->Components()) {
        Component* p = c.get();
        if (auto* g = dynamic_cast<Graphic*>(p)) node.graphics.push_back(g);
        else if (auto* cg = dynamic_cast<CanvasGroup*>(p)) node.groups.push_back(cg);
        else if (auto* m = dynamic_cast<RectMask2D*>(p); m && !node.mask) node.mask = m;
        else if (auto* lg = dynamic_cast<LayoutGroup*>(p); lg && !node.layoutGroup) node.layoutGroup = lg;
        else if (auto* le = dynamic_cast<LayoutElement*>(p); le && !node.layoutElement) node.layoutElement = le;
        else if (auto* f = dynamic_cast<ContentSizeFitter*>(p); f && !node.fitter) node.fitter = f;
    }
    return node;
}

}  // namespace engine::ui
