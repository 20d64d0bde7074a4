#pragma once
// The conditions that expect and wait-until check. The runner answers log, object and scene
// itself; the subsystems that own windows, preferences, UI text, items and puzzles register
// providers for theirs, e.g.
//   ScriptConditions::Register("window", [](const std::vector<std::string>& args) { ... });
// A condition whose kind has no provider fails with "no provider for <kind> conditions".
#include "engine/script/ActionScript.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::script {

struct ConditionResult {
    bool met = false;
    /// What was found instead, for "expected ..., got <actual>" ("closed", "no object at X").
    std::string actual;
};

/// Receives the condition's parts after the kind, as ActionScript.h documents per kind.
using ConditionProvider = std::function<ConditionResult(const std::vector<std::string>& args)>;

class ScriptConditions {
public:
    /// Installs (or replaces) the provider of one kind.
    static void Register(const std::string& kind, ConditionProvider provider);
    static void Unregister(const std::string& kind);
    static bool Has(const std::string& kind);
    /// Asks the kind's provider; without one, not met with actual "no provider for K conditions".
    static ConditionResult Evaluate(const Condition& condition);
    /// Puts the built-in log, object, scene and text providers back and drops every other one.
    static void ResetToBuiltIns();
};

}  // namespace engine::script
