/*
 * Turns decode problems into messages that name the file, object and key, and reads a data-asset
 * file with the same machinery. Decoders report through Fail or Warn, which stamp the problem with
 * the position current at the call. Work given to Defer is stored with its position and id scope,
 * and RunDeferred puts both back before running it. ReadDataAsset keeps a strict order: parse,
 * check the type, create, decode the fields, run the deferred work, and only then call OnLoaded.
 */
#include "engine/scene/detail/JsonContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/detail/DataAssetLoader.h"

#include <fmt/format.h>

namespace engine {

// Each part ends in ", " and the last separator is cut off: object "Room" with an empty key gives
// "a.json: object 'Room': message".
std::string ContentProblem::ToString() const {
    std::string where;
    if (!object.empty()) where += fmt::format("object '{}', ", object);
    if (!key.empty()) where += fmt::format("key '{}', ", key);
    if (where.empty()) return fmt::format("{}: {}", file, message);
    where.resize(where.size() - 2);
    return fmt::format("{}: {}: {}", file, where, message);
}

}  // namespace engine

namespace engine::scene::detail {

void JsonContext::Fail(std::string message) {
    // Only the first failure is kept, so a caller that fails again while unwinding cannot replace
    // the message nearest the cause.
    if (_failed) return;
    _failed = true;
    _errorParts = Here(std::move(message));
    _error = _errorParts.ToString();
}

void JsonContext::Warn(std::string message) {
    _warnings.push_back(Here(std::move(message)));
}

ContentProblem JsonContext::Here(std::string message) const {
    return {file, objectPath, KeyPath(), std::move(message)};
}

// The stored file pointer stays valid because a deque does not move its elements on push_back.
// Consecutive entries from one file share a string.
void JsonContext::Defer(std::function<bool(meta::DecodeContext&)> fn) {
    // The key path travels joined: one string instead of one per level.
    if (_files.empty() || _files.back() != file) _files.push_back(file);
    _deferred.push_back({std::move(fn), KeyPath(), &_files.back(), objectPath, _scope});
}

// Errors from deferred work name the place that deferred it, and FindById searches the scope that
// was current there. Work that returns false without calling Fail still gets a message.
bool JsonContext::RunDeferred() {
    for (size_t i = 0; i < _deferred.size() && !_failed; ++i) {
        Deferred& d = _deferred[i];
        SetKeys({d.keys});
        file = *d.file;
        objectPath = d.objectPath;
        _scope = d.scope;
        if (!d.fn(*this) && !_failed) Fail("reference not resolved");
    }
    _deferred.clear();
    SetKeys({});
    return !_failed;
}

GameObject* JsonContext::FindById(const std::string& id) {
    GameObject* go = FindInScope(_scope, id);
    if (!go) Fail(fmt::format("no object with id '{}' in this file", id));
    return go;
}

std::string JsonContext::PathOf(const GameObject* go) const {
    std::string path = go->Path();
    // With hiddenRoot "~loading", "~loading/Room/Crate" becomes "Room/Crate"; "~loading2/Room"
    // stays whole, since a '/' must follow the prefix.
    if (!hiddenRoot.empty() && path.size() > hiddenRoot.size() &&
        path.compare(0, hiddenRoot.size(), hiddenRoot) == 0 && path[hiddenRoot.size()] == '/')
        path.erase(0, hiddenRoot.size() + 1);
    return path;
}

// The base context has no objects to search, so an id looked up while reading a data asset fails
// in FindById. SceneBuilder overrides this.
GameObject* JsonContext::FindInScope(void*, const std::string&) {
    return nullptr;
}

std::shared_ptr<void> JsonContext::LoadAsset(const std::string& path, const meta::TypeDesc& type) {
    AssetDatabase& db = AssetDatabase::Get();
    std::string error;
    if (type.assetIsData) {
        std::shared_ptr<DataAsset> data = db.LoadData(path, error);
        if (!data) {
            Fail(error);
            return nullptr;
        }
        std::shared_ptr<void> typed = type.assetFromData(data);
        // Null here means the asset loaded but has another class, so the message gives both the
        // class found and the one wanted.
        if (!typed) {
            const meta::ClassInfo* cls = meta::Registry::Get().ClassOf(*data);
            Fail(fmt::format("'{}' is a {}, not a {}", path, cls ? cls->Name() : "data asset",
                             meta::Registry::Get().NameOf(type.assetType)));
        }
        return typed;
    }
    std::shared_ptr<void> asset = db.Load(type.assetType, path, error);
    if (!asset) Fail(error);
    return asset;
}

// --- data assets -------------------------------------------------------------------------------

std::shared_ptr<DataAsset> ReadDataAsset(const std::string& path, const std::string& text,
                                         std::string& error) {
    JsonContext ctx;
    ctx.file = path + ".json";
    json doc;
    if (!ParseContentJson(ctx.file, text, doc, error)) return nullptr;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        ctx.PushKey("type");
        ctx.Fail("a data asset file is an object naming its \"type\"");
        error = ctx.Error();
        return nullptr;
    }
    std::string typeName = doc["type"].get<std::string>();
    const meta::ClassInfo* cls = meta::Registry::Get().FindClass(typeName);
    if (!cls || !cls->IsDataAsset() || !cls->CanCreate()) {
        ctx.PushKey("type");
        ctx.Fail(cls ? fmt::format("{} is not a data asset type", typeName)
                     : fmt::format("unknown type '{}'", typeName));
        error = ctx.Error();
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset(static_cast<DataAsset*>(cls->Create().release()));
    // The name is the last path segment: "items/Sword" gives "Sword", and a path without a slash
    // is used whole.
    asset->SetName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    asset->SetAssetPath(path);
    if (!meta::DecodeFields(*cls, asset.get(), doc, ctx, {"type"}) || !ctx.RunDeferred()) {
        error = ctx.Error();
        return nullptr;
    }
    for (const ContentProblem& w : ctx.Warnings()) Log::Warning("Asset '{}': {}", path, w.ToString());
    asset->OnLoaded();
    return asset;
}

}  // namespace engine::scene::detail
