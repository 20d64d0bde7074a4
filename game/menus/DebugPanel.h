#pragma once
// A panel of "name: value" lines for looking at live values while developing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DebugPanel : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "DebugPanel"; }

    static DebugPanel* Instance();
    /// Sets the line for `name` (made from the template on first use) to "name: value".
    static void SetValue(const std::string& name, const std::string& value);

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _entryTemplate;
    engine::Ref<engine::Transform> _container;
    std::map<std::string, engine::Ref<engine::GameObject>> _dic;

    static inline engine::Ref<DebugPanel> _instance;
};

}  // namespace game
