/*
 * Flips a UI image through a list of sprites, timed in Update calls rather than seconds. The frame
 * field counts calls since the last change, and index names the picture to show next, not the one
 * on screen.
 */
#include "game/effects/ImageAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

void ImageAnimation::Awake() {
    if (!image) image = GetComponent<engine::ui::Image>();
}

void ImageAnimation::Update() {
    const int count = int(sprites.size());
    // Without loop, index rests at count after the last picture, and this test then leaves that
    // picture up.
    if (count == 0 || (!loop && index >= count)) return;
    // With spritePerFrame 6 and frame at 0, five calls return here and the sixth changes the
    // picture.
    if (++frame < spritePerFrame) return;
    if (index < 0 || index >= count) index = 0;  // a designer value out of range starts over
    if (auto* img = image.Get()) img->SetSprite(sprites[size_t(index)]);
    frame = 0;
    if (++index < count) return;
    if (loop) index = 0;
    if (destroyOnEnd) engine::Destroy(gameObject());
}

void ImageAnimation::RegisterType() {
    engine::meta::Class<ImageAnimation>("ImageAnimation")
        .Base<engine::Component>()
        .Field("sprites", &ImageAnimation::sprites)
        .Field("spritePerFrame", &ImageAnimation::spritePerFrame)
        .Field("loop", &ImageAnimation::loop)
        .Field("destroyOnEnd", &ImageAnimation::destroyOnEnd)
        .Field("index", &ImageAnimation::index)
        .Field("frame", &ImageAnimation::frame)
        .Field("image", &ImageAnimation::image);
}

}  // namespace game
