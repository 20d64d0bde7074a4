#pragma once
// A stable sort that never touches the heap, for the short lists a frame sorts (ray hits, root
// canvases): std::stable_sort takes a buffer from the heap on every call. Insertion sort: fine
// for tens of items, quadratic beyond.
#include <iterator>
#include <utility>

namespace engine {

template <typename It, typename Less>
void StableSortInPlace(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(value);
    }
}

}  // namespace engine
