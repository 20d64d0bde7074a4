/*
 * Runs the game's sound through two child audio sources, one for music and one for effects. Most
 * public calls pass through EnsureStarted, which builds the sources, binds the player's settings
 * and listens for scene changes, so callers need not wait for Start. Level changes over time are
 * routines on this component: _fadeRoutine holds the current music fade, _muffleRoutine the
 * muffle, and outgoing pieces fade on their own, listed in _fadingOut. Because routines need an
 * active component, the code checks IsActiveAndEnabled before starting one, and OnDisable brings
 * every level to a settled state.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "game/audio/AudioMuffler.h"
#include "game/audio/Vibration.h"
#include "game/core/SingletonType.h"
#include "game/persistence/SettingsManager.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::AudioSource;

namespace {
const char* Flag(bool on) {
    return on ? "True" : "False";
}
// Infinity and not-a-number both become 0. std::clamp alone would let not-a-number through, and it
// would then spread into the volumes.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::RegisterType() {
    SingletonClass<SoundManager>("SoundManager")
        .Field("_persistentSounds", &SoundManager::_persistentSounds)
        .Field("_buttonClickSounds", &SoundManager::_buttonClickSounds)
        .Field("_mainMenuClipName", &SoundManager::_mainMenuClipName)
        .Method("PlayButtonClick", &SoundManager::PlayButtonClick);
}

// --- start and settings ------------------------------------------------------------------------

void SoundManager::Start() {
    EnsureStarted();
}

void SoundManager::EnsureStarted() {
    if (_started) return;
    // Set before the work below, because PlayMusic at the end calls EnsureStarted again and would
    // otherwise recurse without end.
    _started = true;
    _isMuffle = false;
    _fadeRoutine = {};
    _muffleRoutine = {};

    _musicAudioSource.Reset(CreateSource("Music", true));
    _soundAudioSource.Reset(CreateSource("Sound", false));

    // These defaults stand when no settings manager exists yet; Update binds to one later.
    _soundOn = true;
    _musicOn = true;
    if (SettingsManager* settings = SettingsManager::Instance()) BindSettings(settings);
    // BindSettings only stores the flags, so the mute has to be applied here.
    _soundAudioSource->SetMute(!_soundOn);

    // The listener holds a Ref instead of a bare pointer, so a scene change after this object is
    // gone finds null and does nothing.
    engine::Ref<SoundManager> self(this);
    _sceneListener =
        engine::Runtime::Get().AddActiveSceneChangedListener([self](engine::Scene*, engine::Scene* next) {
            if (SoundManager* m = self.Get()) m->OnActiveSceneChanged(next);
        });

    // When the first call came in through PlayMusic, the requested piece takes over from this one
    // straight afterwards.
    PlayMusic(_mainMenuClipName);
}

AudioSource* SoundManager::CreateSource(const char* name, bool music) {
    // Made from the designers' source template (its volume and settings) when there is one.
    std::string error;
    auto templ = std::static_pointer_cast<engine::Prefab>(
        engine::AssetDatabase::Get().Load(typeid(engine::Prefab), kAudioSourceTemplate, error));

    engine::GameObject* go = templ ? engine::Instantiate(*templ, transform()) : nullptr;
    AudioSource* source = go ? go->GetComponent<AudioSource>() : nullptr;
    // A template without an AudioSource is no use: its copy is destroyed and a plain object takes
    // its place, so the caller gets a source either way.
    if (!source) {
        if (go) engine::DestroyImmediate(go);
        go = engine::GameObject::Create(name, transform());
        source = go->AddComponent<AudioSource>();
    }
    go->SetName(name);
    source->SetPlayOnAwake(false);
    source->SetLoop(music);
    source->SetOutputGroup(music ? engine::AudioMixerGroup::Music() : engine::AudioMixerGroup::Effects());
    return source;
}

// Takes over the manager's current values without acting on them. Callers must bring the sources
// into line themselves, as EnsureStarted and Update do.
void SoundManager::BindSettings(SettingsManager* settings) {
    _settings.Reset(settings);
    _soundOn = settings->SoundOn();
    _musicOn = settings->MusicOn();
    _soundChange = settings->OnSoundChange.Subscribe(this, [this](bool on) { OnSoundChange(on); });
    _musicChange = settings->OnMusicChange.Subscribe(this, [this](bool on) { OnMusicChange(on); });
}

void SoundManager::Update() {
    // A settings manager that arrives after us (or replaces the one we followed) takes over.
    if (!_started || _settings) return;
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    // BindSettings overwrites both flags, so the old values are kept for comparison. Only a real
    // difference goes through the change handlers: if music was on and the new settings say off,
    // OnMusicChange(false) fades it out just as if the player had switched it.
    const bool wasSound = _soundOn, wasMusic = _musicOn;
    BindSettings(settings);
    const bool sound = _soundOn, music = _musicOn;
    _soundOn = wasSound;
    _musicOn = wasMusic;
    if (sound != wasSound) OnSoundChange(sound);
    if (music != wasMusic) OnMusicChange(music);
}

void SoundManager::OnSoundChange(bool enabled) {
    _soundOn = enabled;
    if (AudioSource* sound = _soundAudioSource.Get()) sound->SetMute(!enabled);
    engine::Log::Info("Instance_OnSoundChange: {}", Flag(enabled));
}

void SoundManager::OnMusicChange(bool enabled) {
    _musicOn = enabled;
    AudioSource* music = _musicAudioSource.Get();
    // While the component is inactive only the flag changes, since a fade could not run.
    if (music && IsActiveAndEnabled()) {
        if (!enabled) {
            ResetFading();
            _fadeRoutine = engine::StartRoutine(this, FadeOut(music, kMusicOffFadeTime, false));
        } else if (music->Clip()) {
            // Also when it is still fading out (switched back within the half second): that
            // fade stops and the piece comes back from the level it reached.
            ResetFading();
            // Needed when the fade-out has already paused the source, or when the clip was set
            // while music was off.
            if (!music->IsPlaying()) music->Play();
            _fadeRoutine = engine::StartRoutine(this, FadeIn(music, kMusicFadeTime));
        }
    }
    engine::Log::Info("Instance_OnMusicChange: {}", Flag(enabled));
}

void SoundManager::OnActiveSceneChanged(engine::Scene* next) {
    // Two scenes in a row that share a piece still go through PlayMusic, which starts that piece
    // again from silence.
    if (!next || !IsActiveAndEnabled()) return;
    PlayMusic(MusicForScene(next->Name()));
}

std::string SoundManager::MusicForScene(const std::string& sceneName) const {
    if (sceneName.starts_with("Level")) return "Level-" + sceneName.substr(sceneName.size() - 1);
    return _mainMenuClipName;
}

// --- effects -----------------------------------------------------------------------------------

SoundManager::ClipPtr SoundManager::FindSound(std::string_view name) const {
    for (const ClipPtr& clip : _persistentSounds)
        if (clip && clip->Name() == name) return clip;
    return nullptr;
}

// Unlike the overload by name, this one does not look at _soundOn: with sound off the clip still
// plays, on the muted source. A delayed sound is dropped if the component is inactive.
void SoundManager::PlaySound(const ClipPtr& clip, float delay, float volume) {
    if (!clip) return;
    EnsureStarted();
    if (delay > 0.0f) {
        if (IsActiveAndEnabled()) engine::StartRoutine(this, DelayedSound(clip, delay, volume));
        return;
    }
    PlayOneShot(*clip, volume);
}

void SoundManager::PlayOneShot(engine::AudioClip& clip, float volume) {
    AudioSource* sound = _soundAudioSource.Get();
    if (!sound) return;
    sound->PlayOneShot(&clip, volume);
    // One line per effect, so a run can be checked for what it played (sound off: muted).
    engine::Log::Info("PlaySound: {}{}", clip.Name(), _soundOn ? "" : " (muted)");
}

void SoundManager::PlaySound(const std::string& clipName, float delay, float volume) {
    if (!_soundOn) return;
    ClipPtr clip = FindSound(clipName);
    if (!clip) {
        // Each unknown name is warned about once, so a sound requested every frame does not flood
        // the log. With sound off the search is never reached.
        if (std::find(_missingNames.begin(), _missingNames.end(), clipName) == _missingNames.end()) {
            _missingNames.push_back(clipName);
            engine::Log::Warning("SoundManager: no sound named '{}'", clipName);
        }
        return;
    }
    PlaySound(clip, delay, volume);
}

// The vibration depends neither on the clip nor on the sound setting. Pass a real bool or float as
// second argument: a plain 0 converts equally well to both and makes the call ambiguous.
void SoundManager::PlaySound(const ClipPtr& clip, bool vibrate, float volume) {
    if (clip) {
        EnsureStarted();
        PlayOneShot(*clip, volume);
    }
    if (vibrate) {
        engine::Log::Info("<color=yellow>Sound: Click</color>");
        Vibration::Trigger();
    }
}

void SoundManager::PlayIfAny(const std::string& clipName) {
    if (clipName.empty()) return;
    if (SoundManager* manager = Instance()) manager->PlaySound(clipName, 0.0f, 1.0f);
}

void SoundManager::PlayIfAny(const ClipPtr& clip) {
    if (SoundManager* manager = Instance(); manager && clip) manager->PlaySound(clip, 0.0f, 1.0f);
}

void SoundManager::PlayButtonClick() {
    if (!_soundOn || _buttonClickSounds.empty()) return;
    const int pick = engine::Random::Range(0, int(_buttonClickSounds.size()));
    PlaySound(_buttonClickSounds[size_t(pick)], 0.0f, 1.0f);
}

// The clip is taken by value so the routine shares ownership and keeps it alive through the wait.
engine::Routine SoundManager::DelayedSound(ClipPtr clip, float delay, float volume) {
    co_await engine::WaitForSeconds(delay);
    PlayOneShot(*clip, volume);
}

// --- music -------------------------------------------------------------------------------------

void SoundManager::PlayMusic(const std::string& clipName) {
    // An unknown name leaves the current music as it is and logs an empty name.
    ClipPtr clip = FindSound(clipName);
    PlayMusic(clip);
    engine::Log::Info("PlayMusic: {}", clip ? clip->Name() : std::string());
}

void SoundManager::PlayMusic(const ClipPtr& clip) {
    if (!clip) return;
    EnsureStarted();
    AudioSource* music = _musicAudioSource.Get();
    const bool canFade = IsActiveAndEnabled();
    if (_musicOn && music && music->IsPlaying() && music->Clip() != clip && canFade) {
        // Stops a fade-in still raising the old source, which would work against the fade-out
        // started next.
        ResetFading();
        // The old piece fades out on its own source (untracked, so it always reaches silence)
        // and the new one comes in on a fresh source.
        engine::StartRoutine(this, FadeOut(music, kMusicFadeTime, true));
        // Listed so OnDisable can destroy the source if its fade is cut short; FadeOut removes the
        // entry when it finishes.
        _fadingOut.emplace_back(music);
        music = CreateSource("Music", true);
        _musicAudioSource.Reset(music);
    }
    if (!music) {
        music = CreateSource("Music", true);
        _musicAudioSource.Reset(music);
    }
    // Set even with music off or the component inactive, because OnMusicChange looks for this clip
    // when music is switched on.
    music->SetClip(clip);
    if (_musicOn && canFade) {
        // When the same source is kept, an earlier FadeIn may still be running, and two of them
        // together would raise the volume at double pace.
        ResetFading();
        music->Play();
        music->SetVolume(0.0f);
        _fadeRoutine = engine::StartRoutine(this, FadeIn(music, kMusicFadeTime));
    }
}

void SoundManager::ResetFading() {
    if (_fadeRoutine) engine::StopRoutine(_fadeRoutine);
    _fadeRoutine = {};
}

// Climbs from the current volume at a fixed rate, so seconds is the time for the full range: with
// 1.5, a source at 0.5 needs 0.75 s. The Ref is read again after each frame because the source may
// be destroyed in between.
engine::Routine SoundManager::FadeIn(engine::Ref<AudioSource> source, float seconds) {
    while (AudioSource* s = source.Get()) {
        if (s->Volume() >= 1.0f) break;
        s->SetVolume(std::min(1.0f, s->Volume() + engine::Time::deltaTime() / seconds));
        co_await engine::NextFrame();
    }
}

engine::Routine SoundManager::FadeOut(engine::Ref<AudioSource> source, float seconds, bool destroy) {
    while (AudioSource* s = source.Get()) {
        if (s->Volume() <= 0.0f) break;
        s->SetVolume(std::max(0.0f, s->Volume() - engine::Time::deltaTime() / seconds));
        co_await engine::NextFrame();
    }
    AudioSource* s = source.Get();
    if (!s) co_return;
    if (destroy) {
        std::erase(_fadingOut, source);
        engine::Destroy(s->gameObject());
    } else {
        // The source stays, clip included, so OnMusicChange can bring the piece back.
        s->Pause();
    }
}

// --- muffle ------------------------------------------------------------------------------------

void SoundManager::Muffle(AudioMuffler* muffler) {
    if (!muffler || _isMuffle) return;
    EnsureStarted();
    if (!IsActiveAndEnabled()) return;
    if (_muffleRoutine) engine::StopRoutine(_muffleRoutine);
    // The settings are read now: the muffler's level may unload while the muffle runs.
    _muffleRoutine =
        engine::StartRoutine(this, MuffleRoutine(muffler->TargetVolume, muffler->Speed, muffler->Duration));
}

engine::Routine SoundManager::MuffleRoutine(float target, float speed, float duration) {
    // Set here and cleared at the end; in between, Muffle ignores new requests and EndMuffle knows
    // there are levels to restore.
    _isMuffle = true;
    target = Unit(target);
    // A speed of zero (or less, or not a number) would never finish the ramp: ramp at once.
    const bool instant = !(speed > 0.0f);
    const float m0 = _musicAudioSource ? _musicAudioSource->Volume() : 1.0f;
    const float s0 = _soundAudioSource ? _soundAudioSource->Volume() : 1.0f;
    // Kept in members as well, since EndMuffle cannot reach the routine's locals.
    _muffleMusicVolume = m0;
    _muffleSoundVolume = s0;
    auto step = [&](float t) {
        return instant ? 1.0f : std::min(t + engine::Time::deltaTime() * speed, 1.0f);
    };
    // Looks the sources up on every step, as either may be gone or replaced after a wait.
    auto apply = [this](float music, float sound) {
        if (AudioSource* m = _musicAudioSource.Get()) m->SetVolume(music);
        if (AudioSource* s = _soundAudioSource.Get()) s->SetVolume(sound);
    };

    float t = 0.0f;
    while (t < 1.0f) {
        t = step(t);
        // Moves in a straight line from the starting level to the target. From 1.0 towards 0.2, t
        // = 0.5 gives 0.6; at speed 2 the whole ramp takes half a second.
        apply(m0 + (target - m0) * t, s0 + (target - s0) * t);
        if (t < 1.0f) co_await engine::NextFrame();
    }
    // A zero, negative, infinite or not-a-number duration skips the hold and goes straight to the
    // restore.
    if (std::isfinite(duration) && duration > 0.0f) co_await engine::WaitForSeconds(duration);
    t = 0.0f;
    // The same ramp backwards. t is capped at 1, so the last step lands on the starting levels
    // however long the frame was.
    do {
        t = step(t);
        apply(target + (m0 - target) * t, target + (s0 - target) * t);
        if (t < 1.0f) co_await engine::NextFrame();
    } while (t < 1.0f);
    _isMuffle = false;
}

void SoundManager::EndMuffle() {
    if (!_isMuffle) return;
    // The routine is stopped before the levels are put back, or its next step would lower them
    // again.
    if (_muffleRoutine) engine::StopRoutine(_muffleRoutine);
    _muffleRoutine = {};
    if (AudioSource* m = _musicAudioSource.Get()) m->SetVolume(_muffleMusicVolume);
    if (AudioSource* s = _soundAudioSource.Get()) s->SetVolume(_muffleSoundVolume);
    _isMuffle = false;
}

// --- lifetime ----------------------------------------------------------------------------------

void SoundManager::OnDisable() {
    // Routines stop with the component: leave no source half-muffled or half-faded.
    EndMuffle();
    ResetFading();
    // The routines fading these sources no longer run, so nothing else would remove them.
    for (const auto& old : _fadingOut)
        if (AudioSource* s = old.Get()) engine::Destroy(s->gameObject());
    _fadingOut.clear();
    if (AudioSource* m = _musicAudioSource.Get()) {
        // Jumps to where the fade would have ended: full volume with music on, silent and paused
        // with it off. A later switch-on can then fade in from zero.
        if (_musicOn) {
            m->SetVolume(1.0f);
        } else {
            m->SetVolume(0.0f);
            m->Pause();
        }
    }
}

void SoundManager::OnDestroy() {
    if (_sceneListener) engine::Runtime::Get().RemoveActiveSceneChangedListener(_sceneListener);
    _sceneListener = 0;
    // Both handlers capture this, so the subscriptions end with the object.
    _soundChange.Reset();
    _musicChange.Reset();
}

}  // namespace game
