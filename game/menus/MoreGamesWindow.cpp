/*
 * Decides on opening whether the window can promote a game, and sets up its button or its text
 * accordingly. The picture and the permission to open the store both come from
 * MoreGamesWindowManager, and both are needed for the button. A click goes back to the same
 * manager, which opens the link, so the window itself never holds an address.
 */
#include "game/menus/MoreGamesWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/MoreGamesWindowManager.h"

namespace game {

void MoreGamesWindow::RegisterType() {
    engine::meta::Class<MoreGamesWindow>("MoreGamesWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_GameButton", &MoreGamesWindow::_GameButton)
        .Field("_CloseButton", &MoreGamesWindow::_CloseButton)
        .Field("_BodyText", &MoreGamesWindow::_BodyText)
        .Method("OnGameClick", &MoreGamesWindow::OnGameClick);
}

// The button and the text are set to opposite states from one flag, showGame. Each widget
// reference is checked on its own, so a template lacking one of them still opens.
void MoreGamesWindow::OnOpen(WindowsSystem::Core::IncomingDataPtr data) {
    BaseWindow::OnOpen(data);
    // Listeners owned by this window go with it.
    if (auto* close = _CloseButton.Get()) close->OnClick.AddListener(this, [this] { OnDecline(); });
    const MoreGamesWindowManager* manager = MoreGamesWindowManager::Instance();
    const std::shared_ptr<engine::Texture> picture = manager ? manager->GameTexture() : nullptr;
    // The manager is used here without its own null check because a picture can only have come
    // from a manager: with no manager the picture is null and the test stops there.
    const bool showGame = picture && manager->StoreLinkAllowed();
    if (auto* button = _GameButton.Get()) {
        if (showGame) {
            // The sprite covers the full texture, so a 512 by 256 picture gives the rectangle 0,
            // 0, 512, 256, with the pivot at its centre.
            const engine::Rect whole{0.0f, 0.0f, float(picture->Width()), float(picture->Height())};
            if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) {
                image->SetSprite(engine::Sprite::Create(picture, whole, engine::Vector2(0.5f, 0.5f)));
                image->SetPreserveAspect(true);
            }
            button->OnClick.AddListener(this, [this] { OnGameClick(); });
        }
        button->gameObject()->SetActive(showGame);
    }
    if (auto* text = _BodyText.Get()) text->gameObject()->SetActive(!showGame);
    if (!showGame)
        engine::Log::Info("more games: {}", !picture ? "no picture; showing the text only"
                                                     : "the store address is not allowed; showing the text only");
}

// The manager is looked up again at click time, not kept from OnOpen, so a click without one does
// nothing.
void MoreGamesWindow::OnGameClick() {
    if (const MoreGamesWindowManager* manager = MoreGamesWindowManager::Instance()) manager->OpenStoreLink();
}

// Reads back the active flag that OnOpen gave the button, so the answer is meaningful only after
// opening. A missing button counts as not showing the game.
bool MoreGamesWindow::ShowsGame() const {
    const auto* button = _GameButton.Get();
    return button && button->gameObject()->ActiveSelf();
}

}  // namespace game
