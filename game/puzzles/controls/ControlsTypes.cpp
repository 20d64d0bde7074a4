/*
 * Gathers the type registration of the puzzle controls in one call, which runs the static
 * RegisterType of each listed class in turn.
 */
#include "game/puzzles/controls/ControlsTypes.h"

#include "game/puzzles/controls/ColorToggle.h"
#include "game/puzzles/controls/Draggable.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/controls/Roller.h"
#include "game/puzzles/controls/SwitchEmissionColor.h"
#include "game/puzzles/controls/Toggle.h"
#include "game/puzzles/controls/UIDragHandler.h"
#include "game/puzzles/controls/UIHoverHandler.h"
#include "game/puzzles/controls/UIKnob.h"

namespace Puzzles::Controls {

// The types are named one by one, so a new control is registered by this call only once its line
// is added.
void RegisterTypes() {
    Knob::RegisterType();
    UIKnob::RegisterType();
    Roller::RegisterType();
    Toggle::RegisterType();
    ColorToggle::RegisterType();
    SwitchEmissionColor::RegisterType();
    Draggable::RegisterType();
    UIDragHandler::RegisterType();
    UIHoverHandler::RegisterType();
}

}  // namespace Puzzles::Controls
