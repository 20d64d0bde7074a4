#pragma once
// The platform's active games service: the start-up sign-in makes one active, everything else
// reaches it here.
#include "game/services/IGamesService.h"

#include <memory>

namespace game {

class GamesService {
public:
    GamesService() = delete;

    /// The active service, or nullptr before start-up activated one.
    static IGamesService* Active();
    static void SetActive(std::unique_ptr<IGamesService> service);
    /// Drops the active service (tests).
    static void Reset();
};

}  // namespace game
