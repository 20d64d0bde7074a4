/*
 * Answers the script runner's questions about the running game. InstallScriptBindings puts the
 * lookups below and a screenshot callback into the shared hook table and registers the pref
 * condition, and RemoveScriptBindings takes them out again. The three lookups find their object by
 * path on each call and keep nothing between calls, so a script sees the scene as it is at that
 * moment. When one has no answer it returns nullopt and puts the reason in whyNot.
 */
#include "app/ScriptBindings.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace app {
namespace {

using engine::script::ConditionResult;

// The middle of what is drawn of an object and its children; its position when nothing is.
engine::Vector3 DrawnCentre(const engine::GameObject* go) {
    // Until the first box arrives, `all` holds only its default value. Merging into that could
    // pull the centre towards a box nobody drew, so the first one is copied instead.
    bool any = false;
    engine::Bounds all;
    for (const engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        const engine::Bounds b = r->WorldBounds();
        if (!any) {
            all = b;
            any = true;
        } else {
            all.Encapsulate(b);
        }
    }
    // This is the middle of the merged box, not the mean of the centres: boxes spanning x 0 to 2
    // and 6 to 10 give 5, not 4.5.
    return any ? all.center : go->transform()->Position();
}

// Where an object is drawn, projected by the main camera. Plain CPU math, so it works headless.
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
    const engine::Vector3 p = camera->WorldToScreenPoint(DrawnCentre(go));
    // z is the depth in front of the camera. A point behind it can still project to a plausible x
    // and y, so depth has to be checked before they are used.
    if (p.z <= camera->NearClipPlane()) {
        whyNot = fmt::format("{} is behind the camera {}", path, camera->gameObject()->Path());
        return std::nullopt;
    }
    return engine::Vector2(p.x, p.y);
}

// The centre of a UI element, as its canvas puts it on the screen.
std::optional<engine::Vector2> UiScreenPoint(const std::string& path, std::string& whyNot) {
    const engine::GameObject* go = engine::GameObject::Find(path);
    if (!go) {
        whyNot = fmt::format("no UI element at {}", path);
        return std::nullopt;
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(go->transform());
    const auto* canvas = go->GetComponentInParent<engine::ui::Canvas>();
    // The cast gives null for an object with a plain Transform, and a RectTransform without a
    // canvas above it is refused as well.
    if (!rect || !canvas) {
        whyNot = fmt::format("{} is not a UI element (no canvas above it)", path);
        return std::nullopt;
    }
    if (!go->ActiveInHierarchy()) {
        whyNot = fmt::format("UI element {} is inactive", path);
        return std::nullopt;
    }
    // Brings the layout up to date before the corners are read, so changes made earlier in the
    // same frame count.
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie on a diagonal, so their mean is the centre even for a rotated element:
    // (100, 50) and (300, 150) give (200, 100).
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // An overlay canvas has its world corners in screen units already, so no camera is needed.
    if (canvas->GetRenderMode() == engine::ui::RenderMode::ScreenSpaceOverlay) return engine::Vector2(centre);
    const engine::Camera* camera = canvas->WorldCamera() ? canvas->WorldCamera() : engine::Camera::main();
    if (!camera) {
        whyNot = fmt::format("no camera shows the world-space canvas of {}", path);
        return std::nullopt;
    }
    const engine::Vector3 p = camera->WorldToScreenPoint(centre);
    if (p.z <= camera->NearClipPlane()) {
        whyNot = fmt::format("UI element {} is behind the camera", path);
        return std::nullopt;
    }
    return engine::Vector2(p.x, p.y);
}

// What a label shows, without its markup.
std::optional<std::string> UiText(const std::string& path, std::string& whyNot) {
    const engine::GameObject* go = engine::GameObject::Find(path);
    if (!go) {
        whyNot = fmt::format("no UI element at {}", path);
        return std::nullopt;
    }
    const auto* text = go->GetComponent<engine::ui::Text>();
    if (!text) {
        whyNot = fmt::format("{} has no Text", path);
        return std::nullopt;
    }
    return text->ShownText();
}

// Takes the preference's name and the expected text, and both must be given because at() throws
// otherwise. The comparison is of text, so "1" does not match "1.0". The value found is returned
// on a mismatch too, which lets the caller show it.
ConditionResult PrefCondition(const std::vector<std::string>& args) {
    const auto value = engine::PlayerPrefs::GetAsText(args.at(0));
    if (!value) return {false, fmt::format("no preference {}", args.at(0))};
    return {*value == args.at(1), *value};
}

}  // namespace

void InstallScriptBindings(FrameBackend& backend) {
    auto& hooks = engine::script::Hooks();
    hooks.objectScreenPoint = ObjectScreenPoint;
    hooks.uiScreenPoint = UiScreenPoint;
    hooks.uiText = UiText;
    // The backend is captured by reference, so it must outlive the hook.
    hooks.screenshot = [&backend](const std::string& file, std::string& whyNot) {
        return backend.SaveScreenshot(file, whyNot);
    };
    engine::script::ScriptConditions::Register("pref", PrefCondition);
}

void RemoveScriptBindings() {
    // Assigning an empty table clears all the hooks at once, whoever set them.
    engine::script::Hooks() = {};
    engine::script::ScriptConditions::ResetToBuiltIns();
}

}  // namespace app
