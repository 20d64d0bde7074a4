// The one list of type registrations. Registration is explicit so the linker keeps every type;
// each module that defines scene types adds its RegisterTypes call here.
#include "app/RegisterTypes.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraBrain.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics_ui/PhysicsUiTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UITypes.h"
#include "game/audio/AudioTypes.h"
#include "game/core/CoreTypes.h"
#include "game/effects/EffectsTypes.h"
#include "game/inventory/InventoryTypes.h"
#include "game/level/LevelTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/puzzles/common/PuzzlesTypes.h"
#include "game/puzzles/controls/ControlsTypes.h"
#include "game/puzzles/fifteen/FifteenTypes.h"
#include "game/puzzles/cubes/CubesPuzzle.h"
#include "game/puzzles/hex/HexPuzzle.h"
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"
#include "game/puzzles/cage/Cage8Puzzle.h"
#include "game/puzzles/cagelock/CageLockPuzzle.h"
#include "game/puzzles/connections/ConnectionsPuzzle.h"
#include "game/puzzles/plates/Plates9Puzzle.h"
#include "game/puzzles/hex9/Hex9Puzzle.h"
#include "game/puzzles/lamps/LampsPuzzle.h"
#include "game/puzzles/locks/LockPuzzle.h"
#include "game/puzzles/safe/SafeLockPuzzle.h"
#include "game/puzzles/sequence/SequencePuzzle.h"
#include "game/puzzles/symbols/SymbolsPuzzle.h"
#include "game/puzzles/vessels/VesselsPuzzle.h"
#include "game/puzzles/line/LinePuzzle.h"
#include "game/puzzles/mahjong/MahjongPuzzle.h"
#include "game/puzzles/lensbox/LensBoxPuzzle.h"
#include "game/puzzles/origami/OrigamiPuzzle.h"
#include "game/puzzles/foundry/Foundry9Puzzle.h"
#include "game/services/ServicesTypes.h"
#include "game/startup/StartupTypes.h"
#include "game/utils/UtilsTypes.h"
#include "game/windows/WindowsRegistration.h"
#include "game/tutorial/TutorialTypes.h"

namespace app {

// Runs each module's registration once per process, engine modules first and game modules after
// them. Code that looks up scene types by way of the registry has to run after this call. A new
// module needs its header included above and its call added here.
void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so that a nested call made during registration returns at once
    // instead of starting the list again.
    done = true;
    engine::scene::RegisterTypes();  // first: the registry's core types
    engine::render::RegisterTypes();
    engine::physics::RegisterTypes();
    // Kept apart from the engine::ui::RegisterTypes call further down although it shares that
    // namespace: it is a separate function, and neither call here stands in for the other.
    engine::ui::RegisterPhysicsRaycasterTypes();
    engine::anim::RegisterTypes();
    engine::audio::RegisterTypes();
    engine::camera::RegisterTypes();
    engine::particles::RegisterTypes();
    engine::tween::RegisterTypes();
    engine::ui::RegisterTypes();
    // The game's own modules start here, once the engine's modules have all been registered.
    game::core::RegisterTypes();
    game::utils::RegisterTypes();
    game::persistence::RegisterTypes();
    game::localization::RegisterTypes();
    game::audio::RegisterTypes();
    game::services::RegisterTypes();
    game::windows::RegisterTypes();
    game::startup::RegisterTypes();
    game::level::RegisterTypes();
    game::inventory::RegisterTypes();
    // The common puzzle types and the controls go in ahead of the individual puzzles that follow.
    Puzzles::Common::RegisterTypes();
    Puzzles::Controls::RegisterTypes();
    game::fifteen::RegisterTypes();
    // These puzzles sit directly in the game namespace, where a second RegisterTypes() without
    // parameters would clash with the first, so each function carries its puzzle's name. A puzzle
    // with a namespace of its own, like fifteen above, can keep the plain name.
    game::RegisterLampsTypes();
    game::RegisterHexTypes();
    game::RegisterLockTypes();
    game::RegisterSequenceTypes();
    game::RegisterSafeTypes();
    game::RegisterVesselsTypes();
    game::RegisterLineTypes();
    game::RegisterMahjongTypes();
    game::RegisterSymbolsTypes();
    game::RegisterLabyrinthTypes();
    game::RegisterLensBoxTypes();
    game::RegisterCubesTypes();
    game::RegisterCage8Types();
    game::RegisterConnectionsTypes();
    game::RegisterCageLockTypes();
    game::RegisterOrigamiTypes();
    game::RegisterPlates9Types();
    game::RegisterHex9Types();
    game::RegisterFoundry9Types();
    // The sequence of calls in this function sets the order of registration; the includes above
    // are ordered differently and have no say in it.
    game::effects::RegisterTypes();
    game::menus::RegisterTypes();
    game::tutorial::RegisterTypes();
}

}  // namespace app
