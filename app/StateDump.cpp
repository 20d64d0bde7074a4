/*
 * Turns the loaded scenes into text with one line per object. DescribeWorld writes a heading for
 * each scene and hands its roots to Describe, which appends to the same string and calls itself
 * for the children, so a parent's line comes before theirs. WriteWorldState sends that text to a
 * file.
 */
#include "app/StateDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <fstream>

namespace app {
namespace {

// Floats in their shortest exact form, so equal text means equal values.
void Describe(const engine::GameObject* go, std::string& out) {
    const engine::Transform* t = go->transform();
    const engine::Vector3 p = t->LocalPosition();
    const engine::Quaternion q = t->LocalRotation();
    const engine::Vector3 s = t->LocalScale();
    // The rotation is written w first. Positions are local, so moving a parent changes its own
    // line and not its children's.
    out += fmt::format("{} {} pos {} {} {} rot {} {} {} {} scale {} {} {} [", go->Path(),
                       go->ActiveSelf() ? "active" : "inactive", p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z);
    bool first = true;
    for (const auto& c : go->Components()) {
        // A disabled component keeps its place in the list and gains a mark, as in [Camera
        // Light(off)].
        out += fmt::format("{}{}{}", first ? "" : " ", c->TypeName(), c->Enabled() ? "" : "(off)");
        first = false;
    }
    out += "]\n";
    for (const engine::Transform* child : t->Children()) Describe(child->gameObject(), out);
}

}  // namespace

std::string DescribeWorld() {
    std::string out;
    for (const auto& scene : engine::Runtime::Get().Scenes()) {
        out += fmt::format("scene {}\n", scene->Name());
        for (const engine::GameObject* root : scene->RootObjects()) Describe(root, out);
    }
    return out;
}

bool WriteWorldState(const std::string& file) {
    // Binary mode keeps each line end a single byte on Windows too, so dumps can be compared byte
    // for byte.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << DescribeWorld();
    return bool(f);
}

}  // namespace app
