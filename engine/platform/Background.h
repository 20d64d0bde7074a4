#pragma once
// Work that must go on while the game stands still in the background (the frame loop does not
// tick then): the app polls these once per loop pass while paused.
#include <cstdint>
#include <functional>

namespace engine {

class Background {
public:
    /// Returns a token for Remove.
    static uint64_t Add(std::function<void()> poll);
    static void Remove(uint64_t token);
    /// Runs every poll once (a poll may remove itself).
    static void Poll();
};

}  // namespace engine
