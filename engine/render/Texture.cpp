/*
 * Keeps image pixels in CPU memory and mirrors them to an OpenGL texture only when one is asked
 * for. Images from files, memory or code end up in one bottom-up RGBA buffer, and edits to it only
 * record what changed: a dirty box, a whole-image flag or a sampler flag. GLHandle later turns
 * those records into the smallest upload that covers them and clears them. The context generation
 * ties each GL name to the context that made it, so a texture survives its window closing and is
 * uploaded again under the next one.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderInternal.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    // Never destroyed: textures may outlive static destruction order otherwise.
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Texture>>();
    return *cache;
}

// Clamps before rounding to the nearest step: 0.5 gives 127.5 and becomes 128, while 1.7 becomes
// 255 instead of wrapping.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

// The placeholder mark and the path are written only through this friend. Later pixel edits or a
// Resize leave both as they were.
struct TextureAccess {
    static void SetPlaceholder(Texture& t, std::string path) {
        t._placeholder = true;
        t._path = std::move(path);
    }
    static void SetPath(Texture& t, std::string path) { t._path = std::move(path); }
};

// Negative sizes become 0, which leaves an empty pixel buffer that the accessors and GLHandle
// allow for.
Texture::Texture(int width, int height) : _width(std::max(width, 0)), _height(std::max(height, 0)) {
    _pixels.assign(size_t(_width) * size_t(_height) * 4, 0);
}

// A GL name dies with its context, and a newer context may have given the same number to another
// texture. The name is therefore deleted only while its own generation is current.
Texture::~Texture() {
    if (_gl && _glContext == render::ContextGeneration()) glDeleteTextures(1, &_gl);
}

// A non-null `rgba` must hold width * height * 4 bytes, since no length is passed to check
// against.
std::shared_ptr<Texture> Texture::Create(int width, int height, const uint8_t* rgba) {
    auto t = std::make_shared<Texture>(width, height);
    if (rgba) t->SetPixels(rgba);
    return t;
}

// Built on first use and shared by every caller, so painting on it changes it for all of them.
std::shared_ptr<Texture> Texture::White() {
    static auto* white = [] {
        const uint8_t px[4] = {255, 255, 255, 255};
        auto t = Create(1, 1, px);
        t->SetName("White");
        return new std::shared_ptr<Texture>(t);
    }();
    return *white;
}

std::shared_ptr<Texture> Texture::Placeholder() {
    static auto* placeholder = [] {
        const int n = 8;
        auto t = std::make_shared<Texture>(n, n);
        // Halving the coordinates makes squares of 2 x 2 pixels: (1, 1) gives 0 + 0, even, so
        // magenta; (3, 0) gives 1 + 0, odd, so black.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                t->SetPixel(x, y, ((x / 2 + y / 2) & 1) ? Color(0, 0, 0, 1) : Color(1, 0, 1, 1));
        t->SetFilter(FilterMode::Point);
        t->SetWrap(WrapMode::Repeat);
        t->SetName("Placeholder");
        TextureAccess::SetPlaceholder(*t, "");
        return new std::shared_ptr<Texture>(t);
    }();
    return *placeholder;
}

// The cache key is the path exactly as passed, so two spellings of one file give two textures.
// Failures are cached too: a missing file is tried and logged once, until ClearCache.
std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    std::string file = render::ResolveContentPath(path);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    std::shared_ptr<Texture> tex;
    if (!rgba) {
        Log::Error("Texture '{}' could not be loaded ({}); showing the placeholder", path, IMG_GetError());
        // A placeholder of its own, so the name in logs and IsPlaceholder tell which one failed.
        tex = Create(Placeholder()->Width(), Placeholder()->Height(), Placeholder()->Pixels().data());
        tex->SetFilter(FilterMode::Point);
        tex->SetWrap(WrapMode::Repeat);
        TextureAccess::SetPlaceholder(*tex, path);
    } else {
        tex = std::make_shared<Texture>(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        // SDL may pad its rows, so the surface's own pitch is passed rather than width * 4.
        tex->SetPixels(0, 0, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch, true);
        SDL_UnlockSurface(rgba);
        TextureAccess::SetPath(*tex, path);
        tex->SetMipmaps(true);
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    tex->SetName(path);
    cache.emplace(path, tex);
    return tex;
}

// Reads only header bytes, and positions past the end count as 0. The outputs can be written even
// when the result is false, so use them only on true.
bool Texture::ReadImageSize(const std::string& bytes, int& width, int& height) {
    auto byte = [&](size_t i) { return i < bytes.size() ? unsigned(static_cast<unsigned char>(bytes[i])) : 0u; };
    auto be16 = [&](size_t i) { return (byte(i) << 8) | byte(i + 1); };
    auto be32 = [&](size_t i) { return (be16(i) << 16) | be16(i + 2); };
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes and the chunk length 4, so IHDR starts at 12, the width at 16
    // and the height at 20. Bytes 00 00 01 00 read as 256.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPng, 8) == 0 && bytes.compare(12, 4, "IHDR") == 0) {
        const uint32_t w = be32(16), h = be32(20);
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
        width = int(w);
        height = int(h);
        return true;
    }
    // JPEG: walk the markers up to the first start-of-frame, which holds the size.
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
    size_t i = 2;
    // The size of a frame header ends at i + 8, so this bound keeps every read in the loop inside
    // the data.
    while (i + 9 < bytes.size()) {
        if (byte(i) != 0xFF) return false;
        const unsigned marker = byte(i + 1);
        // Extra 0xFF bytes may pad the gap before a marker, so move one byte and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers carry no length field; reading one would jump to a wrong place.
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone) {
            i += 2;
            continue;
        }
        const unsigned length = be16(i + 2);
        if (length < 2) return false;
        // C4, C8 and CC lie in the same range but are not frame headers, so they hold no size.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            height = int(be16(i + 5));
            width = int(be16(i + 7));
            return width > 0 && height > 0;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20.
        i += 2 + length;
    }
    return false;
}

// The result is neither cached nor given a path, and mipmaps stay off, unlike with Load. `error`
// is written only on failure.
std::shared_ptr<Texture> Texture::Decode(const std::string& bytes, int64_t maxPixels, std::string& error) {
    int w = 0, h = 0;
    if (!ReadImageSize(bytes, w, h)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    // Both sides fit in 31 bits, so the 64-bit product cannot overflow. With a limit of 1000000,
    // 1000 x 1000 passes and 1001 x 1000 is refused.
    if (int64_t(w) * int64_t(h) > maxPixels) {
        error = fmt::format("{} x {} pixels is more than {}", w, h, maxPixels);
        return nullptr;
    }
    // The stream reads `bytes` in place without copying; the 1 below makes IMG_Load_RW close it,
    // on failure as well.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    std::shared_ptr<Texture> tex;
    // The header may lie about the size; what was decoded must agree with it.
    if (!rgba || rgba->w != w || rgba->h != h) {
        error = rgba ? "the picture's size does not match its header" : std::string("does not decode: ") + IMG_GetError();
    } else {
        tex = std::make_shared<Texture>(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        tex->SetPixels(0, 0, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch, true);
        SDL_UnlockSurface(rgba);
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    return tex;
}

// A later Load of the same path reads the file again and returns a new object, not the one others
// may still hold.
void Texture::ClearCache() { Cache().clear(); }

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color(0.0f);
    const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    MarkDirty(x, y, 1, 1);
}

void Texture::SetPixels(const uint8_t* rgba) {
    if (!rgba) return;
    std::memcpy(_pixels.data(), rgba, _pixels.size());
    MarkDirty(0, 0, _width, _height);
}

// Clips first, then finds the matching source row and column. A 3 x 3 top-down block at (-1, 2) on
// a 4 x 4 texture keeps x 0..1 and y 2..3; row y = 2 comes from source row 2, skipping one pixel
// (4 bytes).
void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba, int srcPitch, bool srcTopDown) {
    if (!rgba || w <= 0 || h <= 0) return;
    if (srcPitch <= 0) srcPitch = w * 4;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, _width), y1 = std::min(y + h, _height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int ty = y0; ty < y1; ++ty) {
        int row = ty - y;  // row of the block, counted from its bottom
        int srcRow = srcTopDown ? (h - 1 - row) : row;
        const uint8_t* src = rgba + size_t(srcRow) * srcPitch + size_t(x0 - x) * 4;
        std::memcpy(&_pixels[(size_t(ty) * _width + x0) * 4], src, size_t(x1 - x0) * 4);
    }
    MarkDirty(x0, y0, x1 - x0, y1 - y0);
}

// The GL image has the old size, so a partial update cannot fit it and the whole image is sent
// again.
void Texture::Resize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _pixels.assign(size_t(_width) * size_t(_height) * 4, 0);
    _glAll = true;
    ++_version;
}

void Texture::SetFilter(FilterMode mode) {
    _filter = mode;
    _glSampler = true;
    ++_version;
}

void Texture::SetMipmaps(bool on) {
    _mipmaps = on;
    _glSampler = true;
    _glAll = true;
    ++_version;
}

void Texture::SetWrap(WrapMode mode) {
    _wrap = mode;
    _glSampler = true;
    ++_version;
}

// Keeps one box around all pending edits, so distant edits cost more: pixels (1, 1) and (10, 5)
// give a 10 x 5 box. Callers pass rectangles already clipped to the texture, because GLHandle uses
// the box unchecked.
void Texture::MarkDirty(int x, int y, int w, int h) {
    ++_version;
    if (_glAll) return;
    if (_dirtyX1 <= _dirtyX0 || _dirtyY1 <= _dirtyY0) {
        _dirtyX0 = x, _dirtyY0 = y, _dirtyX1 = x + w, _dirtyY1 = y + h;
    } else {
        _dirtyX0 = std::min(_dirtyX0, x), _dirtyY0 = std::min(_dirtyY0, y);
        _dirtyX1 = std::max(_dirtyX1, x + w), _dirtyY1 = std::max(_dirtyY1, y + h);
    }
}

// Without a context this returns 0 and keeps the pending changes for later. Otherwise it leaves
// the texture bound to the active texture unit.
unsigned Texture::GLHandle() const {
    uint64_t ctx = render::ContextGeneration();
    if (ctx == 0) return 0;
    if (_gl == 0 || _glContext != ctx) {
        glGenTextures(1, &_gl);
        _glContext = ctx;
        _glAll = true;
        _glSampler = true;
    }
    glBindTexture(GL_TEXTURE_2D, _gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Noted before the flags are cleared, because the mipmap step below still needs to know.
    bool uploaded = _glAll || (_dirtyX1 > _dirtyX0 && _dirtyY1 > _dirtyY0);
    if (_glAll) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(_width, 1), std::max(_height, 1), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, _pixels.empty() ? nullptr : _pixels.data());
        _glAll = false;
    } else if (_dirtyX1 > _dirtyX0 && _dirtyY1 > _dirtyY0) {
        // The box is a window into full-width rows, so GL must step by the texture's width. It is
        // set back to 0 afterwards, or later uploads would use this stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, _width);
        const uint8_t* start = &_pixels[(size_t(_dirtyY0) * _width + _dirtyX0) * 4];
        glTexSubImage2D(GL_TEXTURE_2D, 0, _dirtyX0, _dirtyY0, _dirtyX1 - _dirtyX0, _dirtyY1 - _dirtyY0, GL_RGBA,
                        GL_UNSIGNED_BYTE, start);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (_mipmaps && (uploaded || _glSampler)) glGenerateMipmap(GL_TEXTURE_2D);
    _dirtyX0 = _dirtyY0 = _dirtyX1 = _dirtyY1 = 0;
    if (_glSampler) {
        GLint filter = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint wrap = _wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // A mipmap filter on a texture without smaller levels makes it incomplete in GL, so it is
        // chosen only when mipmaps are on. Magnifying never uses them.
        GLint minFilter = !_mipmaps ? filter : (_filter == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        _glSampler = false;
    }
    return _gl;
}

}  // namespace engine
