#pragma once
// The decode context shared by the scene builder and the data-asset reader (internal): the file
// and object being read, the first error, deferred reference work and asset loading.
#include "engine/meta/Codec.h"
#include "engine/scene/ContentProblem.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine::scene::detail {

using json = nlohmann::json;

class JsonContext : public meta::DecodeContext {
public:
    void Fail(std::string message) override;
    bool Failed() const override { return _failed; }
    void Warn(std::string message) override;
    void Defer(std::function<bool(meta::DecodeContext&)> fn) override;
    GameObject* FindById(const std::string& id) override;
    std::shared_ptr<void> LoadAsset(const std::string& path, const meta::TypeDesc& type) override;

    /// "scenes/Level1.json: object 'Room/Crate', key 'Clickable.OnClick[0].method': unknown method ..."
    const std::string& Error() const { return _error; }
    /// The first error in parts (empty message while there is none).
    const ContentProblem& ErrorParts() const { return _errorParts; }
    /// Values skipped so far (each left at its default), in file order.
    const std::vector<ContentProblem>& Warnings() const { return _warnings; }
    /// Runs the deferred work in order; false at the first failure.
    bool RunDeferred();

    std::string PathOf(const GameObject* go) const override;

    std::string file;        ///< content file being read, for messages
    std::string hiddenRoot;  ///< name of a scaffolding root left out of paths ("~loading")
    std::string objectPath;  ///< object being read ("Room/Crate"), empty at file level

protected:
    struct Deferred {
        std::function<bool(meta::DecodeContext&)> fn;
        std::string keys;
        const std::string* file;  // interned in _files
        std::string objectPath;
        void* scope;
    };
    /// What FindById searches; saved with deferred work and restored around it.
    void* _scope = nullptr;
    virtual GameObject* FindInScope(void* scope, const std::string& id);

    /// A problem at the current file, object and key.
    ContentProblem Here(std::string message) const;

private:
    std::vector<Deferred> _deferred;
    std::deque<std::string> _files;
    bool _failed = false;
    std::string _error;
    ContentProblem _errorParts;
    std::vector<ContentProblem> _warnings;
};

}  // namespace engine::scene::detail
