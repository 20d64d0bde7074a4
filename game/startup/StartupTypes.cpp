/*
 * Registers the start-up component types with reflection and connects the scene flow to the level
 * code. Two hook tables are filled: one through which UIMainController reaches the level, and one
 * through which level code reaches the menu, sound, achievements and vibration. The hooks capture
 * nothing and look up their targets when called, so they can be installed before a level or
 * manager exists and still work after a scene change.
 */
#include "game/startup/StartupTypes.h"

#include "game/audio/AudioMuffler.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/CinematicScene.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"
#include "game/services/AchievementsManager.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/LoadingWindow.h"
#include "game/startup/StartManagersInitializer.h"
#include "game/startup/UIMainController.h"
#include "game/windows/WindowsRegistration.h"

namespace game::startup {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so a nested call returns at once instead of registering twice.
    done = true;
    game::windows::RegisterTypes();  // the loading window builds on BaseWindow
    StartManagersInitializer::RegisterType();
    UIMainController::RegisterType();
    LoadingWindow::RegisterType();
    LevelLoader::RegisterType();
    GameInitializer::RegisterType();
    InstallLevelHooks();
}

void InstallLevelHooks() {
    // Taken by reference, because the assignments must reach the shared table and not a copy.
    UIMainController::LevelHooks& flow = UIMainController::Level();
    flow.levelExists = [] { return Level::HasInstance(); };
    flow.play = [] {
        if (Level* level = Level::Instance()) level->Play();
    };
    flow.onBackButtonClick = [] {
        if (Level* level = Level::Instance()) level->OnBackButtonClick();
    };
    flow.skipCinematic = [] { return CinematicScene::SkipRunning(); };
    flow.tutorialActive = [] {
        // HasInstance is asked first because the result of Instance() is dereferenced; no tutorial
        // manager counts as no active tutorial.
        return TutorialManager::HasInstance() && TutorialManager::Instance()->IsTutorialActive();
    };

    LevelHooks& level = Hooks();
    level.loadMenu = [](float delay) {
        if (UIMainController* ui = UIMainController::Instance()) ui->LoadMenu(delay);
    };
    level.exitToMenu = [] {
        if (UIMainController* ui = UIMainController::Instance()) ui->OnExitFromLevel();
    };

    // Sound and touch feedback of scene objects (clickables, levers, level sounds, the muffler).
    level.soundOn = [] {
        SoundManager* sound = SoundManager::Instance();
        // Without a sound manager the answer is true, so sound counts as on.
        return !sound || sound->SoundOn();
    };
    level.playSound = [](std::shared_ptr<engine::AudioClip> clip, bool vibrate, float volume) {
        // The argument types choose the PlaySound overload: a bool and a float here, two floats in
        // playClip, where the first is a delay.
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clip, vibrate, volume);
    };
    level.playClip = [](std::shared_ptr<engine::AudioClip> clip, float delay, float volume) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clip, delay, volume);
    };
    level.muffleSound = [](engine::Component* muffler) {
        if (SoundManager* sound = SoundManager::Instance()) sound->Muffle(dynamic_cast<AudioMuffler*>(muffler));
    };
    level.unlockAchievement = [](const std::string& operation) { AchievementsManager::Unlock(operation); };
    level.vibrate = [] { Vibration::Trigger(); };
    level.vibrateSoft = [] { Vibration::TriggerSoft(); };
}

}  // namespace game::startup
