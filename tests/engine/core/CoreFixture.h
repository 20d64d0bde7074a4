/*
 * Runs core tests in a freshly reset runtime and records what the engine calls on a component. A
 * test attaches Probes through AddProbe, steps time with Frame, and compares the shared journal
 * with the order it expects. Probe callbacks let a test act from inside a lifecycle call.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A clean world per test, with frames a test can step.
class CoreFixture : public ::testing::Test {
protected:
    // Lives as long as the world: teardown still records OnDisable/OnDestroy into it.
    std::vector<std::string> j;

    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
    }
    void TearDown() override {
        // The reset comes before echo is switched back on, so messages logged while the world is
        // torn down stay quiet.
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(true);
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    }
};

// Records lifecycle calls as "name:Call" into a shared journal.
class Probe : public engine::Component {
public:
    Probe(std::vector<std::string>* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    std::function<void(Probe*)> onUpdate;
    std::function<void(Probe*)> onEnable;
    std::function<void(Probe*)> onDestroy;

protected:
    void Note(const char* what) {
        // A null journal turns recording off; the callbacks still run.
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        // Noted before the callback runs, so the entry precedes anything the callback triggers.
        Note("OnEnable");
        if (onEnable) onEnable(this);
    }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(this);
    }
};

// On an active object Awake and OnEnable run inside AddComponent, so an onEnable set on the
// returned probe misses that first call.
inline Probe* AddProbe(engine::GameObject* go, std::vector<std::string>& journal, std::string tag) {
    return go->AddComponent<Probe>(&journal, std::move(tag));
}
