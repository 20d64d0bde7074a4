// The music loops: gentle pieces of eight bars, a soft pentatonic melody (bell tone, ping-pong
// echo) over a warm pad, a round bass and a light plucked pulse, all in one shared reverb.
//
// Seamless looping: the piece is rendered with a tail past its last bar and the tail is then
// added onto the beginning, which is exactly what a listener hears when the loop wraps (every
// stage is linear, including the reverb). Modulation rates are whole cycles per loop.
#include "Music.h"

#include <functional>
#include <future>

namespace synth {

namespace {

struct Chord {
    int root;  ///< semitones above the key's root
    bool minor;
};

struct PieceDesc {
    std::string name;
    uint32_t seed;
    int key;  ///< MIDI note of the key's root in octave 4 (60 = C4)
    float bpm;
    bool minor;
    std::vector<Chord> progression;  ///< one chord per bar, repeated
    float brightness;                ///< 0..1: pad filter opening and bell shimmer
};

const std::vector<Chord> kPopMajor{{0, false}, {7, false}, {9, true}, {5, false}};      // I V vi IV
const std::vector<Chord> kSoftMajor{{0, false}, {9, true}, {5, false}, {7, false}};     // I vi IV V
const std::vector<Chord> kLiftMajor{{5, false}, {0, false}, {7, false}, {9, true}};     // IV I V vi
const std::vector<Chord> kDreamMajor{{0, false}, {5, false}, {9, true}, {7, false}};    // I IV vi V
const std::vector<Chord> kCalmMinor{{0, true}, {8, false}, {3, false}, {10, false}};    // i VI III VII
const std::vector<Chord> kWistfulMinor{{0, true}, {5, true}, {8, false}, {10, false}};  // i iv VI VII

struct Bus {
    std::vector<float> left, right, reverbSend, echoSend;
    explicit Bus(size_t frames) : left(frames), right(frames), reverbSend(frames), echoSend(frames) {}
};

// Renders one note: fn(t) gives the dry sample; pan -1..1; sends are fractions of the dry.
void Note(Bus& bus, float start, float seconds, float pan, float gain, float reverb, float echo,
          const std::function<float(float)>& fn) {
    const size_t from = ToFrames(start);
    const size_t n = ToFrames(seconds);
    const float gl = gain * std::sqrt(0.5f * (1.0f - pan));
    const float gr = gain * std::sqrt(0.5f * (1.0f + pan));
    const size_t fade = std::min(n, ToFrames(0.03f));  // the end of a note's span never clicks
    for (size_t i = 0; i < n && from + i < bus.left.size(); ++i) {
        float v = fn(float(i) / kRate);
        if (i + fade >= n) v *= float(n - i) / float(fade);
        bus.left[from + i] += v * gl;
        bus.right[from + i] += v * gr;
        bus.reverbSend[from + i] += v * gain * reverb;
        bus.echoSend[from + i] += v * gain * echo;
    }
}

// Chord tones of a triad placed in [lo, lo + 12).
std::vector<int> Voicing(int key, const Chord& c, int lo) {
    std::vector<int> notes;
    for (int iv : {0, c.minor ? 3 : 4, 7}) {
        int n = key + c.root + iv;
        while (n < lo) n += 12;
        while (n >= lo + 12) n -= 12;
        notes.push_back(n);
    }
    return notes;
}

Sound Compose(const PieceDesc& d) {
    const float beat = 60.0f / d.bpm;
    const int bars = 8;
    const float bar = 4 * beat;
    const float loop = bars * bar;
    const float tail = 6.0f;
    const size_t loopFrames = ToFrames(loop);
    Bus bus(loopFrames + ToFrames(tail));
    Rng rng(d.seed);

    const std::vector<int> pent =
        d.minor ? std::vector<int>{0, 3, 5, 7, 10} : std::vector<int>{0, 2, 4, 7, 9};
    const float slowLfo = 2.0f / loop;  // two cycles per loop

    for (int b = 0; b < bars; ++b) {
        const Chord& chord = d.progression[size_t(b) % d.progression.size()];
        const float t0 = float(b) * bar;

        // Pad: two detuned saws per chord tone, spread left and right, through a breathing
        // low-pass; each chord swells in and overlaps the next.
        for (int note : Voicing(d.key, chord, 53)) {
            const float hz = MidiToHz(float(note));
            for (int side = -1; side <= 1; side += 2) {
                Osc a, sub;
                Svf lp;
                a.SetPhase(rng.Uniform());
                const float detune = 1.0f + 0.0035f * float(side);
                const Adsr env{0.9f, 0.6f, 0.85f, 1.4f};
                int tick = 0;
                Note(bus, t0, env.Length(bar), 0.55f * float(side), 0.05f, 0.35f, 0.0f, [&, hz, t0](float t) {
                    if ((tick++ & 31) == 0) {
                        const float wob = std::sin(kTwoPi * slowLfo * (t0 + t));
                        lp.Set(500.0f + 700.0f * d.brightness + 180.0f * wob, 0.6f);
                    }
                    const float v = a.Saw(hz * detune) * 0.7f + sub.Triangle(hz * 0.5f) * 0.3f;
                    return lp.Low(v) * env.At(t, bar);
                });
            }
        }

        // Bass: round half notes on the chord root.
        int bassNote = d.key + chord.root - 24;
        while (bassNote < 36) bassNote += 12;
        while (bassNote >= 48) bassNote -= 12;
        // Every other piece walks root-fifth instead of repeating the root.
        const bool walk = d.seed % 2 == 1;
        for (int h = 0; h < 2; ++h) {
            Osc s, tri;
            const int n = bassNote + (walk && h == 1 ? (bassNote + 7 < 48 ? 7 : -5) : 0);
            const float hz = MidiToHz(float(n));
            const Adsr env{0.02f, 0.25f, 0.6f, 0.2f};
            const float hold = 2 * beat - 0.1f;
            Note(bus, t0 + float(h) * 2 * beat, env.Length(hold), 0.0f, 0.22f, 0.05f, 0.0f,
                 [&, hz, hold](float t) {
                     return (s.Sine(hz) * 0.85f + tri.Triangle(hz * 2.0f) * 0.15f) * env.At(t, hold);
                 });
        }

        // Pulse: soft plucked eighths on the chord's tones, alternating sides.
        const auto tones = Voicing(d.key, chord, 67);
        static const int kArps[4][8] = {{0, 1, 2, 1, 0, 2, 1, 2},
                                        {0, 2, 1, 2, 0, 2, 1, 2},
                                        {0, 1, 2, 0, 1, 2, 0, 1},
                                        {2, 1, 0, 1, 2, 1, 0, 1}};
        const int* kArp = kArps[d.seed % 4];
        for (int e = 0; e < 8; ++e) {
            Osc o;
            Svf lp;
            lp.Set(1800.0f + 1200.0f * d.brightness, 0.7f);
            const float hz = MidiToHz(float(tones[size_t(kArp[e])]));
            const float accent = (e % 2 == 0) ? 1.0f : 0.7f;
            Note(bus, t0 + float(e) * beat * 0.5f, 0.4f, e % 2 ? 0.35f : -0.35f, 0.05f * accent, 0.3f, 0.1f,
                 [&, hz](float t) { return lp.Low(o.Triangle(hz)) * Percussive(t, 0.003f, 0.11f); });
        }

        // A whisper of shaker on the off-beats.
        for (int e = 1; e < 8; e += 2) {
            Rng noise(d.seed * 31u + uint32_t(b * 8 + e));
            Svf hp;
            hp.Set(7000.0f, 0.8f);
            Note(bus, t0 + float(e) * beat * 0.5f, 0.08f, 0.2f, 0.012f, 0.2f, 0.0f,
                 [&](float t) { return hp.High(noise.Bipolar()) * Percussive(t, 0.004f, 0.025f); });
        }
    }

    // Melody: a four-bar phrase, then its answer that comes home to the root.
    static const std::vector<std::vector<std::pair<int, int>>> kRhythms{
        {{0, 2}, {2, 1}, {3, 1}, {4, 4}}, {{0, 3}, {3, 1}, {4, 2}, {6, 2}}, {{0, 4}, {4, 2}, {6, 2}},
        {{0, 2}, {2, 2}, {4, 4}},         {{1, 1}, {2, 2}, {4, 3}, {7, 1}}, {{0, 6}, {6, 2}},
    };
    std::vector<int> phraseRhythm;
    for (int b = 0; b < 4; ++b) phraseRhythm.push_back(rng.Range(0, int(kRhythms.size()) - 1));
    int degree = 5 + rng.Range(0, 4);  // index into two octaves of the pentatonic scale
    auto pitchOf = [&](int deg) { return d.key + 12 * (deg / 5) + pent[size_t(deg % 5)]; };
    for (int b = 0; b < bars; ++b) {
        const auto& rhythm = kRhythms[size_t(phraseRhythm[size_t(b % 4)])];
        const bool lastBar = b == bars - 1;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            if (lastBar && i > 0) break;
            degree = std::clamp(degree + rng.Range(-2, 2), 2, 12);
            if (lastBar) degree = 5;  // home: the root an octave up
            const int note = pitchOf(degree);
            const float hz = MidiToHz(float(note));
            const float start = float(b) * bar + float(rhythm[i].first) * beat * 0.5f;
            const float len = lastBar ? bar : float(rhythm[i].second) * beat * 0.5f;
            Osc mod, s2;
            const float decay = 0.25f + 0.5f * len;
            Note(bus, start, len + 1.2f, 0.1f * rng.Bipolar(), 0.16f, 0.5f, 0.35f, [&, hz, decay](float t) {
                const float index = (0.6f + 0.8f * d.brightness) * std::exp(-t / 0.3f);
                const float c = std::sin(kTwoPi * hz * t + index * mod.Sine(hz * 2.0f));
                return Percussive(t, 0.006f, decay) *
                       (0.85f * c + 0.15f * s2.Sine(hz * 3.0f) * std::exp(-t / 0.2f));
            });
        }
    }

