/*
 * Holds the process's one advert service in a function-local static; Active() makes the desktop
 * service on first use, and its reference lasts only until SetActive or Reset replaces the
 * service.
 */
#include "game/services/AdvertService.h"

#include "game/services/DesktopAdvertService.h"

namespace game {
namespace {
std::unique_ptr<IAdvertService>& Slot() {
    static std::unique_ptr<IAdvertService> service;
    return service;
}
}  // namespace

IAdvertService& AdvertService::Active() {
    if (!Slot()) Slot() = std::make_unique<DesktopAdvertService>();
    return *Slot();
}
IAdvertService* AdvertService::Installed() {
    return Slot().get();
}
void AdvertService::SetActive(std::unique_ptr<IAdvertService> service) {
    Slot() = std::move(service);
}
void AdvertService::Reset() {
    Slot().reset();
}

}  // namespace game
