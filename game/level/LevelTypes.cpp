/*
 * Registers the level's types with the engine's reflection in a single call. Most classes describe
 * themselves through their own static RegisterType, and RegisterTypes just calls them in turn. The
 * interfaces, the CharacterMood enum and TutorialManager are described in place instead. A new
 * level component needs both its header above and a call in this list, or this function will not
 * register it.
 */
#include "game/level/LevelTypes.h"

#include "engine/meta/Reflect.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/CinematicBars.h"
#include "game/level/CinematicCamera.h"
#include "game/level/CinematicGlobalEvent.h"
#include "game/level/CinematicScene.h"
#include "game/level/Clickable.h"
#include "game/level/ClickableObject.h"
#include "game/level/CombineItemCheck.h"
#include "game/level/ConditionalTrigger.h"
#include "game/level/DisableEventHandler.h"
#include "game/level/EventGameObject.h"
#include "game/level/HideLevelObjects.h"
#include "game/level/IDragItemTarget.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelSound.h"
#include "game/level/Lever.h"
#include "game/level/MaterialChanger.h"
#include "game/level/RotationCheck.h"
#include "game/level/SceneItem.h"
#include "game/level/Swipeable.h"
#include "game/level/TextChanger.h"
#include "game/level/Trigger.h"
#include "game/level/TutorialManager.h"
#include "game/level/TweenAnimation.h"
#include "game/level/ZoomOrbitCamera.h"

namespace game::level {

void RegisterTypes() {
    // The interfaces are registered by name alone, with no fields or methods, and come before the
    // component classes.
    engine::meta::Interface<IBackButtonClickHandler>("IBackButtonClickHandler");
    engine::meta::Interface<IDragItemTarget>("IDragItemTarget");
    engine::meta::Interface<Puzzles::Common::IInteractable>("IInteractable");
    Level::RegisterType();
    LevelCheck::RegisterType();
    InputManager::RegisterType();
    LevelCamera::RegisterType();
    ZoomOrbitCamera::RegisterType();
    Clickable::RegisterType();
    ClickableMesh::RegisterType();
    ClickableObject::RegisterType();
    LevelSound::RegisterType();
    LevelSimpleSound::RegisterType();
    CameraFocusTarget::RegisterType();
    SceneItem::RegisterType();
    Swipeable::RegisterType();
    Lever::RegisterType();
    Trigger::RegisterType();
    ConditionalTrigger::RegisterType();
    CombineItemCheck::RegisterType();
    RotationCheck::RegisterType();
    MaterialChanger::RegisterType();
    TextChanger::RegisterType();
    HideLevelObjects::RegisterType();
    EventGameObject::RegisterType();
    DisableEventHandler::RegisterType();
    TweenAnimation::RegisterType();
    TweenMovement::RegisterType();
    TweenRotation::RegisterType();
    TweenScaling::RegisterType();
    CinematicScene::RegisterType();
    CinematicCamera::RegisterType();
    CinematicBars::RegisterType();
    CinematicGlobalEvent::RegisterType();
    // Each mood is paired with a string written out by hand. Renaming an enumerator in C++
    // therefore leaves its registered name as it was, and a new mood stays unknown to reflection
    // until it gets its own Value line.
    engine::meta::Enum<CharacterMood>("CharacterMood")
        .Value("None", CharacterMood::None)
        .Value("Happy", CharacterMood::Happy)
        .Value("Normal", CharacterMood::Normal)
        .Value("Sad", CharacterMood::Sad);
    TutorialStep::RegisterType();
    Tutorial::RegisterType();
    StartTutorial::RegisterType();
    // Registered with only its base class and no factory, unlike LevelCamera, whose registration
    // also lists fields and methods. LevelCamera reaches the manager through Instance() and copes
    // with there being none.
    engine::meta::Class<TutorialManager>("TutorialManager").Base<engine::Component>().NoFactory();
}

}  // namespace game::level
