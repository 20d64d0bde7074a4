#pragma once
#include <string>
#include <typeinfo>

namespace game {

/// The class name without its namespaces ("SoundManager" for game::SoundManager).
std::string ShortTypeName(const std::type_info& type);

}  // namespace game
