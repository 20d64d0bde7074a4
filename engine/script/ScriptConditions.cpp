/*
 * Answers script checks by looking up the condition's kind in one process-wide map of provider
 * functions and calling the one found. The map starts with four built-ins, and other modules add
 * or replace entries through Register. A provider returns both the verdict and what it found, so a
 * failed check can say what was there instead. The single ScriptHooks instance also lives here,
 * and the text check reads through it.
 */
#include "engine/script/ScriptConditions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/script/ScriptHooks.h"

#include <fmt/format.h>

#include <map>

namespace engine::script {
namespace {

ConditionResult LogCondition(const std::vector<std::string>& args) {
    if (Log::Contains(args.at(0))) return {true, "a line containing it"};
    const auto& history = Log::History();
    if (history.empty()) return {false, "an empty log"};
    return {false, fmt::format("no such line (last line: \"{}\")", history.back())};
}

ConditionResult ObjectCondition(const std::vector<std::string>& args) {
    const GameObject* go = GameObject::Find(args.at(0));
    if (!go) return {false, fmt::format("no object at {}", args.at(0))};
    const bool active = go->ActiveInHierarchy();
    // A second word other than "active" asks for inactive: an inactive object checked with
    // "inactive" compares false == false and is met.
    return {active == (args.at(1) == "active"), active ? "active" : "inactive"};
}

ConditionResult SceneCondition(const std::vector<std::string>& args) {
    const Scene* scene = Runtime::Get().ActiveScene();
    if (!scene) return {false, "no active scene"};
    const std::string& want = args.at(0);
    // A scene with no path can be matched by name only.
    const bool met = scene->Name() == want || (!scene->Path().empty() && scene->Path() == want);
    return {met, fmt::format("scene {}", scene->Name())};
}

ConditionResult TextCondition(const std::vector<std::string>& args) {
    if (!Hooks().uiText) return {false, "no provider for text conditions"};
    std::string whyNot;
    auto text = Hooks().uiText(args.at(0), whyNot);
    if (!text) return {false, whyNot.empty() ? fmt::format("no text element at {}", args.at(0)) : whyNot};
    return {*text == args.at(1), fmt::format("\"{}\"", *text)};
}

void InstallBuiltIns(std::map<std::string, ConditionProvider>& p) {
    p["log"] = LogCondition;
    p["object"] = ObjectCondition;
    p["scene"] = SceneCondition;
    p["text"] = TextCondition;
}

// Built on first use, so Register works during static initialisation too. The built-ins go in
// first, so a later Register of the same kind wins.
std::map<std::string, ConditionProvider>& Providers() {
    static std::map<std::string, ConditionProvider> providers = [] {
        std::map<std::string, ConditionProvider> p;
        InstallBuiltIns(p);
        return p;
    }();
    return providers;
}

}  // namespace

void ScriptConditions::Register(const std::string& kind, ConditionProvider provider) {
    Providers()[kind] = std::move(provider);
}

void ScriptConditions::Unregister(const std::string& kind) { Providers().erase(kind); }

bool ScriptConditions::Has(const std::string& kind) { return Providers().count(kind) != 0; }

ConditionResult ScriptConditions::Evaluate(const Condition& condition) {
    auto it = Providers().find(condition.kind);
    // An empty std::function counts as no provider; calling it would throw.
    if (it == Providers().end() || !it->second)
        return {false, fmt::format("no provider for {} conditions", condition.kind)};
    return it->second(condition.args);
}

void ScriptConditions::ResetToBuiltIns() {
    // InstallBuiltIns overwrites only its own four kinds, so the others have to be cleared first.
    Providers().clear();
    InstallBuiltIns(Providers());
}

ScriptHooks& Hooks() {
    static ScriptHooks hooks;
    return hooks;
}

}  // namespace engine::script
