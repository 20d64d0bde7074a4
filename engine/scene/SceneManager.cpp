/*
 * Loads scene files into the running world, at once or spread over frames, and builds scenes and
 * prefabs aside for checking. A load passes through find, read, build and resolve: LoadScene
 * chains these in one call, while StepLoads does one step per frame for the front of a queue.
 * Objects are built under an inactive holder, so they stay asleep until ResolveAndActivate moves
 * the roots out and unloads the old scenes. A failing stage stores its message in the Load and
 * returns false, which ends that load. Queue, budget and events sit in one shared State that Hook
 * connects to the Runtime.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/detail/SceneBuilder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;
using scene::detail::json;
using scene::detail::SceneBuilder;

// An empty function is ignored. After the finish the callback is called directly, because Finish
// has already fired and cleared the list.
void AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> fn) {
    if (!fn) return;
    if (_done)
        fn(*this);
    else
        _completed.Add(std::move(fn));
}

// The result is stored before the callbacks run, so they see IsDone() true and the final scene or
// error. Clearing the list afterwards releases whatever the callbacks captured.
void AsyncOperation::Finish(Scene* scene, std::string error) {
    _scene = scene;
    _error = std::move(error);
    _progress = 1;
    _done = true;
    _completed.Invoke(*this);
    _completed.Clear();
}

namespace scene::detail {
// AsyncOperation names this struct as its friend, which gives the loading code below its way to
// the private progress and Finish.
struct LoadRunner {
    static void SetProgress(AsyncOperation& op, float p) { op._progress = p; }
    static void Finish(AsyncOperation& op, Scene* scene, std::string error) {
        op.Finish(scene, std::move(error));
    }
};
}  // namespace scene::detail

namespace {

using scene::detail::LoadRunner;

// The inactive object a scene is built under, so nothing in it wakes before the switch.
GameObject* CreateHolder(Scene* scene) {
    // ReadStage gives the builder this same name as hiddenRoot, so the two have to change
    // together.
    GameObject* go = GameObject::Create("~loading", scene);
    go->SetActive(false);
    return go;
}

// Compares the pointer without following it, as the scene may be gone. The handle is checked too,
// because a later scene could sit at the same address.
bool SceneStillLoaded(Scene* scene, int handle) {
    for (auto& s : Runtime::Get().Scenes())
        if (s.get() == scene && s->Handle() == handle) return true;
    return false;
}

struct Parsed {
    json doc;
    std::string error;
};

// Everything one load carries between stages. The synchronous paths keep it on the stack and leave
// `stage` alone; only StepLoads advances it.
struct Load {
    std::shared_ptr<AsyncOperation> op;
    std::string name, path, file;
    enum class Stage { Find, Read, Build, Resolve } stage = Stage::Find;
    fs::path filePath;
    std::future<Parsed> parsing;  // started one frame, collected the next
    json doc;
    SceneBuilder builder;
    SceneBuilder::Scope* scope = nullptr;
    Scene* scene = nullptr;
    int sceneHandle = 0;
    // Looked up again through Get() at each use, since the scene can be unloaded between frames;
    // null then ends the load with an error.
    Ref<GameObject> holder;
    size_t nextRoot = 0;
    // Stays at least 1, because StepLoads divides by it for the progress.
    size_t total = 1;
    std::string error;
};

struct State {
    std::deque<std::unique_ptr<Load>> queue;
    size_t objectsPerFrame = 500;
    Event<Scene*, Scene*> activeChanged;
    Event<Scene*> loaded;
    bool hooked = false;
};

// Created on first use and never deleted, so it does not depend on the order in which statics are
// destroyed at exit.
State& S() {
    static State* state = new State;
    return *state;
}

void StepLoads();

// Connects the shared state to the Runtime once; the flag keeps later calls from adding the
// listeners and the system a second time.
void Hook() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Runtime& rt = Runtime::Get();
    rt.AddActiveSceneChangedListener([](Scene* prev, Scene* next) { S().activeChanged.Invoke(prev, next); });
    rt.AddSystem(FramePhase::EndOfFrame, 0, "scene loads", [] { StepLoads(); });
    // Loads waiting when the world is reset (between tests) are dropped quietly: their completion
    // callbacks may point into a test that has ended.
    rt.AddResetListener([] { S().queue.clear(); });
}

// Returns false so that a stage can store its message and stop in one statement.
bool Fail(Load& l, std::string error) {
    l.error = std::move(error);
    return false;
}

// Pure data work, safe off the main thread: read the file and parse it.
Parsed ReadAndParse(const fs::path& file, const std::string& name) {
    // Runs on a worker thread for queued loads, so it reports through its return value and does
    // not touch the Load.
    Parsed out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = fmt::format("cannot read {}", file.string());
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseContentJson(name, text.str(), out.doc, out.error)) out.doc = json();
    return out;
}

// Finds the file on the main thread (the roots may change there).
bool FindStage(Load& l) {
    std::string error;
    l.filePath = AssetDatabase::Get().Resolve(l.path, {".json"}, error);
    if (l.filePath.empty()) return Fail(l, error);
    l.file = l.path + ".json";
    return true;
}

// Checks the file's top level and makes the (not yet active) scene with its loading holder.
bool ReadStage(Load& l, Parsed parsed) {
    // Failures to open the file and to parse it both arrive here as text, so the worker needs no
    // error path of its own.
    if (!parsed.error.empty()) return Fail(l, parsed.error);
    l.doc = std::move(parsed.doc);
    l.builder.file = l.file;
    l.builder.hiddenRoot = "~loading";
    if (!l.doc.is_object()) return Fail(l, l.file + ": a scene file is an object with an \"objects\" list");
    for (auto& [k, v] : l.doc.items())
        if (k != "objects" && k != "name")
            return Fail(l, fmt::format("{}: key '{}': unknown key in a scene file", l.file, k));
    if (!l.doc.contains("objects") || !l.doc["objects"].is_array())
        return Fail(l, fmt::format("{}: key 'objects': expected a list of objects", l.file));
    // A "name" in the file overrides the requested name for the scene itself; log lines keep using
    // the requested one.
    std::string sceneName = l.name;
    if (l.doc.contains("name")) {
        if (!l.doc["name"].is_string())
            return Fail(l, fmt::format("{}: key 'name': expected a string", l.file));
        sceneName = l.doc["name"].get<std::string>();
    }
    l.total = std::max<size_t>(1, SceneBuilder::CountNodes(l.doc["objects"]));
    Runtime& rt = Runtime::Get();
    // From here on a scene exists, so a later failure has to unload it: Abandon does so for loads,
    // InspectScene for checks.
    l.scene = rt.CreateScene(sceneName, l.path);
    l.sceneHandle = l.scene->Handle();
    l.holder = CreateHolder(l.scene);
    // One scope serves all the roots, including those built in later frames.
    l.scope = &l.builder.NewScope();
    return true;
}

// Builds whole root trees until the frame's budget is used; true when every root is built.
bool BuildStage(Load& l, size_t budget, bool& finished) {
    const json& roots = l.doc["objects"];
    // The budget is tested before each root and a root is never split, so a frame can go over it.
    // With a budget of 500 and roots of 300 objects, the second root starts at 300 and the frame
    // ends at 600. SIZE_MAX makes the synchronous callers build everything in one call.
    const size_t start = l.builder.BuiltCount();
    while (l.nextRoot < roots.size() && (l.builder.BuiltCount() - start < budget)) {
        GameObject* holder = l.holder.Get();
        if (!holder) return Fail(l, l.file + ": the scene was unloaded while it loaded");
        if (!l.builder.Build(roots[l.nextRoot], holder->transform(), *l.scope, ""))
            return Fail(l, l.builder.Error());
        ++l.nextRoot;
    }
    // An empty list finishes on the first call, as 0 >= 0.
    finished = l.nextRoot >= roots.size();
    return true;
}

// References and event targets, then the switch: the new scene's roots leave the inactive holder
// inside one lifecycle batch, the old scenes go, and Awake/OnEnable run in hierarchy order.
bool ResolveAndActivate(Load& l) {
    // Done before anything in the running world changes, so a failure here leaves the old scenes
    // in place.
    if (!l.builder.RunDeferred()) return Fail(l, l.builder.Error());
    GameObject* holder = l.holder.Get();
    if (!holder) return Fail(l, l.file + ": the scene was unloaded while it loaded");
    Runtime& rt = Runtime::Get();
    rt.BeginLifecycleBatch();
    // Works on a copy, since moving a root out changes the holder's list of children.
    std::vector<Transform*> roots = holder->transform()->Children();
    for (Transform* t : roots) t->SetParent(nullptr, false);
    // The roots must have left by now, or they would be destroyed together with the holder.
    DestroyImmediate(holder);
    rt.SetActiveScene(l.scene);
    // Asked before the loop: the first call makes the keep-across-loads scene, which would
    // grow the list being walked.
    Scene* keep = rt.DontDestroyOnLoadScene();
    // Gathered first and unloaded afterwards, because unloading would change the scene list during
    // the walk.
    std::vector<Scene*> old;
    for (auto& s : rt.Scenes())
        if (s.get() != l.scene && s.get() != keep) old.push_back(s.get());
    for (Scene* s : old) rt.UnloadScene(s);
    rt.EndLifecycleBatch();
    return true;
}

// What a load that went through skipped, one line each.
void LogWarnings(const Load& l) {
    for (const ContentProblem& w : l.builder.Warnings()) Log::Warning("Scene '{}': {}", l.name, w.ToString());
}

// Every value a built component refuses, under `root` (the loading holder, left out of paths).
void CollectFieldProblems(GameObject* root, const SceneBuilder& builder, std::vector<ContentProblem>& out) {
    // Walks the tree with its own stack instead of recursion. The last child is taken first, so
    // with children A and B the problems under B come before those under A.
    std::vector<FieldProblem> found;
    std::vector<Transform*> stack = root->transform()->Children();
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (const auto& c : t->gameObject()->Components()) c->CheckFields(found);
        for (Transform* child : t->Children()) stack.push_back(child);
    }
    for (FieldProblem& f : found)
        out.push_back({builder.file, f.object ? builder.PathOf(f.object) : std::string(), std::move(f.key),
                       std::move(f.message)});
}

// Expects l.error to be set. The scene is unloaded only if it still exists, as its disappearance
// may be the very reason for the failure.
void Abandon(Load& l) {
    if (l.scene && SceneStillLoaded(l.scene, l.sceneHandle)) Runtime::Get().UnloadScene(l.scene);
    l.scene = nullptr;
    Log::Error("Scene '{}' not loaded: {}", l.name, l.error);
}

// Advances the front load by one frame's work.
void StepLoads() {
    State& s = S();
    if (s.queue.empty()) return;
    Load& l = *s.queue.front();
    bool ok = true;
    bool done = false;
    // Checked before any stage runs, because game code may have unloaded the half-built scene
    // since the last frame. Until ReadStage creates the scene the pointer is null and the check is
    // skipped.
    if (l.scene && !SceneStillLoaded(l.scene, l.sceneHandle)) {
        l.scene = nullptr;
        ok = Fail(l, l.path + ".json: the scene was unloaded while it loaded");
    } else if (l.stage == Load::Stage::Find) {
        // Parsing overlaps the next frame's work; that frame waits for it if need be, so a load
        // always takes the same number of frames.
        ok = FindStage(l);
        // std::async copies both arguments, so the worker shares nothing with the Load. The
        // returned future waits for its task when destroyed, so clearing the queue during a parse
        // blocks until the parse ends.
        if (ok) l.parsing = std::async(std::launch::async, ReadAndParse, l.filePath, l.file);
        // Moving on after a failure does no harm, since the load leaves the queue below.
        l.stage = Load::Stage::Read;
        LoadRunner::SetProgress(*l.op, 0.05f);
    } else if (l.stage == Load::Stage::Read) {
        ok = ReadStage(l, l.parsing.get());
        l.stage = Load::Stage::Build;
        LoadRunner::SetProgress(*l.op, 0.1f);
    } else if (l.stage == Load::Stage::Build) {
        bool finished = false;
        ok = BuildStage(l, s.objectsPerFrame, finished);
        // Building covers the range from 0.1 to 0.9: 250 of 1000 objects gives 0.1 + 0.8 * 0.25 =
        // 0.3. The min keeps it at 0.9 should more be built than was counted.
        LoadRunner::SetProgress(*l.op,
                                0.1f + 0.8f * std::min(1.0f, float(l.builder.BuiltCount()) / float(l.total)));
        // The switch waits for the next step, so it never shares a frame with building.
        if (finished) l.stage = Load::Stage::Resolve;
    } else {
        ok = ResolveAndActivate(l);
        done = ok;
    }
    if (!ok || done) {
        // Taken off the queue before any callback runs, so a callback can queue another load and
        // IsLoading() no longer counts this one. `owned` keeps the Load alive until the callbacks
        // are through.
        std::unique_ptr<Load> owned = std::move(s.queue.front());
        s.queue.pop_front();
        if (!ok) {
            Abandon(*owned);
            LoadRunner::Finish(*owned->op, nullptr, owned->error);
        } else {
            LogWarnings(*owned);
            // The operation's own callbacks run before the general loaded event.
            LoadRunner::Finish(*owned->op, owned->scene, {});
            s.loaded.Invoke(owned->scene);
        }
    }
}

}  // namespace

// Searching backwards from position 0 tests only the start of the name, so "scenes/Level1" is kept
// and "Level1" gets the prefix.
std::string SceneManager::ScenePath(const std::string& name) {
    return name.rfind("scenes/", 0) == 0 ? name : "scenes/" + name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Hook();
    auto load = std::make_unique<Load>();
    load->name = name;
    load->path = ScenePath(name);
    load->op = std::make_shared<AsyncOperation>(name);
    // Copied out first, because `load` is empty once it has moved into the queue. The caller and
    // the queue then share the operation.
    auto op = load->op;
    S().queue.push_back(std::move(load));
    return op;
}

bool SceneManager::LoadScene(const std::string& name, std::string* error) {
    Hook();
    Load l;
    l.name = name;
    l.path = ScenePath(name);
    l.op = std::make_shared<AsyncOperation>(name);
    bool finished = false;
    // The chain stops at the first stage that fails, with l.error already set. The file is read on
    // the calling thread, and the queue is not involved.
    bool ok = FindStage(l) && ReadStage(l, ReadAndParse(l.filePath, l.file)) &&
              BuildStage(l, SIZE_MAX, finished) && ResolveAndActivate(l);
    if (!ok) {
        Abandon(l);
        if (error) *error = l.error;
        return false;
    }
    LogWarnings(l);
    // ResolveAndActivate has closed its lifecycle batch by now, so listeners find the objects
    // awake.
    S().loaded.Invoke(l.scene);
    return true;
}

bool SceneManager::CheckScene(const std::string& name, std::string* error,
                              std::vector<ContentProblem>* warnings) {
    return InspectScene(name, {}, error, warnings);
}

bool SceneManager::CheckPrefab(const std::string& path, std::string* error,
                               std::vector<ContentProblem>* warnings) {
    return InspectPrefab(path, {}, error, warnings);
}

// Runs the same stages as LoadScene but stops after resolving references. ResolveAndActivate is
// never called, so the active scene stays and the objects remain under their inactive holder.
bool SceneManager::InspectScene(const std::string& name, const std::function<void(GameObject&)>& visit,
                                std::string* error, std::vector<ContentProblem>* warnings) {
    Load l;
    l.name = name;
    l.path = ScenePath(name);
    l.op = std::make_shared<AsyncOperation>(name);
    bool finished = false;
    // The builder keeps its own error text, so Fail copies it into the Load, where the other
    // stages leave theirs.
    bool ok = FindStage(l) && ReadStage(l, ReadAndParse(l.filePath, l.file)) &&
              BuildStage(l, SIZE_MAX, finished) && (l.builder.RunDeferred() || Fail(l, l.builder.Error()));
    if (ok && visit)
        if (GameObject* holder = l.holder.Get()) visit(*holder);
    // The caller's list is replaced, not added to. It is filled after a failure too, but field
    // problems are collected only from a complete build.
    if (warnings) {
        *warnings = l.builder.Warnings();
        if (ok && l.holder.Get()) {
            l.builder.file = l.file;
            CollectFieldProblems(l.holder.Get(), l.builder, *warnings);
        }
    }
    // Needed on success and failure alike; the pointer is null when the load ended before a scene
    // was made.
    if (l.scene) Runtime::Get().UnloadScene(l.scene);
    if (!ok && error) *error = l.error;
    return ok;
}

bool SceneManager::InspectPrefab(const std::string& path, const std::function<void(GameObject&)>& visit,
                                 std::string* error, std::vector<ContentProblem>* warnings) {
    std::string why;
    // The cast relies on having asked for typeid(Prefab), as Load returns a pointer without the
    // type. On failure `why` holds the reason and the building below is skipped.
    auto prefab = std::static_pointer_cast<Prefab>(AssetDatabase::Get().Load(typeid(Prefab), path, why));
    bool ok = false;
    if (prefab) {
        Runtime& rt = Runtime::Get();
        // A prefab has no scene of its own, so a temporary one holds it.
        Scene* scratch = rt.CreateScene("~check");
        GameObject* holder = CreateHolder(scratch);
        SceneBuilder builder;
        builder.hiddenRoot = holder->Name();
        ok = builder.BuildPrefab(*prefab, holder->transform(), "") && builder.RunDeferred();
        if (!ok) why = builder.Error();
        if (ok && visit) visit(*holder);
        if (warnings) {
            *warnings = builder.Warnings();
            if (ok) {
                builder.file = prefab->FileName();
                CollectFieldProblems(holder, builder, *warnings);
            }
        }
        // Has to come after the visit and the field checks, which read the objects that go away
        // with this scene.
        rt.UnloadScene(scratch);
    }
    if (!ok && error) *error = why;
    return ok;
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Get().ActiveScene();
}
bool SceneManager::IsLoading() {
    // LoadScene never enters the queue, so it does not count as loading here.
    return !S().queue.empty();
}

// Hooks up first, so a listener hears of scene changes even if no scene has been loaded through
// this class.
Event<Scene*, Scene*>& SceneManager::ActiveSceneChanged() {
    Hook();
    return S().activeChanged;
}

Event<Scene*>& SceneManager::SceneLoaded() {
    return S().loaded;
}

void SceneManager::SetObjectsPerFrame(size_t count) {
    // At least 1, because with a budget of zero BuildStage would never build a root and the load
    // would not end.
    S().objectsPerFrame = std::max<size_t>(1, count);
}

}  // namespace engine
