#pragma once
// The cross-promoted game, a small JSON document on the maker's host: its picture and store
// addresses, one pair for Android and one for every other platform.
#include <string>
#include <string_view>

namespace game {

struct MoreGamesData {
    static constexpr std::string_view DocumentPath = "/bramblequest/MoreGamesData.json";

    std::string GameImageLinkGooglePlay;
    std::string GameLinkGooglePlay;
    std::string GameImageLinkAppStore;
    std::string GameLinkAppStore;

    MoreGamesData() = default;
    MoreGamesData(std::string gameImageLinkGooglePlay, std::string gameLinkGooglePlay, std::string gameImageLinkAppStore,
                  std::string gameLinkAppStore)
        : GameImageLinkGooglePlay(std::move(gameImageLinkGooglePlay)), GameLinkGooglePlay(std::move(gameLinkGooglePlay)),
          GameImageLinkAppStore(std::move(gameImageLinkAppStore)), GameLinkAppStore(std::move(gameLinkAppStore)) {}
    bool operator==(const MoreGamesData&) const = default;
};

/// Reads a document into `out`. False (and `out` untouched) when the body is not a JSON object,
/// a member is neither a string nor null, or a non-empty link is not an https address: the game
/// opens these links, so nothing else is accepted.
bool ReadJson(std::string_view body, MoreGamesData& out, std::string& error);

}  // namespace game
