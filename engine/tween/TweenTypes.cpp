/*
 * Records the tween enums in the reflection registry as pairs of name and value, one enum after
 * another. It makes no tweens and keeps no state of its own.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/meta/Reflect.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

void RegisterTypes() {
    // Each name is written by hand beside its enumerator, so a new Ease value stays unknown to the
    // registry until it gets a line here. The string is the key: changing one breaks a match with
    // data that holds the old name.
    meta::Enum<Ease>("Ease")
        .Value("Linear", Ease::Linear)
        .Value("InSine", Ease::InSine)
        .Value("OutSine", Ease::OutSine)
        .Value("InOutSine", Ease::InOutSine)
        .Value("InQuad", Ease::InQuad)
        .Value("OutQuad", Ease::OutQuad)
        .Value("InOutQuad", Ease::InOutQuad)
        .Value("InCubic", Ease::InCubic)
        .Value("OutCubic", Ease::OutCubic)
        .Value("InOutCubic", Ease::InOutCubic)
        .Value("InQuint", Ease::InQuint)
        .Value("OutQuint", Ease::OutQuint)
        .Value("InOutQuint", Ease::InOutQuint)
        .Value("InCirc", Ease::InCirc)
        .Value("OutCirc", Ease::OutCirc)
        .Value("InOutCirc", Ease::InOutCirc)
        .Value("InBack", Ease::InBack)
        .Value("OutBack", Ease::OutBack)
        .Value("InOutBack", Ease::InOutBack)
        .Value("OutBounce", Ease::OutBounce)
        .Value("InElastic", Ease::InElastic)
        .Value("OutElastic", Ease::OutElastic);
    meta::Enum<LoopType>("LoopType")
        .Value("Restart", LoopType::Restart)
        .Value("Yoyo", LoopType::Yoyo)
        .Value("Incremental", LoopType::Incremental);
    meta::Enum<RotateMode>("RotateMode")
        .Value("Fast", RotateMode::Fast)
        .Value("FastBeyond360", RotateMode::FastBeyond360)
        .Value("WorldAxisAdd", RotateMode::WorldAxisAdd)
        .Value("LocalAxisAdd", RotateMode::LocalAxisAdd);
}

}  // namespace engine::tween
