#pragma once
// Named submixes. Every source plays through one group ("Effects" unless told otherwise); every
// group feeds "Master". A group has a volume, a mute and a low-pass "muffle" whose cutoff ramps.
//
//   AudioMixerGroup::Master()->SetMuffle(600.0f, 0.5f);  // everything sounds behind a wall
//   AudioMixerGroup::Master()->ClearMuffle(0.5f);
//
// Groups live for the whole run; pointers to them stay valid.
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    static AudioMixerGroup* Master();
    static AudioMixerGroup* Music();
    static AudioMixerGroup* Effects();
    /// The group with that name, or nullptr.
    static AudioMixerGroup* Find(const std::string& name);
    /// The group with that name, made when missing.
    static AudioMixerGroup* GetOrCreate(const std::string& name);

    const std::string& Name() const { return _name; }
    int Index() const { return _index; }

    float Volume() const;
    /// Sets the group volume (0..1), gliding over `rampSeconds`.
    void SetVolume(float volume, float rampSeconds = 0.0f);
    bool Mute() const;
    void SetMute(bool mute);

    /// Ramps the low-pass cutoff down (or up) to `cutoffHz` over `rampSeconds`.
    void SetMuffle(float cutoffHz, float rampSeconds = 0.0f);
    /// Ramps the cutoff back to fully open.
    void ClearMuffle(float rampSeconds = 0.0f);
    /// The cutoff right now (LowPassFilter::kOpenHz when not muffled).
    float MuffleCutoff() const;
    bool IsMuffled() const;

    AudioMixerGroup(std::string name, int index) : _name(std::move(name)), _index(index) {}

private:
    std::string _name;
    int _index;
};

}  // namespace engine
