/*
 * Connects the button on the component's own game object to the more-games window. Start finds the
 * button and adds a click listener; without a button it warns and does nothing more.
 */
#include "game/services/UIButtonShowMoreGamesWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Button.h"
#include "game/services/MoreGamesWindowManager.h"

namespace game {

void UIButtonShowMoreGamesWindow::RegisterType() {
    engine::meta::Class<UIButtonShowMoreGamesWindow>("UIButtonShowMoreGamesWindow").Base<engine::Component>();
}

void UIButtonShowMoreGamesWindow::Start() {
    Button.Reset(gameObject()->GetComponent<engine::ui::Button>());
    auto* button = Button.Get();
    if (!button) {
        engine::Log::Warning("UIButtonShowMoreGamesWindow: no button on {}", gameObject()->Name());
        return;
    }
    button->OnClick.AddListener(this, [] {
        // Looked up at each press, so the manager may appear after this component has started.
        if (MoreGamesWindowManager* manager = MoreGamesWindowManager::Instance())
            manager->ShowWindow();
        else
            engine::Log::Warning("more games: no manager in this run");
    });
}

}  // namespace game
