#pragma once
// Steps an image through its pictures, one every `spritePerFrame` engine frames (a frame-rate
// bound flicker for fire, water glints). Without loop it holds the last picture; with
// destroyOnEnd the object goes after the last picture (looping or not).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class ImageAnimation : public engine::Component {
public:
    const char* TypeName() const override { return "ImageAnimation"; }
    static void RegisterType();

    // Designer fields
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    int spritePerFrame = 6;
    bool loop = true;
    bool destroyOnEnd = false;
    int index = 0;
    int frame = 0;
    engine::Ref<engine::ui::Image> image;  ///< this object's own when unset

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
