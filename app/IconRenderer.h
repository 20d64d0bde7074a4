#pragma once
// --render-icon: an item's inventory picture drawn from its prefab, for authors.
#include <cstdint>
#include <vector>

namespace app {

struct AppOptions;

/// Renders options.renderIcon into an iconSize x iconSize PNG with a transparent background at
/// options.screenshot (default "Icon.png"). The prefab's own camera frames the shot when it has
/// one; otherwise the item is framed from the front, a little from above and to the left.
int RenderItemIcon(const AppOptions& options);

/// The picture and its coverage from two renders of the same scene, over black and over white:
/// where the backgrounds show through, the two differ by the transparency.
std::vector<uint8_t> IconFromBackgrounds(const std::vector<uint8_t>& overBlack, const std::vector<uint8_t>& overWhite);

}  // namespace app
