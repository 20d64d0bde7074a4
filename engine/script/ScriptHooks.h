#pragma once
// Hook points the runner calls for what only other modules know: where an object or a UI
// element is drawn, what a text element shows, how to take a screenshot. The app installs
// them at start (the renderer and the UI fill them in); an empty hook makes the command that
// needs it fail with a clear message.
#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>

namespace engine::script {

/// Screen point (pixels, origin bottom left) for a path, or nullopt with the reason in whyNot.
using PointLookup = std::function<std::optional<Vector2>(const std::string& path, std::string& whyNot)>;
/// The text a UI element shows, or nullopt with the reason.
using TextLookup = std::function<std::optional<std::string>(const std::string& path, std::string& whyNot)>;
/// Writes the drawn picture to a PNG file; false with the reason.
using ScreenshotWriter = std::function<bool(const std::string& file, std::string& whyNot)>;

struct ScriptHooks {
    PointLookup objectScreenPoint;  ///< tap-object, drag-ui ... to-object: "Room/Shelf/Key"
    PointLookup uiScreenPoint;      ///< tap-ui, drag-ui: centre of a named UI element
    TextLookup uiText;              ///< the text condition
    ScreenshotWriter screenshot;    ///< used only when Screen::renderingAvailable()
};

/// The installed hooks (one set for the process).
ScriptHooks& Hooks();

}  // namespace engine::script
