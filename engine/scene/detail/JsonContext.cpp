/*
 * Keeps the state of decoding one JSON file into objects: the place being read, the first error,
 * and work that must wait until its targets exist. Defer records such work together with its
 * place, and RunDeferred replays it there, so late messages still name the right object and key.
 * ReadDataAsset drives a context through this cycle to turn text into a DataAsset, with ParseJson
 * handling the syntax.
 */
#include "engine/scene/detail/JsonContext.h"

#include "engine/core/GameObject.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/detail/DataAssetLoader.h"

#include <fmt/format.h>

namespace engine::scene::detail {

void JsonContext::Fail(std::string message) {
    // The first error wins, so later failures that follow from it cannot replace the message.
    if (_failed) return;
    _failed = true;
    std::string where;
    if (!objectPath.empty()) where += fmt::format("object '{}', ", objectPath);
    std::string key = KeyPath();
    if (!key.empty()) where += fmt::format("key '{}', ", key);
    // Both parts end in ", ", so the last two characters are cut: "object 'A', key 'B', " becomes
    // "object 'A', key 'B'".
    if (!where.empty()) where.resize(where.size() - 2);
    _error = where.empty() ? fmt::format("{}: {}", file, message)
                           : fmt::format("{}: {}: {}", file, where, message);
}

void JsonContext::Defer(std::function<bool(meta::DecodeContext&)> fn) {
    // The key path travels joined: one string instead of one per level.
    if (_files.empty() || _files.back() != file) _files.push_back(file);
    // The file name is held by pointer: push_back on a deque leaves its elements in place, and
    // consecutive records from one file share one string.
    _deferred.push_back({std::move(fn), KeyPath(), &_files.back(), objectPath, _scope});
}

bool JsonContext::RunDeferred() {
    // After an earlier failure the loop does not start; the work is dropped and the result is
    // false.
    for (size_t i = 0; i < _deferred.size() && !_failed; ++i) {
        Deferred& d = _deferred[i];
        SetKeys({d.keys});
        file = *d.file;
        objectPath = d.objectPath;
        _scope = d.scope;
        // A function may return false without calling Fail, so a general message makes sure a
        // failure has text.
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
    // The '/' must follow the name: with "~loading" hidden, "~loading/Room" becomes "Room", while
    // "~loadingBay/Room" and the bare "~loading" stay as they are.
    if (!hiddenRoot.empty() && path.size() > hiddenRoot.size() &&
        path.compare(0, hiddenRoot.size(), hiddenRoot) == 0 && path[hiddenRoot.size()] == '/')
        path.erase(0, hiddenRoot.size() + 1);
    return path;
}

// The base class has nothing to search, so an id looked up without an override ends in FindById's
// error.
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
        // Null here means the file loaded but holds another data asset type, so the message names
        // both types.
        std::shared_ptr<void> typed = type.assetFromData(data);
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

bool ParseJson(const std::string& file, const std::string& text, json& out, std::string& error) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column for designers.
        size_t line = 1, col = 1;
        for (size_t i = 0; i < text.size() && i + 1 < e.byte; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Drops the library's prefix, which carries its own position.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = fmt::format("{}: not valid JSON at line {}, column {}: {}", file, line, col, what);
        return false;
    }
}

// --- data assets -------------------------------------------------------------------------------

std::shared_ptr<DataAsset> ReadDataAsset(const std::string& path, const std::string& text,
                                         std::string& error) {
    JsonContext ctx;
    ctx.file = path + ".json";
    json doc;
    if (!ParseJson(ctx.file, text, doc, error)) return nullptr;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        // Pushed only so that Fail names the key in its message.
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
    // The IsDataAsset check above is what makes this downcast valid.
    std::shared_ptr<DataAsset> asset(static_cast<DataAsset*>(cls->Create().release()));
    // "items/Sword" gives "Sword"; a path without a slash is used whole.
    asset->SetName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
    asset->SetAssetPath(path);
    // "type" is passed separately because it is not a field of the class.
    if (!meta::DecodeFields(*cls, asset.get(), doc, ctx, {"type"}) || !ctx.RunDeferred()) {
        error = ctx.Error();
        return nullptr;
    }
    // Called only after the deferred references are resolved, so OnLoaded sees the finished asset.
    asset->OnLoaded();
    return asset;
}

}  // namespace engine::scene::detail
