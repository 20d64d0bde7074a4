#pragma once
// What a level asks of the subsystems around it: the HUD window, the scene controller, the
// puzzle controller, hints, sound, vibration, achievements and the rewarded advert. Those
// subsystems install their parts at start-up; an empty slot does nothing (or logs), so a level
// also plays with none of them present (tests, the validator).
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "game/level/CharacterMood.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Component;
class DataAsset;
}  // namespace engine

namespace game {

/// The rewarded advert as the level's completion uses it.
class ILevelAdverts {
public:
    virtual ~ILevelAdverts() = default;
    virtual void ShowRewardedVideo() = 0;
    /// The advert after a level: the same placement, paying nothing; a provider may let the
    /// player skip it sooner.
    virtual void ShowCompletionVideo() { ShowRewardedVideo(); }

    engine::Event<> OnAdsFailed;
    engine::Event<> OnAdsSkipped;
    engine::Event<> OnAdsFinished;
    engine::Event<const std::string&> OnAdsDidError;
};

/// The desktop stand-in: never has an advert ready, so it reports a failure at once.
class DesktopLevelAdverts final : public ILevelAdverts {
public:
    void ShowRewardedVideo() override;
};

struct LevelHooks {
    // HUD window
    std::function<void()> showHud;
    std::function<void(bool)> enableBackButton;
    /// DisableUIButtons: true hides the back and hint buttons, false shows both.
    std::function<void(bool)> hideUIButtons;
    std::function<void()> hudLevelCompleted;
    std::function<void()> enableInventoryButton;
    std::function<void(bool)> showInventoryBar;
    std::function<void()> clearInventoryBar;
    /// The inventory bar follows the level's inventory: (slot, item).
    std::function<void(int, const std::shared_ptr<engine::DataAsset>&)> inventoryBarAdd;
    std::function<void(int, const std::shared_ptr<engine::DataAsset>&)> inventoryBarRemove;
    /// The guide's speech panel: text (empty hides it), mood, big figure, panel position.
    std::function<void(const std::string&, CharacterMood, bool, engine::Vector2)> changeTutorialText;
    /// true: EnableHintButton (which also hides the stop-hint button); false: DisableHintButton.
    std::function<void(bool)> enableHintButton;
    std::function<void()> enableStopHintButton;
    std::function<void()> disableInventoryButton;
    std::function<void(const std::string& windowId)> openWindow;

    // scene controller
    std::function<void(float delay)> loadMenu;
    /// Leaves the level at once (stores "cameFromLevel" and loads the menu).
    std::function<void()> exitToMenu;

    // puzzle controller
    std::function<void(engine::Component* activator)> showPuzzle;
    std::function<void()> hideActivePuzzle;
    std::function<void()> clearPuzzles;
    std::function<bool()> isPuzzleCompleting;
    /// A tutorial starts: the open puzzle goes back to its first position.
    std::function<void()> restartActivePuzzle;

    // hints
    std::function<void()> showHint;
    /// Whether showHint would start a tutorial now (none installed: it would not).
    std::function<bool()> canShowHint;

    // sound and feedback
    std::function<bool()> soundOn;
    std::function<void(std::shared_ptr<engine::AudioClip>, bool vibrate, float volume)> playSound;
    std::function<void(std::shared_ptr<engine::AudioClip>, float delay, float volume)> playClip;
    std::function<void()> vibrate;
    /// MuffleSoundManager: the muffler component the scene names.
    std::function<void(engine::Component* muffler)> muffleSound;
    /// ShowItemSprite: the item's close-up picture in the HUD.
    std::function<void(const std::shared_ptr<engine::DataAsset>& item)> showItemSprite;
    std::function<void()> vibrateSoft;

    // games service
    std::function<void(const std::string& achievementId)> unlockAchievement;

    /// The rewarded advert (the desktop stand-in when none is installed).
    std::shared_ptr<ILevelAdverts> adverts;
    /// Longest wait for an advert outcome before the level goes on to the menu (seconds).
    float advertTimeout = 30.0f;
};

/// The process's hooks.
LevelHooks& Hooks();
/// Back to empty hooks and the desktop advert (tests).
void ResetHooks();
/// The installed advert, made on first use.
ILevelAdverts& Adverts();

}  // namespace game
