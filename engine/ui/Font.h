#pragma once
// Fonts for labels. A font is a file (TrueType/OpenType, collections take their first face);
// glyphs a font lacks come from the fallback chain (a Latin/Cyrillic display font, then a CJK
// font that also covers Latin, Cyrillic and Hangul), chosen per character.
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class Font {
public:
    /// Loads a font by file path or content path; cached. A missing or broken file logs one
    /// line and gives the default font.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The default display font (first of the fallback chain).
    static std::shared_ptr<Font> Default();
    /// Fonts tried, in order, for characters the label's own font lacks.
    static void SetFallbackChain(std::vector<std::string> paths);
    static const std::vector<std::string>& FallbackChain();

    const std::string& Path() const { return _path; }
    /// True when this stands in for a file that could not be loaded.
    bool IsFallback() const { return _fallback; }

    /// Internal face number in the font library (-1 = none).
    int LibraryId() const { return _id; }

    Font(std::string path, int id, bool fallback) : _path(std::move(path)), _id(id), _fallback(fallback) {}

private:
    std::string _path;
    int _id = -1;
    bool _fallback = false;
};

}  // namespace engine::ui
