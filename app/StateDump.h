#pragma once
// A text picture of the world for comparing two runs: every object of every loaded scene with
// its active flag, transform and component types, in hierarchy order.
#include <string>

namespace app {

std::string DescribeWorld();
/// Writes DescribeWorld() to a file; false when it cannot be written.
bool WriteWorldState(const std::string& file);

}  // namespace app
