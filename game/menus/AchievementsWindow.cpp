/*
 * Draws each achievement row as locked or unlocked from the active games service whenever the
 * window opens. Refresh walks the achievement list, finds each row by its operation name, tints
 * the badge and switches the padlock. ShowsUnlocked reads the padlock back, so it reports what was
 * last drawn and does not ask the service.
 */
#include "game/menus/AchievementsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Image.h"
#include "game/services/AchievementsManager.h"
#include "game/services/GamesService.h"

namespace game {

namespace {

const engine::Color kUnlockedTint{1.0f, 1.0f, 1.0f, 1.0f};
// A locked badge keeps its shape but loses its colour to the card behind it.
const engine::Color kLockedTint{0.55f, 0.5f, 0.45f, 0.45f};

// Rows are found by object name, so a row in the layout must be named exactly like its
// achievement's operation.
engine::GameObject* Row(engine::Transform* list, std::string_view operation) {
    if (!list) return nullptr;
    engine::Transform* row = list->Find(std::string(operation));
    return row ? row->gameObject() : nullptr;
}

engine::GameObject* Child(engine::GameObject* row, const char* name) {
    // Accepting a null row lets a failed Row lookup be passed straight in, as ShowsUnlocked does.
    if (!row) return nullptr;
    engine::Transform* t = row->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void AchievementsWindow::RegisterType() {
    engine::meta::Class<AchievementsWindow>("AchievementsWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_list", &AchievementsWindow::_list);
}

void AchievementsWindow::OnOpen(WindowsSystem::Core::IncomingDataPtr data) {
    BaseWindow::OnOpen(data);
    Refresh();
}

void AchievementsWindow::Refresh() {
    const IGamesService* service = GamesService::Active();
    for (const AchievementInfo& info : AchievementsManager::All()) {
        engine::GameObject* row = Row(_list.Get(), info.operation);
        if (!row) {
            engine::Log::Warning("achievements: the window has no row '{}'", info.operation);
            continue;
        }
        // With no active service every row is drawn as locked.
        const bool unlocked = service && service->IsUnlocked(std::string(info.id));
        if (engine::GameObject* badge = Child(row, "Badge"))
            if (auto* image = badge->GetComponent<engine::ui::Image>())
                image->SetColor(unlocked ? kUnlockedTint : kLockedTint);
        if (engine::GameObject* lock = Child(row, "Lock")) lock->SetActive(!unlocked);
    }
}

bool AchievementsWindow::ShowsUnlocked(const std::string& operation) const {
    engine::GameObject* lock = Child(Row(_list.Get(), operation), "Lock");
    // A missing list, row or padlock counts as not unlocked.
    return lock && !lock->ActiveSelf();
}

}  // namespace game
