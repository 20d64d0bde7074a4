#pragma once
// Starts the advert service; made once by the start-up sequence and held by it.
#include "game/services/IAdvertService.h"

#include <string>

namespace game {

class AdsManager final : public IAdsInitializationListener {
public:
    static constexpr const char* ANDROID_GAME_ID = "bramblequest-android";
    static constexpr const char* IOS_GAME_ID = "bramblequest-ios";
    static constexpr bool TEST_MODE = false;
    static constexpr bool ENABLE_PER_PLACEMENT_MODE = true;

    /// IOS_GAME_ID on iPhone, ANDROID_GAME_ID everywhere else.
    static std::string GameID();

    AdsManager();

    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error, const std::string& message) override;
};

}  // namespace game
