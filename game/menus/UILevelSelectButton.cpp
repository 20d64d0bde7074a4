/*
 * Keeps a button's flags, marks and face in step with the level it stands for. Refresh and
 * ShowComingSoon each overwrite the three state flags and both marks, so either may follow the
 * other, and both end in SetFace, which swaps the still face for the pulsing one. SetLevel changes
 * only the number and its label, leaving the state as it was. OnClick later relies on the stored
 * lock flag and level. The scene references may be empty, and each is tested before use.
 */
#include "game/menus/UILevelSelectButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuWindow.h"

#include <fmt/format.h>

namespace game {

void UILevelSelectButton::RegisterType() {
    engine::meta::Class<UILevelSelectButton>("UILevelSelectButton")
        .Base<engine::Component>()
        .Field("_DefaultSprite", &UILevelSelectButton::_DefaultSprite)
        .Field("_Animation", &UILevelSelectButton::_Animation)
        .Field("_levelButtonImage", &UILevelSelectButton::_levelButtonImage)
        .Field("_levelNumberText", &UILevelSelectButton::_levelNumberText)
        .Field("_lockedMark", &UILevelSelectButton::_lockedMark)
        .Field("_comingSoonMark", &UILevelSelectButton::_comingSoonMark)
        .Field("Level", &UILevelSelectButton::_level)
        .Field("_locked", &UILevelSelectButton::_locked)
        .Field("_isCompleted", &UILevelSelectButton::_isCompleted)
        .Method("OnClick", &UILevelSelectButton::OnClick);
}

// The face image, when the template leaves it out: the second image among the button's own and
// its children's, counting the button's own first.
void UILevelSelectButton::Awake() {
    if (_levelButtonImage) return;
    auto images = gameObject()->GetComponentsInChildren<engine::ui::Image>(true);
    // With fewer than two images the reference stays empty, and SetFace then skips the picture.
    if (images.size() > 1) _levelButtonImage.Reset(images[1]);
}

engine::ui::Image* UILevelSelectButton::LevelButtonImage() const {
    return _levelButtonImage.Get();
}

// Reads back what SetFace left on the animated object, so there is no separate flag to keep in
// step; without that object the answer is false.
bool UILevelSelectButton::IsAnimated() const {
    auto* anim = _Animation.Get();
    return anim && anim->ActiveSelf();
}

void UILevelSelectButton::SetLevel(int32_t level, const std::string& mark) {
    _level = level;
    if (auto* label = _levelNumberText.Get())
        label->SetText(mark.empty() ? std::to_string(MainMenuWindow::DisplayedLevelNumber(level)) : mark);
}

void UILevelSelectButton::Refresh(std::shared_ptr<engine::Sprite> sprite, bool locked, bool isCompleted) {
    _locked = locked;
    _isCompleted = isCompleted;
    _comingSoon = false;
    if (auto* mark = _lockedMark.Get()) mark->SetActive(locked);
    if (auto* mark = _comingSoonMark.Get()) mark->SetActive(false);
    // Only a level that is neither locked nor completed pulses: false and false give still =
    // false, any other pair gives true.
    SetFace(std::move(sprite), locked || isCompleted);
}

void UILevelSelectButton::ShowComingSoon(std::shared_ptr<engine::Sprite> sprite) {
    // The lock is cleared so that OnClick passes the click on to PlayLevel instead of swallowing
    // it.
    _locked = false;
    _isCompleted = false;
    _comingSoon = true;
    if (auto* mark = _lockedMark.Get()) mark->SetActive(false);
    if (auto* mark = _comingSoonMark.Get()) mark->SetActive(true);
    SetFace(std::move(sprite), true);
}

void UILevelSelectButton::SetFace(std::shared_ptr<engine::Sprite> sprite, bool still) {
    if (auto* image = _levelButtonImage.Get()) {
        // The null test must come before the move on the next line, which empties the pointer.
        image->gameObject()->SetActive(sprite != nullptr);
        image->SetSprite(std::move(sprite));
    }
    if (auto* face = _DefaultSprite.Get()) face->SetActive(still);
    if (auto* anim = _Animation.Get()) {
        anim->SetActive(!still);
        // The animated face breathes while it marks the level to play next.
        engine::Transform* t = anim->transform();
        // Refreshing an open button again must not stack a second endless pulse on the same
        // transform. When the button goes still, the scale returns to 1 only if a tween was really
        // killed, since the pulse may have stopped at any size up to 1.08.
        if (!still && !engine::Tweens::IsTweening(t))
            engine::Tweens::Scale(t, 1.08f, kPulseSeconds)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        else if (still && engine::Tweens::Kill(t) > 0)
            t->SetLocalScale(engine::Vector3(1.0f));
    }
}

void UILevelSelectButton::OnClick() {
    if (_locked) return;
    // Uses the raw level, not the displayed number: level 3 asks for "Level3".
    MainMenuWindow::PlayLevel(fmt::format("Level{}", _level));
}

}  // namespace game
