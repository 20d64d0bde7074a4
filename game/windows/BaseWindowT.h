#pragma once
// A window opened with data of its own type T (a class derived from IncomingData): OnOpen(T)
// receives it, or null when the window was opened with other data or none.
#include "game/windows/BaseWindow.h"

#include <memory>
#include <type_traits>

namespace WindowsSystem::Core {

template <typename T>
class BaseWindowT : public BaseWindow {
    static_assert(std::is_base_of_v<Core::IncomingData, T>, "window data derives from IncomingData");

public:
    void OnOpen(IncomingDataPtr data) override { OnOpen(std::dynamic_pointer_cast<T>(data)); }
    virtual void OnOpen(std::shared_ptr<T> data) { _incomingData = std::move(data); }

protected:
    std::shared_ptr<T> _incomingData;
};

}  // namespace WindowsSystem::Core
