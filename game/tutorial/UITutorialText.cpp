/*
 * Turns requests to show, replace or hide a line into tweens on the panel and the guide's two
 * figures. Requests come in through hooks that look up the installed panel when called, and
 * ChangeText decides between hiding, replacing and first showing. The two Check methods remember
 * each figure's last mood, so a line in the same mood starts no new cross-fade. Init has to run
 * first: it hides everything, records the panel's normal size and only then installs the hooks.
 */
#include "game/tutorial/UITutorialText.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelHooks.h"
#include "game/puzzles/common/Puzzle.h"

#include <cstring>
#include <typeindex>

namespace game {

namespace {

constexpr float kTime = UITutorialText::kTransition;
constexpr const char* kHexLevel = "Level1";
constexpr const char* kHexPuzzleType = "HexPuzzle";

// One slot for the whole program. The hooks read it on each call, so a new panel put here takes
// over their requests.
engine::Ref<UITutorialText>& Installed() {
    static engine::Ref<UITutorialText> current;
    return current;
}

engine::Tween FadeGroup(engine::ui::CanvasGroup* g, float alpha) {
    return engine::Tweens::To(g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, kTime)
        .SetEase(engine::Ease::OutSine);
}

// The name test needs no registry entry, so it works even when `hex` is null. After it, typeid on
// the dereferenced pointer gives the run-time class, whose registered ancestry lets a subclass
// with another name count too.
bool IsHexPuzzle(const engine::Component* c, const engine::meta::ClassInfo* hex) {
    if (std::strcmp(c->TypeName(), kHexPuzzleType) == 0) return true;
    if (!hex) return false;
    const auto* info = engine::meta::Registry::Get().FindClass(std::type_index(typeid(*c)));
    return info && info->IsA(hex);
}

/// Whether a live hex board is in the level's scene. Found by its registered type, so this
/// works whichever module brings the board.
bool HexPuzzleInScene(engine::Scene* scene) {
    if (!scene) return false;
    const auto* hex = engine::meta::Registry::Get().FindClass(kHexPuzzleType);
    for (engine::GameObject* root : scene->RootObjects())
        for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(false))
            if (!c->IsDestroyPending() && IsHexPuzzle(c, hex)) return true;
    return false;
}

}  // namespace

UITutorialText* UITutorialText::Current() {
    return Installed().Get();
}

engine::RectTransform* UITutorialText::CharacterRoot() const { return _characterRoot.Get(); }
engine::RectTransform* UITutorialText::TextBox() const { return _textBoxTransform.Get(); }
engine::ui::CanvasGroup* UITutorialText::TextGroup() const { return _textCanvasGroup.Get(); }
engine::ui::CanvasGroup* UITutorialText::SmallCharacterGroup() const { return _characterSmallRoot.Get(); }
engine::ui::Text* UITutorialText::Label() const { return _text.Get(); }

engine::ui::Image* UITutorialText::Picture(bool big, CharacterMood mood) const {
    const auto& pictures = big ? _character : _characterSmall;
    // A negative index would become a huge size_t, so the one bound check below covers both ends.
    const size_t i = static_cast<size_t>(MoodIndex(mood));
    return i < pictures.size() ? pictures[i].Get() : nullptr;
}

void UITutorialText::Init() {
    UIElement::Init();
    for (auto& picture : _character)
        if (auto* p = picture.Get()) p->gameObject()->SetActive(false);
    if (auto* small = _characterSmallRoot.Get()) small->SetAlpha(0.0f);
    if (auto* group = _textCanvasGroup.Get()) group->SetAlpha(0.0f);
    if (auto* root = _characterRoot.Get()) root->SetAnchoredPosition(CharacterOutOfScreenPosition);
    if (auto* label = _text.Get()) label->SetText("");
    // On the first Init both stored moods are None, so Happy makes CrossFade bring in that picture
    // and switch the others off, while `false` keeps the figures themselves out of sight.
    CheckCharacterState(false, CharacterMood::Happy);
    CheckSmallCharacterState(false, CharacterMood::Happy, false, {0.0f, 0.0f});
    // Must be read before a line can arrive, because SizePanelForScene may shrink the box and
    // later restores it from this value.
    if (auto* box = _textBoxTransform.Get()) _defaultTextBoxSize = box->SizeDelta();
    InstallHooks();
}

