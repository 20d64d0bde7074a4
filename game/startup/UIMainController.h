#pragma once
// Moves the game between the menu and the levels behind the loading window, routes the back
// key every frame, and holds two bits of shared interface state (the windows root and whether
// the pointer is over the interface).
//
// A move: LoadLevel("Level3") opens "Loading" over the menu and loads the scene; once it is in
// and the loading window shows 100 %, every window closes and "HUD" opens, whose open callback
// starts the level. LoadMenu does the same with "EmptyScene" and "MainMenu". While a move runs
// (_loadingLevel) further moves and the back key are ignored.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/core/MonoSingleton.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
class Transform;
}  // namespace engine

namespace game {

class UIMainController : public MonoSingleton<UIMainController> {
public:
    /// Scene name of the menu's stand-in scene.
    static constexpr const char* EMPTY_SCENE = "EmptyScene";
    /// Gems of the one-time start gift.
    static constexpr int START_FREE_GEMS = 3;

    /// What the scene flow asks of the running level. The level and tutorial code fill these in
    /// when they register; empty members mean "no level" / "no tutorial".
    struct LevelHooks {
        std::function<bool()> levelExists;
        std::function<void()> play;               ///< the level starts once its HUD is open
        std::function<void()> onBackButtonClick;  ///< the level's own back handling
        std::function<bool()> tutorialActive;
        std::function<bool()> skipCinematic;  ///< stops a running cut-scene; false when none runs
    };
    static LevelHooks& Level();

    /// Shows the start gift and adds it when the player closes it. Set by the gems code. It runs
    /// inside the store transaction that marks the gift as granted and must keep the amount
    /// there (as gems still to arrive), so a kill while the window is open loses nothing.
    static std::function<void(int amount, const std::string& title)>& StartGiftPresenter();
    /// Something over every window that takes the back key first (the sponsor break); true when
    /// it took the press. Set by the gems code.
    static std::function<bool()>& BackKeyTakenOverWindows();

    static void RegisterType();
    const char* TypeName() const override { return "UIMainController"; }

    engine::Transform* WindowsRoot() const { return _windowsRoot.Get(); }
    engine::ui::GraphicRaycaster* GraphicRaycaster() const { return _graphicRaycaster.Get(); }

    bool UIHovered() const { return _uiHovered; }
    void SetUIHovered(bool hovered) { _uiHovered = hovered; }
    /// A move between menu and level is under way.
    bool IsLoadingLevel() const { return _loadingLevel; }

    /// Moves to a level scene ("Level2").
    void LoadLevel(const std::string& levelName);
    /// Moves back to the menu after `delay` seconds of game time.
    void LoadMenu(float delay);
    /// The player leaves a level without finishing it.
    void OnExitFromLevel();
    /// The device's back key.
    void OnBackButtonClick();
    /// The one-time start gift of gems, granted on the first level entry.
    static void TryReceivedFreeGems();

protected:
    void Update() override;

private:
    engine::Routine LoadMenuRoutine(float delay);
    engine::Routine OnLevelLoaded();
    engine::Routine OnMenuLoaded();
    engine::Routine OnLevelLoadFailed(std::string levelName, std::string error);
    void Begin(engine::Routine routine);

    engine::Ref<engine::Transform> _windowsRoot;
    engine::Ref<engine::ui::GraphicRaycaster> _graphicRaycaster;
    bool _uiHovered = false;
    bool _loadingLevel = false;
    std::shared_ptr<engine::AsyncOperation> _operation;
    double _loadStartRealtime = 0;  // when the level was asked for: for the timing log line
    double _loadStartGameTime = 0;
};

}  // namespace game
