#pragma once

namespace game {

/// Marks the long-lived services the registry hands out (the window manager is one).
class IManager {
public:
    virtual ~IManager() = default;
};

}  // namespace game
