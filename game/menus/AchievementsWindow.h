#pragma once
// The desktop games service's achievements screen: the seven badges with their names and how
// each is earned; a locked one is greyed and carries a padlock.
#include "engine/core/Ref.h"
#include "game/windows/BaseWindow.h"

namespace engine {
class Transform;
}

namespace game {

class AchievementsWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "AchievementsWindow"; }

    void OnOpen(WindowsSystem::Core::IncomingDataPtr data) override;
    /// Shows every badge as the active games service has it now.
    void Refresh();
    /// Whether the row of this operation ("Genius") shows as unlocked.
    bool ShowsUnlocked(const std::string& operation) const;

private:
    engine::Ref<engine::Transform> _list;
};

}  // namespace game
