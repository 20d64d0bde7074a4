/*
 * Holds the program's one games service in a static slot that starts empty. Active() creates
 * nothing, so callers must handle nullptr.
 */
#include "game/services/GamesService.h"

namespace game {
namespace {
std::unique_ptr<IGamesService>& Slot() {
    static std::unique_ptr<IGamesService> service;
    return service;
}
}  // namespace

IGamesService* GamesService::Active() {
    return Slot().get();
}
void GamesService::SetActive(std::unique_ptr<IGamesService> service) {
    Slot() = std::move(service);
}
void GamesService::Reset() {
    Slot().reset();
}

}  // namespace game
