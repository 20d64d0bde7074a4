#pragma once
// Small JSON documents from the maker's host, turned into records:
//     WatchAdsData rules = co_await JsonLoader::LoadJsonAsType<WatchAdsData>(
//         JsonLoader::Address(WatchAdsData::DocumentPath));
// The task always completes with a record: a failed transfer, an error status or a document
// that does not read gives the record's default and one error line. A build without a host
// asks nothing and says so once.
#include "engine/platform/WebRequest.h"
#include "engine/routine/Task.h"

#include <string>
#include <string_view>
#include <utility>

namespace game {

class JsonLoader {
public:
    /// Fetches `url` (resuming once per frame while the transfer runs) and reads the body into a
    /// T through `ReadJson(body, T&, error)`. The platform's transfer bounds apply.
    template <typename T>
    static engine::Task<T> LoadJsonAsType(std::string url) {
        return LoadJsonAsType<T>(std::move(url), engine::WebRequest::Limits{});
    }
    /// The same with other transfer bounds (tests).
    template <typename T>
    static engine::Task<T> LoadJsonAsType(std::string url, engine::WebRequest::Limits limits);

    /// Scheme and host of the documents ("https://games.example"): the build's setting unless
    /// SetBaseAddress changed it; "" when there is no host.
    static const std::string& BaseAddress();
    static bool HasHost() { return !BaseAddress().empty(); }
    /// False (and nothing changes) when `base` is not an acceptable address (see
    /// IsAllowedAddress); "" means no host.
    static bool SetBaseAddress(std::string base);
    /// BaseAddress() followed by `path` ("/bramblequest/WatchAdsData.json"); "" without a host,
    /// which LoadJsonAsType answers with the default record and no request.
    static std::string Address(std::string_view path);
    /// An https address with a host, or plain http to this machine (127.0.0.1, localhost, [::1]).
    static bool IsAllowedAddress(std::string_view url);

private:
    struct Fetched {
        bool ok = false;
        std::string body;
    };
    static engine::Task<Fetched> Fetch(std::string url, engine::WebRequest::Limits limits);
    static void ReportUnreadable(const std::string& url, const std::string& error);
};

template <typename T>
engine::Task<T> JsonLoader::LoadJsonAsType(std::string url, engine::WebRequest::Limits limits) {
    Fetched fetched = co_await Fetch(url, limits);
    if (!fetched.ok) co_return T{};
    T record{};
    std::string error;
    if (!ReadJson(fetched.body, record, error)) {
        ReportUnreadable(url, error);
        co_return T{};
    }
    co_return record;
}

}  // namespace game
