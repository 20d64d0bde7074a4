#pragma once
#include "Dsp.h"

namespace synth {
/// Every sound effect of the game, normalised.
std::vector<Sound> MakeEffects();
}  // namespace synth
