#pragma once
// Registering a MonoSingleton class with the type registry: it shows as a component with the
// designer's keep-across-loads flag.
#include "engine/meta/Reflect.h"
#include "game/core/MonoSingleton.h"

#include <string>

namespace game {

template <typename T>
engine::meta::Class<T> SingletonClass(std::string name) {
    engine::meta::Class<T> cls(std::move(name));
    cls.template Base<engine::Component>().Field("dontDestroyOnLoad", &MonoSingleton<T>::dontDestroyOnLoad);
    return cls;
}

}  // namespace game
