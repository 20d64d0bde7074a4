#include "engine/render/RenderInternal.h"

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

std::string ResolveContentPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) return path;
    const char* dir = std::getenv("BQ_CONTENT_DIR");
    std::string root = dir && *dir ? dir : "content";
    fs::path candidate = fs::path(root) / path;
    return candidate.string();
}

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
