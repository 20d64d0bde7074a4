#pragma once
// The level's hints, in the order of its solution. Asked for a hint, it looks only at the first
// hint not yet completed and starts the first of its variants whose counters fit; when none fits
// (or every hint is done) nothing is shown, and CanShowHint says so beforehand, so nobody pays
// for nothing.
#include "engine/core/Ref.h"
#include "game/core/MonoSingleton.h"
#include "game/inventory/Hint.h"

#include <string>
#include <vector>

namespace game {

class HintManager : public MonoSingleton<HintManager> {
public:
    const char* TypeName() const override { return "HintManager"; }
    static void RegisterType();

    /// Starts the chosen hint's tutorial through the level (nothing when none fits).
    void ShowHint();
    /// Whether ShowHint would start a tutorial now.
    bool CanShowHint() const { return ChooseTutorial(false) != nullptr; }
    /// Ends the running hint (the HUD's stop-hint button).
    void StopHint();
    static bool CheckConditions(const Hint::HintVariant& variant);
    /// The first hint whose object is named exactly hintName.
    bool TryGetHintByName(const std::string& hintName, Hint*& hint) const;

    const std::vector<engine::Ref<Hint>>& Hints() const { return _hints; }

    /// Points the level's hint hooks and the HUD's stop-hint button at the level's manager
    /// (kept when already set).
    static void InstallHooks();

protected:
    void Init() override;

private:
    /// The tutorial of the first fitting variant of the first open hint, or null.
    Tutorial* ChooseTutorial(bool report) const;

    std::vector<engine::Ref<Hint>> _hints;
};

}  // namespace game