void UITutorialText::InstallHooks() {
    Installed().Reset(this);
    // Captures no panel and asks Current() each time, so a request made while none is installed is
    // simply dropped.
    auto change = [](const std::string& text, CharacterMood mood, bool big, engine::Vector2 pos) {
        if (UITutorialText* panel = Current()) panel->ChangeText(text, mood, big, pos);
    };
    Hooks().changeTutorialText = change;
    auto& puzzles = Puzzles::Common::PuzzleHud();
    puzzles.changeText = change;
    puzzles.showCharacter = [](bool show) {
        if (UITutorialText* panel = Current()) panel->ShowCharacter(show);
    };
}

// A newer panel may have taken over the slot and the hooks. Clearing them then would silence it,
// so only the panel still installed cleans up.
void UITutorialText::OnDestroy() {
    if (Installed().Get() != this) return;
    Installed().Reset(nullptr);
    Hooks().changeTutorialText = nullptr;
    auto& puzzles = Puzzles::Common::PuzzleHud();
    puzzles.changeText = nullptr;
    puzzles.showCharacter = nullptr;
}

// Lasts until the next CheckCharacterState, which switches the root on again, so hiding the figure
// for a line has to come after its ChangeText.
void UITutorialText::ShowCharacter(bool show) {
    if (auto* root = _characterRoot.Get()) root->gameObject()->SetActive(show);
}

void UITutorialText::FadePanel(float alpha) {
    // A fade already running is left alone: the newer one ends later and so has the last word.
    if (auto* group = _textCanvasGroup.Get()) FadeGroup(group, alpha);
}

// Returns whether the active scene is Level1, and rewrites `panelPos` only if a hex board is
// there: with the default fields (0, 0) becomes (-829, -697) and the box 583 by 296. Without a
// board the recorded size comes back and `panelPos` stays as asked.
bool UITutorialText::SizePanelForScene(engine::Vector2& panelPos) {
    engine::Scene* scene = engine::Runtime::Get().ActiveScene();
    if (!scene || scene->Name() != kHexLevel) return false;
    auto* box = _textBoxTransform.Get();
    if (HexPuzzleInScene(scene)) {
        if (box) box->SetSizeDelta(_onOverlapsTextBoxSize);
        panelPos = _onOverlapsTextBoxPosition;
    } else if (box) {
        box->SetSizeDelta(_defaultTextBoxSize);
    }
    return true;
}

// `_active` and the text choose the path: shown and empty hides, hidden with text fades in, and
// the other two only update figures and placement. An empty text on a hidden panel therefore does
// not fade it in.
void UITutorialText::ChangeText(const std::string& text, CharacterMood mood, bool big, engine::Vector2 panelPos) {
    const bool empty = text.empty();
    if (auto* label = _text.Get()) label->SetText(text);
    if (_active && empty) {
        _active = false;
        CheckCharacterState(false, CharacterMood::None);  // the figure leaves, its mood stays
        FadePanel(0.0f);
        return;
    }
    // At most one of these is true, and None makes both false. Each figure is told its own state,
    // so a change of size sends one away while the other comes in.
    const bool showBig = mood != CharacterMood::None && big;
    const bool showSmall = mood != CharacterMood::None && !big;
    if (_active || empty) {
        // A new line over a shown one: no fade, only the figures and the panel's place change.
        SizePanelForScene(panelPos);
        CheckCharacterState(showBig, mood);
        // Comes after SizePanelForScene, which may have changed `panelPos` through its reference.
        CheckSmallCharacterState(showSmall, mood, big, panelPos);
        return;
    }
    _active = true;
    CheckCharacterState(showBig, mood);
    CheckSmallCharacterState(showSmall, mood, big, panelPos);
    FadePanel(1.0f);
}

