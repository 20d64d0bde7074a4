#pragma once
// A prefab file: one object tree, instantiated as often as needed ("prefabs/Cell").
// Prefab fields are std::shared_ptr<engine::Prefab>, named in files as {"asset": "prefabs/Cell"}.
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Prefab {
public:
    /// `document` is the parsed file (kept opaque so JSON stays out of this header).
    Prefab(std::string path, std::string fileName, std::shared_ptr<const void> document)
        : _path(std::move(path)), _fileName(std::move(fileName)), _document(std::move(document)) {}

    /// Content path without extension ("prefabs/Cell").
    const std::string& Path() const { return _path; }
    /// Content path of the file, for messages ("prefabs/Cell.json").
    const std::string& FileName() const { return _fileName; }
    const void* Document() const { return _document.get(); }

private:
    std::string _path, _fileName;
    std::shared_ptr<const void> _document;
};

/// Builds the prefab's tree under `parent` (or as a root of the active scene), Awake/OnEnable
/// running once it is complete. Null and one log line when the file is broken.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
