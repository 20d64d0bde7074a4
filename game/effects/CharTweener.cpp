/*
 * Passes per-character reads and writes on to a label; without one, reads give default values and
 * writes do nothing.
 */
#include "game/effects/CharTweener.h"

namespace game {

int CharTweener::CharacterCount() const {
    auto* text = _text.Get();
    return text ? text->CharacterCount() : 0;
}

engine::ui::CharacterTransform CharTweener::Get(int index) const {
    auto* text = _text.Get();
    return text ? text->GetCharacterTransform(index) : engine::ui::CharacterTransform{};
}

void CharTweener::Set(int index, const engine::ui::CharacterTransform& t) {
    if (auto* text = _text.Get()) text->SetCharacterTransform(index, t);
}

void CharTweener::ResetAll(float alpha) {
    engine::ui::CharacterTransform rest;
    rest.alpha = alpha;
    for (int i = 0, n = CharacterCount(); i < n; ++i) Set(i, rest);
}

void CharTweener::SetAlphaAll(float alpha) {
    for (int i = 0, n = CharacterCount(); i < n; ++i) {
        // Reads, changes one member and writes back, so an offset, scale or turn that a tween has
        // set survives the opacity change.
        auto t = Get(i);
        t.alpha = alpha;
        Set(i, t);
    }
}

}  // namespace game