engine::Tween UITutorialText::CrossFade(const std::vector<engine::Ref<engine::ui::Image>>& pictures,
                                        CharacterMood mood) {
    const size_t index = static_cast<size_t>(MoodIndex(mood));
    auto* picture = index < pictures.size() ? pictures[index].Get() : nullptr;
    if (!picture) return {};
    picture->transform()->SetAsLastSibling();
    picture->gameObject()->SetActive(true);
    picture->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    // The callback keeps its own references instead of using the component, and skips pictures
    // that are gone when it runs.
    std::vector<engine::Ref<engine::ui::Image>> others;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (i != index) others.push_back(pictures[i]);
    return engine::Tweens::FadeColor(
               picture, [picture] { return picture->GetColor(); },
               [picture](engine::Color c) { picture->SetColor(c); }, engine::Color(1.0f), kTime)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([others] {
            for (auto& other : others)
                if (auto* o = other.Get()) o->gameObject()->SetActive(false);
        });
}

void UITutorialText::CheckCharacterState(bool shouldEnabled, CharacterMood mood) {
    auto* root = _characterRoot.Get();
    if (root) root->gameObject()->SetActive(true);
    // A slide or a fade is stopped only for a new one: a line that changes neither lets the
    // running one end where it was going, instead of leaving the figure half way or see-through.
    if (shouldEnabled != _characterEnabled) {
        _characterMove.Kill();
        _characterEnabled = shouldEnabled;
        if (root)
            _characterMove =
                engine::Tweens::AnchorPos(root, shouldEnabled ? engine::Vector2(0.0f) : CharacterOutOfScreenPosition, kTime)
                    .SetEase(engine::Ease::OutSine);
    }
    if (mood == CharacterMood::None || mood == _mood) return;
    // The old fade's callback hides all pictures but its own, which would include the one coming
    // in now, so that fade has to be stopped first.
    _characterMoodFade.Kill();
    _characterMoodFade = CrossFade(_character, mood);
    _mood = mood;
}

void UITutorialText::PlacePanel(bool bigCharacterActive, engine::Vector2 panelPos, engine::Vector2 fallback) {
    auto* box = _textBoxTransform.Get();
    if (!box) return;
    // A move still under way would otherwise carry the panel on to the previous line's place.
    _panelMove.Kill();
    if (bigCharacterActive) {
        box->SetAnchoredPosition(fallback);
        return;
    }
    // Compares the squared length, so anything shorter than about 0.00001 counts as no position:
    // (0, 0) gives 0 and takes the fallback, (3, 4) gives 25 and is used.
    const bool hasPos = glm::dot(panelPos, panelPos) >= 1e-10f;
    _panelMove = engine::Tweens::AnchorPos(box, hasPos ? panelPos : fallback, kTime).SetEase(engine::Ease::OutSine);
}

// Unlike the big figure's slide, this fade restarts on each call, from the current alpha. The mood
// is followed even while the small figure is hidden, so it has the right picture when it next
// appears. `bigCharacterActive` only affects the panel, which then jumps to the fallback instead
// of sliding.
void UITutorialText::CheckSmallCharacterState(bool shouldEnabled, CharacterMood mood, bool bigCharacterActive,
                                              engine::Vector2 panelPos) {
    _smallFade.Kill();
    if (auto* small = _characterSmallRoot.Get()) _smallFade = FadeGroup(small, shouldEnabled ? 1.0f : 0.0f);
    PlacePanel(bigCharacterActive, panelPos, shouldEnabled ? TextWithCharacterPosition : TextWithoutCharacterPosition);
    if (mood == CharacterMood::None || mood == _moodSmall) return;
    _smallMoodFade.Kill();
    _smallMoodFade = CrossFade(_characterSmall, mood);
    _moodSmall = mood;
}

void UITutorialText::RegisterType() {
    engine::meta::Class<UITutorialText>("UITutorialText")
        .Base<UIElement>()
        .Field("_onOverlapsTextBoxPosition", &UITutorialText::_onOverlapsTextBoxPosition)
        .Field("_onOverlapsTextBoxSize", &UITutorialText::_onOverlapsTextBoxSize)
        .Field("_textCanvasGroup", &UITutorialText::_textCanvasGroup)
        .Field("_text", &UITutorialText::_text)
        .Field("_textBoxTransform", &UITutorialText::_textBoxTransform)
        .Field("_characterRoot", &UITutorialText::_characterRoot)
        .Field("_characterSmallRoot", &UITutorialText::_characterSmallRoot)
        .Field("_character", &UITutorialText::_character)
        .Field("_characterSmall", &UITutorialText::_characterSmall);
}

}  // namespace game
