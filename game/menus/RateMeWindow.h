#pragma once
// The desktop review flow: a small window asking for a rating. "Rate now" opens the game's
// store page (the build's setting) in the browser, "Later" just closes, "Never" also stops the
// prompt after levels.
#include "game/windows/BaseWindow.h"

namespace game {

class RateMeWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "RateMeWindow"; }

    void OnRateClick();
    void OnLaterClick();
    void OnNeverClick();
};

}  // namespace game
