/*
 * Reads content files as JSON and reports sliding-tile puzzles whose data doesn't hold together.
 * CheckFile indexes the objects, then CheckPuzzle follows references from puzzle to field, cells
 * and tiles, builds the start layout as a list of tile indexes and hands it to FifteenSolver with
 * the authored taps. Broken cells or tiles stop the check before the solver, which needs a
 * complete layout. Nodes hold plain pointers into the parsed document, so it must outlive them and
 * stay unchanged.
 */
#include "game/puzzles/fifteen/FifteenLayoutCheck.h"

#include "game/puzzles/fifteen/FifteenSolver.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

namespace game {

namespace {
using json = nlohmann::json;

struct Node {
    const json* object = nullptr;
    std::string path;
};

void Index(const json& object, const std::string& parentPath, std::map<std::string, Node>& byId,
           std::vector<Node>& all) {
    if (!object.is_object()) return;
    // An object without a name is shown by its id, or as "?" if it has neither, so problem paths
    // keep a segment for it.
    const std::string name = object.value("name", object.value("id", std::string("?")));
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    Node node{&object, path};
    // If an id occurs twice the later object wins here, while `all` keeps both. An object without
    // an id can't be reached by reference.
    if (object.contains("id") && object["id"].is_string()) byId[object["id"].get<std::string>()] = node;
    // Added before its children, so `all` is in document order with parents first; the search for
    // the first field relies on this.
    all.push_back(node);
    if (object.contains("children") && object["children"].is_array())
        for (const auto& child : object["children"]) Index(child, path, byId, all);
}

const json* Component(const json& object, const char* type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (const auto& c : object["components"])
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

std::string RefId(const json& value) {
    if (value.is_object() && value.contains("ref") && value["ref"].is_string()) return value["ref"].get<std::string>();
    return {};
}

const Node* Resolve(const json& value, const std::map<std::string, Node>& byId) {
    auto it = byId.find(RefId(value));
    return it == byId.end() ? nullptr : &it->second;
}

int IntField(const json& component, const char* key, int fallback) {
    // Values written as 3.0 or "3" aren't integers to the parser and give the fallback.
    if (component.contains(key) && component[key].is_number_integer()) return component[key].get<int>();
    return fallback;
}

void CheckPuzzle(const std::string& file, const Node& puzzleNode, const json& puzzle,
                 const std::map<std::string, Node>& byId, std::vector<LayoutProblem>& out) {
    auto problem = [&](const std::string& object, const std::string& key, const std::string& message) {
        out.push_back({file, object, key, message});
    };
    // The field: the reference, else the first field below the puzzle.
    const Node* fieldNode = puzzle.contains("_field") ? Resolve(puzzle["_field"], byId) : nullptr;
    if (!fieldNode) {
        std::map<std::string, Node> below;
        std::vector<Node> all;
        Index(*puzzleNode.object, "", below, all);
        for (auto& n : all)
            if (Component(*n.object, "FifteenPuzzleField")) {
                // Looks the field up again in `byId` because `n` lives in a local list that is
                // gone after this block. The `byId` entry also carries the full path from the
                // root, not one that starts at the puzzle.
                fieldNode = byId.count(n.object->value("id", std::string())) ? &byId.at(n.object->value("id", std::string())) : nullptr;
                break;
            }
    }
    const json* field = fieldNode ? Component(*fieldNode->object, "FifteenPuzzleField") : nullptr;
    if (!field) {
        problem(puzzleNode.path, "_field", "names no FifteenPuzzleField");
        return;
    }
    if (!field->contains("_cells") || !(*field)["_cells"].is_array() || (*field)["_cells"].empty()) {
        problem(fieldNode->path, "_cells", "the field has no cells");
        return;
    }
    const auto& cells = (*field)["_cells"];
    const int n = static_cast<int>(cells.size());
    // -1 marks a cell without a tile.
    std::vector<int> layout(static_cast<size_t>(n), -1);
    std::map<std::string, int> tileIndexById;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        const Node* cellNode = Resolve(cells[static_cast<size_t>(i)], byId);
        const json* cell = cellNode ? Component(*cellNode->object, "FifteenPuzzleFieldCell") : nullptr;
        if (!cell) {
            problem(fieldNode->path, fmt::format("_cells[{}]", i), "names no FifteenPuzzleFieldCell");
            ok = false;
            continue;
        }
        // Reported without clearing `ok`: the layout goes by position in `_cells`, so a wrong
        // `_index` doesn't disturb it. A missing `_index` counts as 0 and fits only the first
        // cell.
        if (IntField(*cell, "_index", 0) != i)
            problem(cellNode->path, "_index", fmt::format("is {} but the cell is number {} of the field", IntField(*cell, "_index", 0), i));
        const Node* tileNode = cell->contains("_item") ? Resolve((*cell)["_item"], byId) : nullptr;
        // Without a usable `_item`, the first child that carries a tile is taken. If that child
        // has no indexed id, the cell counts as empty.
        if (!tileNode && cellNode->object->contains("children"))
            for (const auto& child : (*cellNode->object)["children"])
                if (Component(child, "FifteenPuzzleItem")) {
                    const std::string id = child.value("id", std::string());
                    if (byId.count(id)) tileNode = &byId.at(id);
                    break;
                }
        if (!tileNode) continue;
        const json* tile = Component(*tileNode->object, "FifteenPuzzleItem");
        if (!tile) {
            problem(cellNode->path, "_item", "names no FifteenPuzzleItem");
            ok = false;
            continue;
        }
        const int index = IntField(*tile, "_index", 0);
        // With 9 cells, index 8 passes and 9 is reported as outside 0..8.
        if (index < 0 || index >= n) {
            problem(tileNode->path, "_index", fmt::format("{} is outside the field's cells 0..{}", index, n - 1));
            ok = false;
            continue;
        }
        layout[static_cast<size_t>(i)] = index;
        // Solution steps name tiles by object id while the solver works with indexes, so this map
        // translates between them.
        tileIndexById[tileNode->object->value("id", std::string())] = index;
    }
    // All cells are looked at before stopping, so one run lists every broken cell of the field.
    if (!ok) return;
    std::vector<int> solution;
    if (puzzle.contains("_validCombination") && puzzle["_validCombination"].is_array()) {
        const auto& steps = puzzle["_validCombination"];
        for (size_t k = 0; k < steps.size(); ++k) {
            // A tile may appear in several steps. The first step that names no known tile ends the
            // check, since the taps after it depend on it.
            auto it = tileIndexById.find(RefId(steps[k]));
            if (it == tileIndexById.end()) {
                problem(puzzleNode.path, fmt::format("_validCombination[{}]", k),
                        fmt::format("names \"{}\", which is no tile of the field", RefId(steps[k])));
                return;
            }
            solution.push_back(it->second);
        }
    }
    const FifteenCheck check = FifteenSolver::Check(layout, solution);
    // The authored taps are judged only when the layout can be solved, so at most one of these two
    // problems is reported.
    if (!check.solvable) problem(puzzleNode.path, "_field", "start layout: " + check.error);
    else if (!check.solutionSolves) problem(puzzleNode.path, "_validCombination", check.error);
}

}  // namespace

std::vector<LayoutProblem> FifteenLayoutCheck::CheckFile(const std::string& path, int* puzzlesFound) {
    std::vector<LayoutProblem> out;
    std::ifstream in(path);
    // The `false` turns off parse exceptions: malformed text, or a file that can't be opened,
    // gives a discarded value instead.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        out.push_back({path, "", "", "not valid JSON"});
        return out;
    }
    std::map<std::string, Node> byId;
    std::vector<Node> all;
    // A file holds either a list of root objects under "objects" or a single root object.
    if (doc.contains("objects") && doc["objects"].is_array())
        for (const auto& root : doc["objects"]) Index(root, "", byId, all);
    else
        Index(doc, "", byId, all);
    // Runs after the whole file is indexed, so references to objects further down resolve too.
    for (const auto& node : all)
        if (const json* puzzle = Component(*node.object, "FifteenPuzzle")) {
            // Added to the caller's count and not reset here, which lets CheckTree sum over files.
            // The caller sets the starting value.
            if (puzzlesFound) ++*puzzlesFound;
            CheckPuzzle(path, node, *puzzle, byId, out);
        }
    return out;
}

std::vector<LayoutProblem> FifteenLayoutCheck::CheckTree(const std::string& root, int* puzzlesFound) {
    std::vector<LayoutProblem> out;
    std::error_code ec;
    // With the error_code forms, a failure to open or advance the walk ends the loop, and the
    // problems found so far are returned. Directory order isn't specified, so the order of
    // problems between files may vary.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The extension must match exactly, so a file ending in ".JSON" is skipped.
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        auto found = CheckFile(it->path().string(), puzzlesFound);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace game
