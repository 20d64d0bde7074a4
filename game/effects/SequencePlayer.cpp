/*
 * Plays a list of sprites on an image, driven by a timer in Update. Play always begins with
 * ResetPlayer, so it restarts a running pass, while Stop only halts the timer and leaves the
 * current picture up.
 */
#include "game/effects/SequencePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <cstdint>

namespace game {

void SequencePlayer::Awake() {
    const uint8_t transparent[4] = {0, 0, 0, 0};
    // Made before ResetPlayer runs, which shows it.
    _clear = engine::Sprite::Create(engine::Texture::Create(1, 1, transparent));
    _image = GetComponent<engine::ui::Image>();
    ResetPlayer();
}

void SequencePlayer::Start() {
    if (PlayOnAwake) Play();
}

void SequencePlayer::ResetPlayer() {
    _isPlaying = false;
    _timer = 0.0f;
    _currentFrame = 0;
    Show(_clear);
}

void SequencePlayer::Play() {
    ResetPlayer();
    _isPlaying = true;
}

void SequencePlayer::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    // A missing picture in the list shows as nothing rather than as a white box.
    _shown = sprite ? sprite : _clear;
    if (auto* image = _image.Get()) image->SetSprite(_shown);
}

void SequencePlayer::Update() {
    if (!_isPlaying) return;
    // The timer climbs to 1 at Speed per second, and the next update changes the picture: at Speed
    // 4, after about a quarter of a second.
    if (_timer < 1.0f) {
        _timer += engine::Time::deltaTime() * Speed;
        return;
    }
    const int count = int(Sprites.size());
    // The count goes up before the picture is shown, so three pictures run 1, 2 and then, with
    // Loop, 0.
    if (++_currentFrame >= count) {
        _currentFrame = 0;
        // An empty list stops here even with Loop, so the lookup below always has a valid index.
        if (!Loop || count == 0) {
            Show(_clear);
            _isPlaying = false;
            return;
        }
    }
    Show(Sprites[size_t(_currentFrame)]);
    _timer = 0.0f;
}

void SequencePlayer::RegisterType() {
    engine::meta::Class<SequencePlayer>("SequencePlayer")
        .Base<engine::Component>()
        .Field("Speed", &SequencePlayer::Speed)
        .Field("PlayOnAwake", &SequencePlayer::PlayOnAwake)
        .Field("Loop", &SequencePlayer::Loop)
        .Field("Sprites", &SequencePlayer::Sprites)
        .Method("Play", &SequencePlayer::Play)
        .Method("Stop", &SequencePlayer::Stop)
        .Method("ResetPlayer", &SequencePlayer::ResetPlayer);
}

}  // namespace game
