// The one list of type registrations. Registration is explicit so the linker keeps every type;
// each module that defines scene types adds its RegisterTypes call here.
#include "app/RegisterTypes.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraBrain.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UITypes.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::anim::RegisterTypes();
    engine::audio::RegisterTypes();
    engine::camera::RegisterTypes();
    engine::particles::RegisterTypes();
    engine::ui::RegisterTypes();
}

}  // namespace app
