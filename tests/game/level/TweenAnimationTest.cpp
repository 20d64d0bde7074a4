// Transform animations of scene objects: the tap block while they play, one-time animations,
// and where each kind leaves its transform.
#include "LevelFixture.h"

#include "game/level/TweenAnimation.h"

using namespace engine;
using namespace game;

namespace {
// The class named must be the one that declares the field, so _time is looked up under
// TweenAnimation even for a movement. T must be the field's exact type, since the address is cast
// without a check.
template <typename T>
void SetField(Object* o, const char* cls, const char* name, const T& value) {
    *static_cast<T*>(meta::Registry::Get().FindClass(cls)->FindField(name)->access(o)) = value;
}
}  // namespace

TEST_F(LevelFixture, MovementBlocksTapsWhilePlaying) {
    int taps = 0;
    auto* clickable = MakeClickable("Lid", {0, 0, 0}, &taps);
    auto* move = clickable->gameObject()->AddComponent<TweenMovement>();
    SetField(move, "TweenMovement", "_startPos", Vector3(0, 0, 0));
    SetField(move, "TweenMovement", "_position", Vector3(0, 2, 0));
    SetField(move, "TweenAnimation", "_time", 0.5f);
    int starts = 0, ends = 0;
    move->OnStart.AddListener([&] { ++starts; });
    move->OnEnd.AddListener([&] { ++ends; });

    move->Play();
    // The block is set by Play itself, before any frame has run.
    EXPECT_TRUE(clickable->animBlock);
    // 15 of the animation's 30 frames, so the tap lands halfway through.
    Seconds(0.25f);
    clickable->Click();
    EXPECT_EQ(taps, 0) << "taps during the animation are dropped";
    // Brings the total to 39 frames, past the end, so the block is lifted and the end event has
    // fired.
    Seconds(0.4f);
    EXPECT_FALSE(clickable->animBlock);
    EXPECT_EQ(clickable->transform()->LocalPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    clickable->Click();
    EXPECT_EQ(taps, 1);
}

TEST_F(LevelFixture, OneTimeAnimationIsSpentAfterItsFirstRun) {
    int taps = 0;
    auto* clickable = MakeClickable("Button", {0, 0, 0}, &taps);
    auto* scale = clickable->gameObject()->AddComponent<TweenScaling>();
    scale->OnlyOneTime = true;
    SetField(scale, "TweenAnimation", "_time", 0.1f);
    scale->Play();
    // Six frames cover one leg of the loop.
    Seconds(0.1f);
    EXPECT_LT(clickable->transform()->LocalScale().x, 1.0f) << "at the far end of its loop";
    // The way back takes another 0.1 s, and the rest is margin.
    Seconds(0.2f);
    EXPECT_NEAR(clickable->transform()->LocalScale().x, 1.0f, 1e-4f) << "a loop goes there and back";
    EXPECT_TRUE(scale->IsSpent());
    EXPECT_FALSE(clickable->animBlock);

    scale->Play();
    Seconds(0.5f);
    EXPECT_TRUE(clickable->animBlock) << "a spent animation blocks and never unblocks";
}

TEST_F(LevelFixture, RotationAddsToTheCurrentAnglesAndRestores) {
    auto* go = GameObject::Create("Wheel");
    go->transform()->SetEulerAngles({0, 30, 0});
    auto* rot = go->AddComponent<TweenRotation>();
    SetField(rot, "TweenRotation", "_rotation", Vector3(0, 45, 0));
    SetField(rot, "TweenAnimation", "_time", 0.2f);
    // Must come before Play, or the angle that SetStartValues returns to would not have been taken
    // yet.
    Frame();  // starts: remembers the rotation
    rot->Play();
    Seconds(0.3f);
    // The 45 degrees are added to the starting 30, giving 75.
    EXPECT_NEAR(go->transform()->EulerAngles().y, 75.0f, 0.01f);
    rot->SetStartValues();
    EXPECT_NEAR(go->transform()->EulerAngles().y, 30.0f, 0.01f);
}
