/*
 * Finds content files below an ordered list of roots and turns them into shared assets that are
 * cached by type and extensionless path. Load picks the loader registered for a type, while
 * LoadData takes the data asset route; both strip a known extension, look in the cache, go through
 * Resolve to reach the disk, and cache only what loaded successfully. Resolve tests the path text
 * first and then where the file really lies, so both checks apply to either route. Failures travel
 * back as an empty result plus an error string, which ReportFailure can log. Loaders must be
 * registered before the first Load of their type.
 */
#include "engine/scene/AssetDatabase.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/detail/DataAssetLoader.h"
#include "engine/scene/detail/JsonContext.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#ifndef BQ_DEFAULT_CONTENT_DIR
#define BQ_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef BQ_DEFAULT_GENERATED_DIR
#define BQ_DEFAULT_GENERATED_DIR ""
#endif

namespace engine {

namespace fs = std::filesystem;

// The cache holds strong references, so an asset lives at least until UnloadUnused or Clear drops
// its entry. Values are stored as shared_ptr<void>; the type in the key is what makes casting them
// back valid, so an asset must be cached under the type it will be cast to.
struct AssetDatabase::Impl {
    struct LoaderEntry {
        std::string typeName;
        std::vector<std::string> extensions;
        Loader load;
        bool acceptsMissing = false;
    };
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // (type, path) -> asset; data assets are cached under DataAsset's type.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::vector<std::string> loading;  // data assets being read, against cycles
};

AssetDatabase& AssetDatabase::Get() {
    static AssetDatabase* db = new AssetDatabase;  // immortal: assets may outlive static teardown
    return *db;
}

// The loader lambda calls ReadText on this object, which works because the single instance is
// never destroyed. It gets the path without its extension, so it adds ".json" back for the file
// name used in parse errors and kept by the Prefab.
AssetDatabase::AssetDatabase() : _impl(std::make_shared<Impl>()), _roots(DefaultRoots()) {
    RegisterLoader<Prefab>(
        "Prefab", {".json"}, [this](const AssetFile& f, std::string& error) -> std::shared_ptr<Prefab> {
            std::string text;
            const std::string fileName = f.path + ".json";
            if (!ReadText(f.path, {".json"}, text, error)) return nullptr;
            auto doc = std::make_shared<scene::detail::json>();
            if (!ParseContentJson(fileName, text, *doc, error)) return nullptr;
            return std::make_shared<Prefab>(
                f.path, fileName,
                std::static_pointer_cast<const void>(std::shared_ptr<const scene::detail::json>(doc)));
        });
}

namespace {
// An installed game (the package a player downloads) keeps its data beside the binary, in
// content/ and generated/; a build uses the folders it was built from.
fs::path InstalledDataDir() {
    // The error_code overloads keep a failed lookup from throwing: an unreadable link gives an
    // empty path, which DefaultRoots takes as "not installed". Both folders must exist beside the
    // binary, so one alone does not count.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = exe.parent_path();
    return fs::is_directory(dir / "content", ec) && fs::is_directory(dir / "generated", ec) ? dir : fs::path();
}
}  // namespace

std::vector<std::string> AssetDatabase::DefaultRoots() {
    std::vector<std::string> roots;
    static const fs::path installed = InstalledDataDir();
    const char* content = std::getenv("BQ_CONTENT_DIR");
    // A variable that is set but empty counts as unset. The installed folder is looked up once per
    // process, whereas the environment is read on every call.
    roots.emplace_back(content && *content      ? std::string(content)
                       : !installed.empty() ? (installed / "content").string()
                                            : std::string(BQ_DEFAULT_CONTENT_DIR));
    // Built assets (synthesised sounds, rendered pictures) come after the authored ones.
    const char* generated = std::getenv("BQ_GENERATED_DIR");
    std::string gen = generated && *generated ? std::string(generated)
                      : !installed.empty()    ? (installed / "generated").string()
                                              : std::string(BQ_DEFAULT_GENERATED_DIR);
    // Content goes first and so wins when both roots hold the same path. A generated folder equal
    // to the content folder is left out, which avoids searching it twice.
    if (!gen.empty() && gen != roots.front()) roots.push_back(gen);
    return roots;
}

void AssetDatabase::SetRoots(std::vector<std::string> roots) {
    _roots = std::move(roots);
    // Cache keys do not record the root an asset came from, so entries loaded from the old roots
    // would otherwise still be returned.
    Clear();
}

void AssetDatabase::AddRoot(const std::string& root) {
    // A root already listed keeps its place; it is not moved to the front.
    if (std::find(_roots.begin(), _roots.end(), root) != _roots.end()) return;
    _roots.insert(_roots.begin(), root);
}

void AssetDatabase::RemoveRoot(const std::string& root) {
    std::erase(_roots, root);
}

bool AssetDatabase::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= gives a trailing slash one more round: for "a/" the second pass starts at 2, equal to
    // the size, finds an empty part and refuses the path. "a//b" fails the same way.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

namespace {
// Canonical paths have symlinks resolved, so a link inside the root is judged by its target.
// Comparing whole components instead of characters keeps "/data/content2" from passing as inside
// "/data/content".
bool Inside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    auto [rootEnd, fileIt] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return rootEnd == r.end();
}
}  // namespace

