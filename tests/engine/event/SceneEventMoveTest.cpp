#include "engine/event/SceneEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Holder {
    engine::SceneEvent<> onDone;
    engine::SceneEvent<int> onValue;
};
}  // namespace

// Holders kept in a growing vector are moved on reallocation; their code listeners must survive,
// while a copy (Instantiate) starts without them.
TEST(SceneEventMove, MovingKeepsCodeListenersAndCopyingDoesNot) {
    int done = 0, sum = 0;
    std::vector<Holder> holders;
    holders.emplace_back();
    holders[0].onDone.AddListener([&] { ++done; });
    holders[0].onValue.AddListener([&](const int& v) { sum += v; });
    for (int i = 0; i < 16; ++i) holders.emplace_back();  // forces reallocation
    holders[0].onDone.Invoke();
    holders[0].onValue.Invoke(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sum, 5);
    Holder copy = holders[0];
    copy.onDone.Invoke();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(copy.onDone.ListenerCount(), 0u);
}
