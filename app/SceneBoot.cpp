#include "app/SceneBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <cstdlib>
#include <filesystem>

#ifndef BQ_BUILTIN_CONTENT_DIR
#define BQ_BUILTIN_CONTENT_DIR "content"
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

std::string FindSceneFile(const std::string& path, const std::vector<std::string>& roots) {
    for (const auto& root : roots) {
        const fs::path file = fs::path(root) / (path + ".json");
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Until scene files can be read, a found scene opens as an empty scene of the same name.
void OpenEmpty(const std::string& name, const std::string& path) {
    engine::Runtime& rt = engine::Runtime::Get();
    rt.SetActiveScene(rt.CreateScene(name, path));
}

}  // namespace

std::vector<std::string> ContentRoots(const std::vector<std::string>& extra) {
    std::vector<std::string> roots = extra;
    if (const char* env = std::getenv("BQ_CONTENT_DIR"); env && *env) roots.emplace_back(env);
    roots.emplace_back(BQ_BUILTIN_CONTENT_DIR);
    return roots;
}

std::string ScenePath(const std::string& name) {
    return name.rfind("scenes/", 0) == 0 ? name : "scenes/" + name;
}

bool OpenScene(const std::string& name, const std::vector<std::string>& roots, std::string& error) {
    const std::string path = ScenePath(name);
    const std::string file = FindSceneFile(path, roots);
    if (file.empty()) {
        error = "no scene " + path + " in the content folders:";
        for (const auto& r : roots) error += " " + r;
        return false;
    }
    engine::Log::Warning("scene: {} found at {}, but scene files cannot be read yet; it opens empty", path, file);
    OpenEmpty(BaseName(path), path);
    return true;
}

void OpenStartScene(const std::vector<std::string>& roots) {
    std::string error;
    if (!FindSceneFile("scenes/Start", roots).empty() && OpenScene("scenes/Start", roots, error)) return;
    engine::Log::Info("demo: empty start scene (the game's start-up comes later)");
    OpenEmpty("Start", {});
}

}  // namespace app
