#pragma once
// The origami station: the player picks a paper figure and a paper colour and presses craft; the
// folded figure in that colour joins the inventory as a new item made at run time. A figure and
// colour already carried cannot be folded again (the station flashes instead). Figures the level
// needs stay in the inventory, others may be thrown away; folding a needed one completes the
// level hint that names it. The station never wins or fails: the level uses what it makes.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "game/inventory/ItemScriptableObject.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class OrigamiPuzzle;

/// A folded figure: two are the same when they show the same icon in the same colour, whatever
/// made them (a data file or the station).
class OrigamiItem : public ItemScriptableObject {
public:
    const char* TypeName() const override { return "OrigamiItem"; }
    bool IsSame(const ItemScriptableObject* itemToCheck) const override;
    using ItemScriptableObject::IsSame;
    /// Colours read from files and from pictures differ in the last bits.
    static bool SameColor(const engine::Color& a, const engine::Color& b);
};

/// One of the station's buttons. A tap chooses `_figure` when it names one, else takes the colour
/// of `_colorImage` when set, else crafts. Taps are ignored while a lesson holds the button back.
class OrigamiButton : public Puzzles::Common::PuzzleItem, public engine::ui::IPointerClickHandler {
public:
    enum class Action { Figure, Color, Craft };

    const char* TypeName() const override { return "OrigamiButton"; }
    void OnPointerClick(engine::ui::PointerEventData&) override { Click(); }
    void Click() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    Action GetAction() const { return _figure ? Action::Figure : _colorImage ? Action::Color : Action::Craft; }
    const ItemPtr& Figure() const { return _figure; }
    engine::ui::Graphic* ColorImage() const { return _colorImage.Get(); }
    OrigamiPuzzle* Station() const;

protected:
    friend void RegisterOrigamiTypes();

    engine::Ref<OrigamiPuzzle> _origamiPuzzle;
    ItemPtr _figure;
    engine::Ref<engine::ui::Graphic> _colorImage;
};

/// The station as the file has it, read alike at creation and by the layout check.
struct OrigamiStart {
    std::vector<OrigamiButton*> buttons;
    /// Every figure a button offers (the default one too) and every colour one gives.
    std::vector<ItemPtr> figures;
    std::vector<engine::Color> colors;
    engine::Color startColor{1.0f};
    bool broken = false;
};

class OrigamiPuzzle : public Puzzles::Common::Puzzle {
public:
    static constexpr float kClickVolume = 0.2f;
    static constexpr float kFailFlashTime = 0.15f;

    const char* TypeName() const override { return "OrigamiPuzzle"; }

    void OnChangeFigureItem(ItemPtr figure);
    void OnChangeFigureColor(engine::Ref<engine::Component> colourImage);
    /// Folds the chosen figure (the default one when none was chosen) in the chosen colour.
    /// Returns the new item, or null when it was refused (already carried, or a broken station).
    ItemPtr Craft();
    void CraftFromDesigner() { Craft(); }
    void Hide() override;
    /// The colour of the figure being prepared.
    engine::Color CurrentColor() const;
    const ItemPtr& CurrentFigure() const { return _currentOrigamiSO; }
    bool IsFailFlashing() const { return _failTween.IsActive(); }
    const std::vector<bool>& RequiredItemsMade() const { return _isRequiredItemMade; }
    const std::vector<ItemPtr>& RequiredItems() const { return _requiredItems; }

    /// The item the station makes of a figure in a colour: the figure's look, and, when it is one
    /// the level needs, that item's name, combinations and content path, so the level's tables
    /// and drop targets know it. Null without a figure.
    std::shared_ptr<OrigamiItem> MakeItem(const ItemPtr& figure, const engine::Color& color) const;
    /// The index in `_requiredItems` of the item that is the same as `item`, or -1.
    int RequiredIndex(const ItemScriptableObject& item) const;

    OrigamiStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    std::vector<std::string> hintNames{"CraftPurpleButterfly", "CraftGreyCrane", "CraftYellowFlower",
                                       "CraftRedCrab",         "CraftBlackCat",  "CraftBlueElephant"};

protected:
    friend void RegisterOrigamiTypes();
    void Awake() override;
    void OnDestroy() override;
    void Fail();
    void CompleteMatchingHints(const ItemScriptableObject& item) const;

    std::vector<bool> _isRequiredItemMade;
    std::vector<ItemPtr> _requiredItems;
    engine::Ref<engine::ui::Image> _currentUIFigure;
    ItemPtr _defaultOrigamiSO;
    ItemPtr _currentOrigamiSO;
    engine::Ref<engine::ui::Image> _failImage;
    engine::Color _failImageColor{1.0f, 0.25f, 0.2f, 0.6f};
    std::shared_ptr<engine::AudioClip> clickSound;
    std::shared_ptr<engine::AudioClip> _craftSound;
    std::shared_ptr<engine::AudioClip> _failSound;

private:
    OrigamiStart _start;
    engine::Color _failRestColor{0.0f};
    engine::Tween _failTween;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterOrigamiTypes();

}  // namespace game
