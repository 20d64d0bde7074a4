/*
 * Checks scene JSON against the type registry and the asset database, gathering problems in a list
 * and carrying on past most of them. A scene's text is parsed, its ids are collected in a first
 * pass, and a second pass goes down from objects to components to single values. When a scene is
 * checked by name, the engine's scene loader is asked as well and its findings are added to the
 * same list. Component types have to be registered beforehand, because a type the registry can't
 * find is reported as unknown.
 */
#include "game/level/LevelValidator.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace game {

using nlohmann::json;

// Formatting is left to the engine's own problem type, so issues found here read like those the
// loader hands back.
std::string ContentIssue::ToString() const {
    return engine::ContentProblem{file, object, key, message}.ToString();
}

namespace {

// The first extensions tried for an asset path. A miss here isn't final, since AssetExists then
// looks through the folder itself.
const std::vector<std::string> kAssetExtensions = {".json", ".png",  ".svg", ".wav",
                                                   ".ogg",  ".gltf", ".glb", ".ttf"};
// Being listed only spares a key the unknown-key issue. The walk looks further into prefab,
// overrides, components and children, but not into what transform or rectTransform hold.
const std::set<std::string> kObjectKeys = {"id",       "name",      "active",        "layer",
                                           "tag",      "transform", "rectTransform", "components",
                                           "children", "prefab",    "overrides"};

// State for a single file's walk. CollectIds must have covered the whole object tree before
// CheckObjects runs, because a reference may name an object that appears later in the file.
struct Walk {
    std::string file;
    // Borrowed from the validator, not owned. Both a null pointer and an empty function mean that
    // localisation keys go unchecked.
    const LevelValidator::KeyLookup* hasKey = nullptr;
    std::set<std::string> ids;
    std::set<std::string> prefabIds;  // placed prefabs: "lamp1/bulb" names an object inside
    std::vector<ContentIssue> issues;

    void Issue(const std::string& object, const std::string& key, std::string message) {
        issues.push_back({file, object, key, std::move(message)});
    }

    // Goes down through children at any depth. Entries of the wrong shape are passed over
    // silently, as CheckObjects reports objects that aren't JSON objects. A duplicate id simply
    // merges in the set.
    void CollectIds(const json& objects) {
        if (!objects.is_array()) return;
        for (const auto& o : objects) {
            if (!o.is_object()) continue;
            if (auto it = o.find("id"); it != o.end() && it->is_string()) {
                ids.insert(it->get<std::string>());
                if (o.contains("prefab")) prefabIds.insert(it->get<std::string>());
            }
            if (auto it = o.find("children"); it != o.end()) CollectIds(*it);
        }
    }

    // An id with a slash is accepted on the part before the first slash. With prefab "lamp1"
    // placed, "lamp1/bulb" is cut at index 5 and "lamp1" is found, so it passes without checking
    // that the prefab really holds a "bulb". If "lamp1" were an ordinary object, the same
    // reference would be unresolved.
    bool RefKnown(const std::string& id) const {
        if (ids.count(id)) return true;
        auto slash = id.find('/');
        return slash != std::string::npos && prefabIds.count(id.substr(0, slash));
    }

