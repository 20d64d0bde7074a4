#pragma once
// Content files by path over ordered content roots, and the loaders that turn them into assets.
//
// Paths are relative to a root and use '/': "items/rope", "scenes/Level1.json". A path without
// an extension is tried with each extension the asset type's loader registered; the first root
// that has a match wins. Paths never leave a root: "..", absolute paths and symlinks pointing
// outside are refused with a log line.
//
// Modules register a loader per asset type (render: textures and meshes, audio: clips, ...):
//   AssetDatabase::Get().RegisterLoader<Texture>("Texture", {".png"},
//       [](const AssetFile& f, std::string& error) -> std::shared_ptr<Texture> { ... });
// Data assets (DataAsset subclasses, ".json") and prefabs are loaded by this module.
#include "engine/meta/DataAsset.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// A content file being loaded.
struct AssetFile {
    std::string path;            ///< content path as asked for, without extension ("audio/tap")
    std::filesystem::path file;  ///< the file on disk
};

class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<void>(const AssetFile&, std::string& error)>;

    static AssetDatabase& Get();

    /// Content roots in lookup order. Starts as the BQ_CONTENT_DIR environment variable (else
    /// content/ beside an installed binary, else the build's content folder), then
    /// BQ_GENERATED_DIR (else generated/ beside an installed binary, else the build's).
    const std::vector<std::string>& Roots() const { return _roots; }
    void SetRoots(std::vector<std::string> roots);
    /// Adds a root searched before the others (tests' content, --content DIR); no duplicates.
    void AddRoot(const std::string& root);
    void RemoveRoot(const std::string& root);
    /// The roots a fresh database starts with.
    static std::vector<std::string> DefaultRoots();

    /// Finds a content file: `path` as given, or with one of `extensions` appended. Returns an
    /// empty path and sets `error` when it is missing or not allowed.
    std::filesystem::path Resolve(std::string_view path, const std::vector<std::string>& extensions,
                                  std::string& error) const;
    /// A file for code that opens files itself (fonts, pictures, sounds, models): the path as
    /// given when that file exists (a system font), else the first content root holding it, else
    /// the path unchanged so that the caller's error names it.
    static std::string LocateFile(const std::string& path);
    /// Whether `path` is an acceptable content path (relative, no "..", no backslashes).
    static bool IsSafePath(std::string_view path);
    /// Reads a whole content file (resolved as above).
    bool ReadText(std::string_view path, const std::vector<std::string>& extensions, std::string& out,
                  std::string& error) const;

    template <typename T>
    void RegisterLoader(std::string typeName, std::vector<std::string> extensions,
                        std::function<std::shared_ptr<T>(const AssetFile&, std::string& error)> load) {
        RegisterLoader(
            typeid(T), std::move(typeName), std::move(extensions),
            [load = std::move(load)](const AssetFile& f, std::string& error) -> std::shared_ptr<void> {
                return load(f, error);
            });
    }
    void RegisterLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                        Loader load);
    bool HasLoader(std::type_index type) const;
    /// Lets the loader of `type` also receive files that do not exist (AssetFile::file empty)
    /// instead of the load failing: for assets whose absence must not stop a scene (a missing
    /// sound logs its name and plays silence). Paths that are not allowed still fail.
    void SetLoaderAcceptsMissing(std::type_index type, bool accepts = true);

    /// Loads (or returns the cached) asset of type T at `path`; null and a log line on failure.
    template <typename T>
    std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        std::shared_ptr<T> out;
        if constexpr (std::is_base_of_v<DataAsset, T>)
            out = std::dynamic_pointer_cast<T>(LoadData(path, error));
        else
            out = std::static_pointer_cast<T>(Load(typeid(T), path, error));
        if (!out) ReportFailure(path, error);
        return out;
    }
    /// Same, without logging: the caller reports `error`.
    std::shared_ptr<void> Load(std::type_index type, std::string_view path, std::string& error);
    /// A data asset (any registered DataAsset class; the file names its type).
    std::shared_ptr<DataAsset> LoadData(std::string_view path, std::string& error);

    /// Forgets cached assets nobody else holds.
    void UnloadUnused();
    /// Forgets every cached asset (holders keep theirs).
    void Clear();

private:
    AssetDatabase();
    void ReportFailure(std::string_view path, const std::string& error) const;
    struct Impl;
    std::shared_ptr<Impl> _impl;
    std::vector<std::string> _roots;
};

}  // namespace engine
