/*
 * Turns the player's choices into new inventory items. Button taps go through Click, which sets
 * the figure in _currentOrigamiSO or the colour on the preview picture, or calls Craft to combine
 * both through MakeItem. ReadStart surveys the buttons and required items; Awake keeps its result
 * in _start, and a broken result makes Craft refuse. IsSame is the shared test of likeness behind
 * the required-item lookup and hint completion. While _failTween runs, taps and crafting are both
 * refused.
 */
#include "game/puzzles/origami/OrigamiPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/HapticsManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/inventory/HintManager.h"
#include "game/inventory/ItemRules.h"
#include "game/level/Level.h"
#include "game/level/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using Puzzles::Common::ProblemSink;

// ---- the folded figure ----

bool OrigamiItem::SameColor(const engine::Color& a, const engine::Color& b) {
    // One step of an 8-bit channel, about 0.0039. A channel of 0.5 in one source and 128/255
    // (0.50196) in another differ by about 0.002 and count as equal. Each channel must pass by
    // itself, alpha included.
    constexpr float kEpsilon = 1.0f / 255.0f;
    return std::fabs(a.r - b.r) <= kEpsilon && std::fabs(a.g - b.g) <= kEpsilon && std::fabs(a.b - b.b) <= kEpsilon &&
           std::fabs(a.a - b.a) <= kEpsilon;
}

// Null matches nothing, and an item always matches itself, even without an icon. Between two
// different objects an icon is required, so two items that both lack one are not taken for the
// same figure.
bool OrigamiItem::IsSame(const ItemScriptableObject* other) const {
    if (!other) return false;
    if (other == this) return true;
    return Icon && other->Icon == Icon && SameColor(other->iconColor, iconColor);
}

// ---- the buttons ----

OrigamiPuzzle* OrigamiButton::Station() const {
    // The explicit reference wins over the owning puzzle. If neither gives an origami station the
    // result is null, which Click treats as a tap to ignore.
    if (auto* station = _origamiPuzzle.Get()) return station;
    return dynamic_cast<OrigamiPuzzle*>(OwnerPuzzle());
}

void OrigamiButton::Click() {
    OrigamiPuzzle* station = Station();
    // The flash test here also holds back figure and colour choices; the one in Craft covers
    // callers that do not come through a button.
    if (!station || !InputAllowed() || station->IsFailFlashing()) return;
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    // The dereferences behind each case rest on GetAction: Figure means _figure is set, Color
    // means it is not but _colorImage is.
    switch (GetAction()) {
        case Action::Figure: station->OnChangeFigureItem(_figure); break;
        case Action::Color: station->OnChangeFigureColor(engine::Ref<engine::Component>(_colorImage.Get())); break;
        case Action::Craft: station->Craft(); break;
    }
    // Reached after any accepted tap, whatever Craft returned.
    station->RecordHintStep(this, nullptr);  // authors' --record-hints only
    onPlaced.Invoke();                       // a hint being played back moves on
}

void OrigamiButton::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (_figure && _colorImage)
        out.push_back({gameObject(), "OrigamiButton._colorImage",
                       "a button chooses a figure or a colour, not both (this one would only choose its figure)"});
    // IsSame needs an icon to match two different objects, and ReadStart leaves an iconless figure
    // out of the offered ones.
    if (_figure && !_figure->Icon)
        out.push_back({gameObject(), "OrigamiButton._figure", fmt::format("'{}' has no icon: no figure could be told apart from another", _figure->AssetPath())});
}

// ---- the station ----