std::string AssetDatabase::LocateFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::is_regular_file(path, ec)) return path;
    std::string error;
    // No extensions are passed, so the path must already carry its own. The error is dropped
    // because the caller gets the original path back.
    fs::path found = Get().Resolve(path, {}, error);
    return found.empty() ? path : found.string();
}

fs::path AssetDatabase::Resolve(std::string_view path, const std::vector<std::string>& extensions,
                                std::string& error) const {
    if (!IsSafePath(path)) {
        error = fmt::format("'{}' is not a content path (relative, '/'-separated, no '..')", path);
        return {};
    }
    for (const std::string& root : _roots) {
        // Returns 1 for a usable file, 0 for none, and -1 for a file outside the root. Only 0 lets
        // the search go on; -1 ends it even if a later root has a good match.
        auto tryFile = [&](const fs::path& f) -> int {
            std::error_code ec;
            if (!fs::is_regular_file(f, ec)) return 0;
            if (!Inside(f, root)) return -1;
            return 1;
        };
        fs::path base = fs::path(root) / std::string(path);
        int found = tryFile(base);
        // All extensions are tried in this root before the next one, so root order outranks
        // extension order. The extension is appended, not substituted: "rope.v2" becomes
        // "rope.v2.json".
        if (found == 0)
            for (const std::string& ext : extensions) {
                fs::path candidate = base;
                candidate += ext;
                found = tryFile(candidate);
                if (found != 0) {
                    base = candidate;
                    break;
                }
            }
        if (found < 0) {
            error = fmt::format("'{}' leads outside the content root {}", path, root);
            return {};
        }
        if (found > 0) return base;
    }
    std::string tried;
    for (const std::string& ext : extensions) tried += (tried.empty() ? "" : ", ") + ext;
    error = fmt::format(
        "no content file '{}'{} in {}", path, tried.empty() ? "" : " (" + tried + ")",
        _roots.empty() ? std::string("no content roots") : fmt::format("{}", fmt::join(_roots, ", ")));
    return {};
}

bool AssetDatabase::ReadText(std::string_view path, const std::vector<std::string>& extensions,
                             std::string& out, std::string& error) const {
    fs::path file = Resolve(path, extensions, error);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read {}", file.string());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = std::move(ss).str();
    return true;
}

void AssetDatabase::RegisterLoader(std::type_index type, std::string typeName,
                                   std::vector<std::string> extensions, Loader load) {
    // Registering a type again replaces its entry and resets acceptsMissing to false, so
    // SetLoaderAcceptsMissing has to come after this call; for an unregistered type it does
    // nothing.
    _impl->loaders[type] = Impl::LoaderEntry{std::move(typeName), std::move(extensions), std::move(load)};
}

bool AssetDatabase::HasLoader(std::type_index type) const {
    return _impl->loaders.count(type) > 0;
}

