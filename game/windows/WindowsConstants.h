/*
 * Gives the windows' string ids compile-time names, so code that opens, closes or looks up a
 * window need not repeat the literal.
 */
#pragma once
// The ids of the game's windows, as the windows database lists them.
namespace WindowsSystem::Core {

struct WindowsConstants {
    static constexpr const char* MAIN_MENU = "MainMenu";
    static constexpr const char* LOADING = "Loading";
    static constexpr const char* HUD = "HUD";
    static constexpr const char* GAME_OPTIONS = "GameOptions";
    static constexpr const char* HINT = "Hint";
    static constexpr const char* SETTINGS = "Settings";
    static constexpr const char* MENU_OPTIONS = "MenuOptions";
    // Here the constant and its id differ in wording: lookups compare the string, so "ExitGame" is
    // what must match.
    static constexpr const char* QUIT_GAME = "ExitGame";
    static constexpr const char* GAME_MESSAGE = "GameMessage";
    static constexpr const char* MORE_GAMES = "MoreGames";
    static constexpr const char* ACHIEVEMENTS = "Achievements";
    static constexpr const char* RATE_ME = "RateMe";
};

}  // namespace WindowsSystem::Core
