#include "engine/scene/RegisterTypes.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/AssetDatabase.h"

namespace engine::scene {

void RegisterTypes() {
    meta::Registry::Get();  // core types
    AssetDatabase::Get();   // prefab loader
}

}  // namespace engine::scene
