/*
 * Listeners are kept in the order they were added, each under a token, because std::function
 * values cannot be compared with one another when one has to be removed.
 */
#pragma once
// Used only until engine/event is in the tree: the same shape (add/remove by token, snapshot
// calls in registration order).
#if __has_include("engine/event/Event.h")
#include "engine/event/Event.h"
#else
#include <algorithm>
#include <memory>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    uint64_t AddListener(Handler h) {
        _items.push_back({++_next, std::make_shared<Handler>(std::move(h))});
        return _next;
    }
    void RemoveListener(uint64_t token) {
        _items.erase(std::remove_if(_items.begin(), _items.end(), [token](auto& i) { return i.token == token; }),
                     _items.end());
    }
    bool HasListeners() const { return !_items.empty(); }
    void Invoke(Args... args) {
        // Handlers may add or remove listeners mid-loop; the copy keeps the iteration valid, and
        // its shared pointers keep a handler alive while it removes itself.
        auto snapshot = _items;
        for (auto& i : snapshot) {
            // Skips a listener that an earlier handler of this same pass removed.
            bool alive = std::any_of(_items.begin(), _items.end(), [&](auto& x) { return x.token == i.token; });
            if (alive) (*i.fn)(args...);
        }
    }

private:
    struct Item {
        uint64_t token;
        std::shared_ptr<Handler> fn;
    };
    std::vector<Item> _items;
    uint64_t _next = 0;
};
}  // namespace engine
#endif
