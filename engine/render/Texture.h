#pragma once
// A 2D RGBA8 texture. The pixels always live on the CPU; the GL copy is made (or refreshed) the
// first time the texture is drawn with a GL context, so textures work headless too.
//
// Pixel rows are stored bottom row first, like texture coordinates: pixel (0, 0) is the lower
// left corner and uv (0, 0) samples it. Image files (top row first) are flipped on load;
// SetPixels takes a flag for top-down sources such as SDL surfaces.
//
//   auto atlas = Texture::Create(1024, 1024);                 // transparent black
//   atlas->SetPixels(x, y, w, h, glyphRgba, pitch, true);    // a top-down glyph bitmap
//   auto icon = Texture::Load("sprites/gem.png");            // cached by path; placeholder if missing
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture final : public Object {
public:
    /// A width x height texture from RGBA8 pixels (bottom row first), or transparent black.
    static std::shared_ptr<Texture> Create(int width, int height, const uint8_t* rgba = nullptr);
    /// Loads an image through SDL_image. The path is taken as given when it exists, else
    /// relative to the content folder (BQ_CONTENT_DIR). Loaded textures are cached by path. A
    /// missing or broken file logs one error naming it and gives the magenta placeholder.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// Decodes a PNG or JPEG held in memory (a downloaded picture). The picture's size is read
    /// from its header first: one of more than `maxPixels` pixels is refused before anything is
    /// decoded. Returns nullptr with the reason in `error` when it is refused or does not read.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, int64_t maxPixels, std::string& error);
    /// Width and height from a PNG or JPEG header; false when the bytes are neither.
    static bool ReadImageSize(const std::string& bytes, int& width, int& height);
    /// 1x1 white (the default _MainTex).
    static std::shared_ptr<Texture> White();
    /// Magenta/black checker shown in place of a texture that failed to load.
    static std::shared_ptr<Texture> Placeholder();
    /// Forgets cached file textures (those still held elsewhere stay alive).
    static void ClearCache();

    Texture(int width, int height);
    ~Texture() override;

    const char* TypeName() const override { return "Texture"; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// True for the placeholder given in place of a texture that could not be loaded.
    bool IsPlaceholder() const { return _placeholder; }
    /// The file it came from ("" for made textures).
    const std::string& Path() const { return _path; }

    /// RGBA8, bottom row first, Width() * Height() * 4 bytes.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Replaces every pixel (bottom row first).
    void SetPixels(const uint8_t* rgba);
    /// Copies a w x h block into the rectangle whose lower-left pixel is (x, y). `srcPitch` is
    /// the source's bytes per row (0 = w * 4). With `srcTopDown` the source's first row is its
    /// top row (SDL surfaces, image files). The block is clipped to the texture.
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba, int srcPitch = 0, bool srcTopDown = false);
    /// Resizes to width x height; pixels become transparent black.
    void Resize(int width, int height);

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode mode);
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode mode);
    /// Smaller copies for drawing far away or scaled down (on for image files; off for
    /// textures updated often, such as glyph atlases).
    bool Mipmaps() const { return _mipmaps; }
    void SetMipmaps(bool on);

    /// Bumped by every pixel or sampler change.
    uint64_t Version() const { return _version; }

    // Renderer internals: the GL texture name, uploading pending changes first (needs a
    // current GL context).
    unsigned GLHandle() const;

private:
    void MarkDirty(int x, int y, int w, int h);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Clamp;
    bool _mipmaps = false;
    bool _placeholder = false;
    std::string _path;
    uint64_t _version = 1;

    // GL state (touched only by the renderer)
    mutable unsigned _gl = 0;
    mutable uint64_t _glContext = 0;  // context generation the name belongs to
    mutable bool _glAll = true;       // whole image needs upload
    mutable bool _glSampler = true;
    mutable int _dirtyX0 = 0, _dirtyY0 = 0, _dirtyX1 = 0, _dirtyY1 = 0;  // pending sub-rectangle

    friend struct TextureAccess;
};

}  // namespace engine
