/*
 * Registers the country asset's id, name key, level numbers and level mark with the type registry,
 * as a DataAsset.
 */
#include "game/menus/CountryDataSO.h"

#include "engine/meta/Reflect.h"

namespace game {

void CountryDataSO::RegisterType() {
    engine::meta::Class<CountryDataSO>("CountryDataSO")
        .Base<engine::DataAsset>()
        .Field("ID", &CountryDataSO::ID)
        .Field("countryName", &CountryDataSO::countryName)
        .Field("levels", &CountryDataSO::levels)
        .Field("levelMark", &CountryDataSO::levelMark);
}

}  // namespace game
