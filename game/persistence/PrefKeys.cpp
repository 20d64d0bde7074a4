/*
 * Builds the preference keys that carry a level number or type name; a changed format would lose
 * values stored under the old key.
 */
#include "game/persistence/PrefKeys.h"

#include <fmt/format.h>

namespace game::PrefKeys {

std::string LevelKey(int levelNumber) { return fmt::format("Level{0}", levelNumber); }

std::string RewardForCompletingLevelReceived(int levelNumber) {
    return fmt::format("RewardForCompletingLevel{0}Received", levelNumber);
}

std::string DocumentVersionKey(std::string_view typeName) { return fmt::format("{0}_version", typeName); }

}  // namespace game::PrefKeys
