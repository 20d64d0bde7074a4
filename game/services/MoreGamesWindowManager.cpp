/*
 * Fetches a document about a promoted game, then the picture it names, and opens the game's store
 * page on request. LoadData is a coroutine that spans frames; a picture that is missing, refused
 * or not downloaded is logged and left out, and the store link and the loaded flag are still set.
 * The link is stored as it came and is checked against the build's hosts each time it is to be
 * opened.
 */
#include "game/services/MoreGamesWindowManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/routine/WaitInstruction.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/core/SingletonType.h"
#include "game/persistence/JsonLoader.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {
constexpr bool kAndroid =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif

std::string Lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Ends a download whose awaiter went away.
struct AbortUnlessDone {
    std::shared_ptr<engine::WebRequest> request;
    ~AbortUnlessDone() {
        if (request && !request->IsDone()) request->Abort();
    }
};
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
    // The object may be destroyed while the coroutine is suspended, so self is tested after each
    // wait, before any member is touched.
    engine::Ref<MoreGamesWindowManager> self(this);
    const std::string link = DATA_LINK();
    if (!link.empty()) engine::Log::Info("more games: loading {}", link);
    const MoreGamesData data = co_await JsonLoader::LoadJsonAsType<MoreGamesData>(link);
    if (!self) co_return;
    // Everything that is not Android, the desktop included, takes the App Store fields.
    const std::string picture = kAndroid ? data.GameImageLinkGooglePlay : data.GameImageLinkAppStore;
    if (picture.empty()) {
        engine::Log::Info("more games: no picture to show");
    } else if (!JsonLoader::IsAllowedAddress(picture)) {
        engine::Log::Error("more games: the picture's address is not https; no picture");
    } else {
        engine::WebRequest::Limits limits;
        limits.maxBodyBytes = kMaxPictureBytes;
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(picture, limits);
        // Lives in the coroutine's frame: destroying the suspended task runs its destructor and
        // aborts the download. Once the request is done it has no effect.
        const AbortUnlessDone guard{request};
        while (!request->IsDone()) co_await engine::NextFrame();
        if (!self) co_return;
        if (request->Result() == engine::WebResult::Success) {
            std::string why;
            // The byte limit alone would not bound memory, as a small compressed file can unpack
            // to a huge picture; hence the second limit of 2048 * 2048 = 4,194,304 pixels.
            _gameTexture = engine::Texture::Decode(request->Body(), kMaxPicturePixels, why);
            if (!_gameTexture) engine::Log::Error("more games: the picture was refused: {}", why);
        } else {
            engine::Log::Error("{}", request->Error());
        }
    }
    _gameStoreLink = kAndroid ? data.GameLinkGooglePlay : data.GameLinkAppStore;
    // Set last, so IsLoaded means that picture and link are both settled, not that either of them
    // exists.
    _loaded = true;
    engine::Log::Info("more games: ready ({})", _gameTexture ? "with a picture" : "no picture");
}

void MoreGamesWindowManager::ShowWindow() {
    if (auto* windows = Managers::WindowsManager())
        windows->OpenImmediate(WindowsSystem::Core::WindowsConstants::MORE_GAMES);
    else
        engine::Log::Warning("more games: no window manager");
}

void MoreGamesWindowManager::HideWindow() {
    if (auto* windows = Managers::WindowsManager()) windows->CloseWindow(WindowsSystem::Core::WindowsConstants::MORE_GAMES);
}

bool MoreGamesWindowManager::IsAllowedStoreLink(const std::string& url, const std::vector<std::string>& hosts) {
    if (!engine::Browser::IsSafeAddress(url)) return false;
    const std::string host = engine::Browser::HostOf(url);
    for (const std::string& allowed : hosts) {
        const std::string a = Lower(allowed);
        // Every string ends with the empty one, so an empty entry would let through any host that
        // ends in a dot.
        if (a.empty()) continue;
        if (host == a) return true;
        // The dot keeps the match on a label boundary. With "a.b" allowed, "x.a.b" passes because
        // index 5 - 3 - 1 = 1 holds the dot, while "xa.b" fails because index 0 holds 'x'.
        if (host.size() > a.size() && host.ends_with(a) && host[host.size() - a.size() - 1] == '.') return true;
    }
    return false;
}

bool MoreGamesWindowManager::StoreLinkAllowed() const {
    const GameSettings* settings = Managers::GameSettings();
    // Without settings there is no list of hosts, so no link is allowed.
    return settings && IsAllowedStoreLink(_gameStoreLink, settings->PromotionHosts());
}

bool MoreGamesWindowManager::OpenStoreLink() const {
    if (!StoreLinkAllowed()) {
        engine::Log::Warning("more games: the store address is not on the build's list of hosts; not opened");
        return false;
    }
    return engine::Browser::Open(_gameStoreLink);
}

}  // namespace game
