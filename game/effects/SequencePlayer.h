#pragma once
// Flip-book on an image at `Speed` pictures per second. A pass starts from a transparent image
// and shows pictures 1 to n-1; picture 0 comes up only when the player loops round. Without
// Loop the image clears at the end and the player stops.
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

class SequencePlayer : public engine::Component {
public:
    const char* TypeName() const override { return "SequencePlayer"; }
    static void RegisterType();

    void Play();
    void Stop() { _isPlaying = false; }
    /// Not playing, back at picture 0, the image transparent.
    void ResetPlayer();
    bool IsPlaying() const { return _isPlaying; }
    int CurrentFrame() const { return _currentFrame; }
    /// What the image shows now (the transparent picture between passes).
    const std::shared_ptr<engine::Sprite>& Shown() const { return _shown; }
    const std::shared_ptr<engine::Sprite>& ClearSprite() const { return _clear; }

    // Designer fields
    float Speed = 1.0f;
    bool PlayOnAwake = false;
    bool Loop = false;
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite);

    bool _isPlaying = false;
    float _timer = 0.0f;
    int _currentFrame = 0;
    engine::Ref<engine::ui::Image> _image;
    std::shared_ptr<engine::Sprite> _clear;
    std::shared_ptr<engine::Sprite> _shown;
};

}  // namespace game
