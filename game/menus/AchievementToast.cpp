/*
 * Shows unlocked achievements one after another in a single panel that slides in, holds and fades.
 * Announce hands the id to the live toast or instantiates one, and Enqueue stores it until its
 * turn. Start records the resting position, and Update then moves the panel by elapsed time. When
 * a notice has run out, ShowNext takes the next id or destroys the object if none is waiting. An
 * empty _showing means that nothing is on display.
 */
#include "game/menus/AchievementToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Lang.h"
#include "game/services/AchievementsManager.h"
#include "game/core/Managers.h"
#include "game/windows/WindowsManager.h"

#include <algorithm>

namespace game {

namespace {

// One reference shared by the static methods, so later announcements join the queue of the toast
// already up.
engine::Ref<AchievementToast>& Live() {
    static engine::Ref<AchievementToast> toast;
    return toast;
}

// How far above its resting place the panel starts.
constexpr float kSlideDistance = 160.0f;

}  // namespace

void AchievementToast::RegisterType() {
    engine::meta::Class<AchievementToast>("AchievementToast")
        .Base<engine::Component>()
        .Field("_panel", &AchievementToast::_panel)
        .Field("_badge", &AchievementToast::_badge)
        .Field("_name", &AchievementToast::_name)
        .Field("_group", &AchievementToast::_group);
}

AchievementToast* AchievementToast::Current() { return Live().Get(); }

void AchievementToast::Announce(const std::string& achievementId) {
    if (AchievementToast* toast = Current()) {
        toast->Enqueue(achievementId);
        return;
    }
    // Under the windows root, which outlives scene loads: a notice at a level's end stays up
    // while the menu loads.
    auto* windows = Managers::WindowsManager();
    engine::Transform* root = windows ? windows->WindowsRoot() : nullptr;
    auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>(PREFAB_PATH);
    if (!root || !prefab) {
        engine::Log::Info("achievements: {} unlocked (no notice shown here)", achievementId);
        return;
    }
    engine::GameObject* go = engine::Instantiate(*prefab, root);
    AchievementToast* toast = go ? go->GetComponent<AchievementToast>() : nullptr;
    // An instance without the component could never remove itself, so it is destroyed here.
    if (!toast) {
        engine::Log::Error("achievements: {} has no AchievementToast", PREFAB_PATH);
        if (go) engine::Destroy(go);
        return;
    }
    Live().Reset(toast);
    toast->Enqueue(achievementId);
}

void AchievementToast::Enqueue(const std::string& achievementId) {
    // An id already on display or waiting is dropped; it can be queued again once its notice has
    // ended.
    if (achievementId == _showing || std::find(_queue.begin(), _queue.end(), achievementId) != _queue.end()) return;
    _queue.push_back(achievementId);
    // Before Start the id only waits, since the resting position is not known yet.
    if (_started && _showing.empty()) ShowNext();
}

void AchievementToast::Start() {
    _started = true;
    // Read before Update first shifts the panel: no notice is shown until Start has run, and
    // Update does nothing without one.
    if (auto* panel = dynamic_cast<engine::RectTransform*>(_panel.Get())) _restY = panel->AnchoredPosition().y;
    if (!_queue.empty()) ShowNext();
}

void AchievementToast::ShowNext() {
    // Cleared first so that Update returns early if the queue is empty and the object is on its
    // way out.
    _showing.clear();
    if (_queue.empty()) {
        engine::Destroy(gameObject());
        return;
    }
    _showing = _queue.front();
    _queue.pop_front();
    _elapsed = 0.0f;
    const AchievementInfo* info = AchievementsManager::Find(_showing);
    // An id that Find does not know is shown as its raw text, and the badge keeps the sprite it
    // had.
    if (auto* name = _name.Get())
        name->SetText(info ? Lang::Get(std::string(info->nameKey), ESheet::Interface) : _showing);
    if (auto* badge = _badge.Get(); badge && info)
        badge->SetSprite(engine::AssetDatabase::Get().Load<engine::Sprite>(std::string(info->badgeSprite)));
    // Drawn above whatever window opened since.
    transform()->SetAsLastSibling();
    engine::Log::Info("achievements: notice for {}", _showing);
}

void AchievementToast::Update() {
    if (_showing.empty()) return;
    // Real time: the notice also moves on while the game is slowed or stopped.
    _elapsed += engine::Time::unscaledDeltaTime();
    // A notice slides until 0.35 s, holds until 2.55 s and is gone at 2.95 s. At 2.75 s, for
    // example, alpha is 1 - 0.2 / 0.4 = 0.5.
    float slide = std::min(_elapsed / kSlideSeconds, 1.0f);
    float alpha = 1.0f;
    const float fadeStart = kSlideSeconds + kHoldSeconds;
    if (_elapsed > fadeStart) alpha = std::max(0.0f, 1.0f - (_elapsed - fadeStart) / kFadeSeconds);
    if (auto* panel = dynamic_cast<engine::RectTransform*>(_panel.Get())) {
        // The offset runs from 160 down to 0. OutBack overshoots 1 on the way, so the panel dips
        // slightly below its resting place before settling. Adding the offset to the stored
        // _restY, not to the current y, keeps it from drifting.
        const float offset = (1.0f - engine::EvaluateEase(engine::Ease::OutBack, slide)) * kSlideDistance;
        panel->SetAnchoredPosition({panel->AnchoredPosition().x, _restY + offset});
    }
    if (auto* group = _group.Get()) group->SetAlpha(alpha);
    // Alpha has reached 0 by now, so the change to the next name and badge is not seen.
    if (_elapsed >= fadeStart + kFadeSeconds) ShowNext();
}

}  // namespace game
