#pragma once
#include "Dsp.h"

namespace synth {
/// The menu piece "main" and the level pieces "Level-0" .. "Level-9", normalised, looping.
std::vector<Sound> MakeMusic();
}  // namespace synth
