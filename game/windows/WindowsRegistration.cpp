/*
 * Puts the window library's enums, interface and classes into the type registry and gives scripts
 * a way to ask whether a window is open. RegisterTypes is the entry point: it adds the enums and
 * the interface first, then lets each class register itself, and last hooks WindowCondition in
 * under the name "window". The condition keeps no state of its own, so each evaluation reads the
 * manager's current list of instances.
 */
#include "game/windows/WindowsRegistration.h"

#include "engine/meta/Reflect.h"
#include "engine/script/ScriptConditions.h"
#include "game/core/Managers.h"
#include "game/windows/BaseTab.h"
#include "game/windows/BaseWindow.h"
#include "game/windows/WindowAnimationController.h"
#include "game/windows/WindowAnimatorController.h"
#include "game/windows/WindowOpener.h"
#include "game/windows/WindowOrientationView.h"
#include "game/windows/WindowsDataBase.h"
#include "game/windows/WindowsManager.h"

namespace game::windows {
namespace {

using namespace WindowsSystem::Core;

// An open window is an instance in the manager's list that is opening or opened.
engine::script::ConditionResult WindowCondition(const std::vector<std::string>& args) {
    WindowsManager* manager = Managers::WindowsManager();
    if (!manager) return {false, "no window manager"};
    const std::string& id = args.at(0);
    const bool wantOpen = args.at(1) == "open";
    std::string state = "closed";
    // Several instances can share an id. One that is opening or opened settles the answer at once;
    // otherwise the last match decides the text, so a closing instance followed by a closed one
    // reads "closed". With no match the initial "closed" stands.
    for (IWindowView* window : manager->SpawnedWindows()) {
        if (window->WindowId() != id) continue;
        const Status status = window->Status();
        if (status == Status::Opening || status == Status::Opened) {
            state = "open";
            break;
        }
        state = status == Status::Closing ? "closing" : "closed";
    }
    const bool open = state == "open";
    // A closing window already satisfies "closed": its state is "closing", so open is false, which
    // equals a false wantOpen.
    return {open == wantOpen, state};
}

}  // namespace

void RegisterTypes() {
    using namespace engine::meta;
    Enum<WindowGroup>("WindowGroup").Value("Default", WindowGroup::Default).Value("Events", WindowGroup::Events);
    Enum<Status>("WindowStatus")
        .Value("Closed", Status::Closed)
        .Value("Opening", Status::Opening)
        .Value("Opened", Status::Opened)
        .Value("Closing", Status::Closing);
    Interface<IWindowView>("IWindowView");
    Animations::BaseWindowAnimController::RegisterType();
    Animations::WindowAnimationController::RegisterType();
    Animations::WindowAnimatorController::RegisterType();
    BaseWindow::RegisterType();
    WindowOrientationView::RegisterType();
    WindowView::RegisterType();
    BaseTab::RegisterType();
    BaseScrollRectTab::RegisterType();
    TabsController::RegisterType();
    WindowsGroupDataBase::RegisterType();
    WindowsDataBase::RegisterType();
    WindowsManager::RegisterType();
    WindowOpener::RegisterType();
    // The name is looked up first so that a second call does not register the condition again.
    if (!engine::script::ScriptConditions::Has("window"))
        engine::script::ScriptConditions::Register("window", WindowCondition);
}

}  // namespace game::windows