    // Any file of the path with any extension: asset types name their own extensions
    // (".mat.json", ".wav"), and every one counts here.
    static bool AssetExists(const std::string& path) {
        // This test has to precede the folder search, which joins the path to each root by itself
        // and would otherwise look wherever the path leads.
        if (!engine::AssetDatabase::IsSafePath(path)) return false;
        std::string error;
        if (!engine::AssetDatabase::Get().Resolve(path, kAssetExtensions, error).empty()) return true;
        std::filesystem::path rel(path);
        // The trailing dot makes the match end at the full name: "sounds/door" gives the prefix
        // "door.", which fits "door.wav" and "door.mat.json" but not "doorbell.wav".
        std::string prefix = rel.filename().string() + ".";
        for (const auto& root : engine::AssetDatabase::Get().Roots()) {
            // With an error code, a root that lacks this folder is skipped instead of raising an
            // exception, and the remaining roots still get their turn.
            std::error_code ec;
            std::filesystem::path dir = std::filesystem::path(root) / rel.parent_path();
            if (!std::filesystem::is_directory(dir, ec)) continue;
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
                if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    // A designer call: target, optional component, method.
    void CheckCall(const std::string& object, const std::string& key, const json& call) {
        const engine::meta::ClassInfo* cls = nullptr;
        if (auto c = call.find("component"); c != call.end() && c->is_string()) {
            cls = engine::meta::Registry::Get().FindClass(c->get<std::string>());
            // Without a class there is nothing to look the method up on, so the check stops here
            // and avoids a second, misleading issue.
            if (!cls) {
                Issue(object, key + ".component",
                      fmt::format("unknown component type '{}'", c->get<std::string>()));
                return;
            }
        } else {
            // A call that names no component is aimed at the object itself, so its method is
            // looked up on GameObject.
            cls = engine::meta::Registry::Get().FindClass("GameObject");
        }
        auto m = call.find("method");
        if (m == call.end() || !m->is_string()) {
            Issue(object, key + ".method", "missing method");
            return;
        }
        // The class can be null here only if GameObject isn't registered; the method name then
        // goes unchecked.
        if (cls && !cls->FindMethod(m->get<std::string>()))
            Issue(object, key + ".method",
                  fmt::format("unknown method '{}' on {}", m->get<std::string>(), cls->Name()));
    }

    // Any value: references, assets and designer calls wherever they sit (lists, structs).
    void CheckValue(const std::string& object, const std::string& key, const json& v) {
        // Recurses with a growing key, so an issue names the exact spot: the first entry of
        // OnClick on a Clickable is "Clickable.OnClick[0]", and its target
        // "Clickable.OnClick[0].target". The tests run in a fixed order, and an object with "ref"
        // or "asset" is judged by that key alone; its other keys aren't visited.
        if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) CheckValue(object, fmt::format("{}[{}]", key, i), v[i]);
            return;
        }
        // Plain strings, numbers, booleans and nulls name nothing that could be looked up here.
        if (!v.is_object()) return;
        if (auto r = v.find("ref"); r != v.end()) {
            if (r->is_string() && !RefKnown(r->get<std::string>()))
                Issue(object, key, fmt::format("unresolved reference '{}'", r->get<std::string>()));
            return;
        }
        if (auto a = v.find("asset"); a != v.end()) {
            if (a->is_string() && !AssetExists(a->get<std::string>()))
                Issue(object, key, fmt::format("missing asset '{}'", a->get<std::string>()));
            return;
        }
        // Both keys are needed to take an object for a designer call. The argument goes back
        // through CheckValue because it may itself be a reference or an asset.
        if (v.contains("method") && v.contains("target")) {
            CheckValue(object, key + ".target", v["target"]);
            CheckCall(object, key, v);
            if (auto arg = v.find("arg"); arg != v.end()) CheckValue(object, key + ".arg", *arg);
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) CheckValue(object, key + "." + it.key(), it.value());
    }

    void CheckComponent(const std::string& object, size_t index, const json& c) {
        std::string where = fmt::format("components[{}]", index);
        auto type = c.find("type");
        // An entry that isn't a JSON object ends up here too, since find on such a value returns
        // end.
        if (type == c.end() || !type->is_string()) {
            Issue(object, where, "component without a type");
            return;
        }
        std::string typeName = type->get<std::string>();
        const auto* cls = engine::meta::Registry::Get().FindClass(typeName);
        // Registered classes that aren't components are refused as well, so "GameObject" can't
        // pass as a component type.
        if (!cls || !cls->IsComponent()) {
            Issue(object, where + ".type", fmt::format("unknown component type '{}'", typeName));
            return;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            // These two keys describe the entry itself and are not looked up among the class's
            // fields.
            if (it.key() == "type" || it.key() == "enabled") continue;
            std::string key = typeName + "." + it.key();
            if (!cls->FindField(it.key())) {
                Issue(object, key, fmt::format("unknown field '{}' on {}", it.key(), typeName));
                continue;
            }
            CheckValue(object, key, it.value());
        }
        // A localisation key is a plain string, which CheckValue lets through, so it needs this
        // test of its own. An empty key is skipped. A Sheet that isn't a string is passed as its
        // JSON text, so the number 2 is looked up as "2".
        if (typeName == "LocalizedText" && hasKey && *hasKey) {
            auto k = c.find("Key");
            if (k != c.end() && k->is_string() && !k->get<std::string>().empty()) {
                std::string sheet;
                if (auto s = c.find("Sheet"); s != c.end())
                    sheet = s->is_string() ? s->get<std::string>() : s->dump();
                if (!(*hasKey)(k->get<std::string>(), sheet))
                    Issue(object, typeName + ".Key",
                          fmt::format("missing localisation key '{}'", k->get<std::string>()));
            }
        }
    }

