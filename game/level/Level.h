#pragma once
// The level: the one object through which scene components, puzzles, hints and tutorial steps
// reach the level's state (the focus stack of camera targets, the inventory, the active puzzle,
// the running tutorial, the HUD and the back button) and complete it.
#include "engine/audio/AudioClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"
#include "game/level/IBackButtonClickHandler.h"
#include "game/level/LevelInventory.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class CameraFocusTarget;

class Level : public MonoSingleton<Level> {
public:
    const char* TypeName() const override { return "Level"; }
    static void RegisterType();
    ~Level() override;

    static constexpr const char* kGameOptionsWindow = "GameOptions";

    /// False from the moment a level is created until its Play has run.
    static bool Started() { return _started; }

    const std::string& ID() const { return _ID; }
    engine::VirtualCamera* IslandCamera() const { return _islandCamera.Get(); }
    const std::vector<engine::Ref<CameraFocusTarget>>& CamerasFocusTarget() const { return _focusStack; }
    CameraFocusTarget* CurrentCameraFocusTarget() const;
    bool IsFocused() const { return CurrentCameraFocusTarget() != nullptr; }
    bool IsCompleted() const { return _isCompleted; }
    LevelInventory& Inventory() { return _inventory; }
    bool IsHintShown() const { return _isHintShown; }

    void Play();
    void Focus(CameraFocusTarget* target);
    void EndFocus();
    void EndFocusCompletely();

    void InventoryAdd(LevelInventory::Item item);
    void InventoryRemove(LevelInventory::Item item);
    void InventoryCombine(int a, int b);

    void StartPuzzle(engine::Ref<engine::Component> activator);
    void StopActivePuzzle();
    void StartTutorial(engine::Ref<engine::Component> tutorial);
    void StartTutorialNoZoomOut(engine::Ref<engine::Component> tutorial);
    void ShowHints();
    /// Whether ShowHints would start a hint now: asked before a gem or an advert pays for one.
    bool CanShowHints() const;
    void OnHintButtonClick();

    void OnBackButtonClick();
    void AddBackButtonClickHandler(IBackButtonClickHandler* handler);
    void RemoveBackButtonClickHandler(IBackButtonClickHandler* handler);

    void CompleteLevel();
    void FinishLevel(float finishDelay);
    void Exit();

    void DisableUIButtons(bool value);
    void TutorialSwitchInventory(bool state);
    void PlaySound(std::shared_ptr<engine::AudioClip> sound);
    void MuffleSoundManager(engine::Ref<engine::Component> muffler);
    void ShowItemSprite(LevelInventory::Item item);

    /// Binds every orbit rig under root (inactive ones too) to the input axes "X" and "Y".
    static void FixCameras(engine::GameObject* root);

    engine::SceneEvent<> OnStartLevel;

protected:
    void Init() override;
    void OnDestroy() override;

private:
    engine::Routine CompletionAdvert();
    void OnAdvertOutcome();
    void UnsubscribeAdverts();
    void StoreProgress();
    void UnlockAchievements();

    static inline bool _started = false;

    std::string _ID;
    float _WaitBeforeShowAdsInSeconds = 7.4f;
    engine::Ref<engine::VirtualCamera> _islandCamera;
    std::vector<engine::Ref<CameraFocusTarget>> _focusStack;
    bool _isCompleted = false;
    bool _finished = false;
    LevelInventory _inventory;
    std::vector<engine::Ref<IBackButtonClickHandler>> _backButtonClickHandlers;
    bool _isHintShown = false;
    bool _waitingForAdvert = false;
    std::vector<engine::Subscription> _advertSubscriptions;
    std::vector<engine::Subscription> _inventorySubscriptions;
};

}  // namespace game