OrigamiStart OrigamiPuzzle::ReadStart(const ProblemSink& problem) const {
    // Only a missing preview picture, a missing or iconless default figure, or the lack of a craft
    // button sets broken. Faults in the required items are reported but leave the station working.
    OrigamiStart start;
    // Figures are gathered by icon: two assets sharing one icon give a single entry, as they would
    // fold into the same look. Null is accepted and skipped, so the default can be passed without
    // a test.
    auto addFigure = [&start](const ItemPtr& figure) {
        if (figure && std::none_of(start.figures.begin(), start.figures.end(), [&](const ItemPtr& f) { return f->Icon == figure->Icon; }))
            start.figures.push_back(figure);
    };
    if (!_currentUIFigure) {
        problem(this, "_currentUIFigure", "names no picture: the figure being prepared has nowhere to show, nor a colour");
        start.broken = true;
    } else {
        start.startColor = _currentUIFigure->GetColor();
        start.colors.push_back(start.startColor);
    }
    if (!_defaultOrigamiSO) {
        problem(this, "_defaultOrigamiSO", "names no figure: craft without a chosen figure would fold nothing");
        start.broken = true;
    } else if (!_defaultOrigamiSO->Icon) {
        problem(this, "_defaultOrigamiSO", "has no icon");
        start.broken = true;
    }
    addFigure(_defaultOrigamiSO);
    bool canCraft = false;
    for (auto* button : gameObject()->GetComponentsInChildren<OrigamiButton>(true)) {
        // A button below this object may name another station; it then acts on that one and must
        // not count as offering anything here.
        if (button->Station() != this) continue;
        start.buttons.push_back(button);
        switch (button->GetAction()) {
            case OrigamiButton::Action::Figure:
                if (button->Figure()->Icon) addFigure(button->Figure());
                break;
            case OrigamiButton::Action::Color: start.colors.push_back(button->ColorImage()->GetColor()); break;
            case OrigamiButton::Action::Craft: canCraft = true; break;
        }
    }
    if (!canCraft) {
        problem(this, "children", "no button crafts (a button with neither a figure nor a colour image does)");
        start.broken = true;
    }
    for (size_t i = 0; i < _requiredItems.size(); ++i) {
        const ItemPtr& item = _requiredItems[i];
        const std::string key = fmt::format("_requiredItems[{}]", i);
        if (!item) {
            problem(this, key, "names no item");
            continue;
        }
        // Figure and colour are looked up separately because the player chooses them separately:
        // any offered figure can be folded in any offered colour, so no button needs to give the
        // pair.
        const bool figure = std::any_of(start.figures.begin(), start.figures.end(), [&](const ItemPtr& f) { return f->Icon == item->Icon; });
        const bool colour = std::any_of(start.colors.begin(), start.colors.end(), [&](const engine::Color& c) { return OrigamiItem::SameColor(c, item->iconColor); });
        // At most one of these two is reported for an item; a missing colour shows up only once
        // the figure is offered.
        if (!figure) problem(this, key, fmt::format("'{}': no button offers its figure", item->AssetPath()));
        else if (!colour) problem(this, key, fmt::format("'{}': no button gives its colour", item->AssetPath()));
        if (!dynamic_cast<const OrigamiItem*>(item.get()))
            problem(this, key, fmt::format("'{}' is no OrigamiItem: a folded figure would never count as it", item->AssetPath()));
        // Looking only at earlier entries reports a pair once, at the later index: if items 0 and
        // 2 are alike, the problem is on 2. RequiredIndex returns the first match, so entry 2
        // would never be marked as made.
        for (size_t j = 0; j < i; ++j)
            if (_requiredItems[j] && _requiredItems[j]->Icon == item->Icon && OrigamiItem::SameColor(_requiredItems[j]->iconColor, item->iconColor))
                problem(this, key, fmt::format("is the same figure and colour as _requiredItems[{}]: the second could never be folded", j));
    }
    return start;
}

void OrigamiPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    // Kept parallel to _requiredItems, since Craft writes to it at the index RequiredIndex
    // returns.
    _isRequiredItemMade.assign(_requiredItems.size(), false);
    if (auto* fail = _failImage.Get()) {
        // Taken before any flash has tinted the picture; Fail starts from this colour and the end
        // of the tween restores it.
        _failRestColor = fail->GetColor();
        fail->SetRaycastTarget(false);
    }
}

// The tween's callbacks hold plain pointers to this station and its picture, so it must not
// outlive them.
void OrigamiPuzzle::OnDestroy() { _failTween.Kill(); }

