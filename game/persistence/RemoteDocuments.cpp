// Reading the two remote documents. Members are matched by name; unknown ones are ignored.
#include "game/persistence/JsonLoader.h"
#include "game/persistence/MoreGamesData.h"
#include "game/persistence/WatchAdsData.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace game {

namespace {

// Parsing runs with exceptions off, so broken text yields a discarded value to test for instead of
// a throw. Valid JSON of another kind, such as [] or 3, is refused as well, because the readers
// look members up by name.
bool ParseObject(std::string_view body, nlohmann::json& doc, std::string& error) {
    doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        error = "the document is not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    return true;
}

bool IsHttpsLink(const std::string& link) {
    if (link.size() <= 8) return false;
    std::string scheme = link.substr(0, 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "https://") return false;
    if (link[8] == '/' || link[8] == '?' || link[8] == '#') return false;  // no host
    return std::none_of(link.begin(), link.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

// Reads into a local record, so a bad member found late leaves `out` untouched. An absent member
// keeps the record's default, while null or a fraction is an error; even 3.0 is refused, as the
// parser stores it as a floating-point number.
bool ReadJson(std::string_view body, WatchAdsData& out, std::string& error) {
    nlohmann::json doc;
    if (!ParseObject(body, doc, error)) return false;
    struct Member {
        const char* name;
        int32_t WatchAdsData::*field;
        int32_t max;
    };
    // Each row ties a member's name to its field and upper bound, so a new whole-number setting
    // needs only a row here.
    const Member members[] = {
        {"DelayForWatchAndroid", &WatchAdsData::DelayForWatchAndroid, WatchAdsData::MaxDelaySeconds},
        {"StartFreeWatchCountAndroid", &WatchAdsData::StartFreeWatchCountAndroid, WatchAdsData::MaxFreeWatchCount},
        {"DelayForWatchIOS", &WatchAdsData::DelayForWatchIOS, WatchAdsData::MaxDelaySeconds},
        {"StartFreeWatchCountIOS", &WatchAdsData::StartFreeWatchCountIOS, WatchAdsData::MaxFreeWatchCount},
        {"Version", &WatchAdsData::Version, INT32_MAX},
    };
    WatchAdsData record;
    for (const Member& m : members) {
        auto it = doc.find(m.name);
        if (it == doc.end()) continue;
        if (!it->is_number_integer()) {
            error = fmt::format("'{}' is not a whole number", m.name);
            return false;
        }
        // Unsigned values beyond int64 are read as the largest int64, which the clamp then caps.
        const int64_t v = it->is_number_unsigned() ? int64_t(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                                   : it->get<int64_t>();
        // Values out of range are pulled in with a warning instead of failing the document: -5
        // becomes 0, and a Version of 3000000000 becomes 2147483647. No bound exceeds the int32_t
        // range, so the cast below loses nothing.
        const int64_t clamped = std::clamp<int64_t>(v, 0, m.max);
        if (clamped != v) engine::Log::Warning("WatchAdsData: {} = {} kept to {}", m.name, v, clamped);
        record.*m.field = int32_t(clamped);
    }
    out = record;
    return true;
}

// Works like the other reader, through a local record, but null counts as absent here and leaves
// the link empty.
bool ReadJson(std::string_view body, MoreGamesData& out, std::string& error) {
    nlohmann::json doc;
    if (!ParseObject(body, doc, error)) return false;
    struct Member {
        const char* name;
        std::string MoreGamesData::*field;
        bool picture;
    };
    // Pictures are only downloaded, so they may also come over plain http from this machine (a
    // local test server); store pages open in the browser and must be https.
    const Member members[] = {
        {"GameImageLinkGooglePlay", &MoreGamesData::GameImageLinkGooglePlay, true},
        {"GameLinkGooglePlay", &MoreGamesData::GameLinkGooglePlay, false},
        {"GameImageLinkAppStore", &MoreGamesData::GameImageLinkAppStore, true},
        {"GameLinkAppStore", &MoreGamesData::GameLinkAppStore, false},
    };
    MoreGamesData record;
    for (const Member& m : members) {
        auto it = doc.find(m.name);
        if (it == doc.end() || it->is_null()) continue;
        if (!it->is_string()) {
            error = fmt::format("'{}' is not a string", m.name);
            return false;
        }
        std::string link = it->get<std::string>();
        const bool allowed = m.picture ? JsonLoader::IsAllowedAddress(link) : IsHttpsLink(link);
        // Both checks refuse an empty string, so it is let through here: an empty link is a legal
        // value.
        if (!link.empty() && !allowed) {
            error = fmt::format("'{}' is not an https address", m.name);
            return false;
        }
        record.*m.field = std::move(link);
    }
    // Reached only once every member has passed, so the caller gets the whole document or no
    // change at all.
    out = std::move(record);
    return true;
}

}  // namespace game
