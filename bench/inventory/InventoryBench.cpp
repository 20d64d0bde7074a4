// What the inventory costs: the level inventory's add, remove and combine under the item rules,
// with its notifications, and the bar taking a new cell (copy of the template, layout, arrows) on
// the test level.
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITypes.h"
#include "game/audio/AudioTypes.h"
#include "game/inventory/InventoryTypes.h"
#include "game/inventory/ItemRules.h"
#include "game/inventory/UIInventory.h"
#include "game/level/Level.h"
#include "game/level/LevelTypes.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks call this, and the library may enter each of them several times. The static
// local runs the lambda on the first call only, so the types and the content root are added once
// per process.
void Register() {
    static const bool done = [] {
        engine::scene::RegisterTypes();
        engine::render::RegisterTypes();
        engine::audio::RegisterTypes();
        engine::physics::RegisterTypes();
        engine::camera::RegisterTypes();
        engine::particles::RegisterTypes();
        engine::tween::RegisterTypes();
        engine::ui::RegisterTypes();
        game::audio::RegisterTypes();
        game::level::RegisterTypes();
        game::inventory::RegisterTypes();
        engine::AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)done;
}

void BM_ModelAddRemoveCombine(benchmark::State& state) {
    Register();
    // The items are loaded before the loop, which keeps file reading out of the measured time.
    auto blade = engine::AssetDatabase::Get().Load<game::ItemScriptableObject>("items/key_blade");
    auto handle = engine::AssetDatabase::Get().Load<game::ItemScriptableObject>("items/key_handle");
    auto key = engine::AssetDatabase::Get().Load<game::ItemScriptableObject>("items/shed_key");
    for (auto _ : state) {
        // A new inventory for each iteration restarts its keys, which is why `next` can start from
        // 0 again.
        game::LevelInventory inv;
        game::UseItemRules(inv);
        int events = 0, next = 0;
        // Declared after `inv` and `events`, so the subscription is destroyed before the two
        // things it refers to.
        auto sub = inv.OnAddItem.Subscribe([&](int, const game::LevelInventory::Item&) { ++events; });
        for (int i = 0; i < 16; ++i) {
            inv.AddItem(blade);
            inv.AddItem(handle);
            // Relies on keys being handed out in sequence: the first round combines 0 and 1, the
            // second 3 and 4, the last 45 and 46.
            inv.Combine(next, next + 1);
            next += 3;  // the two parts' keys and the result's
        }
        // One removal for each combine above, by item and not by key.
        for (int i = 0; i < 16; ++i) inv.RemoveItem(key);
        benchmark::DoNotOptimize(events);
    }
    // One processed item stands for a whole round: two adds, a combine and a removal.
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_ModelAddRemoveCombine);

void BM_BarAddCell(benchmark::State& state) {
    Register();
    engine::Runtime::Get().Reset();
    engine::Screen::Set(1920, 1080, 100.0f);
    std::string error;
    // A scene that fails to load ends the run here, before the level and the bar are looked up and
    // dereferenced.
    if (!engine::SceneManager::LoadScene("InventoryTest", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::Level::Instance()->Play();
    auto* bar = engine::GameObject::Find("Canvas/Inventory")->GetComponent<game::UIInventory>();
    auto pebble = engine::AssetDatabase::Get().Load<game::ItemScriptableObject>("items/pebble");
    int key = 0;
    for (auto _ : state) {
        // The measured time covers the removal as well as the add. Each pass uses a key not used
        // before.
        bar->AddItem(key, pebble);
        bar->RemoveItem(key, pebble);
        ++key;
        // After every 64 passes, the first time once keys 0 to 63 are done, the tweens are ended
        // and a frame is run off the clock, so leftovers do not pile up and slow later passes.
        if (key % 64 == 0) {
            state.PauseTiming();
            engine::Tweens::KillAll(true);
            engine::Runtime::Get().Tick(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    engine::Tweens::KillAll();
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_BarAddCell);

}  // namespace
