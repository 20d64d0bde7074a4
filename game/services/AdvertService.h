#pragma once
// The advert service the game talks to; the desktop one unless something else was installed.
#include "game/services/IAdvertService.h"

#include <memory>

namespace game {

class AdvertService {
public:
    AdvertService() = delete;

    /// The installed service, the desktop one when none was installed.
    static IAdvertService& Active();
    /// The installed service, or null when none has been made yet.
    static IAdvertService* Installed();
    static void SetActive(std::unique_ptr<IAdvertService> service);
    /// Back to a fresh desktop service (tests).
    static void Reset();
};

}  // namespace game
