#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/Backend.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/audio/detail/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <unordered_map>

namespace engine {

namespace fs = std::filesystem;
using audio::detail::ClipData;
using audio::detail::kSampleRate;

namespace {

// The map is allocated once and not deleted, so it stays usable while other static objects are
// destroyed at exit.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<AudioClip>>;
    return *cache;
}

// A failing path is reported once per run, however often it is asked for again.
bool FirstFailure(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert().second is true only when the path was not in the set yet.
    return reported.insert(path).second;
}

// Judges by content, not by extension: a RIFF tag at byte 0 and WAVE at byte 8. A file that cannot
// be opened or has fewer than 12 bytes counts as not WAV.
bool IsWav(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[12] = {};
    in.read(head, 12);
    return in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

// Long sounds (music) are not decoded when they load: their samples are read when they are
// first played on a sound device and freed when the last voice playing them ends. Under the
// silent driver only their length is ever needed.
constexpr int64_t kDeferredBytes = 1 << 20;

// Builds a little-endian number from its last byte down: 0x44 0xAC gives 0xAC, then 0xAC44, which
// is 44100. More than 4 bytes would push the upper ones out of the result.
uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The length of a long WAV file that decodes straight to mixer-ready samples (16-bit PCM or
// IMA ADPCM at the mixer rate, mono or stereo), read from its chunk headers without touching the
// samples. Null for any other file, which is then decoded at once as before.
std::shared_ptr<ClipData> DeferrableWavHeader(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return nullptr;
    std::error_code ec;
    const auto fileSize = int64_t(fs::file_size(file, ec));
    if (ec) return nullptr;
    constexpr uint32_t kPcm = 1, kImaAdpcm = 0x11;
    uint32_t format = 0;
    int channels = 0;
    int64_t factFrames = -1;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return nullptr;
        const int64_t size = ReadLe(chunk + 4, 4);
        const int64_t at = int64_t(in.tellg());
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmtChunk[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmtChunk), 16)) return nullptr;
            format = ReadLe(fmtChunk, 2);
            channels = int(ReadLe(fmtChunk + 2, 2));
            const uint32_t bits = ReadLe(fmtChunk + 14, 2);
            const bool ready = ((format == kPcm && bits == 16) || (format == kImaAdpcm && bits == 4)) &&
                               (channels == 1 || channels == 2) && ReadLe(fmtChunk + 4, 4) == uint32_t(kSampleRate);
            if (!ready) return nullptr;
        } else if (std::memcmp(chunk, "fact", 4) == 0) {
            unsigned char count[4];
            if (size < 4 || !in.read(reinterpret_cast<char*>(count), 4)) return nullptr;
            factFrames = ReadLe(count, 4);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels == 0) return nullptr;
            const int64_t bytes = std::min(size, fileSize - at);  // a cut-off file plays what it has
            int64_t frames = bytes / (2 * channels);
            // ADPCM's length is the fact chunk's (its last block is padded), which the decoder
            // is told to honour; without one the file is decoded at once.
            if (format == kImaAdpcm) {
                if (factFrames < 0) return nullptr;
                const int64_t maxFrames = bytes * 2 / channels + 1;  // four bits a sample at most
                frames = std::min(factFrames, maxFrames);
            }
            if (frames * 2 * channels < kDeferredBytes) return nullptr;
            auto data = std::make_shared<ClipData>();
            data->channels = channels;
            data->frames = frames;
            return data;
        }
        in.seekg(at + size + (size & 1));  // chunks are padded to even sizes
    }
}

// A long Ogg Vorbis file at the mixer rate (music) is streamed: loading reads its layout, and
// each voice playing it decodes a window at a time. Null for anything else, decoded at once.
std::shared_ptr<ClipData> StreamableOgg(const std::string& file) {
    audio::detail::OggLayout layout;
    if (!audio::detail::IsOgg(file) || !audio::detail::ReadOggLayout(file, layout, nullptr)) return nullptr;
    if (layout.rate != kSampleRate || layout.channels < 1 || layout.channels > 2) return nullptr;
    if (layout.frames * 2 * layout.channels < kDeferredBytes) return nullptr;
    auto data = std::make_shared<ClipData>();
    data->channels = layout.channels;
    data->frames = layout.frames;
    data->streamFile = file;
    return data;
}

