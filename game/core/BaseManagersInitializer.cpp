/*
 * Runs the base half of the start-up handshake: the done flag is set only after the stored
 * callback returns, so whoever sees IsInited true knows the callback has finished.
 */
#include "game/core/BaseManagersInitializer.h"

#include "engine/meta/Reflect.h"

namespace game {

void BaseManagersInitializer::RegisterType() {
    engine::meta::Class<BaseManagersInitializer>("BaseManagersInitializer").Base<engine::DataAsset>();
}

void BaseManagersInitializer::Initialize(std::function<void()> onInitialize) {
    _isInited = false;
    _onInitialize = std::move(onInitialize);
    InitManagers();
}

void BaseManagersInitializer::InitManagers() {
    if (_onInitialize) _onInitialize();
    _isInited = true;
}

}  // namespace game
