/*
 * Plays the shared click sound whenever the linked button raises OnClick. Awake subscribes, and
 * OnDestroy unsubscribes with the stored token.
 */
#include "game/audio/ClickSound.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"

namespace game {

void ClickSound::RegisterType() {
    engine::meta::Class<ClickSound>("ClickSound")
        .Base<engine::Component>()
        .Field("_button", &ClickSound::_button)
        .Method("Click", &ClickSound::Click);
}

void ClickSound::Awake() {
    // An assigned button wins; otherwise the one on this object is used.
    if (!_button) _button.Reset(GetComponent<engine::ui::Button>());
    if (engine::ui::Button* button = _button.Get())
        _listener = button->OnClick.AddListener(this, [this] { Click(); });
}

void ClickSound::Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

void ClickSound::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (engine::ui::Button* button = _button.Get(); button && _listener)
        button->OnClick.RemoveListener(_listener);
    _listener = 0;
}

}  // namespace game
