#pragma once

namespace game::fifteen {
/// Registers the sliding-tiles and sliding-blocks types.
void RegisterTypes();
}  // namespace game::fifteen
