#pragma once
// Per-frame world-space submissions that are not components: camera-facing billboards for
// particles and effects. They are drawn in the transparent pass of every camera whose culling
// mask includes their layer, sorted back to front with transparent renderers.
//
// Submissions hold one frame: the queue is emptied in each Runtime frame just before late update,
// so submit every frame (LateUpdate or a FramePhase::LateUpdate system).
//
//   Billboard sparks[64] = {...};
//   RenderQueue::SubmitBillboards(sparkTexture, sparks, BillboardBlend::Additive);
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct Billboard {
    Vector3 position{0.0f};  ///< world space centre
    Vector2 size{1.0f};      ///< world units
    Color color{1.0f};
    float rotation = 0.0f;  ///< degrees, counter-clockwise on screen
};

enum class BillboardBlend { Alpha, Additive };

class RenderQueue {
public:
    struct BillboardBatch {
        std::shared_ptr<Texture> texture;  ///< null = white
        BillboardBlend blend = BillboardBlend::Alpha;
        int layer = 0;
        Rect uv{0, 0, 1, 1};
        std::vector<Billboard> billboards;
    };

    /// Queues billboards for this frame. `uv` selects part of the texture (sprite sheets).
    static void SubmitBillboards(std::shared_ptr<Texture> texture, std::span<const Billboard> billboards,
                                 BillboardBlend blend = BillboardBlend::Alpha, int layer = 0,
                                 const Rect& uv = Rect{0, 0, 1, 1});
    static const std::vector<BillboardBatch>& Billboards();
    static size_t BillboardCount();
    static void Clear();
};

}  // namespace engine
