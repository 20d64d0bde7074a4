#pragma once
// A label: UTF-8 text in a font and size, aligned to one of nine anchors in its rectangle,
// wrapped by words (by character in CJK), with overflow rules, an optional best fit between a
// minimum and a maximum size, line spacing and the markup of RichText.h. Glyphs come from the
// shared atlas; a label only rebuilds its mesh when its text, settings or size change.
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

#include <memory>
#include <string>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };

/// A per-character displacement for animated labels, about the character's centre on the
/// baseline, in canvas units and degrees.
struct CharacterTransform {
    Vector2 offset{0.0f};
    Vector2 scale{1.0f};
    float rotation = 0.0f;
    float alpha = 1.0f;
};
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    friend void RegisterTypes();
    Text();
    const char* TypeName() const override { return "Text"; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    /// What the label shows: the text without its markup.
    std::string ShownText() const;

    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode HorizontalOverflow() const { return _hWrap; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return _vWrap; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool value);

    /// Best fit: the largest size between min and max at which the text fits its rectangle.
    bool ResizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool value);
    int ResizeTextMinSize() const { return _minSize; }
    int ResizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextMinSize(int size);
    void SetResizeTextMaxSize(int size);

    /// The size used by the last layout (differs from FontSize under best fit).
    int CachedFontSize();
    /// Lines of the last layout (after truncation).
    int LineCount();

    /// Characters shown (markup removed), for per-character animation.
    int CharacterCount();
    void SetCharacterTransform(int index, const CharacterTransform& t);
    CharacterTransform GetCharacterTransform(int index) const;
    void ResetCharacterTransforms();

    /// Lays the text out now (if anything changed) and returns the layout, in font pixels.
    const TextLayout& Layout();

    void PopulateMesh(UIMesh& mesh) override;
    bool MeshStale() const override;
    std::shared_ptr<Texture> MainTexture() const override;
    float PreferredWidth() override;
    float PreferredHeight() override;

private:
    void Dirty();
    float PixelsPerUnit() const;
    std::vector<int> Chain() const;
    void Relayout(float width, float height, float ppu);
    bool Fits(int px, float widthPx, float heightPx);

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _hWrap = HorizontalWrapMode::Wrap;
    VerticalWrapMode _vWrap = VerticalWrapMode::Truncate;
    float _lineSpacing = 1.0f;
    bool _richText = true;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;

    // Layout cache
    std::vector<StyledChar> _chars;
    bool _charsDirty = true;
    bool _layoutDirty = true;
    float _layoutWidth = -1, _layoutHeight = -1, _layoutPpu = -1;
    uint64_t _meshGeneration = 0;
    TextLayout _layout;
    int _visibleLines = 0;
    TextLayout _scratch;
    std::vector<CharacterTransform> _charTransforms;
    float _prefWidth = -1.0f, _prefWidthPpu = -1.0f;
};

}  // namespace engine::ui
