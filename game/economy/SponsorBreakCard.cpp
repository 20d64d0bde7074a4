/*
 * Runs one timed sponsor break on a card and reports how it ended through a callback. Present
 * makes the card and hands it to Begin, which fills in the texts and starts the clock; Update then
 * advances the time, reveals the skip button and redraws the countdown. Time running out, a button
 * press, a newer card or destruction all lead to End, which acts only while _running is set. The
 * shared _live reference names the current card, so that the back key can find it and a new break
 * can end the old one.
 */
#include "game/economy/SponsorBreakCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/CurrencyManager.h"
#include "game/localization/Lang.h"
#include "game/localization/LocalizedText.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/UIMainController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {
std::string Upper(std::string s) {
    // std::toupper is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string KnownCountry(const std::string& countryId) {
    for (const char* known : SponsorBreakCard::kCountries)
        if (countryId == known) return countryId;
    // Only the last unknown id is remembered: asking for the name and then the fact of one such id
    // logs once, but two unknown ids taking turns log each time.
    static std::string reported;
    if (reported != countryId) {
        reported = countryId;
        engine::Log::Warning("sponsor break: no animal for country '{}'; showing {}'s", countryId,
                             SponsorBreakCard::kCountries[0]);
    }
    return SponsorBreakCard::kCountries[0];
}
}  // namespace

void SponsorBreakCard::RegisterType() {
    engine::meta::Class<SponsorBreakCard>("SponsorBreakCard")
        .Base<engine::Component>()
        .Field("_AnimalText", &SponsorBreakCard::_AnimalText)
        .Field("_FactText", &SponsorBreakCard::_FactText)
        .Field("_NoteText", &SponsorBreakCard::_NoteText)
        .Field("_CountdownText", &SponsorBreakCard::_CountdownText)
        .Field("_BarFill", &SponsorBreakCard::_BarFill)
        .Field("_SkipButton", &SponsorBreakCard::_SkipButton)
        .Field("_CloseButton", &SponsorBreakCard::_CloseButton)
        .Method("Skip", &SponsorBreakCard::Skip);
}

std::string SponsorBreakCard::AnimalKey(const std::string& countryId) {
    return "SPONSOR_ANIMAL_" + Upper(KnownCountry(countryId));
}
std::string SponsorBreakCard::FactKey(const std::string& countryId) {
    return "SPONSOR_FACT_" + Upper(KnownCountry(countryId));
}

// The caller hears of a failure here too: without a root, a prefab or the card component, done
// gets Failed before the return. A made object that lacks the component is destroyed first, so
// nothing stays on screen.
void SponsorBreakCard::Present(const SponsorBreak& sponsor, std::function<void(ShowResult)> done) {
    // Over the windows, where the gem windows go.
    CurrencyManager* currency = CurrencyInitializer::CurrencyManager();
    UIMainController* ui = UIMainController::Instance();
    engine::Transform* root = currency ? currency->WindowsParent() : ui ? ui->WindowsRoot() : nullptr;
    auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>(kPrefabPath);
    engine::GameObject* go = root && prefab ? engine::Instantiate(*prefab, root) : nullptr;
    SponsorBreakCard* card = go ? go->GetComponent<SponsorBreakCard>() : nullptr;
    if (!card) {
        engine::Log::Error("sponsor break: no card to show ({})", root ? kPrefabPath : "no windows root");
        if (go) engine::Destroy(go);
        done(ShowResult::Failed);
        return;
    }
    go->transform()->SetAsLastSibling();
    card->Begin(sponsor, std::move(done));
}

void SponsorBreakCard::Awake() {
    if (auto* b = _SkipButton.Get()) {
        _skipToken = b->OnClick.AddListener(this, [this] { Skip(); });
        // Hidden until Update finds that CanSkip() holds; Begin hides it again for each break.
        b->gameObject()->SetActive(false);
    }
    if (auto* b = _CloseButton.Get()) _closeToken = b->OnClick.AddListener(this, [this] { Skip(); });
}

