/*
 * Judges a hexagon whose triangles are shown and hidden by tap wiring outside this class. Solved,
 * NextToFlip and FlipperOf read the triangle objects' active state through Shown at the moment
 * they are asked, so there is no second record to keep in step. A problem found by ReadStart in
 * Awake blocks solving from then on. `_completed` is latched by StateCheck and cleared by Restart.
 */
#include "game/puzzles/hex9/Hex9Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/level/Clickable.h"
#include "game/puzzles/hex9/Hex9Lesson.h"

#include <fmt/format.h>

namespace game {

namespace {
Clickable* ClickableOf(const engine::GameObject* go) { return go ? go->GetComponent<Clickable>() : nullptr; }
}  // namespace

// Goes through both lists to the end, so one run names each bad entry. CheckLayout uses the
// triangles and taps without null tests after a run that reported nothing, so a check dropped here
// would break it.
void Hex9Puzzle::ReadStart(const Puzzles::Common::ProblemSink& problem) const {
    if (triangles.size() < kTriangles)
        problem(this, "triangles", fmt::format("{} triangles; the hexagon is read from triangles 0 to 5", triangles.size()));
    if (trianglesInteracts.size() != triangles.size())
        problem(this, "trianglesInteracts", fmt::format("{} tap targets for {} triangles", trianglesInteracts.size(), triangles.size()));
    for (size_t k = 0; k < triangles.size(); ++k)
        if (!triangles[k]) problem(this, fmt::format("triangles[{}]", k), "names no object");
    for (size_t k = 0; k < trianglesInteracts.size(); ++k) {
        const engine::GameObject* tap = trianglesInteracts[k].Get();
        const std::string key = fmt::format("trianglesInteracts[{}]", k);
        if (!tap) problem(this, key, "names no object");
        else if (!ClickableOf(tap)) problem(this, key, fmt::format("'{}' carries no Clickable to show its triangle", tap->Name()));
        else if (tap->transform()->ChildCount() == 0 || !ClickableOf(tap->transform()->GetChild(0)->gameObject()))
            problem(this, key, fmt::format("the first child of '{}' carries no Clickable to hide its triangle", tap->Name()));
    }
}

void Hex9Puzzle::Awake() {
    _problem.clear();
    ReadStart([this](const engine::Object* where, const std::string& key, const std::string& message) {
        Puzzles::Common::LogLayoutProblem(where, key, message);
        if (_problem.empty()) _problem = key;
    });
}

bool Hex9Puzzle::Shown(int k) const {
    const auto* go = k >= 0 && static_cast<size_t>(k) < triangles.size() ? triangles[static_cast<size_t>(k)].Get() : nullptr;
    return go && go->ActiveSelf();
}

bool Hex9Puzzle::Solved() const {
    if (Broken()) return false;
    for (int k = 0; k < kTriangles; ++k)
        if (Shown(k) != kSolution[static_cast<size_t>(k)]) return false;
    return true;
}

// From all hidden, triangle 0 already matches, so the answers run 1, 2, 3, 5 as each is shown.
// Since -1 means either solved or broken, it does not prove a win.
int Hex9Puzzle::NextToFlip() const {
    if (Broken()) return -1;
    for (int k = 0; k < kTriangles; ++k)
        if (Shown(k) != kSolution[static_cast<size_t>(k)]) return k;
    return -1;
}

Clickable* Hex9Puzzle::ShowTap(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= trianglesInteracts.size()) return nullptr;
    return ClickableOf(trianglesInteracts[static_cast<size_t>(k)].Get());
}

Clickable* Hex9Puzzle::HideTap(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= trianglesInteracts.size()) return nullptr;
    const engine::GameObject* tap = trianglesInteracts[static_cast<size_t>(k)].Get();
    return tap && tap->transform()->ChildCount() > 0 ? ClickableOf(tap->transform()->GetChild(0)->gameObject()) : nullptr;
}

// Takes the -1 of NextToFlip as well: Shown(-1) is false and ShowTap(-1) is null, so the lesson
// can chain the two calls without a test.
Clickable* Hex9Puzzle::FlipperOf(int k) const { return Shown(k) ? HideTap(k) : ShowTap(k); }

void Hex9Puzzle::StateCheck() {
    // Once: taking a triangle away and back after the win must not hand the reward out again.
    if (_completed || !Solved()) return;
    // Set before the event goes out, so a listener that calls StateCheck again returns at once,
    // and one that calls Restart is not overruled afterwards.
    _completed = true;
    engine::Log::Info("hex triangles: {} solved", gameObject()->Name());
    OnComplete.Invoke();
}

// Leaves each pair of taps as CheckLayout demands for a hidden triangle: show on, hide off. No
// StateCheck is needed, as a hexagon with nothing shown never matches the pattern.
void Hex9Puzzle::Restart() {
    _completed = false;
    for (size_t k = 0; k < triangles.size(); ++k) {
        if (auto* go = triangles[k].Get()) go->SetActive(false);
        if (auto* show = ShowTap(static_cast<int>(k))) show->SetEnabled(true);
        if (auto* hide = HideTap(static_cast<int>(k))) hide->SetEnabled(false);
    }
}

void Hex9Puzzle::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (!triangles.empty() && triangles.size() < kTriangles)
        out.push_back({gameObject(), "Hex9Puzzle.triangles", fmt::format("{} triangles; the hexagon has 6", triangles.size())});
    if (trianglesInteracts.size() != triangles.size())
        out.push_back({gameObject(), "Hex9Puzzle.trianglesInteracts",
                       fmt::format("{} tap targets for {} triangles: one each", trianglesInteracts.size(), triangles.size())});
}

// CheckLayout finds a tap's call by a label ending in "Hex9Puzzle.StateCheck", so renaming the
// class or the method means changing that text too.
void RegisterHex9Types() {
    engine::meta::Class<Hex9Puzzle>("Hex9Puzzle")
        .Base<engine::Component>()
        .Field("OnComplete", &Hex9Puzzle::OnComplete)
        .Field("triangles", &Hex9Puzzle::triangles)
        .Field("trianglesInteracts", &Hex9Puzzle::trianglesInteracts)
        .Method("StateCheck", &Hex9Puzzle::StateCheck)
        .Method("Restart", &Hex9Puzzle::Restart);
    TutorialStepHex9::RegisterType();
    Puzzles::Common::SolutionChecks::RegisterSceneComponent("Hex9Puzzle", &Hex9Puzzle::CheckLayout);
}

}  // namespace game
