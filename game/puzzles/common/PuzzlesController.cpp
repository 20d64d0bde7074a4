/*
 * Tracks one active puzzle and keeps the puzzles it has shown in a map for reuse. Other code can
 * reach it through the hooks that Init fills and OnDestroy empties. ShowPuzzle finds or builds the
 * live puzzle, makes it active, fades in canvas copies and then starts the puzzle. All puzzles
 * share one canvas group, one background and one fade.
 */
#include "game/puzzles/common/PuzzlesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelHooks.h"
#include "game/puzzles/common/HintRecorder.h"
#include "game/puzzles/common/PuzzleActivator.h"

namespace Puzzles::Common {

namespace {
// Scene templates are keyed by instance id and prefabs by their asset's address with the top bit
// set, which keeps the two kinds apart while instance ids stay below 2^63.
uint64_t TemplateKey(PuzzleActivator* activator) {
    if (auto* templ = activator->Template()) return templ->gameObject()->GetInstanceID();
    // Prefab templates have no object; their asset is shared by every activator naming it.
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(activator->TemplatePrefab().get())) | (1ull << 63);
}
}  // namespace

void PuzzlesController::Init() {
    if (!_group) _group.Reset(GetComponent<engine::ui::CanvasGroup>());
    if (!_background) _background.Reset(GetComponent<engine::ui::Graphic>());
    auto& h = game::Hooks();
    // The hooks look up Instance() when called instead of capturing this, so with no controller
    // they do nothing or answer false. A component that is no activator reaches ShowPuzzle as null
    // and is logged there.
    h.showPuzzle = [](engine::Component* c) {
        if (auto* self = Instance()) self->ShowPuzzle(dynamic_cast<PuzzleActivator*>(c));
    };
    h.hideActivePuzzle = [] {
        if (auto* self = Instance()) self->HideActivePuzzle();
    };
    h.clearPuzzles = [] {
        if (auto* self = Instance()) self->Clear();
    };
    h.isPuzzleCompleting = [] {
        auto* self = Instance();
        auto* active = self ? self->ActivePuzzle() : nullptr;
        return active && active->IsCompleting();
    };
    h.restartActivePuzzle = [] {
        auto* self = Instance();
        if (auto* active = self ? self->ActivePuzzle() : nullptr) active->Restart();
    };
}

void PuzzlesController::OnDestroy() {
    _fade.Kill();
    // Only the current instance empties the hooks; another one being destroyed must leave them
    // working.
    if (Instance() != this) return;
    auto& h = game::Hooks();
    h.showPuzzle = nullptr;
    h.hideActivePuzzle = nullptr;
    h.clearPuzzles = nullptr;
    h.isPuzzleCompleting = nullptr;
    h.restartActivePuzzle = nullptr;
}

bool PuzzlesController::IsScenePuzzle(Puzzle* templ) { return templ != nullptr; }

float PuzzlesController::GroupAlpha() const { return _group ? _group->Alpha() : 0.0f; }

void PuzzlesController::SetGroupAlpha(float alpha) {
    // A running fade would overwrite the new alpha on its next step, so it is killed first.
    _fade.Kill();
    if (auto* g = _group.Get()) g->SetAlpha(alpha);
}

