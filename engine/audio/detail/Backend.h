#pragma once
// Internal glue between the clip decoder, the device output and the frame clock.
namespace engine::audio::detail {

/// Opens SDL_mixer (on the device, or on SDL's dummy driver when silent) so compressed formats
/// can be decoded. Returns false when SDL_mixer cannot be opened at all.
bool EnsureMixerOpen();

/// Registers the per-frame audio clock with the runtime (once).
void EnsureFrameHook();

}  // namespace engine::audio::detail

namespace engine::audio::detail {
/// Forgets the music player's tracks (their voices are already stopped).
void ResetMusic();
}  // namespace engine::audio::detail
