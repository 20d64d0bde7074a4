#pragma once
// A headless level with a puzzle controller: activators, tiles and blocks built in code, taps
// and drags injected as touches.
#include "../level/LevelFixture.h"

#include "engine/meta/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/puzzles/common/PuzzlesTypes.h"
#include "game/puzzles/fifteen/FifteenTypes.h"

/// A registered field of an object, by class and field name (designer fields are not public).
template <typename T>
T& FieldOf(engine::Object* o, const char* cls, const char* name) {
    const auto* info = engine::meta::Registry::Get().FindClass(cls);
    return *static_cast<T*>(info->FindField(name)->access(o));
}

class PuzzleFixture : public LevelFixture {
protected:
    Puzzles::Common::PuzzlesController* controller = nullptr;
    game::Level* level = nullptr;
    int completes = 0, starts = 0, fails = 0;

    void SetUp() override {
        LevelFixture::SetUp();
        Puzzles::Common::RegisterTypes();
        game::fifteen::RegisterTypes();
        Puzzles::Common::ResetPuzzleHud();
        auto* go = engine::GameObject::CreateUI("PuzzlesController");
        controller = go->AddComponent<Puzzles::Common::PuzzlesController>();
    }
    void TearDown() override {
        Puzzles::Common::ResetPuzzleHud();
        LevelFixture::TearDown();
    }

    Puzzles::Common::PuzzleActivator* MakeActivator(Puzzles::Common::Puzzle* templ) {
        auto* act = engine::GameObject::Create("Activator")->AddComponent<Puzzles::Common::PuzzleActivator>();
        act->SetTemplate(templ);
        act->OnComplete.AddListener([this] { ++completes; });
        act->OnStart.AddListener([this] { ++starts; });
        act->OnFail.AddListener([this] { ++fails; });
        return act;
    }
};
