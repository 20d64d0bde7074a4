/*
 * Keeps one current track and a list of outgoing ones, played as voices of a single emitter in the
 * music group. Play moves the current voice to the outgoing list and starts the next one, and the
 * mixer then runs both ramps by itself. MusicState has no lock of its own, so these functions must
 * not run at the same time.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/detail/Backend.h"
#include "engine/audio/detail/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

using audio::detail::kSampleRate;
using audio::detail::Mixer;
using audio::detail::VoiceId;

namespace {

struct Fading {
    VoiceId voice;
    std::string clip;
};

struct MusicState {
    audio::detail::EmitterId emitter = 0;
    std::shared_ptr<AudioClip> current;
    VoiceId voice = 0;
    std::vector<Fading> fading;
};

MusicState& M() {
    static auto* state = new MusicState;
    return *state;
}

// 1.5 s gives 66150 frames; zero or negative gives 0, which RampVoice applies at once.
int64_t Frames(float seconds) {
    return seconds > 0 ? int64_t(std::llround(double(seconds) * kSampleRate)) : 0;
}

void FadeOutCurrent(MusicState& s, float fadeSeconds) {
    if (!s.voice) return;
    Mixer::Get().RampVoice(s.voice, 0.0f, Frames(fadeSeconds), true);
    // The name is copied now because the caller replaces or resets s.current next.
    if (fadeSeconds > 0) s.fading.push_back({s.voice, s.current ? s.current->Name() : std::string()});
    s.voice = 0;
}

}  // namespace

namespace audio::detail {
// The emitter id stays, since the mixer's own reset keeps its emitters.
void ResetMusic() {
    MusicState& s = M();
    s.current.reset();
    s.voice = 0;
    s.fading.clear();
}
}  // namespace audio::detail

void MusicPlayer::Play(std::shared_ptr<AudioClip> clip, float fadeSeconds, bool loop) {
    audio::detail::EnsureFrameHook();
    MusicState& s = M();
    Mixer& m = Mixer::Get();
    if (!s.emitter) s.emitter = m.CreateEmitter(AudioMixerGroup::Music()->Index());
    // A track that has run out or been stopped is no longer active, so asking for it again
    // restarts it.
    if (clip && clip == s.current && s.voice && m.VoiceInfo(s.voice).active) return;

    FadeOutCurrent(s, fadeSeconds);
    s.current = std::move(clip);
    if (!s.current) return;
    audio::detail::VoiceStart start;
    start.loop = loop;
    // A ramp starts from the voice's present gain, so a fade-in has to begin at 0.
    start.gain = fadeSeconds > 0 ? 0.0f : 1.0f;
    s.voice = m.StartVoice(s.emitter, s.current->SampleData(), start);
    if (fadeSeconds > 0) m.RampVoice(s.voice, 1.0f, Frames(fadeSeconds), false);
}

void MusicPlayer::Stop(float fadeSeconds) {
    MusicState& s = M();
    FadeOutCurrent(s, fadeSeconds);
    s.current.reset();
}

const std::shared_ptr<AudioClip>& MusicPlayer::Current() {
    return M().current;
}

bool MusicPlayer::IsPlaying() {
    MusicState& s = M();
    return s.voice && Mixer::Get().VoiceInfo(s.voice).active;
}

std::vector<MusicPlayer::Track> MusicPlayer::Tracks() {
    MusicState& s = M();
    Mixer& m = Mixer::Get();
    std::vector<Track> out;
    // Voice ids are not reused, so an inactive id reliably means that the fade is over.
    std::erase_if(s.fading, [&](const Fading& f) { return !m.VoiceInfo(f.voice).active; });
    for (const auto& f : s.fading) {
        const auto info = m.VoiceInfo(f.voice);
        out.push_back({f.clip, info.gain, float(info.position / kSampleRate), false});
    }
    if (s.voice) {
        const auto info = m.VoiceInfo(s.voice);
        if (info.active)
            out.push_back({s.current ? s.current->Name() : std::string(), info.gain,
                           float(info.position / kSampleRate), true});
    }
    return out;
}

}  // namespace engine
