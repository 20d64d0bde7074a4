#pragma once
// The enabled components a module's frame system walks. Components may enable or disable
// others (or themselves) from inside the walk: removals leave a hole that is swept afterwards,
// additions are walked from the next frame on.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class LiveList {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    void Remove(T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return;
        if (_walking) {
            *it = nullptr;
            _holes = true;
        } else {
            *it = _items.back();
            _items.pop_back();
        }
    }
    template <typename Fn>
    void ForEach(Fn&& fn) {
        const size_t n = _items.size();
        _walking = true;
        for (size_t i = 0; i < n; ++i)
            if (T* item = _items[i]) fn(item);
        _walking = false;
        if (_holes) {
            _items.erase(std::remove(_items.begin(), _items.end(), nullptr), _items.end());
            _holes = false;
        }
    }
    size_t Size() const { return _items.size(); }

private:
    std::vector<T*> _items;
    bool _walking = false;
    bool _holes = false;
};

}  // namespace engine
