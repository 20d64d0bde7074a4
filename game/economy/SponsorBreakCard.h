#pragma once
// The desktop's sponsor break: a card over everything with a nature fact about the animal of
// the player's country, a countdown and a bar that empties. A rewarded break runs its full
// length (its close button gives it up); a break after a level may be skipped after a few
// seconds. It ends once, with how it ended, and then goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/DesktopAdvertService.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class LocalizedText;

class SponsorBreakCard : public engine::Component {
public:
    static constexpr const char* kPrefabPath = "windows/hud/SponsorBreak";
    static constexpr const char* kNoteRewardedKey = "SPONSOR_NOTE_REWARDED";
    static constexpr const char* kNoteBetweenLevelsKey = "SPONSOR_NOTE_BREAK";
    /// The countries whose animals have a fact, in map order.
    static constexpr const char* kCountries[] = {"africa", "bonus", "europe", "asia", "america"};

    static void RegisterType();
    const char* TypeName() const override { return "SponsorBreakCard"; }

    /// The desktop advert service's presenter: the card under the windows root, on top.
    static void Present(const SponsorBreak& sponsor, std::function<void(ShowResult)> done);
    /// The live card, if any.
    static SponsorBreakCard* Live() { return _live.Get(); }
    /// The text keys of the animal's name and fact for a country id; an unknown id gets the
    /// first country's, with one log line.
    static std::string AnimalKey(const std::string& countryId);
    static std::string FactKey(const std::string& countryId);

    void Begin(const SponsorBreak& sponsor, std::function<void(ShowResult)> done);
    /// The skip and close buttons.
    void Skip();
    float SecondsLeft() const;
    bool CanSkip() const;
    const SponsorBreak& Break() const { return _break; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void End(ShowResult result);
    void ShowTime();

    engine::Ref<engine::ui::Text> _AnimalText;
    engine::Ref<engine::ui::Text> _FactText;
    engine::Ref<LocalizedText> _NoteText;
    engine::Ref<engine::ui::Text> _CountdownText;
    engine::Ref<engine::RectTransform> _BarFill;
    engine::Ref<engine::ui::Button> _SkipButton;
    engine::Ref<engine::ui::Button> _CloseButton;

    SponsorBreak _break;
    std::function<void(ShowResult)> _done;
    float _elapsed = 0.0f;
    int _shownSeconds = -1;
    bool _running = false;
    uint64_t _skipToken = 0, _closeToken = 0;

    static inline engine::Ref<SponsorBreakCard> _live;
};

}  // namespace game
