#pragma once
// Checks the sliding-tiles puzzles authored in scene and prefab files: every tile Index in
// range, a field with cells, a solution naming tiles that exist, and a start layout that the
// game's own moves can solve, solved by the authored taps.
#include <string>
#include <vector>

namespace game {

struct LayoutProblem {
    std::string file;    ///< content file
    std::string object;  ///< object path in the file
    std::string key;     ///< the field at fault
    std::string message;
    std::string Describe() const { return file + ": " + object + ": " + key + ": " + message; }
};

class FifteenLayoutCheck {
public:
    /// Problems in one file; `puzzlesFound` counts the sliding-tiles puzzles seen.
    static std::vector<LayoutProblem> CheckFile(const std::string& path, int* puzzlesFound = nullptr);
    /// Every .json file under the folder, recursively.
    static std::vector<LayoutProblem> CheckTree(const std::string& root, int* puzzlesFound = nullptr);
};

}  // namespace game
