/*
 * Holds the fixed table of graphics levels and the index of the active one, which starts at 2
 * (High). Name and Current both read the table through Get, which clamps its index.
 */
#include "engine/render/Quality.h"

#include <algorithm>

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

}  // namespace engine::render
