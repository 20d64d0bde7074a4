#pragma once
// The cross-promoted game: its picture and store address, fetched once per run during start-up
// from a small document on the maker's host.
#include "engine/routine/Task.h"
#include "game/core/MonoSingleton.h"
#include "game/persistence/MoreGamesData.h"

#include <memory>
#include <string>

namespace game {

class MoreGamesWindowManager : public MonoSingleton<MoreGamesWindowManager> {
public:
    static void RegisterType();
    const char* TypeName() const override { return "MoreGamesWindowManager"; }

    /// Address of the remote document.
    static std::string DATA_LINK();

    /// Loads the document and the picture it names; always completes (failures leave no picture).
    engine::Task<void> Initialize();
    engine::Task<void> LoadData();

    /// The promoted game's picture as downloaded (encoded image bytes), or nullptr.
    const std::shared_ptr<const std::string>& GameTexture() const { return _gameTexture; }
    const std::string& GameStoreLink() const { return _gameStoreLink; }
    bool IsLoaded() const { return _loaded; }

private:
    std::shared_ptr<const std::string> _gameTexture;
    std::string _gameStoreLink;
    bool _loaded = false;
};

}  // namespace game
