#include "engine/render/Quality.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::render {

namespace {
const std::vector<QualitySettings>& Levels() {
    static const auto* levels = new std::vector<QualitySettings>{
        {"Low", 0.75f, 0, false, 1024, false, 1},
        {"Medium", 1.0f, 0, true, 1024, true, 4},
        {"High", 1.0f, 4, true, 2048, true, 1},
    };
    return *levels;
}
int g_level = 2;

int& CheapPathSetting() {
    static int on = [] {
        const char* full = std::getenv("BQ_SOFTWARE_GL_FULL");
        return full && *full && std::strcmp(full, "0") != 0 ? 0 : 1;
    }();
    return on;
}
}  // namespace

int Quality::Count() { return static_cast<int>(Levels().size()); }
int Quality::Level() { return g_level; }
void Quality::Set(int level, bool) { g_level = std::clamp(level, 0, Count() - 1); }
const std::string& Quality::Name(int level) { return Get(level).name; }
std::vector<std::string> Quality::Names() {
    std::vector<std::string> out;
    for (const auto& l : Levels()) out.push_back(l.name);
    return out;
}
const QualitySettings& Quality::Current() { return Get(g_level); }
// An index outside the table picks the nearest level: Get(7) returns High and Get(-1) returns Low.
const QualitySettings& Quality::Get(int level) { return Levels()[size_t(std::clamp(level, 0, Count() - 1))]; }

bool Quality::CheapSoftwarePath() { return CheapPathSetting() != 0; }
void Quality::SetCheapSoftwarePath(bool on) { CheapPathSetting() = on ? 1 : 0; }

QualitySettings Quality::ForSoftwareRasterizer(const QualitySettings& level, int width, int height) {
    QualitySettings q = level;
    q.msaaSamples = 0;
    // The map spans about what the camera sees, so a texel per pixel of the longer side keeps
    // shadow edges as sharp as the frame; rounded to 64 so a resize by a few pixels keeps it.
    const int screen = (std::max({width, height, 256}) + 63) / 64 * 64;
    q.shadowMapSize = std::min(level.shadowMapSize, screen);
    return q;
}

}  // namespace engine::render
