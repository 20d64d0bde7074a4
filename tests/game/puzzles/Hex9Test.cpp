// The hex triangles: the pattern that wins, told once until a restart, the restart's taps, which
// tap flips a triangle now, and a hexagon short of triangles that never wins.
#include "PuzzleFixture.h"

#include "game/level/Clickable.h"
#include "game/puzzles/hex9/Hex9Puzzle.h"

using namespace engine;
using namespace game;

// Builds a hexagon whose triangles start hidden, each with one clickable that shows it and another
// that hides it. The lists share one index, so tris[k], shows[k] and hides[k] belong together.
// Tests set the triangles directly through Show and then call StateCheck themselves, because no
// tap is clicked.
class Hex9Play : public PuzzleFixture {
protected:
    Hex9Puzzle* hex = nullptr;
    std::vector<GameObject*> tris;
    std::vector<Clickable*> shows, hides;
    int wins = 0;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterHex9Types();
    }
    void Build(int count = 6) {
        auto* root = GameObject::Create("Hex");
        root->SetActive(false);
        hex = root->AddComponent<Hex9Puzzle>();
        for (int k = 0; k < count; ++k) {
            auto* tri = GameObject::Create("Triangle" + std::to_string(k), root->transform());
            tri->SetActive(false);
            auto* tap = GameObject::Create("Tap" + std::to_string(k), root->transform());
            shows.push_back(tap->AddComponent<Clickable>());
            // The hiding tap is a child of the showing one; FlipperOf is expected to find it there
            // for a triangle that is shown.
            hides.push_back(GameObject::Create("Untap", tap->transform())->AddComponent<Clickable>());
            hex->triangles.emplace_back(tri);
            hex->trianglesInteracts.emplace_back(tap);
            tris.push_back(tri);
        }
        hex->OnComplete.AddListener([this] { ++wins; });
        // Activated only once the lists and the win listener are filled.
        root->SetActive(true);
    }
    void Show(std::initializer_list<int> ks) {
        // Everything is hidden first, so a triangle not named is off whatever an earlier call left
        // on.
        for (int k = 0; k < static_cast<int>(tris.size()); ++k) tris[k]->SetActive(false);
        for (int k : ks) tris[k]->SetActive(true);
    }
};

TEST_F(Hex9Play, OnlyTheExactPatternWins) {
    Build();
    struct Case {
        std::initializer_list<int> shown;
        bool wins;
    };
    // {1, 2, 3, 5} is the pattern. The others are one short of it, one over it on either side, its
    // exact opposite, nothing and everything, so a check that only looks for the wanted triangles
    // would fail on the extra ones.
    const Case cases[] = {
        {{1, 2, 3, 5}, true},      {{}, false},          {{1, 2, 3}, false},
        {{0, 1, 2, 3, 5}, false},  {{1, 2, 3, 4, 5}, false}, {{0, 4}, false},
        {{0, 1, 2, 3, 4, 5}, false},
    };
    for (const auto& c : cases) {
        // A win is told once until a restart, so without this a win in one case would silence the
        // next. The count is cleared after it, so only StateCheck can add to it.
        hex->Restart();
        wins = 0;
        Show(c.shown);
        hex->StateCheck();
        // An empty list has no first element to read, hence the -1.
        EXPECT_EQ(wins, c.wins ? 1 : 0) << "shown: " << c.shown.size() << " triangles, first " << (c.shown.size() ? *c.shown.begin() : -1);
    }
}

TEST_F(Hex9Play, TheWinIsToldOnceUntilARestart) {
    Build();
    Show({1, 2, 3, 5});
    hex->StateCheck();
    // The check in between sees a broken pattern, which must not arm the win again; only Restart
    // does that.
    tris[1]->SetActive(false);
    hex->StateCheck();
    tris[1]->SetActive(true);
    hex->StateCheck();
    EXPECT_EQ(wins, 1) << "a triangle taken away and put back after the win hands out nothing more";
    hex->Restart();
    Show({1, 2, 3, 5});
    hex->StateCheck();
    EXPECT_EQ(wins, 2);
}

TEST_F(Hex9Play, ARestartHidesEveryTriangleAndGivesEachItsShowingTap) {
    Build();
    Show({0, 3});
    // Puts every tap in the opposite of its restart state, so the restart has to set both kinds
    // and not just leave them alone.
    for (auto* c : shows) c->SetEnabled(false);
    for (auto* c : hides) c->SetEnabled(true);
    hex->Restart();
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(tris[k]->ActiveSelf()) << k;
        EXPECT_TRUE(shows[k]->Enabled) << k;
        EXPECT_FALSE(hides[k]->Enabled) << k;
    }
}

TEST_F(Hex9Play, TheNextFlipIsTheFirstTriangleOffThePatternOnItsCurrentTap) {
    Build();
    Show({1, 2, 3, 5});
    EXPECT_EQ(hex->NextToFlip(), -1);
    // Triangle 0 is shown but not in the pattern, and 2, 3 and 5 are missing; the lowest index
    // wins whether the triangle is to be hidden or shown. With {1} alone, 0 and 1 are right and 2
    // is next.
    Show({0, 1});
    EXPECT_EQ(hex->NextToFlip(), 0);
    EXPECT_EQ(hex->FlipperOf(0), hides[0]) << "a shown triangle is hidden by its target's child";
    Show({1});
    EXPECT_EQ(hex->NextToFlip(), 2);
    EXPECT_EQ(hex->FlipperOf(2), shows[2]);
}

TEST_F(Hex9Play, AHexagonShortOfTrianglesNeverWinsAndDoesNotFail) {
    // Five triangles are numbered 0 to 4, so the pattern's triangle 5 does not exist. {1, 2, 3} is
    // the nearest stand to a win, and NextToFlip gives -1 here as it does on a solved board.
    Build(5);
    EXPECT_TRUE(hex->Broken());
    Show({1, 2, 3});
    hex->StateCheck();
    hex->Restart();
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(hex->NextToFlip(), -1);
}
