#pragma once
// Ogg Vorbis for the music: about a sixth of ADPCM's size at a quality no one hears past in
// these pieces, and a format the game streams a little at a time instead of holding whole.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

/// Writes interleaved float samples in [-1, 1] at kRate as an Ogg Vorbis file. `quality` is
/// libvorbis' VBR scale (-0.1 … 1.0). Returns false with `error` filled when it cannot.
bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& samples, int channels,
                    float quality, std::string* error);

}  // namespace synth
