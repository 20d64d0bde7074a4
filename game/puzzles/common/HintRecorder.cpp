#include "game/puzzles/common/HintRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetDatabase.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Puzzles::Common {

namespace {

using Json = nlohmann::ordered_json;  // keeps the file's key order

struct Source {
    std::string contentPath;
    engine::Ref<engine::GameObject> root;  // null: a scene puzzle, paths start at the scene's roots
};

struct State {
    bool enabled = false;
    std::map<uint64_t, Source> sources;  // by puzzle instance
    std::set<uint64_t> recording;        // puzzles whose list this run has started
};

State& S() {
    static auto* s = new State;
    return *s;
}

// The names from the file's root object down to `go`, each with its place among same-named
// siblings (files may repeat names).
std::vector<std::pair<std::string, int>> PathFrom(const engine::GameObject* root, const engine::GameObject* go) {
    std::vector<std::pair<std::string, int>> path;
    for (; go && go != root; go = go->transform()->Parent() ? go->transform()->Parent()->gameObject() : nullptr) {
        int same = 0;
        if (auto* parent = go->transform()->Parent()) {
            for (auto* sibling : parent->Children()) {
                if (sibling == go->transform()) break;
                if (sibling->gameObject()->Name() == go->Name()) ++same;
            }
        } else if (go->scene()) {
            for (auto* sibling : go->scene()->RootObjects()) {
                if (sibling == go) break;
                if (sibling->Name() == go->Name()) ++same;
            }
        }
        path.insert(path.begin(), {go->Name(), same});
    }
    return path;
}

Json* FindChild(Json& list, const std::string& name, int nth) {
    if (!list.is_array()) return nullptr;
    for (auto& node : list)
        if (node.is_object() && node.value("name", std::string()) == name && nth-- == 0) return &node;
    return nullptr;
}

// The file node of a live object, or null when the tree does not match (a prefab instance
// inside a scene has no nodes of its own to write into).
Json* NodeOf(Json& doc, const Source& source, const engine::GameObject* go) {
    const auto path = PathFrom(source.root.Get(), go);
    Json* node = source.root ? &doc : nullptr;
    for (size_t i = 0; i < path.size(); ++i) {
        Json* list = node ? (node->contains("children") ? &(*node)["children"] : nullptr) : &doc["objects"];
        node = list ? FindChild(*list, path[i].first, path[i].second) : nullptr;
        if (!node || node->contains("prefab")) return nullptr;
    }
    return node;
}

void CollectIds(const Json& node, std::set<std::string>& ids) {
    if (node.is_object() && node.contains("id") && node["id"].is_string()) ids.insert(node["id"].get<std::string>());
    if (node.is_object())
        for (const char* key : {"objects", "children"})
            if (node.contains(key) && node[key].is_array())
                for (const auto& child : node[key]) CollectIds(child, ids);
}

// The node's id, given one (from its name) when it has none.
std::string IdOf(Json& doc, Json& node) {
    if (node.contains("id") && node["id"].is_string()) return node["id"].get<std::string>();
    std::set<std::string> ids;
    CollectIds(doc, ids);
    std::string base;
    for (char c : node.value("name", std::string("piece")))
        base += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
    std::string id = base;
    for (int n = 2; ids.count(id); ++n) id = fmt::format("{}_{}", base, n);
    node["id"] = id;
    return id;
}

// Indented as the file is: the first indented line tells the step (none: one line).
int IndentOf(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t spaces = line.find_first_not_of(' ');
        if (spaces != std::string::npos && spaces > 0) return static_cast<int>(spaces);
    }
    return -1;
}

}  // namespace

void HintRecorder::Enable(bool on) { S().enabled = on; }
bool HintRecorder::Enabled() { return S().enabled; }
void HintRecorder::Reset() { S() = State{}; }

void HintRecorder::SetSource(const Puzzle& puzzle, std::string contentPath, engine::GameObject& fileRoot) {
    S().sources[puzzle.GetInstanceID()] = {std::move(contentPath), engine::Ref<engine::GameObject>(&fileRoot)};
}

void HintRecorder::Restart(const Puzzle& puzzle) { S().recording.erase(puzzle.GetInstanceID()); }

bool HintRecorder::Record(Puzzle& puzzle, PuzzleItem* target, PuzzlePlace* place) {
    if (!S().enabled || !target) return false;
    Source source;
    if (auto it = S().sources.find(puzzle.GetInstanceID()); it != S().sources.end()) source = it->second;
    else if (auto* scene = puzzle.gameObject()->scene(); scene && !scene->Path().empty()) source.contentPath = scene->Path();
    auto fail = [&](const std::string& why) {
        engine::Log::Error("hint recording: {}: {}", puzzle.gameObject()->Path(), why);
        return false;
    };
    if (source.contentPath.empty()) return fail("the puzzle was not built from a file");
    std::string error;
    const auto file = engine::AssetDatabase::Get().Resolve(source.contentPath, {".json"}, error);
    if (file.empty()) return fail(error);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return fail(file.string() + " is not valid JSON");

    // The live hint list: the puzzle's first manager, else a new "Hints" object.
    auto* manager = puzzle.gameObject()->GetComponentInChildren<PuzzleHintManager>(true);
    Json* puzzleNode = NodeOf(doc, source, puzzle.gameObject());
    if (!puzzleNode) return fail("the puzzle's object is not in " + file.string());
    if (!manager) {
        manager = engine::GameObject::Create("Hints", puzzle.transform())->AddComponent<PuzzleHintManager>();
        (*puzzleNode)["children"].push_back(Json{{"name", "Hints"}, {"components", Json::array({Json{{"type", "PuzzleHintManager"}}})}});
    }
    // Ids first: giving a node one may move the nodes below it, so each is looked up afresh.
    Json* targetNode = NodeOf(doc, source, target->gameObject());
    Json* placeNode = place ? NodeOf(doc, source, place->gameObject()) : nullptr;
    if (!targetNode || (place && !placeNode)) return fail("the piece or its place is not in " + file.string());
    const std::string targetId = IdOf(doc, *targetNode);
    const std::string placeId = place ? IdOf(doc, *NodeOf(doc, source, place->gameObject())) : std::string();
    Json* managerNode = NodeOf(doc, source, manager->gameObject());
    if (!managerNode) return fail("the hint list is not in " + file.string());

    if (S().recording.insert(puzzle.GetInstanceID()).second) {  // a new recording replaces the old list
        while (manager->HintCount() > 0) engine::DestroyImmediate(manager->transform()->GetChild(0)->gameObject());
        (*managerNode)["children"] = Json::array();
    }
    auto* hint = manager->RecordPlaceHint(target, place);
    Json component{{"type", "PuzzlePlaceHint"}, {"target", Json{{"ref", targetId}}}};
    if (place) component["place"] = Json{{"ref", placeId}};
    (*managerNode)["children"].push_back(
        Json{{"name", hint->gameObject()->Name()}, {"active", false}, {"components", Json::array({component})}});

    // Written whole to a temporary file, then moved over the old one.
    const auto temp = std::filesystem::path(file.string() + ".recording");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(IndentOf(text.str())) << "\n";
        if (!out) return fail("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) return fail("cannot replace " + file.string() + ": " + ec.message());
    engine::Log::Info("hint recording: {} step {} ({})", source.contentPath, manager->HintCount(), target->gameObject()->Name());
    return true;
}

}  // namespace Puzzles::Common
