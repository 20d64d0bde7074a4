/*
 * Plays rumble on one SDL game controller that is looked for only when needed. Available and Play
 * go through Controller(), which hands back the open controller or tries to find one. Stop,
 * SetEnabled and Shutdown work on the shared state directly, so they never open a device. That
 * state is a single function-local static with no lock around it.
 */
#include "engine/platform/Rumble.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct RumbleState {
    bool enabled = true;
    // Also set by SetEnabled, so an explicit call wins over BQ_RUMBLE even when it comes before
    // the first lookup.
    bool envChecked = false;
    // Stays set once SDL refuses the subsystem, so the start is not retried and the warning is
    // logged once.
    bool subsystemFailed = false;
    bool ownsSubsystem = false;
    SDL_GameController* controller = nullptr;
    Uint64 lastScan = 0;
    // Tells "never scanned" from a scan at tick 0; without it the first lookup would be refused
    // during SDL's first second.
    bool scanned = false;
};

RumbleState& State() {
    static RumbleState s;
    return s;
}

void Close(RumbleState& s) {
    if (s.controller) SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
}

// The open controller, looking for one when none is open (at most once a second).
SDL_GameController* Controller() {
    RumbleState& s = State();
    if (!s.envChecked) {
        s.envChecked = true;
        if (const char* env = std::getenv("BQ_RUMBLE"); env && std::strcmp(env, "0") == 0) s.enabled = false;
    }
    if (!s.enabled || s.subsystemFailed) return nullptr;
    // Headless: no window, so nobody holds a controller; never touch the subsystem.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning("Rumble: no game controller support ({})", SDL_GetError());
            s.subsystemFailed = true;
            return nullptr;
        }
        s.ownsSubsystem = true;
    }
    // An unplugged controller is dropped here, and the code below may then scan for another.
    if (s.controller && !SDL_GameControllerGetAttached(s.controller)) Close(s);
    if (s.controller) return s.controller;

    const Uint64 now = SDL_GetTicks64();
    if (s.scanned && now - s.lastScan < 1000) return nullptr;
    s.scanned = true;
    s.lastScan = now;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            s.controller = c;
            Log::Info("Rumble: using {}",
                      SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a game controller");
            break;
        }
        SDL_GameControllerClose(c);
    }
    return s.controller;
}

// Maps 0..1 to SDL's 16-bit range with rounding: 0.5 gives 32768, and anything above 1 gives
// 65535.
Uint16 Motor(float strength) {
    return Uint16(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

}  // namespace

bool Rumble::Available() {
    return Controller() != nullptr;
}

bool Rumble::Play(float low, float high, float seconds) {
    SDL_GameController* c = Controller();
    if (!c || seconds <= 0.0f) return false;
    // Capped at 10 s and rounded to milliseconds, so 0.05 becomes 50; a tiny positive time that
    // rounds to 0 is raised to 1 below.
    const Uint32 ms = Uint32(std::min(seconds, 10.0f) * 1000.0f + 0.5f);
    return SDL_GameControllerRumble(c, Motor(low), Motor(high), std::max<Uint32>(ms, 1)) == 0;
}

void Rumble::Stop() {
    RumbleState& s = State();
    if (s.controller) SDL_GameControllerRumble(s.controller, 0, 0, 0);
}

void Rumble::SetEnabled(bool enabled) {
    RumbleState& s = State();
    s.envChecked = true;
    s.enabled = enabled;
    if (!enabled) Close(s);
}

void Rumble::Shutdown() {
    RumbleState& s = State();
    Close(s);
    // Quits the subsystem only if it was started here and is still up; the controller has to be
    // closed before this.
    if (s.ownsSubsystem && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.ownsSubsystem = false;
    s.scanned = false;
}

}  // namespace engine