void OrigamiPuzzle::Hide() {
    _failTween.Kill();  // a flash cut short leaves the picture at rest, taking no taps
    Puzzle::Hide();
}

void OrigamiPuzzle::OnChangeFigureItem(ItemPtr figure) {
    // A null figure leaves the earlier choice and the picture as they were.
    if (!figure) return;
    _currentOrigamiSO = figure;
    if (auto* image = _currentUIFigure.Get()) image->SetSprite(figure->Icon);
    Vibration::TriggerSoft();
    if (auto* sound = SoundManager::Instance(); sound && clickSound) sound->PlaySound(clickSound, 0.0f, kClickVolume);
}

void OrigamiPuzzle::OnChangeFigureColor(engine::Ref<engine::Component> colourImage) {
    // The parameter is a general component, so the cast decides: anything that is not a graphic is
    // ignored without sound or vibration.
    auto* graphic = dynamic_cast<engine::ui::Graphic*>(colourImage.Get());
    if (!graphic) return;
    // The preview picture is the only store of the chosen colour. CurrentColor reads it back for
    // Craft, so tinting this picture for any other purpose would change what gets folded.
    if (auto* image = _currentUIFigure.Get()) image->SetColor(graphic->GetColor());
    Vibration::TriggerSoft();
    if (auto* sound = SoundManager::Instance(); sound && clickSound) sound->PlaySound(clickSound, 0.0f, kClickVolume);
}

engine::Color OrigamiPuzzle::CurrentColor() const {
    if (auto* image = _currentUIFigure.Get()) return image->GetColor();
    return _start.startColor;
}

