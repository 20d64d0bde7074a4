/*
 * Hands registration on to each manager kept in this folder.
 */
#include "game/persistence/PersistenceTypes.h"

#include "game/persistence/SettingsManager.h"

namespace game::persistence {

void RegisterTypes() { SettingsManager::RegisterType(); }

}  // namespace game::persistence
