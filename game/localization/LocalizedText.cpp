/*
 * Keeps a label filled with the text of its key in the current language. The component joins
 * Lang's localizables in Awake and leaves in OnDestroy, and Localize does the filling by looking
 * up the key in the chosen sheet.
 */
#include "game/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Text.h"
#include "game/localization/Lang.h"

namespace game {

void LocalizedText::RegisterType() {
    engine::meta::Enum<ESheet>("ESheet")
        .Value("Common", ESheet::Common)
        .Value("Interface", ESheet::Interface)
        .Value("QuestLog", ESheet::QuestLog)
        .Value("RespawnPoints", ESheet::RespawnPoints)
        .Value("Locations", ESheet::Locations)
        .Value("Mobs", ESheet::Mobs)
        .Value("Items", ESheet::Items)
        .Value("ItemDescriptions", ESheet::ItemDescriptions)
        .Value("InteractableObjects", ESheet::InteractableObjects)
        .Value("Effects", ESheet::Effects)
        .Value("Tutors", ESheet::Tutors)
        .Value("Perks", ESheet::Perks);
    engine::meta::Class<LocalizedText>("LocalizedText")
        .Base<engine::Component>()
        .Field("Key", &LocalizedText::Key)
        .Field("Sheet", &LocalizedText::Sheet)
        .Field("_Text", &LocalizedText::_Text)
        .Field("_DefaultText", &LocalizedText::_DefaultText)
        .Method("Localize", &LocalizedText::Localize);
}

void LocalizedText::Awake() { Lang::AddLocalizable(this); }

// Pairs with Awake; without it Lang would keep a pointer to a destroyed component.
void LocalizedText::OnDestroy() { Lang::RemoveLocalizable(this); }

void LocalizedText::Localize() {
    // A label that is not set falls back to the Text on this object, so with neither set both
    // references end up on the same label.
    if (!_DefaultText) _DefaultText.Reset(GetComponent<engine::ui::Text>());
    if (!_Text) _Text.Reset(GetComponent<engine::ui::Text>());
    const std::string text = Lang::Get(Key, SheetName(Sheet), false);
    engine::ui::Text* plain = _DefaultText.Get();
    engine::ui::Text* rich = _Text.Get();
    if (plain) plain->SetText(text);
    // The comparison keeps a shared label from being set twice.
    if (rich && rich != plain) rich->SetText(text);
}

}  // namespace game
