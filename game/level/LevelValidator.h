#pragma once
// Checks level content without playing it: every unknown component type or field, unresolved
// reference, unknown designer method, missing asset (items, sounds, prefabs) and missing
// localisation key of a scene file, each reported with its file, object path and key. The
// scene loader stops at the first mistake; this reports all of them, and adds what the loader
// would warn about and every value a built component refuses (a collider of no size), as the
// loader and the components themselves answer it.
#include <functional>
#include <string>
#include <vector>

namespace game {

struct ContentIssue {
    std::string file;    ///< "scenes/Level1.json"
    std::string object;  ///< hierarchy path in the file, "Room/Crate"
    std::string key;     ///< "Clickable.OnClick[0].method"
    std::string message;
    /// "scenes/Level1.json: object 'Room/Crate', key 'Clickable.OnClick[0].method': unknown method 'Opn' on
    /// Clickable"
    std::string ToString() const;
};

class LevelValidator {
public:
    /// Answers whether a localisation key exists in a sheet (empty sheet: the default one).
    using KeyLookup = std::function<bool(const std::string& key, const std::string& sheet)>;

    /// Without a lookup, localisation keys are not checked.
    explicit LevelValidator(KeyLookup hasKey = {}) : _hasKey(std::move(hasKey)) {}

    /// Checks scenes/<name>.json (a name or a "scenes/..." path) found through the content roots.
    std::vector<ContentIssue> ValidateScene(const std::string& name) const;
    /// Checks scene text as if it were the file `file`.
    std::vector<ContentIssue> ValidateSceneText(const std::string& file, const std::string& text) const;
    /// Scene names of every scenes/*.json under the content roots.
    static std::vector<std::string> AllScenes();
    /// Checks the named scenes (none: all of them), writes one line per issue to `out` and
    /// returns the number of issues (a validate mode's exit status is whether it is zero).
    size_t Report(const std::vector<std::string>& names,
                  const std::function<void(const std::string&)>& out) const;

private:
    KeyLookup _hasKey;
};

}  // namespace game
