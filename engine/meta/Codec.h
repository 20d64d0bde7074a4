#pragma once
// Reading registered values from JSON. The scene loader and the data-asset loader implement
// DecodeContext: it resolves references and assets, and keeps the first error with the key
// path where it happened ("Clickable.OnClick[0].method").
#include "engine/meta/Reflect.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::meta {

class DecodeContext {
public:
    virtual ~DecodeContext() = default;

    /// Records an error at the current key; only the first one is kept. Decoding returns false.
    virtual void Fail(std::string message) = 0;
    virtual bool Failed() const = 0;
    /// Records a value that was skipped at the current key (the field keeps its default);
    /// decoding goes on. The default drops it.
    virtual void Warn(std::string message) { (void)message; }

    /// Runs `fn` in the resolve pass, after every object of the file exists; the current key
    /// path (and whatever the context tracks, like the object) is restored around the call.
    virtual void Defer(std::function<bool(DecodeContext&)> fn) = 0;
    /// The object a file id names; valid in the resolve pass. Fails (and returns null) when none.
    virtual GameObject* FindById(const std::string& id) = 0;
    /// Loads an asset as a value for a field or argument of `type` (a Kind::Asset type);
    /// fails and returns null when it cannot.
    virtual std::shared_ptr<void> LoadAsset(const std::string& path, const TypeDesc& type) = 0;

    /// An object's path as messages and event labels show it (the loader hides its scaffolding).
    virtual std::string PathOf(const GameObject* go) const;

    void PushKey(std::string key) { _keys.push_back(std::move(key)); }
    void PushIndex(size_t index);
    void PopKey() { _keys.pop_back(); }
    /// "Clickable.OnClick[0].method"
    std::string KeyPath() const;
    const std::vector<std::string>& Keys() const { return _keys; }
    void SetKeys(std::vector<std::string> keys) { _keys = std::move(keys); }

private:
    std::vector<std::string> _keys;
};

/// A number too large for a double stands in a parsed document as this marker (a string no
/// file can hold by accident); decoding warns and leaves the field at its default.
std::string OutOfRangeMarker(std::string_view numberText);
/// Whether `j` is such a marker; `numberText` receives the number as the file wrote it.
bool IsOutOfRangeNumber(const nlohmann::json& j, std::string* numberText = nullptr);

/// Reads `j` into `value` (of `type`). References and event targets are resolved in the
/// context's resolve pass.
bool Decode(const TypeDesc& type, void* value, const nlohmann::json& j, DecodeContext& ctx);

/// Reads the keys of a JSON object into the fields of `object` (an instance of `cls`), skipping
/// the keys in `ignore`. An unknown key fails.
bool DecodeFields(const ClassInfo& cls, Object* object, const nlohmann::json& j, DecodeContext& ctx,
                  std::initializer_list<std::string_view> ignore = {});

/// The object a ref names: `go` itself for a Ref<GameObject>, else its component of class
/// `componentName` (when given) or its first component the ref type accepts.
Object* PickRefTarget(GameObject* go, const std::string& componentName, const TypeDesc& refType,
                      DecodeContext& ctx);

}  // namespace engine::meta
