#pragma once
// Shared by the anim module's .cpp files only: JSON helpers, content file reading and the
// "say it once" warnings for missing clips, states and targets.
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::animdetail {

std::shared_ptr<AnimationClip> ParseClip(const nlohmann::json& j, std::string* error);
/// "Once", "Loop", "PingPong", "ClampForever", "Default" (case-insensitive); `fallback` otherwise.
AnimWrapMode ParseWrap(const nlohmann::json& j, AnimWrapMode fallback);
CurveInterpolation ParseInterp(const nlohmann::json& j, CurveInterpolation fallback);

/// Reads a content file: the path as given when it exists, else from the asset database's
/// content roots (".json" added when missing).
bool ReadContentFile(const std::string& path, std::string& text, std::string* resolved = nullptr);

/// Logs a warning the first time `key` is seen (process-wide).
void WarnOnce(const std::string& key, const std::string& message);
/// Forgets which warnings were given (tests).
void ResetWarnings();

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::animdetail
