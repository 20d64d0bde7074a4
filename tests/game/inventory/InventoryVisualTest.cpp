// Pictures of the bar through the real drawing path (an offscreen GL window): the bar with a few
// items and a name showing, and an item's close-up over it. Frames go to
// <build>/visual/inventory_*.png for people to look at; the checks are coarse.
#include "InventoryFixture.h"
#include "tests/visual/VisualTest.h"

#include "game/inventory/UISpriteItem.h"

#include <filesystem>

namespace {

using inventory_test::LoadItem;

struct Rgb {
    int r, g, b;
};

class InventoryVisualTest : public inventory_test::BarFixture {
protected:
    void SetUp() override {
        if (!visual::OpenWindow(1280, 720)) GTEST_SKIP() << "no offscreen GL window";
        headlessScreen = false;
        BarFixture::SetUp();
    }
    std::vector<uint8_t> Shot(const std::string& name) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(visual::RenderFrame(rgba, w, h, 2));
        const std::string dir = BQ_VISUAL_OUT;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(visual::SavePng(dir + "/inventory_" + name + ".png", rgba, w, h));
        width = w;
        return rgba;
    }
    /// Colour at a point in window pixels, origin top left.
    Rgb At(const std::vector<uint8_t>& rgba, int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    /// The same for a screen point (origin bottom left).
    Rgb AtScreen(const std::vector<uint8_t>& rgba, engine::Vector2 p) const {
        return At(rgba, static_cast<int>(p.x), 720 - 1 - static_cast<int>(p.y));
    }
    int width = 0;
};

TEST_F(InventoryVisualTest, BarWithItemsAndACloseUp) {
    const int blade = Add("key_blade");
    Add("key_handle");
    Add("pebble");
    const int map = Add("map");
    Tap(CellCentre(blade));
    Seconds(0.6f);
    auto frame = Shot("bar");
    const Rgb sky = At(frame, 640, 100);
    const Rgb cellFace = AtScreen(frame, CellCentre(map) + engine::Vector2(0.0f, 62.0f));  // white cell rim area
    EXPECT_GT(cellFace.r + cellFace.g + cellFace.b, sky.r + sky.g + sky.b + 120)
        << "cells read brighter than the scene: " << cellFace.r << "," << cellFace.g << "," << cellFace.b;

    Tap(CellCentre(map));
    Seconds(0.3f);
    ASSERT_TRUE(game::UISpriteItem::Current()->gameObject()->ActiveSelf());
    frame = Shot("closeup");
    const Rgb water = At(frame, 640, 360 + 160);  // the map's blue shore, low in the picture
    EXPECT_GT(water.b, water.r + 20) << water.r << "," << water.g << "," << water.b;
    const Rgb dimmed = At(frame, 640, 60);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, sky.r + sky.g + sky.b) << "the scene behind the close-up is dimmed";
}

}  // namespace
