#pragma once
// The decode context shared by the scene builder and the data-asset reader (internal): the file
// and object being read, the first error, deferred reference work and asset loading.
#include "engine/meta/Codec.h"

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
    void Defer(std::function<bool(meta::DecodeContext&)> fn) override;
    GameObject* FindById(const std::string& id) override;
    std::shared_ptr<void> LoadAsset(const std::string& path, const meta::TypeDesc& type) override;

    /// "scenes/Level1.json: object 'Room/Crate', key 'Clickable.OnClick[0].method': unknown method ..."
    const std::string& Error() const { return _error; }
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

private:
    std::vector<Deferred> _deferred;
    std::deque<std::string> _files;
    bool _failed = false;
    std::string _error;
};

/// Parses JSON text; on error fills `error` with the file, line and column.
bool ParseJson(const std::string& file, const std::string& text, json& out, std::string& error);

}  // namespace engine::scene::detail