void PuzzlesController::ShowPuzzle(PuzzleActivator* activator) {
    if (!activator) {
        engine::Log::Error("PuzzlesController: ShowPuzzle without an activator");
        return;
    }
    Puzzle* templ = activator->Template();
    if (!templ && !activator->TemplatePrefab()) {
        engine::Log::Error("PuzzlesController: activator {} names no puzzle", activator->gameObject()->Path());
        return;
    }
    const uint64_t key = TemplateKey(activator);
    const bool scenePuzzle = IsScenePuzzle(templ);
    Puzzle* live = nullptr;
    auto it = _puzzles.find(key);
    // An entry whose Ref is empty counts as a miss, and the other branch replaces it under the
    // same key.
    if (it != _puzzles.end() && it->second) {
        live = it->second.Get();
        // Returning here leaves the active puzzle, the background and the fade as they were.
        if (live->State() == PuzzleState::Completed) return;
        if (!scenePuzzle && live->CanvasPuzzle()) EnableUIBackground();
        _activePuzzle.Reset(live);
        live->gameObject()->SetActive(true);
        if (IsTutorialActive()) live->Restart();
    } else {
        if (scenePuzzle) {
            live = templ;
        } else {
            engine::GameObject* copy = engine::Instantiate(*activator->TemplatePrefab(), transform());
            live = copy ? copy->GetComponent<Puzzle>() : nullptr;
            if (!live) {
                engine::Log::Error("PuzzlesController: template {} holds no puzzle", activator->TemplatePrefab()->Path());
                // Nothing is cached or made active yet, so destroying the copy is all the cleanup
                // a failed show needs.
                if (copy) engine::Destroy(copy);
                return;
            }
            // The dimming picture lies over the level and under a canvas overlay; a 3D overlay
            // stands in the level, so the picture would dim it too.
            if (live->CanvasPuzzle()) EnableUIBackground();
            HintRecorder::SetSource(*live, activator->TemplatePrefab()->Path(), *copy);
        }
        _puzzles[key] = engine::Ref<Puzzle>(live);
        _activePuzzle.Reset(live);
        live->gameObject()->SetActive(true);
        // Done only when the puzzle enters the cache, so showing a cached one does not subscribe
        // again.
        activator->Subscribe(live);
    }
    if (!scenePuzzle && live->transform()->IsRect()) {
        SetFullscreen(static_cast<engine::RectTransform*>(live->transform()));
        // The fade starts from zero each time, also for a cached puzzle, and takes half a second.
        // OutBack runs past its target, so the setter gets values a little over 1 before the end.
        SetGroupAlpha(0.0f);
        if (auto* g = _group.Get())
            _fade = engine::Tweens::To(g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, 1.0f, kFadeDuration)
                        .SetEase(engine::Ease::OutBack);
    }
    // The puzzle's OnStart may run code that destroys the activator. The raw pointer could not
    // show that, so the Ref is tested before the activator's own event is raised.
    engine::Ref<PuzzleActivator> keep(activator);
    live->OnStart(activator->puzzleStartData);
    if (keep) activator->OnStart.Invoke();
}

void PuzzlesController::HidePuzzle(Puzzle* puzzle) {
    SetGroupAlpha(0.0f);
    DisableUIBackground();
    if (!puzzle) return;
    if (_activePuzzle.Get() == puzzle) _activePuzzle.Reset();
    puzzle->Hide();
}

void PuzzlesController::HideActivePuzzle() {
    SetGroupAlpha(0.0f);
    DisableUIBackground();
    if (auto* active = _activePuzzle.Get()) {
        // Cleared before Hide, so code that Hide runs already finds no active puzzle.
        _activePuzzle.Reset();
        active->Hide();
    }
}

void PuzzlesController::Clear() {
    // Only the overlay copies made under this canvas go: a puzzle standing in the level is part
    // of its scenery, and stays in view through the rescue.
    for (auto& [key, puzzle] : _puzzles)
        if (auto* p = puzzle.Get(); p && p->transform()->IsChildOf(transform())) engine::Destroy(p->gameObject());
    // Scene puzzles are forgotten too, though their objects stay; the next show enters them in the
    // map anew.
    _activePuzzle.Reset();
    _puzzles.clear();
}

// Anchors on the parent's corners with zero offsets make the rect fill its parent and follow it
// when the parent's size changes.
void PuzzlesController::SetFullscreen(engine::RectTransform* rect) {
    if (!rect) return;
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

void PuzzlesController::EnableUIBackground() {
    if (auto* b = _background.Get()) b->SetEnabled(true);
}
void PuzzlesController::DisableUIBackground() {
    if (auto* b = _background.Get()) b->SetEnabled(false);
}

void PuzzlesController::RegisterType() {
    engine::meta::Class<PuzzlesController>("PuzzlesController")
        .Base<engine::Component>()
        .Field("_group", &PuzzlesController::_group)
        .Field("_background", &PuzzlesController::_background)
        .Method("HideActivePuzzle", &PuzzlesController::HideActivePuzzle)
        .Method("Clear", &PuzzlesController::Clear);
}

}  // namespace Puzzles::Common
