#pragma once
// Level objects that take the back key (registered with Level).

namespace game {

class IBackButtonClickHandler {
public:
    virtual ~IBackButtonClickHandler() = default;
    virtual void OnBackButtonClick() = 0;
};

}  // namespace game
