#include "Adpcm.h"

#include <algorithm>
#include <cstdlib>

namespace synth {

namespace {

constexpr int kStep[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexShift[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// About 512 bytes a block per channel (1017 frames, the usual size at 44.1 kHz), chosen so the
// sound's last block ends on a whole run of eight samples: SDL's loader decodes a stereo block
// cut off inside a run from the wrong nibbles.
int BytesPerChannelBlock(uint32_t frames) {
    for (int delta = 0; delta < 256; ++delta)
        for (int bytes : {512 + 4 * delta, 512 - 4 * delta}) {
            const uint32_t perBlock = uint32_t(bytes - 4) * 2 + 1;
            const uint32_t last = frames % perBlock;
            if (last == 0 || last % 8 == 1) return bytes;
        }
    return 512;
}

struct State {
    int predictor = 0;
    int index = 0;
};

// The decoder's step, exactly as a player computes it.
int Decode(State& s, int nibble) {
    const int step = kStep[s.index];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    if (nibble & 8) diff = -diff;
    s.predictor = std::clamp(s.predictor + diff, -32768, 32767);
    s.index = std::clamp(s.index + kIndexShift[nibble], 0, 88);
    return s.predictor;
}

// The nibble whose decoded value lands nearest the sample.
int Encode(State& s, int sample) {
    int best = 0, bestError = 1 << 30;
    for (int n = 0; n < 16; ++n) {
        State t = s;
        const int e = std::abs(Decode(t, n) - sample);
        if (e < bestError) bestError = e, best = n;
    }
    Decode(s, best);
    return best;
}

// Total error of encoding the first `count` samples of a channel from `index`.
long Trial(const int16_t* at, int stride, int count, int first, int index) {
    State s{first, index};
    long error = 0;
    for (int i = 0; i < count; ++i) {
        const int v = at[i * stride];
        Encode(s, v);
        error += std::abs(s.predictor - v);
    }
    return error;
}

}  // namespace

Adpcm EncodeImaAdpcm(const std::vector<int16_t>& samples, int channels) {
    Adpcm a;
    a.channels = channels;
    a.frames = uint32_t(samples.size() / size_t(channels));
    const int bytesPerChannel = BytesPerChannelBlock(a.frames);
    a.blockAlign = bytesPerChannel * channels;
    a.samplesPerBlock = (bytesPerChannel - 4) * 2 + 1;
    const size_t blocks = (a.frames + size_t(a.samplesPerBlock) - 1) / size_t(a.samplesPerBlock);
    // The last block is padded by repeating the last frame (a player stops at the fact length).
    std::vector<int16_t> in(samples.begin(), samples.begin() + a.frames * channels);
    in.resize(blocks * size_t(a.samplesPerBlock) * channels, 0);
    for (size_t f = a.frames; f < blocks * size_t(a.samplesPerBlock) && a.frames > 0; ++f)
        for (int c = 0; c < channels; ++c) in[f * channels + c] = in[(a.frames - 1) * channels + c];

    a.data.assign(blocks * size_t(a.blockAlign), 0);
    std::vector<int> nibbles(size_t(a.samplesPerBlock - 1));
    std::vector<int> carried(size_t(channels), 0);
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t* out = &a.data[b * size_t(a.blockAlign)];
        const int16_t* frame0 = &in[b * size_t(a.samplesPerBlock) * channels];
        for (int c = 0; c < channels; ++c) {
            const int16_t* ch = frame0 + c;
            // A block goes on with the step size the last one ended on; the first one starts
            // from the size that suits its opening samples best.
            State s{ch[0], carried[size_t(c)]};
            if (b == 0) {
                long bestError = -1;
                for (int index = 0; index <= 88; ++index) {
                    const long e = Trial(ch + channels, channels, 48, ch[0], index);
                    if (bestError < 0 || e < bestError) bestError = e, s.index = index;
                }
            }
            out[c * 4 + 0] = uint8_t(ch[0] & 0xff);
            out[c * 4 + 1] = uint8_t((ch[0] >> 8) & 0xff);
            out[c * 4 + 2] = uint8_t(s.index);
            out[c * 4 + 3] = 0;
            for (int i = 1; i < a.samplesPerBlock; ++i) nibbles[size_t(i - 1)] = Encode(s, ch[i * channels]);
            carried[size_t(c)] = s.index;
            // After the headers, each channel's samples come in runs of eight (four bytes),
            // channels taking turns, low nibble first.
            for (size_t i = 0; i < nibbles.size(); i += 2) {
                const size_t run = i / 8, inRun = (i % 8) / 2;
                out[size_t(4 * channels) + run * size_t(4 * channels) + size_t(4 * c) + inRun] =
                    uint8_t(nibbles[i] | (nibbles[i + 1] << 4));
            }
        }
    }
    return a;
}

std::vector<int16_t> DecodeImaAdpcm(const Adpcm& a) {
    const int channels = a.channels;
    std::vector<int16_t> out;
    out.reserve(size_t(a.frames) * channels);
    std::vector<int16_t> block(size_t(a.samplesPerBlock) * channels);
    for (size_t b = 0; b * size_t(a.blockAlign) < a.data.size(); ++b) {
        const uint8_t* in = &a.data[b * size_t(a.blockAlign)];
        for (int c = 0; c < channels; ++c) {
            State s{int16_t(in[c * 4] | (in[c * 4 + 1] << 8)), in[c * 4 + 2]};
            block[size_t(c)] = int16_t(s.predictor);
            for (int i = 1; i < a.samplesPerBlock; ++i) {
                const size_t k = size_t(i - 1), run = k / 8, inRun = (k % 8) / 2;
                const uint8_t byte = in[size_t(4 * channels) + run * size_t(4 * channels) + size_t(4 * c) + inRun];
                block[size_t(i) * channels + c] = int16_t(Decode(s, (k & 1) ? byte >> 4 : byte & 15));
            }
        }
        out.insert(out.end(), block.begin(), block.end());
    }
    out.resize(size_t(a.frames) * channels);
    return out;
}

}  // namespace synth