// Converts raw audio of any SDL format to 16-bit mono/stereo at the mixer rate.
std::shared_ptr<ClipData> Convert(const uint8_t* bytes, uint32_t len, SDL_AudioFormat format, int channels,
                                  int freq, std::string* error) {
    // Anything above two channels is mixed down to stereo.
    const int outChannels = channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // SDL answers -1 for an unsupported conversion, 0 when none is needed and 1 when the buffer
    // has to be converted.
    const int built =
        SDL_BuildAudioCVT(&cvt, format, Uint8(channels), freq, AUDIO_S16SYS, Uint8(outChannels), kSampleRate);
    if (built < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (built == 0) {
        // Already mixer-ready (every synthesized sound): one copy, no work buffer.
        auto data = std::make_shared<ClipData>();
        data->channels = outChannels;
        const auto* first = reinterpret_cast<const int16_t*>(bytes);
        // Keeps whole frames only: 10 bytes of stereo are 10 / 4 = 2 frames, so 4 samples are
        // copied and the last 2 bytes dropped.
        data->samples.assign(first,
                             first + len / (sizeof(int16_t) * size_t(outChannels)) * size_t(outChannels));
        data->CountFrames();
        return data;
    }
    // SDL converts in place, and intermediate steps can need more room than the input, so the
    // buffer is len_mult times as large.
    std::vector<uint8_t> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), bytes, len);
    cvt.buf = work.data();
    cvt.len = int(len);
    size_t outBytes = len;
    if (built == 1) {
        if (SDL_ConvertAudio(&cvt) < 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        // The converted size can differ from both the input size and the buffer size.
        outBytes = size_t(cvt.len_cvt);
    }
    auto data = std::make_shared<ClipData>();
    data->channels = outChannels;
    const size_t frameBytes = sizeof(int16_t) * size_t(outChannels);
    data->samples.resize(outBytes / frameBytes * size_t(outChannels));
    std::memcpy(data->samples.data(), work.data(), data->samples.size() * sizeof(int16_t));
    data->CountFrames();
    return data;
}

}  // namespace

// A path with an extension that names an existing file is returned unchanged; the rest go to the
// asset database, which may add .wav or .ogg. Its error text is dropped, so a caller learns of a
// failure only from the empty string.
std::string AudioClip::ResolvePath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    if (fs::path(path).has_extension() && fs::is_regular_file(path, ec)) return path;
    std::string error;
    fs::path found = AssetDatabase::Get().Resolve(path, {".wav", ".ogg"}, error);
    return found.string();
}

AudioClip::Data AudioClip::Decode(const std::string& file, std::string* error) {
    if (IsWav(file)) {
        // Compressed WAVs pad their last block; the fact chunk says where the sound ends, and a
        // loop must wrap there, not after the padding.
        static std::once_flag factHint;
        std::call_once(factHint, [] { SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate"); });
        SDL_AudioSpec wavFormat;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buf, &len)) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        auto data = Convert(buf, len, wavFormat.format, wavFormat.channels, wavFormat.freq, error);
        SDL_FreeWAV(buf);
        return data;
    }
    audio::detail::OggLayout layout;
    if (audio::detail::IsOgg(file) && audio::detail::ReadOggLayout(file, layout, nullptr)) {
        std::vector<int16_t> samples;
        if (!audio::detail::DecodeOgg(file, layout, samples, error)) return nullptr;
        return Convert(reinterpret_cast<const uint8_t*>(samples.data()), uint32_t(samples.size() * 2), AUDIO_S16SYS,
                       layout.channels, layout.rate, error);
    }
    // Other formats (another codec in an Ogg stream too) go through SDL_mixer's decoders, which
    // need an opened mixer.
    static std::mutex mixerDecode;
    std::lock_guard lock(mixerDecode);
    if (!audio::detail::EnsureMixerOpen()) {
        if (error) *error = "no decoder for this format (SDL_mixer could not be opened)";
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    auto data = Convert(chunk->abuf, chunk->alen, format, channels, freq, error);
    Mix_FreeChunk(chunk);
    return data;
}

// Looks in the cache before resolving, so a repeated load does no file search.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    return LoadFile(path, ResolvePath(path));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& file) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    const std::string name = fs::path(path).stem().string();
    std::shared_ptr<AudioClip> clip;
    if (auto streamed = file.empty() ? nullptr : StreamableOgg(file)) {
        clip = std::make_shared<AudioClip>(name, std::move(streamed), path);
        cache[path] = clip;
        return clip;
    }
    if (auto header = file.empty() ? nullptr : DeferrableWavHeader(file)) {
        clip = std::make_shared<AudioClip>(name, std::move(header), path);
        clip->_deferredFile = file;
        cache[path] = clip;
        return clip;
    }
    std::string error = "file not found";
    Data data = file.empty() ? nullptr : Decode(file, &error);
    if (data) {
        clip = std::make_shared<AudioClip>(name, std::move(data), path);
    } else {
        if (FirstFailure(path)) Log::Error("AudioClip: cannot load '{}': {}", path, error);
        clip = std::make_shared<AudioClip>(name, nullptr, path);
    }
    cache[path] = clip;
    return clip;
}

