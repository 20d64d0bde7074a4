// 2D draw list ordering and batching, billboard queue lifetime, letterboxing, quality levels.
#include "engine/core/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(DrawList2D, DrawOrderAndBatches) {
    auto& list = DrawList2D::Get();
    list.Clear();
    auto a = Texture::Create(2, 2), b = Texture::Create(2, 2);
    Rect clip{0, 0, 50, 50};
    list.AddRect(a, {0, 0, 10, 10}, Color(1), 5);
    list.AddRect(b, {0, 0, 10, 10}, Color(1), 1);
    list.AddRect(a, {0, 0, 10, 10}, Color(1), 5);  // same key: after the first, merges with it
    list.AddRect(a, {0, 0, 10, 10}, Color(1), 5, Rect{0, 0, 1, 1}, &clip);
    Rect empty{0, 0, 0, 10};
    list.AddRect(a, {0, 0, 10, 10}, Color(1), 9, Rect{0, 0, 1, 1}, &empty);  // clipped away
    ASSERT_EQ(list.Items().size(), 4u);
    auto sorted = list.Sorted();
    EXPECT_EQ(sorted[0]->texture, b);
    EXPECT_LT(sorted[1]->sequence, sorted[2]->sequence);
    EXPECT_FALSE(sorted[2]->clip.has_value());
    EXPECT_EQ(list.BatchCount(), 3);  // b | a a | a clipped
    for (const auto* item : sorted) EXPECT_EQ(item->indexCount, 6u);
    list.Clear();
}

// Items move back into an earlier draw with their texture only past items they do not overlap.
TEST(DrawList2D, BatchesKeepThePictureOfDrawingInOrder) {
    auto& list = DrawList2D::Get();
    auto a = Texture::Create(2, 2), b = Texture::Create(2, 2);
    struct Case {
        const char* name;
        float step;  // x distance between neighbouring 10x10 rects
        int batches;
    } cases[] = {
        {"apart: all a, then all b", 20.0f, 2},
        {"overlapping: one draw per item", 5.0f, 6},
        {"touching edges do not overlap", 10.0f, 2},
    };
    for (const Case& c : cases) {
        list.Clear();
        for (int i = 0; i < 6; ++i) list.AddRect(i % 2 ? b : a, {c.step * float(i), 0, 10, 10}, Color(1), 0);
        auto batches = list.Batches();
        ASSERT_EQ(int(batches.size()), c.batches) << c.name;
        // Every item drawn once; the items of a batch keep their order.
        size_t total = 0;
        for (const auto& batch : batches) {
            total += batch.items.size();
            for (size_t k = 1; k < batch.items.size(); ++k)
                EXPECT_LT(batch.items[k - 1]->sequence, batch.items[k]->sequence) << c.name;
        }
        EXPECT_EQ(total, 6u) << c.name;
    }
    // A label over a button stays after it even though an earlier draw has the label's texture.
    list.Clear();
    list.AddRect(b, {0, 0, 10, 10}, Color(1), 0);    // label 1
    list.AddRect(a, {20, 0, 10, 10}, Color(1), 0);   // button 2
    list.AddRect(b, {22, 2, 4, 4}, Color(1), 0);     // label 2, on button 2
    auto batches = list.Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].texture, b.get());
    list.Clear();
}

TEST(DrawList2D, TrianglesKeepTheirOwnIndicesAndDropStrays) {
    auto& list = DrawList2D::Get();
    list.Clear();
    Vertex2D v[3] = {{{0, 0}}, {{1, 0}}, {{0, 1}}};
    uint32_t idx[5] = {0, 1, 2, 7, 1};  // a trailing partial triangle is ignored
    list.AddTriangles(nullptr, v, idx, 0);
    list.AddTriangles(nullptr, v, idx, 0);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[1].firstVertex, 3u);
    EXPECT_EQ(list.Items()[1].indexCount, 3u);
    EXPECT_EQ(list.Indices()[3], 0u) << "indices stay relative to the item";
    list.Clear();
}

TEST(RenderQueue, BillboardsLastOneFrameAndShareBatches) {
    Runtime::Get().Reset();
    Billboard bb[2];
    RenderQueue::SubmitBillboards(nullptr, bb);
    RenderQueue::SubmitBillboards(nullptr, bb);
    RenderQueue::SubmitBillboards(nullptr, bb, BillboardBlend::Additive);
    EXPECT_EQ(RenderQueue::Billboards().size(), 2u);
    EXPECT_EQ(RenderQueue::BillboardCount(), 6u);
    DrawList2D::Get().AddRect(nullptr, {0, 0, 1, 1}, Color(1), 0);
    Runtime::Get().Tick(1.0f / 60.0f);
    EXPECT_EQ(RenderQueue::BillboardCount(), 0u);
    EXPECT_TRUE(DrawList2D::Get().Empty());
}

TEST(Window, LetterboxKeepsSixteenByNineCentred) {
    struct Case {
        int w, h;
        Rect expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {2560, 1440, {0, 0, 2560, 1440}},    // high-DPI drawable
        {1280, 1024, {0, 152, 1280, 720}},   // taller: bars top and bottom
        {2000, 720, {360, 0, 1280, 720}},    // wider: bars left and right
        {1, 1, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(Window::LetterboxRect(c.w, c.h), c.expected);
    }
    EXPECT_FALSE(Window::IsOpen());
    EXPECT_FALSE(Window::SaveScreenshot("/tmp/never.png")) << "headless: nothing to save";
}

TEST(Quality, LevelsClampAndChangeRealSettings) {
    EXPECT_EQ(Quality::Count(), 3);
    Quality::Set(99);
    EXPECT_EQ(Quality::Level(), 2);
    Quality::Set(-3);
    EXPECT_EQ(Quality::Level(), 0);
    EXPECT_FALSE(Quality::Current().shadows);
    EXPECT_LT(Quality::Current().resolutionScale, 1.0f);
    Quality::Set(2);
    EXPECT_TRUE(Quality::Current().shadows);
    EXPECT_GT(Quality::Current().msaaSamples, Quality::Get(0).msaaSamples);
    EXPECT_EQ(Quality::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
}

}  // namespace
