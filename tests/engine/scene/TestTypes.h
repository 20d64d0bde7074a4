/*
 * Declares the types that test content is built from: a data asset, a component that records its
 * lifecycle and a component with many kinds of field. Probe writes to the shared journal, while
 * Switch offers methods whose effects a test can read back after an event calls them.
 */
#pragma once
// Component and data types the scene tests load from tests/content.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/SceneEvent.h"
#include "engine/meta/DataAsset.h"
#include "engine/scene/Prefab.h"

#include <memory>
#include <string>
#include <vector>

namespace scenetest {

/// Lifecycle calls of every Probe, in order ("Label:Awake").
std::vector<std::string>& Journal();

class ItemData : public engine::DataAsset {
public:
    static void RegisterType();
    std::string Title;
    int Price = 0;
};

class Probe : public engine::Component {
public:
    static void RegisterType();
    std::string Label;

protected:
    // The label is read at the time of the call, so one set after Awake shows up only in later
    // entries.
    void Awake() override { Journal().push_back(Label + ":Awake"); }
    void OnEnable() override { Journal().push_back(Label + ":OnEnable"); }
    void OnDestroy() override { Journal().push_back(Label + ":OnDestroy"); }
};

class Switch : public engine::Component {
public:
    static void RegisterType();
    bool On = false;
    int Count = 0;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<Switch> Partner;
    std::vector<engine::Ref<Switch>> Others;
    std::shared_ptr<ItemData> Item;
    std::shared_ptr<engine::Prefab> Spawn;
    engine::SceneEvent<> OnFlip;

    void Flip() { ++Count; }
    void SetOn(bool on) { On = on; }
    void SetTarget(engine::Ref<engine::GameObject> target) { Target = target; }
    // Destroys its own object, and this Switch with it, before returning; nothing may touch the
    // component afterwards.
    void Vanish() { engine::DestroyImmediate(gameObject()); }
};

void RegisterTestTypes();

}  // namespace scenetest
