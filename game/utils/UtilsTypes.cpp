#include "game/utils/UtilsTypes.h"

#include "engine/tween/TweenTypes.h"
#include "game/utils/InvokeHelper.h"
#include "game/utils/Timer.h"

namespace game::utils {

void RegisterTypes() {
    engine::tween::RegisterTypes();  // designer fields of tween kinds and modes
    Timer::RegisterType();
    InvokeHelper::RegisterType();
}

}  // namespace game::utils
