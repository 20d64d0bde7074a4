/*
 * Collects billboards into one process-wide list of batches. Submitting also makes sure the frame
 * system that calls Clear is registered, so batches do not pile up from frame to frame.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/RenderInternal.h"

namespace engine {

namespace {
std::vector<RenderQueue::BillboardBatch>& Batches() {
    static auto* list = new std::vector<RenderQueue::BillboardBatch>();
    return *list;
}
}  // namespace

void RenderQueue::SubmitBillboards(std::shared_ptr<Texture> texture, std::span<const Billboard> billboards,
                                   BillboardBlend blend, int layer, const Rect& uv) {
    render::EnsureFrameSystems();
    if (billboards.empty()) return;
    auto& batches = Batches();
    // Consecutive submissions with the same look share a batch.
    if (!batches.empty()) {
        auto& last = batches.back();
        // Only the last batch is compared, which keeps submission order: looks A, A, B, A give
        // three batches, not two.
        if (last.texture == texture && last.blend == blend && last.layer == layer && last.uv == uv) {
            last.billboards.insert(last.billboards.end(), billboards.begin(), billboards.end());
            return;
        }
    }
    batches.push_back(BillboardBatch{std::move(texture), blend, layer, uv, {billboards.begin(), billboards.end()}});
}

// This is the live list, so a later submission or Clear can invalidate references to its batches.
const std::vector<RenderQueue::BillboardBatch>& RenderQueue::Billboards() { return Batches(); }

size_t RenderQueue::BillboardCount() {
    size_t n = 0;
    for (const auto& b : Batches()) n += b.billboards.size();
    return n;
}

void RenderQueue::Clear() { Batches().clear(); }

}  // namespace engine
