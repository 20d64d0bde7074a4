/*
 * Turns clip JSON into AnimationClip objects and shares loaded ones through a cache keyed by path.
 * Load reads the text, FromJson parses it and ParseClip builds the clip, resolving each property
 * name once so that players need not look it up by name. Only clips that parsed enter the cache,
 * so a failed path is read again on the next call, while WarnOnce keeps its message from
 * repeating. Clips built in code go through AddCurve and AddEvent, which hold to the same rules on
 * arity and event order.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace animdetail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An unknown word gives the fallback without a message, just like a missing or non-string value.
// "Clamp" is accepted as a second spelling of ClampForever.
AnimWrapMode ParseWrap(const nlohmann::json& j, AnimWrapMode fallback) {
    if (!j.is_string()) return fallback;
    const std::string s = j.get<std::string>();
    static const std::pair<const char*, AnimWrapMode> names[] = {
        {"Default", AnimWrapMode::Default}, {"Once", AnimWrapMode::Once},
        {"Loop", AnimWrapMode::Loop},       {"PingPong", AnimWrapMode::PingPong},
        {"ClampForever", AnimWrapMode::ClampForever}, {"Clamp", AnimWrapMode::ClampForever},
    };
    for (auto& [name, mode] : names)
        if (EqualsIgnoreCase(s, name)) return mode;
    return fallback;
}

CurveInterpolation ParseInterp(const nlohmann::json& j, CurveInterpolation fallback) {
    if (!j.is_string()) return fallback;
    const std::string s = j.get<std::string>();
    if (EqualsIgnoreCase(s, "Linear")) return CurveInterpolation::Linear;
    if (EqualsIgnoreCase(s, "Step")) return CurveInterpolation::Step;
    if (EqualsIgnoreCase(s, "Smooth")) return CurveInterpolation::Smooth;
    if (EqualsIgnoreCase(s, "Ease")) return CurveInterpolation::Ease;
    return fallback;
}

// Returns true with the whole file in `text`. An empty file still counts as read, so the caller
// sees it fail as JSON rather than as not found.
bool ReadContentFile(const std::string& path, std::string& text, std::string* resolved) {
    // A path that exists as given (tools, tests) first, then the content roots.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        if (resolved) *resolved = path;
        return bool(in);
    }
    std::string error;
    // A refused path returns false just like a missing one, and the database's error text is
    // dropped, so callers can only report "not found".
    if (!AssetDatabase::IsSafePath(path)) return false;
    if (!AssetDatabase::Get().ReadText(path, {".json"}, text, error)) return false;
    if (resolved) *resolved = path;
    return true;
}

namespace {
std::mutex& WarnMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<std::string>& Warned() {
    static std::unordered_set<std::string> set;
    return set;
}
}  // namespace

// The key alone decides whether to log: a second message under a used key is dropped even if its
// text differs.
void WarnOnce(const std::string& key, const std::string& message) {
    {
        // The inner block ends the lock before logging, so the logger never runs while the mutex
        // is held.
        std::lock_guard lock(WarnMutex());
        if (!Warned().insert(key).second) return;
    }
    Log::Warning("{}", message);
}

void ResetWarnings() {
    std::lock_guard lock(WarnMutex());
    Warned().clear();
}

// Structural errors return null with `error` set. Values of a wrong JSON type may throw instead,
// so call this under a handler for nlohmann exceptions, as FromJson does.
std::shared_ptr<AnimationClip> ParseClip(const nlohmann::json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "a clip must be an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    // Taken as raw JSON so that a non-string value reaches ParseWrap and yields the fallback;
    // asking for a string here would throw.
    clip->wrap = ParseWrap(j.value("wrap", nlohmann::json()), AnimWrapMode::Once);
    if (clip->wrap == AnimWrapMode::Default) clip->wrap = AnimWrapMode::Once;

    // Starts at 0 and only grows, so a clip without keys or events gets length 0.
    float lastKey = 0.0f;
    if (auto it = j.find("curves"); it != j.end() && it->is_array()) {
        for (const auto& jc : *it) {
            const std::string property = jc.value("property", std::string());
            AnimatedPropertyRef ref = AnimatedProperties::Resolve(property);
            if (!ref) {
                Log::Warning("Clip '{}': unknown property '{}', curve skipped", clip->name, property);
                // Skipped before its keys are read, so bad keys under an unknown property do not
                // fail the clip, and their times do not count towards the length.
                continue;
            }
            const int arity = ref.Arity();
            const bool isActive = ref.property->name == "active";
            CurveInterpolation interp =
                ParseInterp(jc.value("interp", nlohmann::json()), CurveInterpolation::Linear);
            // On/off has no middle: with Linear, keys 0 at 0 s and 1 at 0.4 s would yield 0.5 at
            // 0.2 s.
            if (isActive) interp = CurveInterpolation::Step;
            KeyframeCurve curve(arity, interp);
            auto keys = jc.find("keys");
            if (keys == jc.end() || !keys->is_array()) {
                if (error) *error = fmt::format("curve '{}' has no keys", property);
                return nullptr;
            }
            float prevTime = -1e30f;
            for (const auto& key : *keys) {
                float values[4] = {0, 0, 0, 0};
                float time = 0.0f;
                // [t, v...] or { "t": 0, "v": [..] | number | bool }
                auto readValue = [&](const nlohmann::json& v, int index) {
                    if (v.is_boolean()) values[index] = v.get<bool>() ? 1.0f : 0.0f;
                    else if (v.is_number()) values[index] = v.get<float>();
                    else return false;
                    return true;
                };
                bool ok = true;
                if (key.is_array()) {
                    // The time comes first, so a three-number property needs four entries, as in
                    // [0, 0.8, 0.8, 1].
                    if (int(key.size()) != arity + 1) ok = false;
                    else {
                        ok = key[0].is_number();
                        if (ok) time = key[0].get<float>();
                        for (int c = 0; ok && c < arity; ++c) ok = readValue(key[size_t(c) + 1], c);
                    }
                } else if (key.is_object() && key.contains("t") && key.contains("v")) {
                    // Not checked for being a number: a string here throws, and FromJson turns
                    // that into its error.
                    time = key["t"].get<float>();
                    const auto& v = key["v"];
                    if (v.is_array()) {
                        ok = int(v.size()) == arity;
                        for (int c = 0; ok && c < arity; ++c) ok = readValue(v[size_t(c)], c);
                    } else {
                        ok = arity == 1 && readValue(v, 0);
                    }
                } else {
                    ok = false;
                }
                if (!ok) {
                    if (error) *error = fmt::format("bad key in curve '{}' (needs a time and {} values)", property, arity);
                    return nullptr;
                }
                // Equal times pass, which allows a sudden jump between two keys. Going backwards
                // must fail, because Evaluate searches the times by halves.
                if (time < prevTime) {
                    if (error) *error = fmt::format("keys of curve '{}' are not in time order", property);
                    return nullptr;
                }
                prevTime = time;
                curve.AddKey(time, values);
            }
            lastKey = std::max(lastKey, curve.EndTime());
            clip->curves.push_back({jc.value("path", std::string()), property, ref, std::move(curve)});
        }
    }
    if (auto it = j.find("events"); it != j.end() && it->is_array()) {
        for (const auto& je : *it) {
            clip->AddEvent(je.value("time", 0.0f), je.value("name", std::string()));
            // AddEvent keeps the list sorted, so back() is the latest event so far, whatever the
            // order in the file.
            lastKey = std::max(lastKey, clip->events.back().time);
        }
    }
    // A written length wins even when it is shorter than the last key: keys up to 0.5 with
    // "length": 0.3 give 0.3.
    clip->length = j.contains("length") ? j["length"].get<float>() : lastKey;
    if (clip->length < 0.0f) clip->length = 0.0f;
    return clip;
}

}  // namespace animdetail

// Syntax errors come back as a discarded value because the parser's exceptions are turned off;
// type errors inside ParseClip arrive as exceptions. Both end as null plus `error`.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string* error) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    try {
        return animdetail::ParseClip(j, error);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

namespace {
std::unordered_map<std::string, std::shared_ptr<AnimationClip>>& ClipCache() {
    static std::unordered_map<std::string, std::shared_ptr<AnimationClip>> cache;
    return cache;
}
}  // namespace

// Callers with the same path share one clip object, so changing it changes it for all of them. The
// key is the path as written: "anim/a" and "anim/a.json" are loaded separately.
std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    auto& cache = ClipCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string text;
    if (!animdetail::ReadContentFile(path, text)) {
        animdetail::WarnOnce("clip-file:" + path, fmt::format("Animation clip '{}' not found", path));
        return nullptr;
    }
    std::string error;
    auto clip = FromJson(text, &error);
    if (!clip) {
        animdetail::WarnOnce("clip-file:" + path, fmt::format("Animation clip '{}' is broken: {}", path, error));
        return nullptr;
    }
    // Gives unnamed clips a name to be played by: "anim/window_open.json" becomes "window_open".
    if (clip->name.empty()) clip->name = std::filesystem::path(path).stem().string();
    cache[path] = clip;
    return clip;
}

// Clips still held elsewhere live on; the next Load of their path builds a new object.
void AnimationClip::ClearCache() { ClipCache().clear(); }

// Also refuses a curve whose arity differs from the property's, since players copy as many numbers
// as the property has. The length grows to cover the curve but never shrinks.
bool AnimationClip::AddCurve(std::string path, std::string property, KeyframeCurve curve) {
    AnimatedPropertyRef ref = AnimatedProperties::Resolve(property);
    if (!ref || ref.Arity() != curve.Arity()) return false;
    length = std::max(length, curve.EndTime());
    curves.push_back({std::move(path), std::move(property), ref, std::move(curve)});
    return true;
}

// Events at equal times keep the order they were added in, because upper_bound inserts after them.
// The clip's length is left alone, even for an event beyond it.
void AnimationClip::AddEvent(float time, std::string eventName) {
    AnimationEventDef ev{time, std::move(eventName)};
    auto pos = std::upper_bound(events.begin(), events.end(), ev,
                                [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
    events.insert(pos, std::move(ev));
}

}  // namespace engine
