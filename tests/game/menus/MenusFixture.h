#pragma once
// A canvas with the windows root, the game's windows database, an in-memory store, the build
// settings, the whole-run controllers and a gems manager over the real templates, on a fresh
// runtime per test. Log lines are collected so tests can look for what was reported.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/core/GameSettings.h"
#include "game/windows/BaseWindow.h"
#include "game/windows/WindowsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menus_test {

class MenusFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frames(int count);
    void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }
    /// Runs frames until no window is opening or closing and no screen slides (at most 3 s).
    void Settle();
    template <typename T = WindowsSystem::Core::BaseWindow>
    T* Open(const std::string& id) {
        return dynamic_cast<T*>(manager->OpenImmediate(id));
    }
    engine::GameObject* Child(engine::GameObject* root, const std::string& path);
    /// Whether the object at `path` under the window is active in the hierarchy.
    bool Shown(engine::GameObject* root, const std::string& path);
    /// Presses the button at `path` under `root` (fails the test when there is none).
    void Press(engine::GameObject* root, const std::string& path);
    size_t Count(const std::string& id);
    std::vector<std::string> OpenIds();
    /// Log lines written since SetUp that contain `text`.
    size_t LogCount(const std::string& text) const;
    /// Makes the run's gems manager from the default templates.
    void MakeCurrency();

    std::shared_ptr<WindowsSystem::Core::WindowsManager> manager;
    std::shared_ptr<game::GameSettings> settings;
    engine::RectTransform* windowsRoot = nullptr;
    std::vector<std::string> log;

private:
    uint64_t _logToken = 0;
};

}  // namespace menus_test
