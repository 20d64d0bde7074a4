#include "app/ScriptBindings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"

#include <fmt/format.h>

namespace app {
namespace {

using engine::script::ConditionResult;

// Where an object is drawn: its position projected by the main camera. Plain CPU math, so it
// works headless too.
std::optional<engine::Vector2> ObjectScreenPoint(const std::string& path, std::string& whyNot) {
    const engine::GameObject* go = engine::GameObject::Find(path);
    if (!go) {
        whyNot = fmt::format("no scene object at {}", path);
        return std::nullopt;
    }
    if (!go->ActiveInHierarchy()) {
        whyNot = fmt::format("{} is inactive, so it is not drawn", path);
        return std::nullopt;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        whyNot = fmt::format("no camera shows {} (no enabled camera in the scene)", path);
        return std::nullopt;
    }
    const engine::Vector3 p = camera->WorldToScreenPoint(go->transform()->Position());
    if (p.z <= camera->NearClipPlane()) {
        whyNot = fmt::format("{} is behind the camera {}", path, camera->gameObject()->Path());
        return std::nullopt;
    }
    return engine::Vector2(p.x, p.y);
}

ConditionResult PrefCondition(const std::vector<std::string>& args) {
    const auto value = engine::PlayerPrefs::GetAsText(args.at(0));
    if (!value) return {false, fmt::format("no preference {}", args.at(0))};
    return {*value == args.at(1), *value};
}

}  // namespace

void InstallScriptBindings(FrameBackend& backend) {
    auto& hooks = engine::script::Hooks();
    hooks.objectScreenPoint = ObjectScreenPoint;
    hooks.screenshot = [&backend](const std::string& file, std::string& whyNot) {
        return backend.SaveScreenshot(file, whyNot);
    };
    engine::script::ScriptConditions::Register("pref", PrefCondition);
}

void RemoveScriptBindings() {
    engine::script::Hooks() = {};
    engine::script::ScriptConditions::ResetToBuiltIns();
}

}  // namespace app
