// Synthesizes the game's sound effects and music loops. Music (stereo, nearly all of the bytes)
// is written as Ogg Vorbis, which the game streams; effects as WAV, decoded once when they load:
// IMA ADPCM (a quarter of 16-bit PCM's size) wherever that codes the sound at kMinSnrDb or
// better, 16-bit PCM for the few bright, sharp sounds it would roughen (clicks, pings).
//
//   bq_synth <output-dir> [--effects-only]
//
// Prints one line per file with its length, peak and RMS level so loudness can be checked
// without listening, and the coding's signal-to-noise ratio.
#include "Adpcm.h"
#include "Effects.h"
#include "Music.h"
#include "Vorbis.h"

#include <cmath>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

// Low byte goes first whatever the host's byte order, as WAV requires; 0x1234 is written as 34 12.
void Put16(std::ofstream& f, uint16_t v) {
    f.put(char(v & 0xff)).put(char(v >> 8));
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, uint16_t(v & 0xffff));
    Put16(f, uint16_t(v >> 16));
}

constexpr float kMinSnrDb = 30.0f;
// libvorbis' VBR scale: about 86 kbit/s for these stereo pieces (ADPCM took 350), clean to the ear.
constexpr float kMusicQuality = 0.3f;

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

// Signal against coding noise over the whole sound, in dB.
float SnrDb(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        signal += double(original[i]) * original[i];
        const double d = double(original[i]) - decoded[i];
        noise += d * d;
    }
    return noise > 0 ? float(10.0 * std::log10(signal / noise)) : 200.0f;
}

bool WriteAdpcmWav(const std::filesystem::path& file, const synth::Adpcm& a) {
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    const auto dataBytes = uint32_t(a.data.size());
    f.write("RIFF", 4);
    Put32(f, 4 + (8 + 20) + (8 + 4) + 8 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 20);
    Put16(f, 0x11);  // IMA ADPCM
    Put16(f, uint16_t(a.channels));
    Put32(f, synth::kRate);
    Put32(f, uint32_t(int64_t(synth::kRate) * a.blockAlign / a.samplesPerBlock));
    Put16(f, uint16_t(a.blockAlign));
    Put16(f, 4);
    Put16(f, 2);  // extra format bytes
    Put16(f, uint16_t(a.samplesPerBlock));
    f.write("fact", 4);
    Put32(f, 4);
    Put32(f, a.frames);  // the last block is padded: this is where the sound ends
    f.write("data", 4);
    Put32(f, dataBytes);
    f.write(reinterpret_cast<const char*>(a.data.data()), std::streamsize(a.data.size()));
    return bool(f);
}

bool WritePcmWav(const std::filesystem::path& file, const std::vector<int16_t>& pcm, int channels) {
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    const auto dataBytes = uint32_t(pcm.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, uint16_t(channels));
    Put32(f, synth::kRate);
    Put32(f, uint32_t(synth::kRate * channels * 2));
    Put16(f, uint16_t(channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (int16_t v : pcm) Put16(f, uint16_t(v));
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output-dir> [--effects-only]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const bool effectsOnly = argc > 2 && std::strcmp(argv[2], "--effects-only") == 0;
    std::filesystem::create_directories(dir);

    std::vector<synth::Sound> sounds = synth::MakeEffects();
    if (!effectsOnly) {
        auto music = synth::MakeMusic();
        for (auto& m : music) sounds.push_back(std::move(m));
    }
    // Coding is most of the run: one job per sound.
    struct Coded {
        std::vector<int16_t> pcm;
        synth::Adpcm adpcm;
        float snrDb = 0;
        std::filesystem::path oggFile;  // set for music, written by the job itself
        bool written = false;
        std::string error;
    };
    std::vector<std::future<Coded>> jobs;
    for (const auto& s : sounds)
        jobs.push_back(std::async(std::launch::async, [&s, &dir] {
            Coded c;
            if (s.channels == 2) {
                c.oggFile = dir / (s.name + ".ogg");
                c.written = synth::WriteOggVorbis(c.oggFile, s.samples, s.channels, kMusicQuality, &c.error);
                return c;
            }
            c.pcm = ToPcm16(s.samples);
            c.adpcm = synth::EncodeImaAdpcm(c.pcm, s.channels);
            c.snrDb = SnrDb(c.pcm, synth::DecodeImaAdpcm(c.adpcm));
            return c;
        }));
    std::printf("%-16s %3s %8s %10s %9s %8s %s\n", "sound", "ch", "seconds", "peak dBFS", "RMS dBFS", "SNR dB",
                "stored");
    for (size_t i = 0; i < sounds.size(); ++i) {
        const auto& s = sounds[i];
        const Coded coded = jobs[i].get();
        const auto level = synth::Measure(s.samples);
        const auto wav = dir / (s.name + ".wav");
        const auto ogg = dir / (s.name + ".ogg");
        // One file a sound: a stale copy in the other format would shadow or double it.
        std::error_code ec;
        if (!coded.oggFile.empty()) {
            if (!coded.written) {
                std::fprintf(stderr, "bq_synth: cannot write %s: %s\n", ogg.c_str(), coded.error.c_str());
                return 1;
            }
            std::filesystem::remove(wav, ec);
            const double kbps = double(std::filesystem::file_size(ogg, ec)) * 8.0 / 1000.0 / s.Seconds();
            std::printf("%-16s %3d %8.2f %10.2f %9.2f %8s Vorbis %.0f kbit/s\n", s.name.c_str(), s.channels,
                        s.Seconds(), level.peakDb, level.rmsDb, "-", kbps);
            continue;
        }
        const bool adpcm = coded.snrDb >= kMinSnrDb;
        std::printf("%-16s %3d %8.2f %10.2f %9.2f %8.1f %s\n", s.name.c_str(), s.channels, s.Seconds(), level.peakDb,
                    level.rmsDb, coded.snrDb, adpcm ? "ADPCM" : "PCM");
        std::filesystem::remove(ogg, ec);
        if (!(adpcm ? WriteAdpcmWav(wav, coded.adpcm) : WritePcmWav(wav, coded.pcm, s.channels))) {
            std::fprintf(stderr, "bq_synth: cannot write %s\n", wav.c_str());
            return 1;
        }
    }
    return 0;
}
