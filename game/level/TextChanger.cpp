/*
 * Copies a chosen entry of TextArray into the Text component that Awake() finds on the same
 * object.
 */
#include "game/level/TextChanger.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

namespace game {

void TextChanger::Awake() {
    _text.Reset(GetComponent<engine::ui::Text>());
}

void TextChanger::Change(int index) {
    // With three texts, indices 0 to 2 are valid; for others the shown text stays.
    if (index < 0 || index >= static_cast<int>(TextArray.size())) return;
    if (auto* text = _text.Get()) text->SetText(TextArray[static_cast<size_t>(index)]);
}

void TextChanger::RegisterType() {
    engine::meta::Class<TextChanger>("TextChanger")
        .Base<engine::Component>()
        .Field("TextArray", &TextChanger::TextArray)
        .Method("Change", &TextChanger::Change);
}

}  // namespace game
