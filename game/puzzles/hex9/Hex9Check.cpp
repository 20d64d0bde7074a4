// The hex triangles' layout check. The scene does the playing, so the check reads its wiring: each
// triangle's tap target shows its own triangle, hands the tap over to its child (which hides the
// triangle and hands it back), and both ask the hexagon's `StateCheck`; and a triangle starts with
// the tap that flips it enabled. Then every triangle can be shown and hidden, and the pattern is
// always in reach.
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/level/Clickable.h"
#include "game/puzzles/hex9/Hex9Puzzle.h"

#include <fmt/format.h>

#include <string_view>
#include <typeinfo>

namespace game {

namespace {
bool EndsWith(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail; }

/// The designer call on `target` whose label ends in `method` and, for a fixed bool argument, whose
/// argument is `arg`.
bool Calls(const engine::SceneEventBase& event, const engine::Object* target, std::string_view method, int arg = -1) {
    if (!target) return false;
    for (const auto& b : event.Bindings()) {
        if (b.target != target->Id() || !EndsWith(b.label, method)) continue;
        if (arg < 0) return true;
        const auto* type = static_cast<const engine::meta::TypeDesc*>(b.argType);
        if (type && type->type == typeid(bool) && b.fixedArg && *static_cast<const bool*>(b.fixedArg.get()) == (arg == 1)) return true;
    }
    return false;
}
}  // namespace

int Hex9Puzzle::CheckLayout(engine::GameObject& holder, Puzzles::Common::LayoutReport& report) {
    const auto hexes = holder.GetComponentsInChildren<Hex9Puzzle>(true);
    for (const Hex9Puzzle* hex : hexes) {
        bool broken = false;
        hex->ReadStart([&](const engine::Object* where, const std::string& key, const std::string& message) {
            report.Problem(where, key, message);
            broken = true;
        });
        if (broken) continue;
        for (int k = 0; k < static_cast<int>(hex->triangles.size()); ++k) {
            const engine::GameObject* tri = hex->triangles[static_cast<size_t>(k)].Get();
            Clickable* show = hex->ShowTap(k);
            Clickable* hide = hex->HideTap(k);
            const std::string name = tri->Name();
            if (!Calls(show->OnClick, tri, ".SetActive", 1)) report.Problem(show, "OnClick", fmt::format("does not show its triangle '{}'", name));
            if (!Calls(hide->OnClick, tri, ".SetActive", 0)) report.Problem(hide, "OnClick", fmt::format("does not hide its triangle '{}'", name));
            if (!Calls(show->OnClick, hide, "Clickable.SetEnabled", 1))
                report.Problem(show, "OnClick", "does not switch on the tap of its first child, so the triangle could not be hidden again");
            if (!Calls(hide->OnClick, show, "Clickable.SetEnabled", 1))
                report.Problem(hide, "OnClick", "does not switch its parent's tap back on, so the triangle could not be shown again");
            for (const Clickable* tap : {show, hide})
                if (!Calls(tap->OnClick, hex, "Hex9Puzzle.StateCheck")) report.Problem(tap, "OnClick", "does not ask the hexagon's StateCheck");
            if (tri->ActiveSelf() ? (show->Enabled || !hide->Enabled) : (!show->Enabled || hide->Enabled))
                report.Problem(tri, "active", fmt::format("starts {} but the tap that would {} it is not the one switched on", tri->ActiveSelf() ? "shown" : "hidden",
                                                          tri->ActiveSelf() ? "hide" : "show"));
        }
    }
    return static_cast<int>(hexes.size());
}

}  // namespace game
