/*
 * Hooks canvas layout, pointer events and drawing into three frame phases. The static initializer
 * makes repeat calls do nothing.
 */
#include "engine/ui/UISystems.h"

#include "engine/core/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void EnsureSystems() {
    static bool registered = [] {
        auto& rt = Runtime::Get();
        rt.AddSystem(FramePhase::Input, 100, "ui.events", [] {
            // Pointer events need current rectangles, so layout comes first.
            Canvas::ForceUpdateCanvases();
            EventSystem::Current().Process();
        });
        rt.AddSystem(FramePhase::LateUpdate, 900, "ui.layout", [] { Canvas::ForceUpdateCanvases(); });
        rt.AddSystem(FramePhase::Render, 100, "ui.draw", [] {
            // Picks up changes made after the late-update layout.
            Canvas::ForceUpdateCanvases();
            Canvas::BuildFrameDrawList(DrawList2D::Get());
        });
        return true;
    }();
    (void)registered;
}

}  // namespace engine::ui
