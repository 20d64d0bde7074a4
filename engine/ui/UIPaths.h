#pragma once
// Looking user-interface elements up for action scripts and tests: by hierarchy path, their
// rectangle on screen, and what they show.
#include "engine/core/RectTransform.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

/// The element at a hierarchy path ("MainMenu/Play"), active or not; nullptr when there is no
/// such object or it is not a user-interface element.
RectTransform* FindElement(std::string_view path);

/// The element's rectangle in screen pixels (origin bottom left), after laying the canvases
/// out; the bounds of its projected corners for world-space canvases.
Rect ScreenRectOf(RectTransform* element);

/// What the element shows: the text (markup removed) of the first active label on it or below
/// it; nullopt when there is none.
std::optional<std::string> ShownTextOf(RectTransform* element);

/// True when the element and its parents are active and a click at its centre would reach it
/// (it or a child is the front-most hit there).
bool IsElementClickable(RectTransform* element);

}  // namespace engine::ui
