#pragma once
// Assets that fill the registry at start-up. Start-up calls Initialize and then polls
// IsInited once per frame.
#include "engine/meta/DataAsset.h"

#include <functional>

namespace game {

class BaseManagersInitializer : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "BaseManagersInitializer"; }

    bool IsInited() const { return _isInited; }
    void Initialize(std::function<void()> onInitialize = {});

protected:
    /// Fills the registry. The base step (derived classes call it last) runs the callback and
    /// reports the initializer done.
    virtual void InitManagers() = 0;

private:
    bool _isInited = false;
    std::function<void()> _onInitialize;
};

}  // namespace game
