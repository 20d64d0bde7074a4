#pragma once
// A canvas with a windows root and a manager over the game's windows database (or the small
// test database of tests/content/windows), on a fresh runtime per test.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/windows/BaseWindow.h"
#include "game/windows/WindowsDataBase.h"
#include "game/windows/WindowsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace windows_test {

void RegisterEverything();

class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Uses tests/content/windows/TestWindowsDataBase instead of the game's database.
    void UseTestDataBase();
    void Frames(int count);
    /// Runs frames until no window is opening or closing (at most two seconds).
    void Settle();
    WindowsSystem::Core::BaseWindow* Open(const std::string& id, WindowsSystem::Core::IncomingDataPtr data = {});
    engine::GameObject* Child(WindowsSystem::Core::IWindowView* window, const std::string& path);
    size_t Count(const std::string& id);

    std::shared_ptr<WindowsSystem::Core::WindowsManager> manager;
    engine::RectTransform* windowsRoot = nullptr;
};

}  // namespace windows_test
