#include "PhysicsFixture.h"
TEST_F(PhysicsFixture, Placeholder) {}
