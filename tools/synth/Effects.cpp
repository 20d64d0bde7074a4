// The game's sound effects: short mono sounds, each a small recipe of oscillators, noise,
// envelopes and filters, with a touch of reverb where a sound should ring.
#include "Effects.h"

#include <functional>

namespace synth {

namespace {

// Calls fn(t) for every sample of `seconds` and collects the results.
std::vector<float> Render(float seconds, const std::function<float(float)>& fn) {
    std::vector<float> out(ToFrames(seconds));
    // Calls run once per sample and in time order. The recipes rely on this, because their
    // oscillators, filters and noise sources advance by one step on each call.
    for (size_t i = 0; i < out.size(); ++i) out[i] = fn(float(i) / kRate);
    return out;
}

// Appends a reverb tail (mono sum of the stereo wet signal).
void AddReverb(std::vector<float>& s, float wet, float tailSeconds, float room = 0.7f, float damp = 0.5f) {
    Reverb rv(room, damp);
    // The silence has to be added before the loop: while it passes through, the reverb gets zeros
    // and rings out into it.
    s.resize(s.size() + ToFrames(tailSeconds), 0.0f);
    for (float& v : s) {
        float l, r;
        rv.Process(v, l, r);
        // The reverb took its input by value, so the dry sample is still in v and the wet part is
        // added to it.
        v += (l + r) * 1.5f * wet;
    }
}

// Adds src into dst from the given time and lengthens dst when src reaches past its end, so notes
// can be layered into an empty buffer. Sums may exceed 1 here; MakeEffects sets the level later.
void Mix(std::vector<float>& dst, const std::vector<float>& src, float gain, float atSeconds = 0) {
    const size_t off = ToFrames(atSeconds);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// A soft bell: sine partials with a slowly decaying FM shimmer. It rings for at least six decay
// times and fades over its last fifth, so cutting it off never clicks.
std::vector<float> Bell(float hz, float seconds, float decay, float brightness = 1.0f) {
    Osc mod, second;
    // The requested length is only a minimum. Combine asks for 0.8 s with a decay of 0.28 and gets
    // 1.68 s, fading from 1.344 s.
    seconds = std::max(seconds, 6.0f * decay);
    const float fadeFrom = 0.8f * seconds;
    return Render(seconds, [&, hz, seconds, fadeFrom](float t) {
        const float tailFade = t < fadeFrom ? 1.0f : (seconds - t) / (seconds - fadeFrom);
        const float env = Percussive(t, 0.004f, decay);
        // The modulation depth dies away faster than the loudness, so the bell starts bright and
        // ends close to a pure sine.
        const float index = brightness * 1.2f * std::exp(-t / (decay * 0.4f));
        const float m = mod.Sine(hz * 2.0f) * index;
        const float c = std::sin(kTwoPi * hz * t + m);
        return tailFade * env * (0.8f * c + 0.2f * second.Sine(hz * 3.0f) * std::exp(-t / (decay * 0.3f)));
    });
}

Sound Click(const std::string& name, float hz, uint32_t seed) {
    Osc tone;
    Rng rng(seed);
    Svf hiss;
    hiss.Set(4500.0f, 1.2f);
    auto s = Render(0.09f, [&](float t) {
        // The pitch drops by 12% in the first 30 ms and then holds, for example from 1800 to 1584
        // Hz.
        const float f = hz * (1.0f - 0.12f * std::min(1.0f, t / 0.03f));
        const float body = tone.Sine(f) * Percussive(t, 0.001f, 0.018f);
        const float tick = hiss.Band(rng.Bipolar()) * Percussive(t, 0.0005f, 0.004f);
        return body + 0.6f * tick;
    });
    return {name, 1, s};
}

Sound Pickup() {
    Osc a, b;
    auto s = Render(0.3f, [&](float t) {
        // Clamped at 1, so the pitch stays at 1040 Hz once the rise is over.
        const float k = std::min(1.0f, t / 0.12f);
        const float f = 520.0f * std::pow(2.0f, k);  // an octave up in 120 ms
        const float env = Percussive(t, 0.005f, 0.09f);
        return env * (0.75f * a.Sine(f) + 0.25f * b.Triangle(f * 2.0f));
    });
    AddReverb(s, 0.25f, 0.35f);
    return {"pickup", 1, s};
}

// Lifting an item out of the bar to drag it: a quick soft "pluck" that rises a fifth, quieter
// and shorter than the pick-up chirp so it does not sound like a new find.
Sound InventoryGet() {
    Osc a, b;
    auto s = Render(0.16f, [&](float t) {
        const float k = std::min(1.0f, t / 0.05f);
        // 1.5 is the ratio of a fifth: 660 Hz climbs to 990 Hz within 50 ms and stays there.
        const float f = 660.0f * std::pow(1.5f, k);
        const float env = Percussive(t, 0.003f, 0.045f);
        return env * (0.8f * a.Sine(f) + 0.2f * b.Sine(f * 3.0f));
    });
    AddReverb(s, 0.15f, 0.2f);
    return {"inventory-get", 1, s};
}

Sound Drop() {
    Osc thump;
    Rng rng(7);
    Svf dust;
    dust.Set(700.0f, 0.8f);
    auto s = Render(0.26f, [&](float t) {
        // The pitch falls from 220 Hz towards 90 Hz, passing about 138 Hz after 35 ms, which gives
        // the thump its weight.
        const float f = 90.0f + 130.0f * std::exp(-t / 0.035f);
        const float body = thump.Sine(f) * Percussive(t, 0.002f, 0.07f);
        const float soft = dust.Low(rng.Bipolar()) * Percussive(t, 0.001f, 0.03f);
        return body + 0.8f * soft;
    });
    return {"drop", 1, s};
}

Sound Combine() {
    std::vector<float> s;
    const float notes[] = {76, 79, 83, 88};  // E5 G5 B5 E6: a bright, open chime
    // The bells start 55 ms apart but ring for 1.68 s each, so the four notes pile up into a
    // chord.
    for (int i = 0; i < 4; ++i) Mix(s, Bell(MidiToHz(notes[i]), 0.8f, 0.28f), 0.5f, 0.055f * float(i));
    Rng rng(11);
    Svf air;
    air.Set(7000.0f, 0.7f);
    auto sparkle =
        Render(0.45f, [&](float t) { return air.High(rng.Bipolar()) * Percussive(t, 0.05f, 0.12f); });
    Mix(s, sparkle, 0.12f, 0.05f);
    AddReverb(s, 0.45f, 0.6f);
    return {"combine", 1, s};
}

Sound WrongDrop() {
    std::vector<float> s;
    const float notes[] = {52, 48};  // E3 then C3, a soft "uh-oh"
    for (int i = 0; i < 2; ++i) {
        // Declared inside the loop so that each note starts with zero phase and an empty filter.
        Osc sq, vib;
        Svf lp;
        const float hz = MidiToHz(notes[i]);
        auto n = Render(0.16f, [&](float t) {
            // The cutoff follows its own envelope, peaking at 1100 Hz and closing towards 200 Hz,
            // so each note grows duller as it fades.
            lp.Set(900.0f * Percussive(t, 0.01f, 0.12f) + 200.0f);
            const float f = hz * (1.0f + 0.01f * vib.Sine(9.0f));
            // Hold 0.11 plus release 0.05 equals the 0.16 s rendered, so the level reaches zero
            // just as the buffer ends. Change these together.
            return lp.Low(sq.Square(f)) * Adsr{0.008f, 0.05f, 0.6f, 0.05f}.At(t, 0.11f);
        });
        Mix(s, n, 1.0f, 0.13f * float(i));
    }
    return {"wrong_drop", 1, s};
}

Sound TileSlide() {
    Rng rng(21);
    Svf bp;
    Osc wood;
    auto s = Render(0.3f, [&](float t) {
        const float k = std::min(1.0f, t / 0.22f);
        bp.Set(600.0f + 1200.0f * k, 1.6f);
        const float env = Adsr{0.03f, 0.1f, 0.5f, 0.12f}.At(t, 0.16f);
        const float swish = bp.Band(rng.Bipolar()) * env;
        // Percussive returns 0 for negative times, which keeps the tap silent until 0.2 s, near
        // the end of the slide.
        const float tap = wood.Sine(330.0f) * Percussive(t - 0.2f, 0.002f, 0.03f);
        return swish + 0.35f * tap;
    });
    return {"tile_slide", 1, s};
}

Sound BlockCollide() {
    Osc low, high;
    Rng rng(31);
    Svf bp;
    bp.Set(1200.0f, 2.0f);
    auto s = Render(0.22f, [&](float t) {
        const float a = low.Sine(185.0f) * Percussive(t, 0.001f, 0.055f);
        const float b = high.Sine(523.0f) * Percussive(t, 0.001f, 0.025f);
        const float c = bp.Band(rng.Bipolar()) * Percussive(t, 0.0005f, 0.012f);
        return a + 0.5f * b + 0.9f * c;
    });
    // A smaller, more damped room than the default: the comb feedback is 0.812 instead of 0.896,
    // so the knock stays dry.
    AddReverb(s, 0.12f, 0.15f, 0.4f, 0.7f);
    return {"block_collide", 1, s};
}

// A seamless loop: the tail past the loop length is cross-faded over the start.
Sound Drag() {
    const float loop = 2.0f, overlap = 0.4f;
    Rng rng(41);
    Svf lp;
    Osc swell;
    auto s = Render(loop + overlap, [&](float t) {
        // Both the cutoff swell and the loudness swell run at 1 Hz, two whole cycles per loop. A
        // rate that does not fit the loop would put the overlapped parts at different points of
        // the swell.
        lp.Set(650.0f + 250.0f * swell.Sine(1.0f / loop * 2.0f), 0.9f);
        return lp.Low(rng.Bipolar()) * (0.8f + 0.2f * std::sin(kTwoPi * t * 2.0f / loop));
    });
    const size_t n = ToFrames(loop), o = ToFrames(overlap);
    for (size_t i = 0; i < o; ++i) {
        const float k = float(i) / float(o);
        // At i = 0 the result is s[n], the sample that follows s[n - 1], so the wrap carries
        // straight on. Square-root weights keep the power steady for unrelated noise: halfway both
        // are 0.707 and their squares add up to 1.
        s[i] = s[i] * std::sqrt(k) + s[n + i] * std::sqrt(1.0f - k);
    }
    // Only after the blend, which reads the samples beyond n.
    s.resize(n);
    return {"drag", 1, s};
}

Sound Success() {
    std::vector<float> s;
    const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    // The last and highest note is mixed louder so that the phrase lands on it.
    for (int i = 0; i < 4; ++i)
        Mix(s, Bell(MidiToHz(notes[i]), 0.9f, 0.35f), i == 3 ? 0.6f : 0.45f, 0.09f * float(i));
    AddReverb(s, 0.4f, 0.7f);
    return {"success", 1, s};
}

Sound Failure() {
    std::vector<float> s;
    const float notes[] = {67, 63, 60};  // G4 Eb4 C4, falling minor
    for (int i = 0; i < 3; ++i) {
        Osc a, b;
        Svf lp;
        lp.Set(1100.0f, 0.8f);
        const float hz = MidiToHz(notes[i]);
        const float hold = i == 2 ? 0.35f : 0.14f;
        auto n = Render(hold + 0.25f, [&](float t) {
            // Two saws 0.8% apart beat slowly against each other, about three times a second on
            // G4, which thickens the tone.
            const float v = 0.5f * (a.Saw(hz * 0.996f) + b.Saw(hz * 1.004f));
            return lp.Low(v) * Adsr{0.01f, 0.08f, 0.7f, 0.2f}.At(t, hold);
        });
        // Notes start 0.17 s apart while the shorter ones last 0.34 s, so each release overlaps
        // the next note.
        Mix(s, n, 1.0f, 0.17f * float(i));
    }
    AddReverb(s, 0.25f, 0.5f);
    return {"failure", 1, s};
}

Sound GemGained() {
    std::vector<float> s;
    Mix(s, Bell(MidiToHz(88), 0.6f, 0.22f, 1.6f), 0.5f, 0.0f);   // E6
    Mix(s, Bell(MidiToHz(95), 0.7f, 0.28f, 1.6f), 0.5f, 0.08f);  // B6
    Rng rng(51);
    Svf air;
    air.Set(9000.0f, 0.7f);
    auto glint = Render(0.5f, [&](float t) {
        // The noise is pulsed 30 times a second between 0.2 and 1.0 of its level, which makes it
        // glitter.
        return air.High(rng.Bipolar()) * Percussive(t, 0.02f, 0.1f) *
               (0.6f + 0.4f * std::sin(kTwoPi * 30.0f * t));
    });
    Mix(s, glint, 0.1f, 0.04f);
    AddReverb(s, 0.4f, 0.6f);
    return {"gem_gained", 1, s};
}

Sound GemSpent() {
    std::vector<float> s;
    // A fall of seven semitones, against the rise of seven in GemGained, so spending and gaining
    // sound like opposites.
    Mix(s, Bell(MidiToHz(83), 0.35f, 0.12f, 1.3f), 0.5f, 0.0f);   // B5
    Mix(s, Bell(MidiToHz(76), 0.45f, 0.16f, 1.0f), 0.5f, 0.07f);  // E5
    AddReverb(s, 0.25f, 0.35f);
    return {"gem_spent", 1, s};
}

Sound Whoosh(const std::string& name, bool opening) {
    Rng rng(opening ? 61 : 62);
    Svf bp;
    Osc tone;
    const float len = opening ? 0.32f : 0.28f;
    auto s = Render(len, [&](float t) {
        const float k = std::min(1.0f, t / len);
        const float sweep = opening ? k : 1.0f - k;
        // The band centre moves between 400 and 2400 Hz, upwards when opening and downwards when
        // closing; the tone below follows the same direction.
        bp.Set(400.0f * std::pow(6.0f, sweep), 1.3f);
        // Squared sine: zero at both ends and full in the middle, so the sweep needs no separate
        // attack or release.
        const float env = std::sin(kPi * k) * std::sin(kPi * k);
        const float f = opening ? 440.0f + 220.0f * k : 660.0f - 220.0f * k;
        return env * (bp.Band(rng.Bipolar()) + 0.18f * tone.Sine(f));
    });
    AddReverb(s, 0.2f, 0.3f);
    return {name, 1, s};
}

Sound LevelComplete() {
    std::vector<float> s;
    // Melody over a swelling C major chord.
    const float melody[][2] = {{72, 0.0f}, {76, 0.16f}, {79, 0.32f}, {76, 0.56f}, {79, 0.72f}, {84, 0.96f}};
    // The closing note gets twice the decay, which makes Bell extend it to 3.6 s, so it rings on
    // after the pad has ended.
    for (auto& n : melody) Mix(s, Bell(MidiToHz(n[0]), 1.4f, n[0] == 84 ? 0.6f : 0.3f), 0.45f, n[1]);
    const float chord[] = {48, 55, 60, 64, 67};
    for (float note : chord) {
        Osc a, b;
        Svf lp;
        lp.Set(1400.0f, 0.7f);
        const float hz = MidiToHz(note);
        auto pad = Render(2.4f, [&](float t) {
            const float v = 0.5f * (a.Saw(hz * 0.997f) + b.Saw(hz * 1.003f));
            return lp.Low(v) * Adsr{0.5f, 0.3f, 0.8f, 0.9f}.At(t, 1.4f);
        });
        // The pad enters at 0.9 s, just before the final melody note, and is mixed low because
        // five chord notes add up.
        Mix(s, pad, 0.09f, 0.9f);
    }
    AddReverb(s, 0.5f, 1.2f, 0.85f);
    return {"level_complete", 1, s};
}

// Dry grass brushed aside: a short burst of bright noise that flutters.
Sound Rustle() {
    Rng rng(71);
    Svf bp;
    bp.Set(3200.0f, 0.9f);
    auto s = Render(0.35f, [&](float t) {
        const float flutter = 0.6f + 0.4f * std::sin(kTwoPi * 23.0f * t);
        return bp.Band(rng.Bipolar()) * Adsr{0.02f, 0.1f, 0.5f, 0.15f}.At(t, 0.15f) * flutter;
    });
    return {"rustle", 1, s};
}

// A knock on a wooden crate: a hollow low tone with a dull tap.
Sound Thud() {
    Osc body, box;
    Rng rng(73);
    Svf lp;
    lp.Set(900.0f, 0.8f);
    auto s = Render(0.25f, [&](float t) {
        const float a = body.Sine(140.0f + 60.0f * std::exp(-t / 0.02f)) * Percussive(t, 0.001f, 0.06f);
        const float b = box.Sine(310.0f) * Percussive(t, 0.001f, 0.03f);
        const float c = lp.Low(rng.Bipolar()) * Percussive(t, 0.0005f, 0.01f);
        return a + 0.4f * b + 0.6f * c;
    });
    AddReverb(s, 0.1f, 0.12f, 0.35f, 0.7f);
    return {"thud", 1, s};
}

// A card turned over: a papery flick.
Sound CardFlip() {
    Rng rng(75);
    Svf bp;
    auto s = Render(0.12f, [&](float t) {
        bp.Set(1800.0f + 2500.0f * std::min(1.0f, t / 0.06f), 1.4f);
        return bp.Band(rng.Bipolar()) * Percussive(t, 0.004f, 0.03f);
    });
    return {"card_flip", 1, s};
}

// Two matching cards: a bright rising pair of bells.
Sound CardPair() {
    std::vector<float> s;
    Mix(s, Bell(MidiToHz(79), 0.5f, 0.2f), 0.5f, 0.0f);   // G5
    Mix(s, Bell(MidiToHz(86), 0.6f, 0.26f), 0.5f, 0.08f);  // D6
    AddReverb(s, 0.3f, 0.4f);
    return {"card_pair", 1, s};
}

// A heart lost: a soft falling blip.
Sound HeartLost() {
    Osc a;
    auto s = Render(0.35f, [&](float t) {
        const float f = 520.0f * std::pow(0.5f, std::min(1.0f, t / 0.25f));
        return a.Triangle(f) * Adsr{0.005f, 0.08f, 0.6f, 0.12f}.At(t, 0.18f);
    });
    AddReverb(s, 0.15f, 0.25f);
    return {"heart_lost", 1, s};
}

// The board dealt again: a quick shuffle of several flicks.
Sound BoardRestart() {
    std::vector<float> s;
    for (int i = 0; i < 5; ++i) {
        Rng rng(80 + i);
        Svf bp;
        bp.Set(2200.0f + 300.0f * float(i), 1.2f);
        auto flick = Render(0.08f, [&](float t) { return bp.Band(rng.Bipolar()) * Percussive(t, 0.003f, 0.02f); });
        Mix(s, flick, 0.8f, 0.06f * float(i));
    }
    return {"board_restart", 1, s};
}

// One cell added to a drawn route: a tiny marimba tick.
Sound LineStep() {
    Osc a, b;
    auto s = Render(0.12f, [&](float t) {
        return Percussive(t, 0.002f, 0.035f) * (0.8f * a.Sine(880.0f) + 0.2f * b.Sine(2640.0f));
    });
    return {"line_step", 1, s};
}

// The cub's happy call: a short squeaky mew that rises and falls.
Sound CubCall() {
    Osc voice, vib;
    Svf formant;
    formant.Set(1400.0f, 2.5f);
    auto s = Render(0.55f, [&](float t) {
        const float k = std::min(1.0f, t / 0.45f);
        const float f = 420.0f + 260.0f * std::sin(kPi * k) + 12.0f * vib.Sine(7.0f);
        const float v = 0.6f * voice.Saw(f) + 0.4f * std::sin(kTwoPi * f * t);
        return formant.Band(v) * 2.0f * Adsr{0.04f, 0.1f, 0.8f, 0.15f}.At(t, 0.35f) + 0.2f * v * Adsr{0.04f, 0.1f, 0.6f, 0.15f}.At(t, 0.35f);
    });
    AddReverb(s, 0.15f, 0.3f);
    return {"cub_call", 1, s};
}

// A splash of water poured or scooped.
Sound Splash() {
    Rng rng(91);
    Svf bp;
    Osc bubble;
    auto s = Render(0.5f, [&](float t) {
        bp.Set(900.0f + 1500.0f * std::exp(-t / 0.1f), 0.8f);
        const float noise = bp.Band(rng.Bipolar()) * Percussive(t, 0.01f, 0.14f);
        const float blip = bubble.Sine(600.0f + 900.0f * std::min(1.0f, t / 0.4f)) * Percussive(t - 0.12f, 0.002f, 0.04f);
        return noise + 0.25f * blip;
    });
    AddReverb(s, 0.2f, 0.3f);
    return {"splash", 1, s};
}

// A tower bell of the press sequences: a deep strike with a long hum, one per pitch.
Sound TowerBell(const std::string& name, int midi) {
    std::vector<float> s;
    Mix(s, Bell(MidiToHz(float(midi)), 1.2f, 0.35f, 0.7f), 0.7f, 0.0f);
    Mix(s, Bell(MidiToHz(float(midi - 12)), 1.2f, 0.45f, 0.3f), 0.3f, 0.0f);  // the hum an octave down
    AddReverb(s, 0.25f, 0.6f);
    return {name, 1, s};
}

// A remote's button: a short rounded beep.
Sound RemoteBeep() {
    Osc a;
    auto s = Render(0.12f, [&](float t) { return a.Triangle(1320.0f) * Adsr{0.003f, 0.03f, 0.5f, 0.04f}.At(t, 0.07f); });
    return {"remote_beep", 1, s};
}

// The hedgehog's call: two quick snuffly squeaks, high and thin.
Sound HedgehogSqueak() {
    Osc voice;
    Rng rng(97);
    Svf bp;
    bp.Set(2600.0f, 1.8f);
    auto s = Render(0.42f, [&](float t) {
        const float local = t < 0.2f ? t : t - 0.2f;
        const float f = 1500.0f + 700.0f * std::sin(kPi * std::min(1.0f, local / 0.14f));
        const float squeak = voice.Sine(f) * Adsr{0.01f, 0.04f, 0.6f, 0.06f}.At(local, 0.09f);
        const float sniff = bp.Band(rng.Bipolar()) * Percussive(local, 0.005f, 0.03f);
        return 0.7f * squeak + 0.5f * sniff;
    });
    AddReverb(s, 0.1f, 0.2f);
    return {"hedgehog_squeak", 1, s};
}

// A heavy wooden door swinging open: a low creak that rises, then a soft bump.
Sound GateCreak() {
    Osc saw, knock;
    Svf bp;
    bp.Set(700.0f, 3.0f);
    auto s = Render(0.9f, [&](float t) {
        const float f = 90.0f + 60.0f * std::min(1.0f, t / 0.7f) + 8.0f * std::sin(kTwoPi * 13.0f * t);
        const float creak = bp.Band(saw.Saw(f)) * Adsr{0.05f, 0.2f, 0.7f, 0.2f}.At(t, 0.65f);
        const float bump = knock.Sine(110.0f) * Percussive(t - 0.72f, 0.002f, 0.06f);
        return 1.4f * creak + 0.6f * bump;
    });
    AddReverb(s, 0.15f, 0.25f);
    return {"gate_creak", 1, s};
}

// ---- the light box, the cubes lift and the elephant calf ----

Sound MirrorSlide() {  // glass on wood: a short airy rub
    Rng rng(61);
    Svf bp;
    auto s = Render(0.22f, [&](float t) {
        bp.Set(2400.0f + 1800.0f * t, 2.2f);
        return bp.Band(rng.Bipolar()) * Adsr{0.02f, 0.08f, 0.4f, 0.08f}.At(t, 0.12f);
    });
    return {"mirror_slide", 1, s};
}

Sound MirrorSet() {  // the mirror settles: a small glassy tick
    std::vector<float> s;
    Mix(s, Bell(MidiToHz(91), 0.6f, 0.12f), 0.5f, 0.0f);
    Osc knock;
    Mix(s, Render(0.08f, [&](float t) { return knock.Sine(420.0f) * Percussive(t, 0.001f, 0.03f); }), 0.6f, 0.0f);
    return {"mirror_set", 1, s};
}

Sound LightOn() {  // the lamp's glass lights up: a rising shimmer of fifths
    std::vector<float> s;
    const float notes[] = {69, 76, 81, 88};  // A4 E5 A5 E6
    for (int i = 0; i < 4; ++i) Mix(s, Bell(MidiToHz(notes[i]), 1.0f, 0.3f), 0.45f, 0.07f * float(i));
    AddReverb(s, 0.5f, 0.7f);
    return {"light_on", 1, s};
}

Sound CrateSlide() {  // a wooden crate pushed along a shelf and set down
    Rng rng(71);
    Svf lp;
    Osc thud;
    auto s = Render(0.34f, [&](float t) {
        lp.Set(500.0f + 300.0f * t, 0.9f);
        const float scrape = lp.Low(rng.Bipolar()) * Adsr{0.02f, 0.1f, 0.5f, 0.1f}.At(t, 0.2f);
        return scrape + 0.9f * thud.Sine(140.0f) * Percussive(t - 0.24f, 0.002f, 0.06f);
    });
    return {"crate_slide", 1, s};
}

Sound LiftMove() {  // the lift's rope creaks and its cage clunks into place
    Osc creak, clunk;
    auto s = Render(0.45f, [&](float t) {
        const float f = 260.0f + 60.0f * std::sin(kTwoPi * 3.0f * t);
        const float a = creak.Saw(f) * 0.15f * Adsr{0.04f, 0.1f, 0.6f, 0.1f}.At(t, 0.3f);
        return a + clunk.Sine(110.0f) * Percussive(t - 0.34f, 0.002f, 0.08f);
    });
    AddReverb(s, 0.15f, 0.2f);
    return {"lift_move", 1, s};
}

Sound ElephantCall() {  // the calf's little trumpet: a bright, wavering rise and fall
    Osc horn, vib;
    Svf bp;
    auto s = Render(0.7f, [&](float t) {
        const float glide = t < 0.25f ? t / 0.25f : std::max(0.0f, 1.0f - (t - 0.25f) / 0.45f);
        const float f = 420.0f + 260.0f * glide + 14.0f * vib.Sine(7.0f);
        bp.Set(f * 2.0f, 1.4f);
        return bp.Band(horn.Saw(f)) * Adsr{0.03f, 0.1f, 0.8f, 0.2f}.At(t, 0.5f);
    });
    AddReverb(s, 0.3f, 0.4f);
    return {"elephant_call", 1, s};
}

// A safe's latch bolt sliding: a short metal scrape ending in a clack.
Sound LatchSlide() {
    Rng rng(97);
    Svf bp;
    Osc clack;
    auto s = Render(0.35f, [&](float t) {
        bp.Set(2400.0f + 1200.0f * std::min(1.0f, t / 0.2f), 2.0f);
        const float scrape = bp.Band(rng.Bipolar()) * Adsr{0.01f, 0.05f, 0.5f, 0.05f}.At(t, 0.2f);
        const float hit = clack.Sine(620.0f) * Percussive(t - 0.22f, 0.001f, 0.03f);
        return 0.6f * scrape + hit;
    });
    return {"latch_slide", 1, s};
}

// A hexagonal tile turning in its frame: a short wooden rub and a soft knock as it settles.
Sound TileTurn() {
    Rng rng(61);
    Svf bp;
    Osc knock;
    auto s = Render(0.28f, [&](float t) {
        bp.Set(900.0f + 500.0f * std::min(1.0f, t / 0.15f), 1.2f);
        const float rub = bp.Band(rng.Bipolar()) * Adsr{0.01f, 0.06f, 0.4f, 0.04f}.At(t, 0.15f);
        const float hit = knock.Sine(240.0f) * Percussive(t - 0.17f, 0.002f, 0.06f);
        return 0.5f * rub + 0.8f * hit;
    });
    return {"tile_turn", 1, s};
}

// Water let into a finished channel: a rushing band of noise that rises, with a bright ripple.
Sound ChannelFlow() {
    Rng rng(63);
    Svf bp;
    Osc ripple;
    auto s = Render(1.1f, [&](float t) {
        bp.Set(500.0f + 900.0f * std::min(1.0f, t / 0.6f), 0.9f);
        const float rush = bp.Band(rng.Bipolar()) * Adsr{0.15f, 0.3f, 0.7f, 0.35f}.At(t, 0.7f);
        const float shine = ripple.Sine(1200.0f + 300.0f * std::sin(kTwoPi * 6.0f * t)) * 0.12f *
                            Adsr{0.3f, 0.2f, 0.6f, 0.3f}.At(t, 0.7f);
        return 0.8f * rush + shine;
    });
    AddReverb(s, 0.2f, 0.3f);
    return {"channel_flow", 1, s};
}

// A circuit's lever switch thrown: a springy metal snap and a low clunk.
Sound SwitchFlip() {
    Rng rng(67);
    Svf hp;
    Osc clunk;
    auto s = Render(0.25f, [&](float t) {
        hp.Set(3200.0f, 1.5f);
        const float snap = hp.High(rng.Bipolar()) * Percussive(t, 0.001f, 0.02f);
        const float body = clunk.Sine(160.0f - 60.0f * std::min(1.0f, t / 0.1f)) * Percussive(t - 0.02f, 0.002f, 0.07f);
        return 0.6f * snap + body;
    });
    return {"switch_flip", 1, s};
}

// Paper folded on a table: two crisp creases, then a small bright chime for the finished figure.
Sound PaperFold() {
    Rng rng(113);
    Svf hp;
    hp.Set(3200.0f, 1.2f);
    auto crease = Render(0.36f, [&](float t) {
        const float first = Percussive(t, 0.004f, 0.05f), second = Percussive(t - 0.16f, 0.004f, 0.07f);
        return hp.High(rng.Bipolar()) * (first + 0.8f * second);
    });
    std::vector<float> s;
    Mix(s, crease, 0.8f, 0.0f);
    Mix(s, Bell(MidiToHz(88), 0.5f, 0.2f), 0.35f, 0.3f);  // E6
    AddReverb(s, 0.1f, 0.25f);
    return {"paper_fold", 1, s};
}

// The stork chick's call: a soft bill clatter with a thin, hoarse peep over it.
Sound StorkChick() {
    Osc voice;
    Rng rng(127);
    Svf bp;
    bp.Set(1900.0f, 2.5f);
    auto s = Render(0.5f, [&](float t) {
        const float clatter = bp.Band(rng.Bipolar()) * (0.5f + 0.5f * std::sin(kTwoPi * 22.0f * t)) * Adsr{0.01f, 0.05f, 0.7f, 0.1f}.At(t, 0.32f);
        const float peep = voice.Sine(900.0f + 350.0f * std::sin(kPi * std::min(1.0f, t / 0.3f))) * Adsr{0.02f, 0.06f, 0.5f, 0.08f}.At(t - 0.08f, 0.22f);
        return 0.6f * clatter + 0.5f * peep;
    });
    AddReverb(s, 0.15f, 0.3f);
    return {"stork_chick", 1, s};
}

// The hatchling's peep: two quick high chirps, the second a little higher.
Sound TurtlePeep() {
    Osc voice, vib;
    auto s = Render(0.42f, [&](float t) {
        const float second = t >= 0.2f ? 1.0f : 0.0f;
        const float local = t - 0.2f * second;
        const float f = (1250.0f + 250.0f * second) * (1.0f + 0.25f * std::min(1.0f, local / 0.12f)) + 30.0f * vib.Sine(18.0f);
        return voice.Sine(f) * Adsr{0.01f, 0.05f, 0.6f, 0.06f}.At(local, 0.1f);
    });
    AddReverb(s, 0.12f, 0.25f);
    return {"turtle_peep", 1, s};
}

// A spade in sand: a soft crunch of low noise that slides away.
Sound SandDig() {
    Rng rng(97);
    Svf bp, lp;
    auto s = Render(0.45f, [&](float t) {
        bp.Set(700.0f + 900.0f * std::exp(-t / 0.15f), 0.7f);
        lp.Set(2400.0f, 0.7f);
        const float grain = 0.6f + 0.4f * std::sin(kTwoPi * 41.0f * t) * std::sin(kTwoPi * 13.0f * t);
        return lp.Low(bp.Band(rng.Bipolar())) * grain * Adsr{0.01f, 0.12f, 0.5f, 0.2f}.At(t, 0.2f);
    });
    return {"sand_dig", 1, s};
}

// The red panda cub's call: three quick twittering squeaks that fall a little, breathy at the edges.
Sound PandaChirp() {
    Osc voice, vib;
    Rng rng(131);
    Svf bp;
    bp.Set(3200.0f, 2.2f);
    auto s = Render(0.5f, [&](float t) {
        const int n = std::min(2, static_cast<int>(t / 0.14f));
        const float local = t - 0.14f * static_cast<float>(n);
        const float f = (1900.0f - 180.0f * static_cast<float>(n)) * (1.0f - 0.2f * std::min(1.0f, local / 0.08f)) + 60.0f * vib.Sine(31.0f);
        const float chirp = voice.Sine(f) * Adsr{0.005f, 0.03f, 0.5f, 0.04f}.At(local, 0.07f);
        const float breath = bp.Band(rng.Bipolar()) * Percussive(local, 0.003f, 0.02f);
        return 0.75f * chirp + 0.35f * breath;
    });
    AddReverb(s, 0.1f, 0.22f);
    return {"panda_chirp", 1, s};
}

// A stone plate settling onto its mark: a low wooden knock and a short bright temple chime.
Sound PlateSnap() {
    Osc knock, chime, chime2;
    auto s = Render(0.6f, [&](float t) {
        const float hit = knock.Sine(180.0f * (1.0f + 0.6f * std::exp(-t / 0.01f))) * Percussive(t, 0.001f, 0.06f);
        const float ring = (chime.Sine(1320.0f) + 0.5f * chime2.Sine(1980.0f)) * Percussive(t - 0.02f, 0.002f, 0.35f);
        return hit + 0.35f * ring;
    });
    AddReverb(s, 0.1f, 0.2f);
    return {"plate_snap", 1, s};
}

// A jade triangle set into (or lifted from) its hexagon: a short hollow tock with a glassy top.
Sound HexTile() {
    Osc body, glass;
    auto s = Render(0.3f, [&](float t) {
        const float tock = body.Sine(520.0f * (1.0f + 0.3f * std::exp(-t / 0.008f))) * Percussive(t, 0.001f, 0.05f);
        const float top = glass.Sine(2350.0f) * Percussive(t, 0.001f, 0.09f);
        return tock + 0.25f * top;
    });
    AddReverb(s, 0.08f, 0.15f);
    return {"hex_tile", 1, s};
}

// The fawn's bleat: a soft nasal call that wavers and falls away, twice.
Sound FawnBleat() {
    Osc voice, vib;
    Svf bp;
    bp.Set(1400.0f, 1.2f);
    auto s = Render(0.62f, [&](float t) {
        const float second = t >= 0.3f ? 1.0f : 0.0f;
        const float local = t - 0.3f * second;
        const float f = (520.0f - 60.0f * second) * (1.0f - 0.18f * std::min(1.0f, local / 0.24f)) + 22.0f * vib.Sine(11.0f);
        return bp.Band(voice.Saw(f)) * Adsr{0.02f, 0.06f, 0.7f, 0.08f}.At(local, 0.18f);
    });
    AddReverb(s, 0.12f, 0.25f);
    return {"fawn_bleat", 1, s};
}

// A portcullis going up: an iron chain rattling over its drum, a clank at the top.
Sound ChainRattle() {
    Rng rng(61);
    Svf bp;
    Osc clank;
    auto s = Render(1.5f, [&](float t) {
        bp.Set(3000.0f, 2.5f);
        const float links = 0.5f + 0.5f * std::sin(kTwoPi * 14.0f * t);
        const float rattle = bp.Band(rng.Bipolar()) * links * links * Adsr{0.05f, 0.2f, 0.7f, 0.15f}.At(t, 1.2f);
        const float top = clank.Sine(240.0f) * Percussive(t - 1.25f, 0.002f, 0.08f);
        return 0.8f * rattle + 0.7f * top;
    });
    AddReverb(s, 0.15f, 0.3f);
    return {"chain_rattle", 1, s};
}

}  // namespace

// Water poured from a vessel: a band of noise that swells and settles, with small bubbles.
Sound WaterPour() {
    Rng rng(51), bubbles(52);
    Svf bp, lp;
    Osc wobble;
    float bubbleHz = 0.0f, bubbleAt = -1.0f;
    Osc bubble;
    auto s = Render(1.8f, [&](float t) {
        bp.Set(900.0f + 300.0f * wobble.Sine(3.0f), 0.8f);
        lp.Set(2600.0f, 0.7f);
        const float env = Adsr{0.12f, 0.3f, 0.7f, 0.5f}.At(t, 1.3f);
        const float rush = lp.Low(bp.Band(rng.Bipolar())) * env;
        if (t - bubbleAt > 0.07f && bubbles.Bipolar() > 0.9f) {
            bubbleAt = t;
            bubbleHz = 500.0f + 500.0f * (bubbles.Bipolar() + 1.0f);
        }
        const float age = t - bubbleAt;
        const float blip = bubbleAt >= 0.0f ? bubble.Sine(bubbleHz * (1.0f + 2.0f * age)) * Percussive(age, 0.002f, 0.025f) : 0.0f;
        return rush + 0.25f * blip * env;
    });
    AddReverb(s, 0.1f, 0.2f, 0.5f, 0.6f);
    return {"water_pour", 1, s};
}

// ---- the mountain foundry ----

// A stone mould turned on the casting table: a short gritty grind and a clunk as it seats.
Sound MouldTurn() {
    Rng rng(131);
    Svf bp;
    Osc clunk;
    auto s = Render(0.45f, [&](float t) {
        bp.Set(380.0f + 160.0f * std::sin(kTwoPi * 9.0f * t), 1.6f);
        const float grind = bp.Band(rng.Bipolar()) * Adsr{0.03f, 0.1f, 0.7f, 0.08f}.At(t, 0.3f);
        const float seat = clunk.Sine(160.0f + 50.0f * std::exp(-(t - 0.34f) / 0.02f)) * Percussive(t - 0.34f, 0.002f, 0.05f);
        return 1.2f * grind + 0.8f * seat;
    });
    AddReverb(s, 0.12f, 0.2f);
    return {"mould_turn", 1, s};
}

// Molten metal running into a mould: a rising hiss over slow low bubbles.
Sound MetalPour() {
    Rng rng(137);
    Svf hp, lp;
    Osc bubble;
    lp.Set(500.0f, 0.9f);
    auto s = Render(1.0f, [&](float t) {
        hp.Set(2500.0f + 2000.0f * t, 0.8f);
        const float hiss = hp.High(rng.Bipolar()) * Adsr{0.15f, 0.3f, 0.6f, 0.3f}.At(t, 0.7f);
        const float local = std::fmod(t, 0.17f);
        const float blub = bubble.Sine(140.0f + 220.0f * local / 0.17f) * Percussive(local, 0.004f, 0.04f) * (t < 0.85f ? 1.0f : 0.0f);
        return 0.6f * hiss + 0.4f * blub + 0.2f * lp.Low(rng.Bipolar()) * Adsr{0.1f, 0.2f, 0.5f, 0.3f}.At(t, 0.7f);
    });
    AddReverb(s, 0.2f, 0.3f);
    return {"metal_pour", 1, s};
}

// The forge's bellows: a soft breathy whoosh with a deep puff of the fire behind it.
Sound BellowsPuff() {
    Rng rng(139);
    Svf bp, lp;
    auto s = Render(0.6f, [&](float t) {
        bp.Set(600.0f + 900.0f * std::sin(kPi * std::min(1.0f, t / 0.5f)), 1.2f);
        lp.Set(180.0f, 0.8f);
        const float air = bp.Band(rng.Bipolar()) * Adsr{0.08f, 0.2f, 0.5f, 0.2f}.At(t, 0.35f);
        const float fire = lp.Low(rng.Bipolar()) * Percussive(t - 0.1f, 0.03f, 0.2f);
        return air + 1.6f * fire;
    });
    AddReverb(s, 0.15f, 0.25f);
    return {"bellows_puff", 1, s};
}

// The snow-leopard kitten: a small rising mew that bends down at its end.
Sound KittenMew() {
    Osc voice, over;
    auto s = Render(0.5f, [&](float t) {
        const float bend = t < 0.18f ? t / 0.18f : std::max(0.0f, 1.0f - (t - 0.18f) / 0.3f);
        const float f = 650.0f + 450.0f * bend;
        const float env = Adsr{0.03f, 0.08f, 0.7f, 0.12f}.At(t, 0.33f);
        return env * (0.7f * voice.Sine(f) + 0.25f * over.Triangle(2.0f * f));
    });
    AddReverb(s, 0.1f, 0.2f);
    return {"kitten_mew", 1, s};
}

std::vector<Sound> MakeEffects() {
    std::vector<Sound> out;
    out.push_back(Click("button_click_1", 1800.0f, 1));
    out.push_back(Click("button_click_2", 2100.0f, 2));
    out.push_back(Click("button_click_3", 1600.0f, 3));
    out.push_back(Pickup());
    out.push_back(InventoryGet());
    out.push_back(Drop());
    out.push_back(Combine());
    out.push_back(WrongDrop());
    out.push_back(TileSlide());
    out.push_back(BlockCollide());
    out.push_back(Drag());
    out.push_back(Success());
    out.push_back(Failure());
    out.push_back(GemGained());
    out.push_back(GemSpent());
    out.push_back(Whoosh("window_open", true));
    out.push_back(Whoosh("window_close", false));
    out.push_back(LevelComplete());
    out.push_back(Rustle());
    out.push_back(Thud());
    out.push_back(CardFlip());
    out.push_back(CardPair());
    out.push_back(HeartLost());
    out.push_back(BoardRestart());
    out.push_back(LineStep());
    out.push_back(CubCall());
    out.push_back(HedgehogSqueak());
    out.push_back(GateCreak());
    out.push_back(Splash());
    out.push_back(WaterPour());
    out.push_back(TowerBell("bell_low", 67));   // G4
    out.push_back(TowerBell("bell_mid", 71));   // B4
    out.push_back(TowerBell("bell_high", 74));  // D5
    out.push_back(RemoteBeep());
    for (auto make : {MirrorSlide, MirrorSet, LightOn, CrateSlide, LiftMove, ElephantCall}) out.push_back(make());
    out.push_back(LatchSlide());
    for (auto make : {TileTurn, ChannelFlow, SwitchFlip}) out.push_back(make());
    out.push_back(TurtlePeep());
    out.push_back(SandDig());
    out.push_back(PaperFold());
    out.push_back(StorkChick());
    out.push_back(PandaChirp());
    out.push_back(PlateSnap());
    out.push_back(HexTile());
    for (auto make : {MouldTurn, MetalPour, BellowsPuff, KittenMew}) out.push_back(make());
    out.push_back(FawnBleat());
    out.push_back(ChainRattle());
    for (auto& s : out) {
        // The drag loop must stay seamless, so only one-off sounds get edge fades.
        if (s.name != "drag") FadeEdges(s.samples, 1, 0.001f, 0.02f);
        Normalize(s.samples, -16.0f, -1.0f);
        if (s.name != "drag") TrimTail(s.samples);
    }
    return out;
}

}  // namespace synth
