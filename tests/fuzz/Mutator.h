#pragma once
// A seeded mutator for content text: the same seed and input give the same mutant, so a failing
// case is replayed from the seed its test prints. JSON mutants mostly stay JSON (a value swapped
// for a hostile one, a list grown, a subtree nested deep) so they reach the loaders behind the
// parser; raw byte edits cover the parser itself. Table mutants edit rows, cells and bytes.
#include <cstdint>
#include <random>
#include <string>

namespace fuzz {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : _rng(seed) {}

    /// One to three edits of a JSON document's text.
    std::string MutateJson(const std::string& text);
    /// One to three edits of a tab-separated table's text.
    std::string MutateTable(const std::string& text);

private:
    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_rng); }
    bool Chance(int percent) { return int(Below(100)) < percent; }
    std::string EditBytes(std::string text);
    std::string EditTree(const std::string& text);

    std::mt19937_64 _rng;
};

}  // namespace fuzz
