/*
 * Wraps libvorbisfile for two uses: one-shot calls that open a file, take its layout or all its
 * samples and close it again, and a reader that keeps the file open and refills a fixed window.
 * Both go through the same open and read helpers, which turn library codes into text and short
 * reads into full blocks. In the reader, Frame answers from the window and falls through to Fill
 * on a miss, which seeks if needed and decodes the next stretch.
 */
#include "engine/audio/detail/OggVorbis.h"

#include "engine/core/Log.h"

#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

namespace engine::audio::detail {

namespace {

// True only the first time a path is seen, since insert reports whether it added anything. Open
// and Fill share the set, so a file gets one log line in total, whichever of them fails first.
bool FirstReport(const std::string& file) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    return reported.insert(file).second;
}

std::string Describe(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not Vorbis audio";
        case OV_EBADHEADER: return "a broken Vorbis header";
        case OV_EVERSION: return "an unknown Vorbis version";
        case OV_EREAD: return "a read error";
        case OV_EFAULT: return "a decoder fault";
        default: return "an unreadable Ogg stream (" + std::to_string(code) + ")";
    }
}

// On success the caller owns vf and must ov_clear it; after a failure there is nothing to clear.
bool OpenFile(const std::string& path, OggVorbis_File& vf, std::string* error) {
    const int rc = ov_fopen(path.c_str(), &vf);
    if (rc != 0) {
        if (error) *error = Describe(rc);
        return false;
    }
    return true;
}

bool Layout(OggVorbis_File& vf, OggLayout& layout, std::string* error) {
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (!info || frames < 0 || info->channels < 1 || info->rate <= 0) {
        if (error) *error = "an Ogg stream without a readable length";
        return false;
    }
    layout = {info->channels, int(info->rate), int64_t(frames)};
    return true;
}

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

// Decodes up to `frames` frames into `out` (interleaved, `channels` channels); returns how many
// frames came, or -1 when the stream cannot go on. A hole in the data is skipped.
int64_t Read(OggVorbis_File& vf, int16_t* out, int64_t frames, int channels) {
    int64_t got = 0;
    int section = 0;
    while (got < frames) {
        // ov_read usually returns less than asked, hence the loop. With 2 channels, 4096 bytes are
        // 4096 / (2 * 2) = 1024 frames.
        const long bytes = ov_read(&vf, reinterpret_cast<char*>(out + got * channels),
                                   int((frames - got) * channels * 2), kBigEndian, 2, 1, &section);
        if (bytes == OV_HOLE) continue;
        // Frames already decoded are handed over first; -1 means that this call produced none.
        if (bytes < 0) return got > 0 ? got : -1;
        if (bytes == 0) break;
        got += bytes / (2 * channels);
    }
    return got;
}

}  // namespace

struct OggStreamReader::File {
    OggVorbis_File vf;
    bool open = false;
    ~File() {
        // Open allocates the File before trying the path, so a failed open destroys one whose vf
        // holds no stream.
        if (open) ov_clear(&vf);
    }
};

bool IsOgg(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in.gcount() == 4 && std::memcmp(head, "OggS", 4) == 0;
}

bool ReadOggLayout(const std::string& file, OggLayout& layout, std::string* error) {
    OggVorbis_File vf;
    if (!OpenFile(file, vf, error)) return false;
    const bool ok = Layout(vf, layout, error);
    ov_clear(&vf);
    return ok;
}

bool DecodeOgg(const std::string& file, OggLayout& layout, std::vector<int16_t>& samples, std::string* error) {
    OggVorbis_File vf;
    if (!OpenFile(file, vf, error)) return false;
    bool ok = Layout(vf, layout, error);
    if (ok) {
        samples.resize(size_t(layout.frames) * size_t(layout.channels));
        const int64_t got = Read(vf, samples.data(), layout.frames, layout.channels);
        if (got < 0) {
            if (error) *error = "the Vorbis data cannot be decoded";
            ok = false;
        } else {
            // layout.frames keeps the declared total, so the real length comes from the sample
            // count.
            samples.resize(size_t(got) * size_t(layout.channels));  // a cut-off file plays what it has
        }
    }
    ov_clear(&vf);
    return ok;
}

std::unique_ptr<OggStreamReader> OggStreamReader::Open(const std::string& path, int channels, int rate) {
    auto file = std::make_unique<File>();
    std::string error;
    if (!OpenFile(path, file->vf, &error)) {
        if (FirstReport(path)) Log::Error("Audio: cannot stream '{}': {}", path, error);
        return nullptr;
    }
    file->open = true;
    const vorbis_info* info = ov_info(&file->vf, -1);
    if (!info || info->channels != channels || info->rate != rate) {
        if (FirstReport(path)) Log::Error("Audio: cannot stream '{}': its layout changed since it loaded", path);
        // The File's destructor closes the stream here, because open is already set.
        return nullptr;
    }
    return std::unique_ptr<OggStreamReader>(new OggStreamReader(std::move(file), path, channels));
}

OggStreamReader::OggStreamReader(std::unique_ptr<File> file, std::string path, int channels)
    : _file(std::move(file)), _path(std::move(path)), _channels(channels),
      _window(size_t(kWindowFrames) * size_t(channels)) {}

OggStreamReader::~OggStreamReader() = default;

const int16_t* OggStreamReader::Fill(int64_t i) {
    if (_broken || i < 0) return nullptr;
    // Straight playback never seeks: after a full window from 0, frame 4096 equals _decoderAt. A
    // loop back to frame 0 does not, so it seeks.
    if (i != _decoderAt) {
        if (ov_pcm_seek(&_file->vf, i) != 0) return nullptr;  // past the end
        _decoderAt = i;
    }
    const int64_t got = Read(_file->vf, _window.data(), kWindowFrames, _channels);
    if (got <= 0) {
        // Zero is just the end of the stream, and a later seek back still works; a negative result
        // sets _broken, which refuses every later refill.
        if (got < 0) {
            _broken = true;
            if (FirstReport(_path)) Log::Error("Audio: '{}' stopped decoding at frame {}; silence from there", _path, i);
        }
        _windowFrames = 0;
        return nullptr;
    }
    _windowStart = i;
    _windowFrames = got;
    _decoderAt = i + got;
    return _window.data();
}

}  // namespace engine::audio::detail
