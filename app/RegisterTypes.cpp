// The one list of type registrations. Registration is explicit so the linker keeps every type;
// each module that defines scene types adds its RegisterTypes call here.
#include "app/RegisterTypes.h"

#include "engine/audio/AudioSystem.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::audio::RegisterTypes();
}

}  // namespace app
