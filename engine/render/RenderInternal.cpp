#include "engine/render/RenderInternal.h"

#include "engine/scene/AssetDatabase.h"

#include "engine/core/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderQueue.h"

#include <cstdlib>
#include <filesystem>

namespace engine::render {

namespace {
uint64_t g_context = 0;
}

uint64_t ContextGeneration() { return g_context; }
void SetContextGeneration(uint64_t generation) { g_context = generation; }

std::string ResolveContentPath(const std::string& path) { return AssetDatabase::LocateFile(path); }

void EnsureFrameSystems() {
    static bool registered = [] {
        // Per-frame submissions live from one frame start to the next, so the window can draw
        // (and screenshot) what the frame submitted after Tick returns.
        Runtime::Get().AddSystem(FramePhase::Input, -1000, "render.frameQueues", [] {
            DrawList2D::Get().Clear();
            RenderQueue::Clear();
        });
        return true;
    }();
    (void)registered;
}

}  // namespace engine::render
