#include "engine/platform/Background.h"

#include <map>

namespace engine {

namespace {
struct Polls {
    uint64_t next = 1;
    std::map<uint64_t, std::function<void()>> polls;
};
// Never destroyed: owners of polls may remove them while the program ends.
Polls& State() {
    static Polls* state = new Polls;
    return *state;
}
}  // namespace

uint64_t Background::Add(std::function<void()> poll) {
    Polls& s = State();
    const uint64_t token = s.next++;
    s.polls.emplace(token, std::move(poll));
    return token;
}

void Background::Remove(uint64_t token) { State().polls.erase(token); }

void Background::Poll() {
    auto polls = State().polls;  // a poll may remove itself
    for (auto& [token, poll] : polls)
        if (State().polls.count(token)) poll();
}

}  // namespace engine
