#include "game/services/MoreGamesWindowManager.h"

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/routine/WaitInstruction.h"
#include "game/core/SingletonType.h"
#include "game/persistence/JsonLoader.h"

namespace game {
namespace {
constexpr bool kAndroid =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif
}  // namespace

void MoreGamesWindowManager::RegisterType() {
    SingletonClass<MoreGamesWindowManager>("MoreGamesWindowManager");
}

std::string MoreGamesWindowManager::DATA_LINK() {
    return JsonLoader::Address(MoreGamesData::DocumentPath);
}

engine::Task<void> MoreGamesWindowManager::Initialize() {
    co_await LoadData();
}

engine::Task<void> MoreGamesWindowManager::LoadData() {
    const std::string link = DATA_LINK();
    if (!link.empty()) engine::Log::Info("more games: loading {}", link);
    const MoreGamesData data = co_await JsonLoader::LoadJsonAsType<MoreGamesData>(link);
    const std::string picture = kAndroid ? data.GameImageLinkGooglePlay : data.GameImageLinkAppStore;
    if (picture.empty()) {
        engine::Log::Info("more games: no picture to show");
    } else {
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(picture);
        while (!request->IsDone()) co_await engine::NextFrame();
        if (request->Result() == engine::WebResult::Success)
            _gameTexture = std::make_shared<const std::string>(request->Body());
        else
            engine::Log::Error("{}", request->Error());
    }
    _gameStoreLink = kAndroid ? data.GameLinkGooglePlay : data.GameLinkAppStore;
    _loaded = true;
    engine::Log::Info("more games: ready ({})", _gameTexture ? "with a picture" : "no picture");
}

}  // namespace game