    // Shared effects: ping-pong echo (dotted eighth) and reverb.
    Echo echo(beat * 0.75f, 0.35f);
    Reverb reverb(0.85f, 0.45f);
    for (size_t i = 0; i < bus.left.size(); ++i) {
        float el, er, rl, rr;
        echo.Process(bus.echoSend[i], el, er);
        reverb.Process(bus.reverbSend[i] + 0.3f * (el + er), rl, rr);
        bus.left[i] += 0.5f * el + 3.0f * rl;
        bus.right[i] += 0.5f * er + 3.0f * rr;
    }

    Sound out{d.name, 2, std::vector<float>(loopFrames * 2)};
    for (size_t i = 0; i < loopFrames; ++i) {
        float l = bus.left[i], r = bus.right[i];
        // Everything that rings past the last bar belongs to the start of the next pass.
        for (size_t k = i + loopFrames; k < bus.left.size(); k += loopFrames) {
            l += bus.left[k];
            r += bus.right[k];
        }
        out.samples[i * 2] = l;
        out.samples[i * 2 + 1] = r;
    }
    Normalize(out.samples, -19.0f, -1.0f);
    return out;
}

}  // namespace

std::vector<Sound> MakeMusic() {
    // The menu piece and one piece per level digit (a level scene plays "Level-" + its last
    // digit). Keys, tempi and moods differ so neighbouring levels do not sound alike.
    const std::vector<PieceDesc> pieces{
        {"main", 101, 65, 84.0f, false, kSoftMajor, 0.45f},       // F major, unhurried
        {"Level-1", 201, 60, 88.0f, false, kPopMajor, 0.5f},      // C major
        {"Level-2", 202, 62, 86.0f, false, kDreamMajor, 0.4f},    // D major
        {"Level-3", 203, 57, 82.0f, true, kCalmMinor, 0.35f},     // A minor
        {"Level-4", 204, 67, 90.0f, false, kLiftMajor, 0.55f},    // G major
        {"Level-5", 205, 63, 84.0f, false, kSoftMajor, 0.45f},    // E flat major
        {"Level-6", 206, 64, 80.0f, true, kWistfulMinor, 0.3f},   // E minor
        {"Level-7", 207, 58, 88.0f, false, kPopMajor, 0.5f},      // B flat major
        {"Level-8", 208, 62, 84.0f, true, kCalmMinor, 0.4f},      // D minor
        {"Level-9", 209, 69, 86.0f, false, kDreamMajor, 0.5f},    // A major
        {"Level-0", 210, 60, 82.0f, true, kWistfulMinor, 0.35f},  // C minor
    };
    std::vector<std::future<Sound>> jobs;
    for (const auto& p : pieces) jobs.push_back(std::async(std::launch::async, Compose, std::cref(p)));
    std::vector<Sound> out;
    for (auto& j : jobs) out.push_back(j.get());
    return out;
}

}  // namespace synth
