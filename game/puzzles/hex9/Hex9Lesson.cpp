#include "game/puzzles/hex9/Hex9Lesson.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/level/Clickable.h"
#include "game/puzzles/hex9/Hex9Puzzle.h"

namespace game {

using namespace TutorialSteps;

void TutorialStepHex9::StartStep() {
    TutorialStep::StartStep();
    Hex9Puzzle* hex = _hex9Puzzle.Get();
    if (!hex || hex->Broken() || hex->Completed()) {
        if (!hex) engine::Log::Warning("Tutorial step {}: no hexagon, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    _solved.Listen(hex, hex->OnComplete, this, [this] { CompleteStep(); });
    Retarget();
}

void TutorialStepHex9::Retarget() {
    Hex9Puzzle* hex = _hex9Puzzle.Get();
    if (!hex) return;
    const int k = hex->NextToFlip();
    if (k < 0) {
        Clickable.Reset();
        HideHands();
        hex->StateCheck();  // the pattern holds: the win is told, and it ends the lesson
        return;
    }
    Clickable.Reset(hex->FlipperOf(k));
    if (auto* target = Clickable.Get()) PointHandAt(ScreenPositionOf(target->transform()), 0.0f);
}

void TutorialStepHex9::Update() {
    // A tap ran the scene's wiring: the triangle it flipped now takes its other tap, or another
    // triangle is next.
    Hex9Puzzle* hex = _hex9Puzzle.Get();
    if (hex && !hex->Completed() && Clickable.Get() != hex->FlipperOf(hex->NextToFlip())) Retarget();
    TutorialStepConstantClick::Update();
}

void TutorialStepHex9::OnEndStep() {
    _solved.Reset();
    TutorialStepConstantClick::OnEndStep();
}

void TutorialStepHex9::RegisterType() {
    engine::meta::Class<TutorialStepHex9>("TutorialStepHex9")
        .Base<TutorialStepConstantClick>()
        .Field("_hex9Puzzle", &TutorialStepHex9::_hex9Puzzle);
}

}  // namespace game