int OrigamiPuzzle::RequiredIndex(const ItemScriptableObject& item) const {
    // Null entries stay in the list after ReadStart reports them, so they are skipped here and the
    // indices still line up with _isRequiredItemMade.
    for (size_t i = 0; i < _requiredItems.size(); ++i)
        if (_requiredItems[i] && item.IsSame(_requiredItems[i].get())) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<OrigamiItem> OrigamiPuzzle::MakeItem(const ItemPtr& figure, const engine::Color& color) const {
    if (!figure) return nullptr;
    auto item = std::make_shared<OrigamiItem>();
    // The copy comes first because it would overwrite the colour. RequiredIndex then needs both
    // the icon and the final colour, so the lookup has to follow the two.
    item->CopyParams(*figure);
    item->iconColor = color;
    const int required = RequiredIndex(*item);
    if (required < 0) {
        item->isRemovable = true;
        return item;
    }
    // The look stays that of the chosen figure; only the identity comes from the needed item. The
    // cast is sound because a negative index has already returned.
    const ItemScriptableObject& needed = *_requiredItems[static_cast<size_t>(required)];
    item->Name = needed.Name;
    item->combineSettings = needed.combineSettings;
    item->SetAssetPath(needed.AssetPath());
    return item;
}

ItemPtr OrigamiPuzzle::Craft() {
    if (_start.broken || IsFailFlashing()) return nullptr;
    // _currentOrigamiSO stays null until a figure is chosen, so a first press of craft folds the
    // default.
    const ItemPtr& figure = _currentOrigamiSO ? _currentOrigamiSO : _defaultOrigamiSO;
    auto item = MakeItem(figure, CurrentColor());
    if (!item) return nullptr;
    Level* level = Level::Instance();
    if (!level) {
        engine::Log::Warning("Origami station {}: no level to put the folded figure in", gameObject()->Path());
        return nullptr;
    }
    UseItemRules(level->Inventory());  // folded figures match by look, with or without the bar
    // Asked before anything is marked or added, so a refused fold changes neither the made flags
    // nor the inventory.
    if (level->Inventory().Contains(item.get())) {
        Fail();
        return nullptr;
    }
    if (const int required = RequiredIndex(*item); required >= 0) _isRequiredItemMade[static_cast<size_t>(required)] = true;
    level->InventoryAdd(item);
    CompleteMatchingHints(*item);
    Vibration::Trigger();
    if (auto* sound = SoundManager::Instance(); sound && _craftSound) sound->PlaySound(_craftSound, 0.0f, 1.0f);
    return item;
}

void OrigamiPuzzle::CompleteMatchingHints(const ItemScriptableObject& item) const {
    auto* hints = HintManager::Instance();
    if (!hints) return;
    // Every listed hint whose target looks like the item is completed, not just the first. Names
    // that find no hint, and hints without a target item, are passed over.
    for (const std::string& name : hintNames) {
        Hint* hint = nullptr;
        if (!hints->TryGetHintByName(name, hint) || !hint) continue;
        auto* target = hint->gameObject()->GetComponent<HintTargetItem>();
        if (target && target->targetItem && item.IsSame(target->targetItem.get())) hint->CompleteHint();
    }
}

void OrigamiPuzzle::Fail() {
    if (auto* sound = SoundManager::Instance(); sound && _failSound) sound->PlaySound(_failSound, 0.0f, 1.0f);
    HapticsManager::PlayFailure();
    engine::ui::Image* fail = _failImage.Get();
    // Without a picture, failure is only heard and felt: no tween starts, so input is not held
    // back.
    if (!fail) return;
    fail->gameObject()->SetActive(true);
    fail->SetRaycastTarget(true);  // the flash catches taps while it shows
    fail->SetColor(_failRestColor);
    // Two yoyo loops go out to _failImageColor and back, 0.15 each way and 0.3 in all. OnKill
    // repeats the clean-up because a flash stopped halfway does not reach its end.
    _failTween = engine::Tweens::FadeColor(fail, [fail] { return fail->GetColor(); }, [fail](engine::Color c) { fail->SetColor(c); },
                                           _failImageColor, kFailFlashTime)
                     .SetLoops(2, engine::LoopType::Yoyo)
                     .OnComplete([fail] { fail->SetRaycastTarget(false); })
                     .OnKill([this, fail] {
                         fail->SetColor(_failRestColor);
                         fail->SetRaycastTarget(false);
                     });
}

void OrigamiPuzzle::CheckFields(std::vector<engine::FieldProblem>& out) const {
    for (size_t i = 0; i < hintNames.size(); ++i)
        if (hintNames[i].empty()) out.push_back({gameObject(), fmt::format("OrigamiPuzzle.hintNames[{}]", i), "is empty: no hint is named so"});
}

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename
// what is registered.
void RegisterOrigamiTypes() {
    engine::meta::Class<OrigamiItem>("OrigamiItem").Base<ItemScriptableObject>();
    engine::meta::Class<OrigamiButton>("OrigamiButton")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_origamiPuzzle", &OrigamiButton::_origamiPuzzle)
        .Field("_figure", &OrigamiButton::_figure)
        .Field("_colorImage", &OrigamiButton::_colorImage)
        .Method("Click", &OrigamiButton::Click);
    // Craft is bound through CraftFromDesigner, which drops the returned item.
    engine::meta::Class<OrigamiPuzzle>("OrigamiPuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_requiredItems", &OrigamiPuzzle::_requiredItems)
        .Field("_currentUIFigure", &OrigamiPuzzle::_currentUIFigure)
        .Field("_defaultOrigamiSO", &OrigamiPuzzle::_defaultOrigamiSO)
        .Field("_failImage", &OrigamiPuzzle::_failImage)
        .Field("_failImageColor", &OrigamiPuzzle::_failImageColor)
        .Field("clickSound", &OrigamiPuzzle::clickSound)
        .Field("_craftSound", &OrigamiPuzzle::_craftSound)
        .Field("_failSound", &OrigamiPuzzle::_failSound)
        .Field("hintNames", &OrigamiPuzzle::hintNames)
        .Method("OnChangeFigureItem", &OrigamiPuzzle::OnChangeFigureItem)
        .Method("OnChangeFigureColor", &OrigamiPuzzle::OnChangeFigureColor)
        .Method("Craft", &OrigamiPuzzle::CraftFromDesigner);
    // Registered under the same string that TypeName returns.
    Puzzles::Common::SolutionChecks::Register("OrigamiPuzzle", &OrigamiPuzzle::CheckLayout);
}

}  // namespace game
