#pragma once
// A sound asset: samples decoded once, when the clip is loaded (never while it plays). Long
// files (music) are the exceptions: a long Ogg Vorbis file at the mixer rate is streamed (loading
// reads its layout; each voice on a sound device decodes a window of it at a time); a long
// mixer-ready WAV file is read whole when it starts on a sound device and freed when nothing
// plays it. Under the silent driver neither is ever decoded.
//
//   auto tap = AudioClip::Load("audio/button_click_1");  // cached by path; .wav/.ogg optional
//   source->PlayOneShot(tap.get(), 0.8f);
//
// Paths are tried as given, then under the content folder (BQ_CONTENT_DIR), then under the
// generated folder (BQ_GENERATED_DIR, where the synthesized sounds are written at build time).
// A missing or undecodable file logs one error naming it and gives an empty clip that plays
// silence for zero seconds.
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio::detail {
struct ClipData;
}

namespace engine {

class AudioClip final : public Object {
public:
    using Data = std::shared_ptr<const audio::detail::ClipData>;

    /// Loads (or returns the cached) clip for an asset path. Main thread only.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// Same, for a file already found (the asset database's loader); cached by `path`.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& file);
    /// A clip made from float samples in [-1, 1], interleaved, 1 or 2 channels.
    static std::shared_ptr<AudioClip> Create(std::string name, const std::vector<float>& samples,
                                             int channels = 1, int frequency = 44100);
    /// Forgets cached clips (clips still held elsewhere stay alive).
    static void ClearCache();

    /// Decodes a file into mixer-ready samples; safe on any thread (asset loaders may run it
    /// off the main thread). Returns null and fills `error` on failure.
    static Data Decode(const std::string& file, std::string* error = nullptr);
    /// The file an asset path names, or "" when none exists.
    static std::string ResolvePath(const std::string& path);

    AudioClip(std::string name, Data data, std::string path = {});
    ~AudioClip() override;

    const char* TypeName() const override { return "AudioClip"; }

    /// Seconds of sound.
    float Length() const;
    /// Sample frames (at Frequency()).
    int64_t Samples() const;
    int Channels() const;
    /// Samples per second as the mixer plays it.
    int Frequency() const;
    /// False for the empty clip given in place of a file that could not be loaded.
    bool IsValid() const { return _valid; }
    /// The asset path it was loaded from ("" for made clips).
    const std::string& Path() const { return _path; }

    /// The samples to start a voice with (reads a long track's samples if they are not in memory).
    Data SampleData() const;
    /// Whether the samples are in memory now (never for a streamed track).
    bool IsLoaded() const;

private:
    Data _data;
    std::string _deferredFile;  // set for long tracks whose samples are read on demand
    mutable std::weak_ptr<const audio::detail::ClipData> _live;
    std::string _path;
    bool _valid = false;
};

}  // namespace engine
