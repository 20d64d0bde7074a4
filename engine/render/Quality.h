#pragma once
// Graphics quality levels. Each level sets real renderer settings; the settings screen steps
// through them by index and shows their names (localisation keys).
//   0 "Low":    75% resolution, no MSAA, no shadows
//   1 "Medium": full resolution, no MSAA, 1024 shadow map, soft shadows (four filtered taps)
//   2 "High":   full resolution, 4x MSAA, 2048 shadow map, soft shadows (one filtered tap: the
//               map's texels are fine enough that more taps change nothing on screen)
// Where multisampling is slow (software rasterisers) High smooths edges with a post pass
// instead.
#include <string>
#include <vector>

namespace engine::render {

struct QualitySettings {
    std::string name;
    float resolutionScale = 1.0f;  ///< 3D scene resolution relative to the play area
    int msaaSamples = 0;           ///< 0 = off
    bool shadows = true;
    int shadowMapSize = 2048;
    bool softShadows = true;
    int shadowFilterTaps = 4;  ///< soft shadows: 4 bilinear comparisons per fragment, or 1
};

class Quality {
public:
    static int Count();
    static int Level();
    /// Applies a level (clamped to the valid range). `applyExpensiveChanges` is accepted for
    /// the settings code's sake; every change here is applied at the next frame either way.
    static void Set(int level, bool applyExpensiveChanges = true);
    static const std::string& Name(int level);
    static std::vector<std::string> Names();
    static const QualitySettings& Current();
    static const QualitySettings& Get(int level);
};

}  // namespace engine::render

namespace engine {
using render::Quality;
}