    void CheckObjects(const json& objects, const std::string& parentPath) {
        if (!objects.is_array()) return;
        for (size_t i = 0; i < objects.size(); ++i) {
            const json& o = objects[i];
            // The label falls back from the name to the id and then to the position, so nameless
            // objects can still be found: the third entry with neither is "#2". An id is dumped as
            // JSON and therefore keeps its quotes.
            std::string name =
                o.is_object() && o.contains("name") && o["name"].is_string()
                    ? o["name"].get<std::string>()
                    : (o.is_object() && o.contains("id") ? o["id"].dump() : fmt::format("#{}", i));
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            if (!o.is_object()) {
                Issue(path, "", "an object must be a JSON object");
                continue;
            }
            for (auto it = o.begin(); it != o.end(); ++it)
                if (!kObjectKeys.count(it.key()))
                    Issue(path, it.key(), fmt::format("unknown key '{}'", it.key()));
            // Existence is tested first, so a missing file gets one plain message and CheckPrefab
            // is asked only about prefabs that were found.
            if (auto p = o.find("prefab"); p != o.end() && p->is_string()) {
                std::string error;
                if (!AssetExists(p->get<std::string>()))
                    Issue(path, "prefab", fmt::format("missing prefab '{}'", p->get<std::string>()));
                else if (!engine::SceneManager::CheckPrefab(p->get<std::string>(), &error))
                    Issue(path, "prefab", error);
            }
            // Only the values of an override are checked, not its key names.
            if (auto ov = o.find("overrides"); ov != o.end() && ov->is_array())
                for (size_t k = 0; k < ov->size(); ++k)
                    for (auto it = (*ov)[k].begin(); it != (*ov)[k].end(); ++it)
                        CheckValue(path, fmt::format("overrides[{}].{}", k, it.key()), it.value());
            if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
                for (size_t k = 0; k < cs->size(); ++k) CheckComponent(path, k, (*cs)[k]);
            if (auto ch = o.find("children"); ch != o.end()) CheckObjects(*ch, path);
        }
    }
};

}  // namespace

std::vector<ContentIssue> LevelValidator::ValidateSceneText(const std::string& file,
                                                            const std::string& text) const {
    Walk w;
    w.file = file;
    w.hasKey = &_hasKey;
    json doc;
    std::string error;
    if (!engine::ParseContentJson(file, text, doc, error)) {
        // The parser's message may already start with the file name, which the issue stores
        // separately. For "scenes/A.json" the first 13 + 2 characters are cut, so the name isn't
        // printed twice.
        w.Issue("", "", error.substr(error.rfind(file + ": ", 0) == 0 ? file.size() + 2 : 0));
        return w.issues;
    }
    if (!doc.is_object()) {
        w.Issue("", "", "a scene file is an object with an \"objects\" list");
        return w.issues;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        w.Issue("", "objects", "a scene needs an \"objects\" list");
        return w.issues;
    }
    w.CollectIds(*objects);
    w.CheckObjects(*objects, "");
    return w.issues;
}

std::vector<ContentIssue> LevelValidator::ValidateScene(const std::string& name) const {
    // Both "Level1" and "scenes/Level1" become "scenes/Level1"; the file name used in issues then
    // gains ".json" unless it is already there.
    std::string path = name.rfind("scenes/", 0) == 0 ? name : "scenes/" + name;
    std::string text, error;
    if (!engine::AssetDatabase::Get().ReadText(path, {".json"}, text, error))
        return {{path + ".json", "", "", error.empty() ? "scene file not found" : error}};
    std::string file = path.size() > 5 && path.substr(path.size() - 5) == ".json" ? path : path + ".json";
    auto issues = ValidateSceneText(file, text);
    // The loader also checks value kinds and duplicate ids: its first complaint, unless this walk
    // already found one. What it would warn about, and the values the built components refuse,
    // are its alone.
    std::vector<engine::ContentProblem> warnings;
    const std::string sceneName = path.substr(std::string("scenes/").size());
    // CheckScene comes first in the condition so that it runs even when the walk has found issues:
    // its warnings are wanted either way, and only its error is dropped.
    if (!engine::SceneManager::CheckScene(sceneName, &error, &warnings) && issues.empty()) {
        const std::string prefix = file + ": ";
        issues.push_back({file, "", "", error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error});
    }
    for (auto& w : warnings) issues.push_back({std::move(w.file), std::move(w.object), std::move(w.key), std::move(w.message)});
    return issues;
}

std::vector<std::string> LevelValidator::AllScenes() {
    // The set merges a scene present under several roots into one name and returns the names
    // sorted. Subfolders of "scenes" are not searched.
    std::set<std::string> names;
    for (const auto& root : engine::AssetDatabase::Get().Roots()) {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::path(root) / "scenes";
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    }
    return {names.begin(), names.end()};
}

size_t LevelValidator::Report(const std::vector<std::string>& names,
                              const std::function<void(const std::string&)>& out) const {
    size_t count = 0;
    for (const auto& name : names.empty() ? AllScenes() : names)
        for (const auto& issue : ValidateScene(name)) {
            // Counting doesn't depend on the output function, so an empty one still gives the
            // right total.
            ++count;
            if (out) out(issue.ToString());
        }
    return count;
}

}  // namespace game
