#pragma once
// The guide's speech panel: a cream panel with the line, the guide in two sizes (a big figure
// that slides in from the right and a small one beside the panel that fades), and three mood
// pictures per figure that cross-fade. Every change takes 0.4 s, easing out. Set up by the HUD,
// it answers the level's and the puzzles' "show this line" hooks while it lives.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/level/CharacterMood.h"
#include "game/menus/UIElement.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UITutorialText : public UIElement {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UITutorialText"; }

    /// The big figure's parking place off screen, right of its place.
    static constexpr engine::Vector2 CharacterOutOfScreenPosition{1000.0f, 0.0f};
    /// The panel's place when the caller gives none, with and without a figure.
    static constexpr engine::Vector2 TextWithCharacterPosition{0.0f, -600.0f};
    static constexpr engine::Vector2 TextWithoutCharacterPosition{0.0f, -600.0f};
    static constexpr float kTransition = 0.4f;

    /// The panel that answers the hooks now, or null.
    static UITutorialText* Current();

    void Init() override;

    /// Shows `text` (empty hides the line) with the guide in `mood` (None: no figure), big or
    /// small; `panelPos` (0, 0) is the default place.
    void ChangeText(const std::string& text, CharacterMood mood, bool big, engine::Vector2 panelPos);
    void CheckCharacterState(bool shouldEnabled, CharacterMood mood);
    void CheckSmallCharacterState(bool shouldEnabled, CharacterMood mood, bool bigCharacterActive,
                                  engine::Vector2 panelPos);
    /// Switches the big figure's root on or off (puzzle lines without a figure).
    void ShowCharacter(bool show);

    engine::RectTransform* CharacterRoot() const;
    engine::RectTransform* TextBox() const;
    engine::ui::CanvasGroup* TextGroup() const;
    engine::ui::CanvasGroup* SmallCharacterGroup() const;
    engine::ui::Text* Label() const;
    engine::ui::Image* Picture(bool big, CharacterMood mood) const;
    bool LineShown() const { return _active; }
    bool CharacterEnabled() const { return _characterEnabled; }
    CharacterMood Mood() const { return _mood; }
    CharacterMood SmallMood() const { return _moodSmall; }
    engine::Vector2 DefaultTextBoxSize() const { return _defaultTextBoxSize; }

    engine::Vector2 _onOverlapsTextBoxPosition{-829.0f, -697.0f};
    engine::Vector2 _onOverlapsTextBoxSize{583.0f, 296.0f};

protected:
    void OnDestroy() override;

private:
    void FadePanel(float alpha);
    void PlacePanel(bool bigCharacterActive, engine::Vector2 panelPos, engine::Vector2 fallback);
    /// Brings the mood's picture on top and fades it in; the others hide once it is opaque.
    engine::Tween CrossFade(const std::vector<engine::Ref<engine::ui::Image>>& pictures, CharacterMood mood);
    /// In Level1, while its hex panel is in the scene, the panel moves aside and shrinks.
    bool SizePanelForScene(engine::Vector2& panelPos);
    void InstallHooks();

    engine::Ref<engine::ui::CanvasGroup> _textCanvasGroup;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::RectTransform> _textBoxTransform;
    engine::Ref<engine::RectTransform> _characterRoot;
    engine::Ref<engine::ui::CanvasGroup> _characterSmallRoot;
    std::vector<engine::Ref<engine::ui::Image>> _character;
    std::vector<engine::Ref<engine::ui::Image>> _characterSmall;

    engine::Vector2 _defaultTextBoxSize{0.0f};
    bool _active = false;
    bool _characterEnabled = false;
    CharacterMood _mood = CharacterMood::None;
    CharacterMood _moodSmall = CharacterMood::None;

    engine::Tween _characterMove, _characterMoodFade, _smallFade, _smallMoodFade, _panelMove;
};

}  // namespace game
