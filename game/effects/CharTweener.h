#pragma once
// The per-character handle of a label: reads and writes each shown character's offset, scale,
// turn and opacity (engine::ui::CharacterTransform), so tweens can move letters one by one.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class CharTweener {
public:
    CharTweener() = default;
    explicit CharTweener(engine::ui::Text* text) : _text(text) {}

    engine::ui::Text* Text() const { return _text.Get(); }
    /// Shown characters (markup removed); 0 without a label.
    int CharacterCount() const;
    engine::ui::CharacterTransform Get(int index) const;
    void Set(int index, const engine::ui::CharacterTransform& t);
    /// Every character at rest (laid-out place, scale 1, unturned) with opacity `alpha`.
    void ResetAll(float alpha);
    /// Every character's opacity, the rest left as it is.
    void SetAlphaAll(float alpha);

private:
    engine::Ref<engine::ui::Text> _text;
};

}  // namespace game
