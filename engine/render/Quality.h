#pragma once
// Graphics quality levels. Each level sets real renderer settings; the settings screen steps
// through them by index and shows their names (localisation keys).
//   0 "Low":    75% resolution, no MSAA, no shadows
//   1 "Medium": full resolution, no MSAA, 1024 shadow map, soft shadows (four filtered taps)
//   2 "High":   full resolution, 4x MSAA, 2048 shadow map, soft shadows (one filtered tap: the
//               map's texels are fine enough that more taps change nothing on screen)
// On a software rasteriser every pixel is shaded on the CPU, so by default the renderer draws
// any level there without multisampling or an edge-smoothing pass and with a shadow map no
// larger than the screen (`ForSoftwareRasterizer`). With that path switched off
// (`SetCheapSoftwarePath(false)`, or BQ_SOFTWARE_GL_FULL=1 in the environment) High smooths
// edges with a post pass instead of multisampling.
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

    /// Whether software rasterisers get the cheap path (default on, unless BQ_SOFTWARE_GL_FULL=1).
    static bool CheapSoftwarePath();
    static void SetCheapSoftwarePath(bool on);
    /// A level as drawn by a software rasteriser on the cheap path, for a scene of
    /// `width` x `height` pixels: no multisampling (hence no smoothing pass) and a shadow map
    /// with about one texel per screen pixel along the longer side, never more than the level's.
    static QualitySettings ForSoftwareRasterizer(const QualitySettings& level, int width, int height);
};

}  // namespace engine::render

namespace engine {
using render::Quality;
}
