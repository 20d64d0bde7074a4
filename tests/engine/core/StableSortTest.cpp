// The heap-free stable sort the frame's short lists use: sorted, and equal keys keep their order.
#include "engine/core/StableSort.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, char>;  // key, and a tag that shows the original order

TEST(StableSortTest, SortsByKeyAndKeepsEqualKeysInOrder) {
    const std::vector<std::pair<std::vector<Item>, std::vector<Item>>> cases = {
        {{}, {}},
        {{{1, 'a'}}, {{1, 'a'}}},
        {{{2, 'a'}, {1, 'b'}}, {{1, 'b'}, {2, 'a'}}},
        {{{1, 'a'}, {1, 'b'}, {1, 'c'}}, {{1, 'a'}, {1, 'b'}, {1, 'c'}}},
        {{{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}, {3, 'f'}},
         {{1, 'b'}, {1, 'e'}, {2, 'd'}, {3, 'a'}, {3, 'c'}, {3, 'f'}}},
        {{{5, 'a'}, {4, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}}, {{1, 'e'}, {2, 'd'}, {3, 'c'}, {4, 'b'}, {5, 'a'}}},
    };
    for (const auto& [input, expected] : cases) {
        std::vector<Item> items = input;
        engine::StableSortInPlace(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