void SponsorBreakCard::Begin(const SponsorBreak& sponsor, std::function<void(ShowResult)> done) {
    // The older card ends before _live moves to this one, so its callback runs while it can still
    // clear its own entry in _live.
    if (SponsorBreakCard* other = _live.Get(); other && other != this) other->End(ShowResult::Failed);
    _live.Reset(this);
    _break = sponsor;
    _done = std::move(done);
    _elapsed = 0.0f;
    // Must be set before any Skip, Update or End can take effect, since each returns at once
    // without it.
    _running = true;
    const std::string country = engine::PlayerPrefs::GetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID,
                                                               PrefKeys::DEFAULT_COUNTRY_ID);
    if (auto* t = _AnimalText.Get()) t->SetText(Lang::Get(AnimalKey(country), ESheet::Interface));
    if (auto* t = _FactText.Get()) t->SetText(Lang::Get(FactKey(country), ESheet::Interface));
    if (auto* note = _NoteText.Get()) {
        note->Key = sponsor.rewarded ? kNoteRewardedKey : kNoteBetweenLevelsKey;
        note->Localize();
    }
    // A rewarded break can be given up at any time (no reward); a break after a level is skipped
    // with its own button once it has run a little.
    if (auto* b = _CloseButton.Get()) b->gameObject()->SetActive(sponsor.rewarded);
    if (auto* b = _SkipButton.Get()) b->gameObject()->SetActive(false);
    engine::Log::Info("sponsor break: {} ({}), {:.0f} s", sponsor.placementId, country, sponsor.seconds);
    ShowTime();
}

float SponsorBreakCard::SecondsLeft() const {
    return std::max(0.0f, _break.seconds - _elapsed);
}

bool SponsorBreakCard::CanSkip() const {
    // A negative skippableAfter means the skip button never appears. With 5, it is allowed from
    // the fifth second on. Skip() does not ask this for a rewarded break, which may be given up
    // from the start.
    return _running && _break.skippableAfter >= 0.0f && _elapsed >= _break.skippableAfter;
}

void SponsorBreakCard::Skip() {
    if (!_running) return;
    // A break after a level waits for its skip button; a rewarded one is given up.
    if (!_break.rewarded && !CanSkip()) return;
    End(ShowResult::Skipped);
}

void SponsorBreakCard::Update() {
    if (!_running) return;
    // Real time: a slowed or paused game does not make the break longer.
    _elapsed += engine::Time::unscaledDeltaTime();
    // The end is tested before the skip button and the texts, so a long frame that passes the full
    // length counts as Completed.
    if (_elapsed >= _break.seconds) {
        End(ShowResult::Completed);
        return;
    }
    if (auto* b = _SkipButton.Get(); b && CanSkip() && !b->gameObject()->ActiveSelf()) b->gameObject()->SetActive(true);
    ShowTime();
}

void SponsorBreakCard::ShowTime() {
    if (auto* fill = _BarFill.Get()) {
        // The bar's right edge follows the share of time left: 5 of 20 seconds gone gives 15 / 20
        // = 0.75. The test keeps a break of zero length from dividing by zero.
        const float fraction = _break.seconds > 0.0f ? SecondsLeft() / _break.seconds : 0.0f;
        fill->SetAnchorMax({fraction, 1.0f});
    }
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when no time is left. The text
    // is set only when the whole second changes; the initial -1 makes the first call write it.
    const int seconds = int(std::ceil(SecondsLeft()));
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (auto* t = _CountdownText.Get()) t->SetText(std::to_string(seconds));
}

void SponsorBreakCard::End(ShowResult result) {
    if (!_running) return;
    // Cleared before anything else, so the End call in OnDestroy finds nothing to do and the
    // result is reported once.
    _running = false;
    if (_live.Get() == this) _live.Reset();
    // The callback is moved to a local and called last, when the card has already left _live; code
    // inside it may therefore begin another break without meeting this one.
    auto done = std::move(_done);
    _done = nullptr;
    engine::Destroy(gameObject());
    if (done) done(result);
}

void SponsorBreakCard::OnDestroy() {
    // Taken away before its end (the windows root went): the provider must still hear of it.
    End(ShowResult::Failed);
    if (auto* b = _SkipButton.Get(); b && _skipToken) b->OnClick.RemoveListener(_skipToken);
    if (auto* b = _CloseButton.Get(); b && _closeToken) b->OnClick.RemoveListener(_closeToken);
}

}  // namespace game
