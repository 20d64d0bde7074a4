/*
 * Collects the country buttons once at Init and answers lookups from that list. The entries are
 * Refs, and both lookups skip those that have become empty.
 */
#include "game/menus/UICountrySelectScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "game/menus/CountryView.h"

namespace game {

void UICountrySelectScreen::RegisterType() {
    engine::meta::Class<UICountrySelectScreen>("UICountrySelectScreen").Base<UIMenuScreen>();
}

void UICountrySelectScreen::Init() {
    UIMenuScreen::Init();
    // Cleared first so that a second Init does not list each country twice.
    _countries.clear();
    // Without a root panel the search starts at the screen's own object.
    engine::GameObject* under = _root ? _root->gameObject() : gameObject();
    for (CountryView* view : under->GetComponentsInChildren<CountryView>(true)) _countries.emplace_back(view);
}

CountryView* UICountrySelectScreen::GetCountryWithID(const std::string& id) const {
    // The match is exact, letter case included; with duplicate ids the first one collected wins.
    for (const auto& ref : _countries)
        if (CountryView* view = ref.Get(); view && view->LevelsID == id) return view;
    return nullptr;
}

std::vector<CountryView*> UICountrySelectScreen::Countries() const {
    std::vector<CountryView*> out;
    for (const auto& ref : _countries)
        if (CountryView* view = ref.Get()) out.push_back(view);
    return out;
}

}  // namespace game
