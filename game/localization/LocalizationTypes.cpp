/*
 * Gathers the localization registrations into one call: first the settings, then the label
 * component.
 */
#include "game/localization/LocalizationTypes.h"

#include "game/localization/LocalizationSettings.h"
#include "game/localization/LocalizedText.h"

namespace game::localization {

void RegisterTypes() {
    LocalizationSettings::RegisterType();
    LocalizedText::RegisterType();
}

}  // namespace game::localization
