// Level-sized loads: a 2,000-object scene file read and built, and a 2,000-object tree copied
// with Instantiate (from live objects and from a prefab file).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/event/SceneEvent.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A typical designer component: plain fields, a reference to a sibling and one event call.
class Lever : public Component {
public:
    int Steps = 0;
    float Speed = 1;
    Vector3 Axis{0, 1, 0};
    std::string Label;
    // The generated JSON gives Target and Partner the same object id, so one id has to resolve
    // both to the object and to the Lever on it.
    Ref<GameObject> Target;
    Ref<Lever> Partner;
    // The content holds one call per object, to Pull on the referenced Lever. It is there to be
    // loaded and copied, and no benchmark here invokes it.
    SceneEvent<> OnPull;
    void Pull() { ++Steps; }
};

// The plain counterpart of Lever: it holds no references, and its colour is written in the file as
// hex text that has to be converted.
class Glow : public Component {
public:
    Color Tint{1};
    float Strength = 0.5f;
};

// The engine's own types are registered first, as both classes build on Component. The names given
// here are the keys that MakeObjects writes, so a renamed field must be changed in both places.
void RegisterBenchTypes() {
    scene::RegisterTypes();
    meta::Class<Lever>("Lever")
        .Base<Component>()
        .Field("Steps", &Lever::Steps)
        .Field("Speed", &Lever::Speed)
        .Field("Axis", &Lever::Axis)
        .Field("Label", &Lever::Label)
        .Field("Target", &Lever::Target)
        .Field("Partner", &Lever::Partner)
        .Field("OnPull", &Lever::OnPull)
        .Method("Pull", &Lever::Pull);
    meta::Class<Glow>("Glow").Base<Component>().Field("Tint", &Glow::Tint).Field("Strength", &Glow::Strength);
}

// 40 rooms, each with 7 shelves of 6 items (2,000 objects); `oneRoot` wraps them in a house.
std::string MakeObjects(bool oneRoot) {
    auto object = [](const std::string& id, const std::string& name, const std::string& sibling,
                     const std::string& children) {
        // Doubled braces come out as single JSON braces. {0} is the id, {1} the name, used again
        // as the label, {2} the id that all three references point to, and {3} the ready-made text
        // of the children.
        return fmt::format(
            R"({{"id": "{0}", "name": "{1}", "transform": {{"position": [1, 2, 3], "rotation": [0, 45, 0]}},)"
            R"( "components": [{{"type": "Lever", "Steps": 2, "Speed": 1.5, "Axis": [1, 0, 0], "Label": "{1}",)"
            R"( "Target": {{"ref": "{2}"}}, "Partner": {{"ref": "{2}"}},)"
            R"( "OnPull": [{{"target": {{"ref": "{2}"}}, "component": "Lever", "method": "Pull"}}]}},)"
            R"( {{"type": "Glow", "Tint": "#ffcc00", "Strength": 0.8}}], "children": [{3}]}})",
            id, name, sibling, children);
    };
    std::string rooms;
    for (int r = 0; r < 40; ++r) {
        std::string shelves;
        for (int s = 0; s < 7; ++s) {
            std::string items;
            for (int i = 0; i < 6; ++i) {
                std::string id = fmt::format("i{}_{}_{}", r, s, i);
                // Items on a shelf refer to each other in a ring: item 0 points to item 1, and
                // item 5 wraps round to item 0. Most of these references name an object that comes
                // later in the text, so they can't be resolved in a single pass from top to
                // bottom.
                std::string sibling = fmt::format("i{}_{}_{}", r, s, (i + 1) % 6);
                // The comma goes before every entry but the first, since JSON allows none after
                // the last.
                if (i) items += ',';
                items += object(id, fmt::format("Item{}", i), sibling, "");
            }
            if (s) shelves += ',';
            // A shelf refers to its room, which encloses it, and a room further down refers to
            // itself. The count is 40 * (1 + 7 * (1 + 6)) = 2000.
            shelves +=
                object(fmt::format("s{}_{}", r, s), fmt::format("Shelf{}", s), fmt::format("r{}", r), items);
        }
        if (r) rooms += ',';
        rooms += object(fmt::format("r{}", r), fmt::format("Room{}", r), fmt::format("r{}", r), shelves);
    }
    // Without the house the result is a bare comma-separated list, which the caller must put
    // inside an array. With it the result is one complete object, and the house itself makes the
    // tree 2001 objects.
    if (!oneRoot) return rooms;
    return R"({"id": "house", "name": "House", "children": [)" + rooms + "]}";
}

// Owns the temporary directory: the constructor writes the files, registers the types and points
// the asset database at them, and the destructor deletes the directory.
struct Content {
    fs::path root;
    Content() {
        root = fs::temp_directory_path() / fmt::format("bq-scene-bench-{}", ::getpid());
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        // The stream is a temporary, closed at the end of the statement, so the file is fully
        // written before anything reads it.
        std::ofstream(root / "scenes" / "Bench.json") << R"({"objects": [)" + MakeObjects(false) + "]}";
        std::ofstream(root / "prefabs" / "House.json") << MakeObjects(true);
        RegisterBenchTypes();
        AssetDatabase::Get().SetRoots({root.string()});
        Log::SetEcho(false);
    }
    ~Content() { fs::remove_all(root); }
};

Content& Files() {
    // Built on the first call and destroyed at program exit, so all benchmarks share one set of
    // files and the types are registered once.
    static Content content;
    return content;
}

void BM_LoadScene2000(benchmark::State& state) {
    Files();
    for (auto _ : state) {
        std::string error;
        if (!SceneManager::LoadScene("Bench", &error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        // Guards the measurement: a load that built only part of the scene would look fast. The
        // number must follow the loops in MakeObjects.
        if (Runtime::Get().ActiveScene()->ObjectCount() != 2000) state.SkipWithError("wrong object count");
        // Teardown is left out of the time, and the next load starts with an empty runtime.
        Runtime::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

// The share of a load that is JSON reading alone (parse and free the document).
void BM_ParseSceneJson2000(benchmark::State& state) {
    Files();
    std::ifstream in(Files().root / "scenes" / "Bench.json");
    std::stringstream text;
    text << in.rdbuf();
    // The text is in memory before timing starts, so disk reads don't count.
    const std::string json = text.str();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(json);
        benchmark::DoNotOptimize(doc);
    }
    // Lets the library report bytes per second as well as the time per parse.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_ParseSceneJson2000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTree2000(benchmark::State& state) {
    Files();
    Runtime::Get().Reset();
    auto prefab = AssetDatabase::Get().Load<Prefab>("prefabs/House");
    // The live tree is built once, before timing, and stays as the source that each pass copies.
    GameObject* templ = Instantiate(*prefab);
    for (auto _ : state) {
        GameObject* copy = Instantiate(*templ);
        state.PauseTiming();
        // Each copy is destroyed before the next is made, so the scene doesn't grow from pass to
        // pass.
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_InstantiateTree2000)->Unit(benchmark::kMillisecond);

// Differs from the benchmark above in its source: each pass builds from the loaded prefab and not
// from live objects. The prefab is loaded before the loop, so that Load call is not timed.
void BM_InstantiatePrefab2000(benchmark::State& state) {
    Files();
    Runtime::Get().Reset();
    auto prefab = AssetDatabase::Get().Load<Prefab>("prefabs/House");
    for (auto _ : state) {
        GameObject* copy = Instantiate(*prefab);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_InstantiatePrefab2000)->Unit(benchmark::kMillisecond);

}  // namespace
