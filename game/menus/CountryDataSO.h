#pragma once
// One country of the world map: its id, the text key of its name and its level numbers in
// button order. Authored under content/countries/.
#include "engine/meta/DataAsset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class CountryDataSO : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "CountryDataSO"; }

    std::string ID = "default";
    /// Text key of the name (sheet Interface).
    std::string countryName;
    std::vector<int32_t> levels;
    /// What the country's level buttons and reward titles show instead of the level's number
    /// (the bonus island's star, so its level does not read as a second "4"); empty: numbers.
    std::string levelMark;
};

}  // namespace game
