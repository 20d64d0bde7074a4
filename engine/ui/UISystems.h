#pragma once
// Frame hooks of the user interface, registered once on first use:
//   input phase (order 100, after the input module): lay out canvases, then pointer events;
//   late update (order 900): lay out canvases again for what Update changed;
//   render (order 100): submit every canvas to the 2D draw list.
namespace engine::ui {

void EnsureSystems();

}  // namespace engine::ui
