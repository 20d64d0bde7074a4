/*
 * Builds TimelineAsset objects from JSON text and shares them by path. Load() looks in the cache,
 * then reads the file and hands the text to FromJson(), which fills the tracks, resolves named
 * clips through ClipByName() and works out the duration. Malformed JSON, an unknown track type or
 * a value of the wrong type fails the whole timeline with null, while a clip name that cannot be
 * resolved only drops that entry. A cached asset is shared by its users, so changing it for one
 * changes it for the others.
 */
#include "engine/anim/TimelineAsset.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

using nlohmann::json;
using namespace animdetail;

namespace {

// Two spellings map to CameraShot. On false, out is left as it was and FromJson() gives up on the
// timeline.
bool ParseTrackType(const std::string& s, TimelineTrackType& out) {
    static const std::pair<const char*, TimelineTrackType> names[] = {
        {"Animation", TimelineTrackType::Animation}, {"Activation", TimelineTrackType::Activation},
        {"CameraShot", TimelineTrackType::CameraShot}, {"Camera", TimelineTrackType::CameraShot},
        {"Signal", TimelineTrackType::Signal}};
    for (auto& [n, t] : names)
        if (EqualsIgnoreCase(s, n)) {
            out = t;
            return true;
        }
    return false;
}

ActivationPostPlayback ParsePost(const std::string& s) {
    if (EqualsIgnoreCase(s, "Active")) return ActivationPostPlayback::Active;
    if (EqualsIgnoreCase(s, "Inactive")) return ActivationPostPlayback::Inactive;
    if (EqualsIgnoreCase(s, "Revert")) return ActivationPostPlayback::Revert;
    return ActivationPostPlayback::LeaveAsIs;
}

// Looks in the timeline's own "clips" first, where a string is a path and anything else an inline
// clip, then tries the name itself as a content path. parsed lives for one FromJson() call, so
// tracks naming the same clip share one object.
std::shared_ptr<AnimationClip> ClipByName(const json& root, const std::string& timelineName, const std::string& name,
                                          std::unordered_map<std::string, std::shared_ptr<AnimationClip>>& parsed) {
    if (auto it = parsed.find(name); it != parsed.end()) return it->second;
    std::shared_ptr<AnimationClip> clip;
    auto clips = root.find("clips");
    if (clips != root.end() && clips->is_object() && clips->contains(name)) {
        const json& j = (*clips)[name];
        if (j.is_string()) {
            clip = AnimationClip::Load(j.get<std::string>());
        } else {
            std::string error;
            clip = ParseClip(j, &error);
            if (clip && clip->name.empty()) clip->name = name;
        }
    } else {
        std::string text;
        if (ReadContentFile(name, text)) clip = AnimationClip::Load(name);
    }
    if (!clip)
        WarnOnce("timeline-clip:" + timelineName + "/" + name,
                 fmt::format("Timeline '{}': no clip '{}', skipped", timelineName, name));
    // Null is stored too, so a missing clip is searched for once per timeline.
    parsed[name] = clip;
    return clip;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(std::string_view text, std::string* error) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    auto tl = std::make_shared<TimelineAsset>();
    // value() and get() throw when a key holds the wrong type; the catch turns that into null plus
    // an error text.
    try {
        tl->name = j.value("name", std::string());
        std::unordered_map<std::string, std::shared_ptr<AnimationClip>> parsed;
        double end = 0.0;
        if (auto it = j.find("tracks"); it != j.end() && it->is_array()) {
            for (const auto& jt : *it) {
                TimelineTrackDef track;
                const std::string type = jt.value("type", std::string());
                if (!ParseTrackType(type, track.type)) {
                    if (error) *error = fmt::format("unknown track type '{}'", type);
                    return nullptr;
                }
                track.name = jt.value("name", std::string());
                track.target = jt.value("target", std::string());
                track.muted = jt.value("muted", false);
                track.postPlayback = ParsePost(jt.value("postPlayback", std::string()));
                // An Activation track with only the target "Bars" is named "Bars", the name
                // SetBinding() then matches.
                if (track.name.empty()) track.name = track.target.empty() ? type : track.target;
                if (auto jc = jt.find("clips"); jc != jt.end() && jc->is_array()) {
                    for (const auto& c : *jc) {
                        TimelineClipDef clip;
                        clip.start = c.value("start", 0.0);
                        clip.clipIn = c.value("clipIn", 0.0);
                        clip.speed = c.value("speed", 1.0f);
                        clip.camera = c.value("camera", std::string());
                        clip.priority = c.value("priority", 1000);
                        if (track.type == TimelineTrackType::Animation) {
                            if (auto cl = c.find("clip"); cl != c.end()) {
                                if (cl->is_string()) clip.clip = ClipByName(j, tl->name, cl->get<std::string>(), parsed);
                                else clip.clip = ParseClip(*cl, error);
                            }
                            // Leaving here also keeps the entry out of `end`, and lets
                            // PlayableDirector use an animation clip's pointer without a test.
                            if (!clip.clip) continue;  // named a missing clip: logged, skipped
                        }
                        // A length of 4 with clipIn 1 and speed 2 gives (4 - 1) / 2 = 1.5 seconds.
                        // With no authored duration and no clip, or a speed of 0 or less, it stays
                        // 0.
                        if (c.contains("duration")) clip.duration = c["duration"].get<double>();
                        else if (clip.clip && clip.speed > 0.0f)
                            clip.duration = (clip.clip->length - clip.clipIn) / clip.speed;
                        end = std::max(end, clip.End());
                        track.clips.push_back(std::move(clip));
                    }
                    // Equal starts keep their authored order, which decides the winner when
                    // animation clips start together.
                    std::stable_sort(track.clips.begin(), track.clips.end(),
                                     [](const TimelineClipDef& a, const TimelineClipDef& b) { return a.start < b.start; });
                }
                if (auto js = jt.find("signals"); js != jt.end() && js->is_array()) {
                    for (const auto& s : *js) {
                        track.signals.push_back({s.value("time", 0.0), s.value("name", std::string())});
                        end = std::max(end, track.signals.back().time);
                    }
                    std::stable_sort(track.signals.begin(), track.signals.end(),
                                     [](const TimelineSignalDef& a, const TimelineSignalDef& b) { return a.time < b.time; });
                }
                tl->tracks.push_back(std::move(track));
            }
        }
        // An authored duration may be shorter than the content. Otherwise the latest clip end or
        // signal counts: a clip ending at 5.5 and a signal at 6 give 6.
        tl->duration = j.contains("duration") ? j["duration"].get<double>() : end;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return tl;
}

namespace {
std::unordered_map<std::string, std::shared_ptr<TimelineAsset>>& TimelineCache() {
    static std::unordered_map<std::string, std::shared_ptr<TimelineAsset>> cache;
    return cache;
}
}  // namespace

// Failures are not cached, so a later call reads the file again, though WarnOnce() reports the
// path a single time.
std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::string& path) {
    auto& cache = TimelineCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string text;
    if (!ReadContentFile(path, text)) {
        WarnOnce("timeline-file:" + path, fmt::format("Timeline '{}' not found", path));
        return nullptr;
    }
    std::string error;
    auto tl = FromJson(text, &error);
    if (!tl) {
        WarnOnce("timeline-file:" + path, fmt::format("Timeline '{}' is broken: {}", path, error));
        return nullptr;
    }
    if (tl->name.empty()) tl->name = path;
    cache[path] = tl;
    return tl;
}

// Drops only the cache's references: a director holding a timeline keeps it, and the next Load()
// reads the file again.
void TimelineAsset::ClearCache() { TimelineCache().clear(); }

}  // namespace engine
