/*
 * Registers the asset type and its single field, bundleVersion, on top of DataAsset.
 */
#include "game/core/GeneralSettings.h"

#include "engine/meta/Reflect.h"

namespace game {

void GeneralSettings::RegisterType() {
    engine::meta::Class<GeneralSettings>("GeneralSettings")
        .Base<engine::DataAsset>()
        .Field("bundleVersion", &GeneralSettings::bundleVersion);
}

}  // namespace game
