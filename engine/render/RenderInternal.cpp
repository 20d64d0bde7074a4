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

namespace {
constexpr int kFrameQueuesOrder = 1 << 20;  // last in the camera phase, before any late update
}  // namespace

void EnsureFrameSystems() {
    static bool registered = [] {
        // Per-frame submissions (particles in late update, the interface at render) live until
        // the next frame is about to submit again: the window draws them after Tick returns,
        // and a screenshot asked for early in the next frame (an action script, a routine)
        // composes the frame the player is looking at, interface and effects included.
        Runtime::Get().AddSystem(FramePhase::Camera, kFrameQueuesOrder, "render.frameQueues", [] {
            DrawList2D::Get().Clear();
            RenderQueue::Clear();
        });
        return true;
    }();
    (void)registered;
}

}  // namespace engine::render
