// Synthesizes the game's sound effects and music loops into 16-bit WAV files.
//
//   bq_synth <output-dir> [--effects-only]
//
// Prints one line per file with its length, peak and RMS level so loudness can be checked
// without listening.
#include "Effects.h"
#include "Music.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Low byte goes first whatever the host's byte order, as WAV requires; 0x1234 is written as 34 12.
void Put16(std::ofstream& f, uint16_t v) {
    f.put(char(v & 0xff)).put(char(v >> 8));
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, uint16_t(v & 0xffff));
    Put16(f, uint16_t(v >> 16));
}

bool WriteWav(const std::filesystem::path& file, const synth::Sound& s) {
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(s.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk header make 36.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, uint16_t(s.channels));
    Put32(f, synth::kRate);
    Put32(f, uint32_t(synth::kRate * s.channels * 2));
    Put16(f, uint16_t(s.channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (float v : s.samples) {
        // Without the clamp, 1.5 would scale to 49151 and wrap to -16385 in 16 bits, turning a
        // loud peak into a click.
        const float c = std::clamp(v, -1.0f, 1.0f);
        Put16(f, uint16_t(int16_t(std::lround(c * 32767.0f))));
    }
    // Stream errors stick, so a write that failed earlier in the function still shows here.
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output-dir> [--effects-only]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Any other second argument is ignored and the music is still made.
    const bool effectsOnly = argc > 2 && std::strcmp(argv[2], "--effects-only") == 0;
    std::filesystem::create_directories(dir);

    std::vector<synth::Sound> sounds = synth::MakeEffects();
    if (!effectsOnly) {
        auto music = synth::MakeMusic();
        for (auto& m : music) sounds.push_back(std::move(m));
    }
    std::printf("%-16s %3s %8s %10s %9s\n", "sound", "ch", "seconds", "peak dBFS", "RMS dBFS");
    for (const auto& s : sounds) {
        // Levels come from the float samples, before WriteWav clamps them.
        const auto level = synth::Measure(s.samples);
        std::printf("%-16s %3d %8.2f %10.2f %9.2f\n", s.name.c_str(), s.channels, s.Seconds(), level.peakDb,
                    level.rmsDb);
        // The first failure ends the run with status 1; files already written stay in place.
        if (!WriteWav(dir / (s.name + ".wav"), s)) {
            std::fprintf(stderr, "bq_synth: cannot write %s\n", (dir / (s.name + ".wav")).c_str());
            return 1;
        }
    }
    return 0;
}
