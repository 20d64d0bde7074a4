/*
 * One shared 64-bit Mersenne Twister feeds the draws, so results depend on the order of calls as
 * well as on the seed.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t gSeed = 0;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0);
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    gSeed = seed;
    Gen().seed(seed);
}
uint64_t Random::CurrentSeed() { return gSeed; }
std::mt19937_64& Random::Generator() { return Gen(); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Range(3, 7) has span 4, so the remainder is 0 to 3 and the result 3 to 6.
    return minInclusive + static_cast<int>(Gen()() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 random bits give every float in [0, 1] the same spacing.
    return static_cast<float>(Gen()() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace engine
