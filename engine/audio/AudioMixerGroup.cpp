/*
 * Keeps the list of named groups and forwards their settings to the mixer by index. A group object
 * holds only its name and index, while volume, mute and cutoff live in the mixer. New groups enter
 * through GetOrCreate, which registers them with the mixer first.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/detail/Mixer.h"

#include <cmath>
#include <deque>

namespace engine {

using audio::detail::kSampleRate;
using audio::detail::Mixer;

namespace {

int64_t Frames(float seconds) {
    return seconds > 0 ? int64_t(std::llround(double(seconds) * kSampleRate)) : 0;
}

// A deque, because adding at its end leaves pointers to existing groups valid; a growing vector
// would move them.
std::deque<AudioMixerGroup>& Groups() {
    static auto* groups = new std::deque<AudioMixerGroup>;
    return *groups;
}

}  // namespace

AudioMixerGroup* AudioMixerGroup::Find(const std::string& name) {
    for (auto& g : Groups())
        if (g.Name() == name) return &g;
    return nullptr;
}

AudioMixerGroup* AudioMixerGroup::GetOrCreate(const std::string& name) {
    // Done whatever name is asked for first, so Master gets index 0 without a CreateGroup call.
    if (Groups().empty()) Groups().emplace_back("Master", 0);  // the mixer's group 0
    if (auto* g = Find(name)) return g;
    const int index = Mixer::Get().CreateGroup(name);
    return &Groups().emplace_back(name, index);
}

AudioMixerGroup* AudioMixerGroup::Master() {
    // The first call makes all three default groups. Music and Effects call this before Find, so
    // their lookup cannot come back null.
    static AudioMixerGroup* master = [] {
        AudioMixerGroup* m = GetOrCreate("Master");
        GetOrCreate("Music");
        GetOrCreate("Effects");
        return m;
    }();
    return master;
}
AudioMixerGroup* AudioMixerGroup::Music() {
    Master();
    return Find("Music");
}
AudioMixerGroup* AudioMixerGroup::Effects() {
    Master();
    return Find("Effects");
}

float AudioMixerGroup::Volume() const {
    return Mixer::Get().GroupVolume(_index);
}
void AudioMixerGroup::SetVolume(float volume, float rampSeconds) {
    Mixer::Get().SetGroupVolume(_index, volume, Frames(rampSeconds));
}
bool AudioMixerGroup::Mute() const {
    return Mixer::Get().GroupMute(_index);
}
void AudioMixerGroup::SetMute(bool mute) {
    Mixer::Get().SetGroupMute(_index, mute);
}

void AudioMixerGroup::SetMuffle(float cutoffHz, float rampSeconds) {
    Mixer::Get().SetGroupCutoff(_index, cutoffHz, Frames(rampSeconds));
}
void AudioMixerGroup::ClearMuffle(float rampSeconds) {
    Mixer::Get().SetGroupCutoff(_index, audio::LowPassFilter::kOpenHz, Frames(rampSeconds));
}
float AudioMixerGroup::MuffleCutoff() const {
    return Mixer::Get().GroupCutoff(_index);
}
bool AudioMixerGroup::IsMuffled() const {
    // While the cutoff is still ramping back to open, this remains true.
    return MuffleCutoff() < audio::LowPassFilter::kOpenHz;
}

}  // namespace engine
