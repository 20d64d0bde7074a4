#pragma once
// IMA ADPCM (4 bits a sample) as stored in WAV files: what SDL's WAV loader decodes, at a
// quarter of 16-bit PCM's size.
#include <cstdint>
#include <vector>

namespace synth {

struct Adpcm {
    int channels = 1;
    int blockAlign = 0;        ///< bytes per block, every channel together
    int samplesPerBlock = 0;   ///< frames per block, the header's sample included
    uint32_t frames = 0;       ///< frames encoded (the last block is padded; the fact chunk says this)
    std::vector<uint8_t> data;
};

/// Encodes interleaved 16-bit samples. The first block starts from the step size that suits its
/// opening samples best, so a sound's attack is not smeared; later blocks go on from the last.
Adpcm EncodeImaAdpcm(const std::vector<int16_t>& samples, int channels);

/// Decodes what EncodeImaAdpcm wrote (interleaved, `frames` frames): for measuring its error.
std::vector<int16_t> DecodeImaAdpcm(const Adpcm& a);

}  // namespace synth
