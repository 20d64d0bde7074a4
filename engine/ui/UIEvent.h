#pragma once
// A small multicast callback list for control events (Button click, Toggle and Slider value
// changes). Listeners run in the order they were added, over a snapshot, so a listener may
// add or remove others while the event runs (added ones first fire next time).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    uint64_t AddListener(Listener fn) {
        auto entry = std::make_shared<Entry>(Entry{++_nextToken, std::move(fn), true});
        _entries.push_back(entry);
        return entry->token;
    }
    void RemoveListener(uint64_t token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if ((*it)->token == token) {
                (*it)->alive = false;
                _entries.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : _entries) e->alive = false;
        _entries.clear();
    }
    size_t ListenerCount() const { return _entries.size(); }

    void Invoke(Args... args) {
        auto snapshot = _entries;
        for (auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }

private:
    struct Entry {
        uint64_t token;
        Listener fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    uint64_t _nextToken = 0;
};

}  // namespace engine::ui
