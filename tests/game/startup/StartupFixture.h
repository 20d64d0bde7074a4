#pragma once
// The real start scene on a fresh in-memory store, with the remote documents' host refusing
// connections (as with no network), one 1/60 s frame per Tick.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Managers.h"
#include "game/windows/WindowsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace startup_test {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int count);
    /// Runs frames until `done` holds; the number of frames run, or -1 after `maxFrames`.
    static int RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    /// Loads the start scene and runs it until the main menu is open; frames it took.
    int StartGame();
    /// Closes every window and lets the closing animations finish.
    void CloseAllWindows();
    static void PressBack();

public:
    static WindowsSystem::Core::WindowsManager* Windows() { return game::Managers::WindowsManager(); }

    /// Start gifts shown so far (amount, title); the fixture stands in for the gems windows.
    struct Gift {
        int amount;
        std::string title;
    };
    static std::vector<Gift>& Gifts();
    static bool IsOpen(const std::string& id);
    /// Index of the first log line containing `text`, or -1.
    static int LogIndex(const std::string& text);

private:
    std::function<void(int, const std::string&)> _presenter;
};

}  // namespace startup_test
