#pragma once
// Shows one of several panels and steps forward or back through them, wrapping at both ends.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class PanelsSwitcher : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "PanelsSwitcher"; }

    void SwitchPanel(bool isNext);
    int32_t CurrentId() const { return _currentId; }
    /// Designers set these in the scene file; tools and tests set them here.
    void SetPanels(std::vector<engine::Ref<engine::GameObject>> panels, int32_t currentId) {
        _panels = std::move(panels);
        _currentId = currentId;
    }

protected:
    void Start() override;

private:
    void SetPanelActive(int32_t id, bool active);

    std::vector<engine::Ref<engine::GameObject>> _panels;
    int32_t _currentId = 0;
};

}  // namespace game
