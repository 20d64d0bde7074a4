/*
 * Runs the frame loop and owns the loaded scenes, the list of live components and the queue of
 * pending destructions. Tick advances the clock, then alternates component passes with system
 * phases and flushes the destroy queue before EndOfFrame and Render. Game callbacks can create,
 * disable or destroy objects at almost any point, so state is held as ids or Refs across calls and
 * many loops go by index. Activation runs Awake before OnEnable, at once or when the outermost
 * lifecycle batch ends; destruction runs OnDisable, then OnDestroy, then frees the object. The
 * lists are plain members without locks, so calls belong on one thread.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace engine {

namespace {
enum Pass { kFixed, kUpdate, kLate };

// Children as ids: a callback may destroy any of them while we walk. A walk switches its
// children's subtrees on or off in turn, one level deeper each: each level keeps its list from
// walk to walk, so turning a subtree on or off allocates nothing once the lists have their size.
class ChildRefs {
public:
    // The outermost walk takes level 0 and a walk nested inside it level 1. Depth grows by one at
    // a time, so a single emplace_back is enough to make the missing level.
    explicit ChildRefs(GameObject* go) : _depth(Depth()++) {
        auto& lists = Lists();  // a deque: deeper levels added never move the lists in use
        if (lists.size() <= _depth) lists.emplace_back();
        _list = &lists[_depth];
        _list->clear();
        for (Transform* c : go->transform()->Children()) _list->emplace_back(c);
    }
    // clear() drops the Refs but keeps the capacity for the next walk. Levels must be given back
    // in reverse order, which holds while ChildRefs lives only as a scoped local or temporary.
    ~ChildRefs() {
        _list->clear();
        --Depth();
    }
    ChildRefs(const ChildRefs&) = delete;
    ChildRefs& operator=(const ChildRefs&) = delete;
    auto begin() { return _list->begin(); }
    auto end() { return _list->end(); }

private:
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }
    static std::deque<std::vector<Ref<Transform>>>& Lists() {
        static auto* lists = new std::deque<std::vector<Ref<Transform>>>;  // immortal, like the runtime
        return *lists;
    }
    size_t _depth;
    std::vector<Ref<Transform>>* _list;
};
}  // namespace

Runtime& Runtime::Get() {
    // Immortal: the app calls Reset() on its way out, so no teardown depends on static order.
    static Runtime* runtime = new Runtime;
    return *runtime;
}

Runtime::Runtime() = default;
Runtime::~Runtime() = default;

void Runtime::AddSystem(FramePhase phase, int order, std::string name, System system) {
    SystemEntry e{phase, order, std::move(name), std::move(system)};
    // A system may be the first user of another module, which registers itself lazily: never
    // grow the list under a running system; the newcomer joins after the current phase.
    if (_runningSystems > 0)
        _systemsAddedWhileRunning.push_back(std::move(e));
    else
        InsertSystem(std::move(e));
}

// Keeps the list sorted by phase, then order. upper_bound lands after equal entries, so ties run
// in registration order: with orders 0, 10, 10 in one phase, a new 10 becomes the fourth.
void Runtime::InsertSystem(SystemEntry e) {
    auto it = std::upper_bound(_systems.begin(), _systems.end(), e, [](const SystemEntry& a, const SystemEntry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _systems.insert(it, std::move(e));
}

// The counter allows nested calls; only the outermost one merges the waiting systems. A system
// added during Input for the Update phase therefore still runs this frame, while one added for
// Input itself waits for the next.
void Runtime::RunSystems(FramePhase phase) {
    ++_runningSystems;
    for (size_t i = 0; i < _systems.size(); ++i)
        if (_systems[i].phase == phase) _systems[i].fn();
    if (--_runningSystems == 0 && !_systemsAddedWhileRunning.empty()) {
        auto added = std::move(_systemsAddedWhileRunning);
        _systemsAddedWhileRunning.clear();
        for (auto& e : added) InsertSystem(std::move(e));
    }
}

void Runtime::Tick(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    Clock& c = _clock;
    c.unscaledDeltaTime = unscaledDelta;
    c.deltaTime = unscaledDelta * c.timeScale;
    c.unscaledTime += unscaledDelta;
    c.time += c.deltaTime;
    ++c.frameCount;

    RunSystems(FramePhase::Input);

    // Fixed steps; the epsilon keeps a 1/60 frame at a 1/60 step to exactly one step.
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    // A 0.04 s frame at a 1/60 s step runs two steps and leaves about 0.0067 s for the next frame.
    // With a time scale of 0 nothing accumulates, so fixed steps stop while Update goes on.
    while (c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime && steps < 8) {
        c.inFixed = true;
        c.fixedTime += c.fixedDeltaTime;
        RunComponents(kFixed);
        RunSystems(FramePhase::FixedStep);
        c.inFixed = false;
        c.fixedAccumulator -= c.fixedDeltaTime;
        ++steps;
    }
    // A 0.2 s frame holds 12 steps of 1/60 s: eight run and the remaining time is dropped, so
    // fixedTime falls behind time.
    if (steps == 8) c.fixedAccumulator = 0;  // never spiral after a long stall

    RunComponents(kUpdate);
    RunSystems(FramePhase::Update);
    RunSystems(FramePhase::Routines);
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Camera);
    RunComponents(kLate);
    RunSystems(FramePhase::LateUpdate);
    // Objects whose destruction was requested earlier in the frame last until here. A request made
    // during EndOfFrame or Render waits for the next frame's flush.
    FlushDestroyQueue();
    RunSystems(FramePhase::EndOfFrame);
    RunSystems(FramePhase::Render);
}

void Runtime::RunComponents(int which) {
    ++_iterating;
    // The bound holds for one pass only: a component registered during a fixed pass is already
    // within reach of this frame's update pass.
    size_t n = _components.size();  // components added now first run next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (!c || !c->_isEnabledCalled) continue;
        switch (which) {
            // FixedUpdate does not wait for Start, so it can run first on a new component.
            case kFixed: c->FixedUpdate(); break;
            case kUpdate:
                if (!c->_started) {
                    c->_started = true;
                    c->Start();
                    // Start may disable or destroy its own component. The slot is tested before c
                    // is read, because UnregisterComponent nulls the slot of a component that goes
                    // away.
                    if (!_components[i] || !c->_isEnabledCalled) break;
                }
                c->Update();
                break;
            case kLate:
                // A component enabled after the update pass went by its slot has no Start yet, so
                // it skips LateUpdate this frame.
                if (c->_started) c->LateUpdate();
                break;
        }
    }
    --_iterating;
    // Compacting moves slots, so it waits until no pass is walking them. It also needs more than
    // 64 holes and over a quarter of the list: 70 holes in 300 slots stay, 80 are squeezed out.
    // Order is kept and each _runtimeSlot is rewritten to match.
    if (_iterating == 0 && _holes > 64 && _holes * 4 > _components.size()) {
        size_t w = 0;
        for (size_t r = 0; r < _components.size(); ++r)
            if (Component* c = _components[r]) {
                c->_runtimeSlot = static_cast<int>(w);
                _components[w++] = c;
            }
        _components.resize(w);
        _holes = 0;
    }
}

size_t Runtime::LiveComponentCount() const { return _components.size() - _holes; }

void Runtime::RegisterComponent(Component* c) {
    c->_runtimeSlot = static_cast<int>(_components.size());
    _components.push_back(c);
}

// Leaves a null hole instead of erasing, so the indices of a running pass and the other
// components' slots stay valid. The identity check ignores a slot that has gone stale after Reset,
// and the -1 makes a second call harmless.
void Runtime::UnregisterComponent(Component* c) {
    int slot = c->_runtimeSlot;
    if (slot >= 0 && static_cast<size_t>(slot) < _components.size() && _components[slot] == c) {
        _components[slot] = nullptr;
        ++_holes;
    }
    c->_runtimeSlot = -1;
}

// --- lifecycle -------------------------------------------------------------------------------

void Runtime::WakeComponent(Component* c) {
    if (c->_awoken) return;
    // Set before the callback, so activating the component again from inside Awake does not run
    // Awake twice.
    c->_awoken = true;
    c->Awake();
}

// OnEnable needs all of it: not already enabled, its own flag on, no destruction pending, and an
// object active in the hierarchy. The flag is set before the callback, so a component that
// disables itself in OnEnable still gets the matching OnDisable.
void Runtime::EnableComponent(Component* c) {
    if (c->_isEnabledCalled || !c->_enabled || c->IsDestroyPending()) return;
    if (!c->_gameObject || !c->_gameObject->ActiveInHierarchy()) return;
    c->_isEnabledCalled = true;
    c->OnEnable();
}

void Runtime::DisableComponent(Component* c) {
    if (!c->_isEnabledCalled) return;
    c->_isEnabledCalled = false;
    c->OnDisable();
    for (size_t i = 0; i < _componentDisabled.size(); ++i) _componentDisabled[i](c);
}

// Awake does not depend on the component's own enabled flag; only OnEnable does. The Ref is there
// because Awake may destroy the component.
void Runtime::ActivateComponent(Component* c) {
    if (_batchDepth > 0) {
        // Queued by id, since the component may be destroyed before the batch ends.
        _batchPending.push_back(c->Id());
        return;
    }
    Ref<Component> ref(c);
    WakeComponent(c);
    if (ref) EnableComponent(c);
}

void Runtime::ActivateSubtree(GameObject* go) {
    // go->_activeInHierarchy was just set; wake and enable its components, then its children.
    Ref<GameObject> self(go);
    for (size_t i = 0; i < go->_components.size(); ++i) {
        // A callback may switch go off again; the rest of this walk is then dropped, so later
        // components are not enabled on an inactive object.
        if (!self || !go->ActiveInHierarchy()) return;
        ActivateComponent(go->_components[i].get());
    }
    for (auto& child : ChildRefs(go))
        if (child && self && go->ActiveInHierarchy()) child->gameObject()->RefreshActiveInHierarchy();
}

void Runtime::DeactivateSubtree(GameObject* go) {
    Ref<GameObject> self(go);
    for (size_t i = 0; i < go->_components.size(); ++i) {
        if (!self || go->ActiveInHierarchy()) return;
        DisableComponent(go->_components[i].get());
    }
    for (auto& child : ChildRefs(go))
        if (child && self && !go->ActiveInHierarchy()) child->gameObject()->RefreshActiveInHierarchy();
}

// On an inactive object a change of the flag has no effect yet; EnableComponent reads it when the
// object becomes active.
void Runtime::NotifyEnabledChanged(Component* c) {
    if (!c->_gameObject || !c->_gameObject->ActiveInHierarchy()) return;
    if (c->_enabled)
        ActivateComponent(c);
    else
        DisableComponent(c);
}

void Runtime::BeginLifecycleBatch() { ++_batchDepth; }

void Runtime::EndLifecycleBatch() {
    // An end without a begin is ignored, and in nested batches only the outermost end does the
    // work: depth 2 goes to 1 and returns.
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    // Awake/OnEnable in creation order; a callback may create more (they run in this loop too).
    for (size_t i = 0; i < _batchPending.size(); ++i) {
        auto* c = static_cast<Component*>(Object::Find(_batchPending[i]));
        // Components on inactive objects are dropped without Awake; ActivateSubtree wakes them
        // later.
        if (!c || !c->_gameObject || !c->_gameObject->ActiveInHierarchy()) continue;
        Ref<Component> ref(c);
        WakeComponent(c);
        if (ref) EnableComponent(c);
    }
    _batchPending.clear();
}

void Runtime::AddComponentDisabledListener(std::function<void(Component*)> fn) {
    _componentDisabled.push_back(std::move(fn));
}

// --- destruction -----------------------------------------------------------------------------

void Runtime::RequestDestroy(Object* o, double atTime) {
    if (o->_destroyPending) return;
    if (auto* t = dynamic_cast<Transform*>(o)) {
        Log::Error("Destroying the transform of '{}' is not allowed; destroy the game object instead",
                   t->gameObject() ? t->gameObject()->Name() : std::string("?"));
        return;
    }
    // Only a request that is already due marks the object. At time 10, a request for 12 leaves it
    // unmarked and running, so an earlier request can still overtake it; the later entry then
    // finds no object under its id. Times are on the scaled clock.
    if (atTime <= _clock.time) o->_destroyPending = true;
    _destroyQueue.push_back({atTime, o->Id().index, o->Id().generation});
}

void Runtime::FlushDestroyQueue() {
    // OnDestroy may destroy more; those go in the same flush.
    for (int round = 0; round < 16 && !_destroyQueue.empty(); ++round) {
        std::vector<PendingDestroy> due;
        // Future entries move to the front and stay queued; due ones go to the back in request
        // order. They are copied out because OnDestroy may push to _destroyQueue during the loop
        // below.
        auto split = std::stable_partition(_destroyQueue.begin(), _destroyQueue.end(),
                                           [this](const PendingDestroy& p) { return p.atTime > _clock.time; });
        due.assign(split, _destroyQueue.end());
        _destroyQueue.erase(split, _destroyQueue.end());
        if (due.empty()) break;
        for (const PendingDestroy& p : due)
            if (Object* o = Object::Find({p.index, p.generation})) DestroyNow(o);
    }
}

namespace {
// Lists each parent before its children, so the first entry is go itself and walking backwards
// meets children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->Children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// Handles a game object with its whole subtree, a single component, or any other object, which is
// only marked. Callbacks may destroy parts of what is being torn down, so Refs are checked again
// after they run.
void Runtime::DestroyNow(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::vector<GameObject*> tree;
        CollectSubtree(go, tree);
        std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
        // The whole tree is marked before any callback runs, so a RequestDestroy on one of these
        // objects from OnDisable returns at once.
        for (GameObject* g : tree) g->_destroyPending = true;
        go->RefreshActiveInHierarchy();  // OnDisable through the tree
        for (auto& r : refs) {
            if (!r) continue;
            for (size_t i = 0; i < r->_components.size(); ++i) {
                Component* c = r->_components[i].get();
                c->_destroyPending = true;
                // A component that never woke gets no OnDestroy. Clearing the flag first keeps a
                // nested destroy from calling it a second time.
                if (c->_awoken) {
                    c->_awoken = false;
                    c->OnDestroy();
                    if (!r) break;
                }
            }
        }
        if (!refs.front()) return;  // destroyed from inside its own OnDestroy
        Scene* scene = go->scene();
        if (Transform* parent = go->transform()->Parent())
            parent->DetachChild(go->transform());
        else if (scene)
            scene->RemoveRoot(go);
        // Children before parents so no transform outlives its parent.
        for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
            GameObject* g = it->Get();
            if (!g || !g->scene()) continue;
            // The children were freed in earlier iterations, so these pointers must go before the
            // transform itself is destroyed.
            g->transform()->_children.clear();
            g->transform()->_parent = nullptr;
            // Takes ownership from the scene; the object is destroyed as owned leaves scope at the
            // end of this iteration.
            auto owned = g->scene()->Release(g);
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a transform is not allowed; destroy the game object instead");
            return;
        }
        Ref<Component> ref(c);
        c->_destroyPending = true;
        DisableComponent(c);
        if (ref && c->_awoken) {
            c->_awoken = false;
            c->OnDestroy();
        }
        // Last, because removal may free c.
        if (ref && c->_gameObject) c->_gameObject->RemoveComponent(c);
        return;
    }
    o->_destroyPending = true;
    Log::Warning("DestroyImmediate of a non-scene object '{}' only marks it", o->Name());
}

// --- scenes ----------------------------------------------------------------------------------

Scene* Runtime::CreateScene(const std::string& name, const std::string& path) {
    _scenes.push_back(std::make_unique<Scene>(name, path));
    // Handles start at 1 and Reset does not rewind the counter, so a handle is not reused between
    // test cases.
    _scenes.back()->_handle = ++_sceneHandles;
    return _scenes.back().get();
}

void Runtime::SetActiveScene(Scene* scene) {
    if (scene == _activeScene) return;
    Scene* previous = _activeScene;
    _activeScene = scene;
    NotifySceneChanged(previous, scene);
}

Scene* Runtime::DontDestroyOnLoadScene() {
    if (!_ddolScene) _ddolScene = CreateScene("DontDestroyOnLoad");
    return _ddolScene;
}

void Runtime::UnloadScene(Scene* scene) {
    if (!scene) return;
    scene->_loaded = false;
    // Roots may change while they tear down; take them one at a time.
    while (!scene->_roots.empty()) DestroyNow(scene->_roots.back());
    scene->_objects.clear();
    if (scene == _ddolScene) _ddolScene = nullptr;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [scene](auto& s) { return s.get() == scene; });
    // Keeps the scene alive until the function returns, since the listeners notified below may
    // receive a pointer to it.
    std::unique_ptr<Scene> owned;
    if (it != _scenes.end()) {
        owned = std::move(*it);
        _scenes.erase(it);
    }
    if (_activeScene == scene) {
        Scene* next = nullptr;
        for (auto& s : _scenes)
            if (s.get() != _ddolScene) {
                next = s.get();
                break;
            }
        // With the active scene cleared first, listeners get (null, next) when another scene takes
        // over. When none is left, SetActiveScene(null) returns early and the direct call below
        // reports (scene, null).
        _activeScene = nullptr;
        SetActiveScene(next);
        if (!next) NotifySceneChanged(scene, nullptr);
    }
}

uint64_t Runtime::AddActiveSceneChangedListener(std::function<void(Scene*, Scene*)> fn) {
    uint64_t token = _nextListenerToken++;
    _sceneChanged.emplace_back(token, std::move(fn));
    return token;
}

void Runtime::RemoveActiveSceneChangedListener(uint64_t token) {
    std::erase_if(_sceneChanged, [token](auto& entry) { return entry.first == token; });
}

// Because the round runs on a copy, a listener removed during it is still called this once, and
// one added waits for the next change.
void Runtime::NotifySceneChanged(Scene* previous, Scene* next) {
    auto listeners = _sceneChanged;  // a listener may add or remove listeners
    for (auto& entry : listeners) entry.second(previous, next);
}

// Moves ownership only; root lists are the caller's job. It stops at an object already in the
// target scene, without looking at its children.
void Runtime::MoveSubtreeToScene(GameObject* go, Scene* to) {
    if (go->scene() == to) return;
    if (Scene* from = go->scene()) to->Adopt(from->Release(go));
    for (Transform* c : go->transform()->Children()) MoveSubtreeToScene(c->gameObject(), to);
}

void Runtime::AddResetListener(std::function<void()> fn) { _resetListeners.push_back(std::move(fn)); }

// Reset listeners run while the scenes still exist. The queues are cleared after the unloading,
// because OnDisable and OnDestroy may have filled them again. The fixed step length survives; time
// scale, frame count and the other clock values return to their defaults.
void Runtime::Reset() {
    for (size_t i = 0; i < _resetListeners.size(); ++i) _resetListeners[i]();
    while (!_scenes.empty()) UnloadScene(_scenes.back().get());
    _activeScene = nullptr;
    _ddolScene = nullptr;
    _destroyQueue.clear();
    _batchPending.clear();
    _batchDepth = 0;
    _components.clear();
    _holes = 0;
    Clock fresh;
    fresh.fixedDeltaTime = _clock.fixedDeltaTime;
    _clock = fresh;
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Runtime& rt = Runtime::Get();
    Transform* root = go->transform()->Root();
    if (root != go->transform())
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '{}'", go->Name());
    GameObject* r = root->gameObject();
    Scene* keep = rt.DontDestroyOnLoadScene();
    if (r->scene() == keep) return;
    // Must come before the move, while r->scene() still gives the scene whose root list holds r.
    if (Scene* from = r->scene()) from->RemoveRoot(r);
    rt.MoveSubtreeToScene(r, keep);
    keep->AddRoot(r);
}

}  // namespace engine