// Resamples by stepping through the input and blending neighbouring frames. The clip has no path
// and is not put in the cache.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples,
                                             int channels, int frequency) {
    channels = std::clamp(channels, 1, 2);
    auto data = std::make_shared<ClipData>();
    data->channels = channels;
    const size_t inFrames = samples.size() / size_t(channels);
    // Linear resampling is enough for made clips (tones and test signals).
    const double ratio = frequency > 0 ? double(frequency) / kSampleRate : 1.0;
    const size_t outFrames =
        frequency == kSampleRate ? inFrames : size_t(std::floor(double(inFrames) / ratio));
    data->samples.resize(outFrames * size_t(channels));
    for (size_t f = 0; f < outFrames; ++f) {
        const double src = double(f) * ratio;
        // Both indices stop at the last frame, so the tail repeats it instead of reading past the
        // end. With no input frames the loop does not run, so inFrames - 1 cannot wrap around.
        const size_t i0 = std::min(size_t(src), inFrames - 1);
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const float t = float(src - double(i0));
        for (int c = 0; c < channels; ++c) {
            const float s = samples[i0 * channels + c] * (1 - t) + samples[i1 * channels + c] * t;
            // Clamping comes before scaling, so out-of-range input saturates at 32767 or -32767
            // instead of overflowing.
            data->samples[f * channels + c] = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        }
    }
    data->CountFrames();
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

void AudioClip::ClearCache() {
    Cache().clear();
}

// _valid tests the member, not the parameter, which has been moved from by then; this works
// because _data is declared before _valid.
AudioClip::AudioClip(std::string name, Data data, std::string path)
    : Object(std::move(name)), _data(std::move(data)), _path(std::move(path)), _valid(_data != nullptr) {}

AudioClip::~AudioClip() = default;

// A deferred clip is decoded on the calling thread when no earlier decode is still held, so
// starting it can take a while. Overlapping voices share one copy through _live, which expires
// with its last owner; the next start then reads the file again. Under the silent driver the
// length-only data is returned.
AudioClip::Data AudioClip::SampleData() const {
    if (_deferredFile.empty() || AudioSystem::Driver() == AudioDriver::Silent) return _data;
    if (auto live = _live.lock()) return live;
    std::string error;
    Data decoded = Decode(_deferredFile, &error);
    if (!decoded) {
        if (FirstFailure(_path)) Log::Error("AudioClip: cannot load '{}': {}", _path, error);
        return _data;  // silence for as long as the sound would have lasted
    }
    _live = decoded;
    return decoded;
}

bool AudioClip::IsLoaded() const {
    if (_data && !_data->streamFile.empty()) return false;  // never whole in memory
    return _deferredFile.empty() ? _data != nullptr : !_live.expired();
}

int64_t AudioClip::Samples() const {
    return _data ? _data->Frames() : 0;
}
int AudioClip::Channels() const {
    return _data ? _data->channels : 0;
}
int AudioClip::Frequency() const {
    return kSampleRate;
}
float AudioClip::Length() const {
    return float(double(Samples()) / kSampleRate);
}

}  // namespace engine
