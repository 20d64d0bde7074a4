#pragma once
// Ogg Vorbis files: their layout read without decoding, whole decodes for short sounds, and a
// reader that decodes a long track a little at a time while a voice plays it, so music costs
// a few kilobytes of samples instead of megabytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio::detail {

struct OggLayout {
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
};

/// Whether the file starts like an Ogg stream.
bool IsOgg(const std::string& file);
/// The channels, rate and exact length of an Ogg Vorbis file, from its headers and last page.
bool ReadOggLayout(const std::string& file, OggLayout& layout, std::string* error);
/// Decodes a whole Ogg Vorbis file to interleaved 16-bit samples at its own rate.
bool DecodeOgg(const std::string& file, OggLayout& layout, std::vector<int16_t>& samples, std::string* error);

/// Reads one Ogg Vorbis file in windows of a few thousand frames, decoding forward and seeking
/// only when asked for a frame outside the window (a loop's wrap, a seek). Used on the audio
/// thread under the mixer's lock; a file that breaks mid-way plays silence from there on and is
/// reported once.
class OggStreamReader {
public:
    /// Opens a file whose layout is `channels` channels at `rate`; null (reported once per file)
    /// when it cannot be opened or no longer matches.
    static std::unique_ptr<OggStreamReader> Open(const std::string& file, int channels, int rate);
    ~OggStreamReader();
    OggStreamReader(const OggStreamReader&) = delete;
    OggStreamReader& operator=(const OggStreamReader&) = delete;

    /// The samples of frame `i` (channels of them), or null when the file cannot give it.
    const int16_t* Frame(int64_t i) {
        if (i >= _windowStart && i < _windowStart + _windowFrames)
            return _window.data() + size_t(i - _windowStart) * size_t(_channels);
        return Fill(i);
    }

    static constexpr int kWindowFrames = 4096;

private:
    struct File;
    OggStreamReader(std::unique_ptr<File> file, std::string path, int channels);
    const int16_t* Fill(int64_t i);

    std::unique_ptr<File> _file;
    std::string _path;
    int _channels = 1;
    std::vector<int16_t> _window;
    int64_t _windowStart = 0, _windowFrames = 0;
    int64_t _decoderAt = 0;  // the frame the decoder gives next
    bool _broken = false;
};

}  // namespace engine::audio::detail
