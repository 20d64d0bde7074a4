#pragma once

namespace game {

/// A level object that takes the device's back key (it registers with the level).
class IBackButtonClickHandler {
public:
    virtual ~IBackButtonClickHandler() = default;
    virtual void OnBackButtonClick() = 0;
};

}  // namespace game
