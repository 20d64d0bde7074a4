#include "game/utils/UtilsTypes.h"

#include "game/utils/InvokeHelper.h"
#include "game/utils/Timer.h"

namespace game::utils {

void RegisterTypes() {
    Timer::RegisterType();
    InvokeHelper::RegisterType();
}

}  // namespace game::utils
