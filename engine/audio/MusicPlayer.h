#pragma once
// Looping music through the "Music" group, with real cross-fades: the outgoing track ramps down
// while the incoming one ramps up, both audible until the fade ends.
//
//   MusicPlayer::Play(AudioClip::Load("audio/main"));            // fades in over 1.5 s
//   MusicPlayer::Play(AudioClip::Load("audio/Level-3"), 2.0f);   // 2 s cross-fade
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class MusicPlayer {
public:
    static constexpr float kDefaultFade = 1.5f;

    /// Cross-fades to `clip` (fading in from silence when nothing plays). Asking for the track
    /// already playing changes nothing; a null clip fades the music out.
    static void Play(std::shared_ptr<AudioClip> clip, float fadeSeconds = kDefaultFade, bool loop = true);
    /// Fades the current track out over `fadeSeconds` (0 stops at once).
    static void Stop(float fadeSeconds = 0.0f);

    static const std::shared_ptr<AudioClip>& Current();
    static bool IsPlaying();

    /// One entry per audible track, the current one last.
    struct Track {
        std::string clip;
        float gain = 0;  ///< the track's own fade level, 0..1
        float time = 0;  ///< seconds into the clip
        bool current = false;
    };
    static std::vector<Track> Tracks();
};

}  // namespace engine
