#pragma once
// The guide's face for a line: no figure, happy, normal or sad. Stored as an int in scene files.
#include <cstdint>

namespace game {

enum class CharacterMood : int32_t { None = 0, Happy = 1, Normal = 2, Sad = 3 };

/// The picture index of a mood: happy 0, sad 2, everything else 1.
constexpr int MoodIndex(CharacterMood mood) {
    return mood == CharacterMood::Happy ? 0 : mood == CharacterMood::Sad ? 2 : 1;
}

}  // namespace game
