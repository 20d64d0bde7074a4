#pragma once
// The game's music and one-shot effects, for the whole run.
//
// Two sources of its own, children of the manager's object: a looping music source and an
// effects source for one-shots. Music follows the active scene ("Level7" plays "Level-7", any
// other scene the menu piece) with 1.5 s cross-fades: the old source fades out and is destroyed
// while a new one fades in. The player's sound setting mutes the effects source (one-shots
// already playing fall silent at once); the music setting fades the music out over 0.5 s and
// pauses it, or fades it back in. A muffle lowers both sources to a level, holds and restores.
//
//   if (auto* sound = SoundManager::Instance()) sound->PlaySound(_dropSound, 0.0f, 1.0f);
//   sound->PlaySound("success");           // by name, from _persistentSounds
//   sound->PlaySound(_tapSound, true);     // a touch: also vibrates
//
// Clips are decoded when the scene holding the manager loads, never while they play.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class Scene;
}  // namespace engine

namespace game {

class AudioMuffler;
class SettingsManager;

class SoundManager : public MonoSingleton<SoundManager> {
public:
    using ClipPtr = std::shared_ptr<engine::AudioClip>;

    /// Cross-fade and fade-in time of the music (seconds).
    static constexpr float kMusicFadeTime = 1.5f;
    /// Fade-out time when the player switches the music off.
    static constexpr float kMusicOffFadeTime = 0.5f;
    /// The prefab both sources are made from (an object with an AudioSource); plain sources
    /// when it is missing.
    static constexpr const char* kAudioSourceTemplate = "audio/AudioSource";

    SoundManager();
    ~SoundManager() override;

    static void RegisterType();
    const char* TypeName() const override { return "SoundManager"; }

    /// Plays `clip` once on the effects source at `volume` x the source volume, after `delay`
    /// seconds of game time when delay > 0. Nothing for an absent clip.
    void PlaySound(const ClipPtr& clip, float delay = 0.0f, float volume = 1.0f);
    /// When sound is on: the first clip of _persistentSounds with that name, as above.
    void PlaySound(const std::string& clipName, float delay = 0.0f, float volume = 1.0f);
    /// Plays `clip` at once; with `vibrate` also logs the touch and triggers a short vibration.
    void PlaySound(const ClipPtr& clip, bool vibrate, float volume = 1.0f);
    /// When sound is on: one of the click variants, chosen at random.
    void PlayButtonClick();
    /// The named sound through the run's manager; nothing for an empty name or without a manager
    /// (interface code that must also work where no sound is set up).
    static void PlayIfAny(const std::string& clipName);
    /// The clip once through the run's manager; nothing for an absent clip or manager.
    static void PlayIfAny(const ClipPtr& clip);

    /// Changes the music to the first clip of _persistentSounds with that name.
    void PlayMusic(const std::string& clipName);
    /// Changes the music: cross-fades from a different piece, restarts the same one with a
    /// fade-in; with music off only remembers the clip for when it is switched on.
    void PlayMusic(const ClipPtr& clip);

    /// Lowers every source as the muffler says, holds, and restores. Ignored while one runs.
    void Muffle(AudioMuffler* muffler);

    bool SoundOn() const { return _soundOn; }
    bool MusicOn() const { return _musicOn; }
    bool IsMuffle() const { return _isMuffle; }

    /// The first non-absent clip of _persistentSounds with that name, or null.
    ClipPtr FindSound(std::string_view name) const;
    /// The music piece of a scene: "Level-" and the last character for scenes named "Level...",
    /// else the menu piece.
    std::string MusicForScene(const std::string& sceneName) const;

    engine::AudioSource* MusicAudioSource() const { return _musicAudioSource.Get(); }
    engine::AudioSource* SoundAudioSource() const { return _soundAudioSource.Get(); }

    // Designer content.
    std::vector<ClipPtr> _persistentSounds;
    std::vector<ClipPtr> _buttonClickSounds;
    std::string _mainMenuClipName = "main";

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Creates the sources, reads the settings and starts the menu music (once).
    void EnsureStarted();
    engine::AudioSource* CreateSource(const char* name, bool music);
    void BindSettings(SettingsManager* settings);
    void OnActiveSceneChanged(engine::Scene* next);
    void OnSoundChange(bool enabled);
    void OnMusicChange(bool enabled);
    void ResetFading();
    void EndMuffle();

    engine::Routine FadeIn(engine::Ref<engine::AudioSource> source, float seconds);
    engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, float seconds, bool destroy);
    engine::Routine DelayedSound(ClipPtr clip, float delay, float volume);
    /// Plays on the effects source and logs the clip's name.
    void PlayOneShot(engine::AudioClip& clip, float volume);
    engine::Routine MuffleRoutine(float target, float speed, float duration);

    engine::Ref<engine::AudioSource> _musicAudioSource;
    engine::Ref<engine::AudioSource> _soundAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> _fadingOut;  // old pieces on their way out

    bool _started = false;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _isMuffle = false;
    float _muffleMusicVolume = 1.0f;  // levels to restore when a muffle is cut short
    float _muffleSoundVolume = 1.0f;
    engine::RoutineHandle _fadeRoutine;
    engine::RoutineHandle _muffleRoutine;

    engine::Ref<SettingsManager> _settings;
    engine::Subscription _soundChange;
    engine::Subscription _musicChange;
    uint64_t _sceneListener = 0;
    std::vector<std::string> _missingNames;  // unknown names already reported
};

}  // namespace game