void AssetDatabase::SetLoaderAcceptsMissing(std::type_index type, bool accepts) {
    if (auto it = _impl->loaders.find(type); it != _impl->loaders.end()) it->second.acceptsMissing = accepts;
}

namespace {
// "items/rope.json" and "items/rope" are one asset: the cache and AssetPath() use the bare path.
std::string_view WithoutExtension(std::string_view path, const std::vector<std::string>& extensions) {
    // Strips at most one extension: "items/rope.json" has 15 characters, less 5 leaves
    // "items/rope". The strict size test keeps a path that is nothing but an extension from
    // becoming empty.
    for (const std::string& ext : extensions)
        if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext)
            return path.substr(0, path.size() - ext.size());
    return path;
}
}  // namespace

std::shared_ptr<void> AssetDatabase::Load(std::type_index type, std::string_view path, std::string& error) {
    auto loader = _impl->loaders.find(type);
    if (loader == _impl->loaders.end()) {
        error = fmt::format("no loader for assets of type {}", meta::Registry::Get().NameOf(type));
        return nullptr;
    }
    path = WithoutExtension(path, loader->second.extensions);
    auto key = std::make_pair(type, std::string(path));
    if (auto it = _impl->cache.find(key); it != _impl->cache.end()) return it->second;
    AssetFile f;
    f.path = std::string(path);
    f.file = Resolve(path, loader->second.extensions, error);
    if (f.file.empty()) {
        // Resolve returns empty for refused paths as well as missing files, so the path is tested
        // again before the loader is given an empty file.
        if (!loader->second.acceptsMissing || !IsSafePath(path)) return nullptr;
        error.clear();
    }
    std::string loadError;
    std::shared_ptr<void> asset = loader->second.load(f, loadError);
    if (!asset) {
        error =
            loadError.empty() ? fmt::format("cannot load {} '{}'", loader->second.typeName, path) : loadError;
        return nullptr;
    }
    _impl->cache.emplace(std::move(key), asset);
    return asset;
}

std::shared_ptr<DataAsset> AssetDatabase::LoadData(std::string_view path, std::string& error) {
    path = WithoutExtension(path, {".json"});
    auto key = std::make_pair(std::type_index(typeid(DataAsset)), std::string(path));
    if (auto it = _impl->cache.find(key); it != _impl->cache.end())
        return std::static_pointer_cast<DataAsset>(it->second);
    std::string p(path);
    // An asset enters the cache only once fully read, so a cycle shows up here: if reading A loads
    // B and B asks for A, the list holds A and B, and the second request for A fails instead of
    // recursing forever.
    if (std::find(_impl->loading.begin(), _impl->loading.end(), p) != _impl->loading.end()) {
        error = fmt::format("data asset '{}' refers back to itself", p);
        return nullptr;
    }
    std::string text;
    if (!ReadText(path, {".json"}, text, error)) return nullptr;
    // Pushed only after the text was read, so a missing file leaves nothing to pop. Nested loads
    // finish first, which makes the last entry this asset again.
    _impl->loading.push_back(p);
    std::shared_ptr<DataAsset> asset = scene::detail::ReadDataAsset(p, text, error);
    _impl->loading.pop_back();
    if (!asset) return nullptr;
    _impl->cache.emplace(std::move(key), asset);
    return asset;
}

// A use count of 1 means the cache is the only holder. An asset visited before its holder still
// counts 2 in the first pass and is dropped in the second.
void AssetDatabase::UnloadUnused() {
    // Twice: a data asset may have held the only other reference to another asset.
    for (int pass = 0; pass < 2; ++pass)
        std::erase_if(_impl->cache, [](auto& entry) { return entry.second.use_count() == 1; });
}

void AssetDatabase::Clear() {
    // Loaders stay registered. Loading a path again creates a new object, distinct from one that a
    // holder still keeps.
    _impl->cache.clear();
}

void AssetDatabase::ReportFailure(std::string_view path, const std::string& error) const {
    Log::Error("Asset '{}' not loaded: {}", path, error);
}

}  // namespace engine
