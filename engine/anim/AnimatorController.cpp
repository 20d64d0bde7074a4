/*
 * Turns a controller's JSON text into an object in which names have become indices, so conditions
 * and transitions refer to parameters and states by position. Load reads the file and passes the
 * text to FromJson, which reads the parameters and then builds each layer with ParseLayer, which
 * in turn gets named clips from ResolveClip. That order matters, because transitions look up
 * parameters and states that must already be stored. An unknown state, parameter or clip name
 * costs a warning and at most one transition, while an unknown type or mode or a layer without
 * states makes FromJson return null. Only controllers that parsed enter the cache.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/core/Log.h"

#include <unordered_map>

namespace engine {

using nlohmann::json;
using namespace animdetail;

// Matches exactly, including case. With duplicate names the first state wins, so the later ones
// can't be reached by name.
int AnimatorLayerDef::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

namespace {

// Ignores case and leaves `out` untouched when the name is unknown; FromJson then gives up on the
// whole controller.
bool ParseParamType(const std::string& s, AnimatorParameterType& out) {
    static const std::pair<const char*, AnimatorParameterType> names[] = {
        {"Float", AnimatorParameterType::Float}, {"Int", AnimatorParameterType::Int},
        {"Integer", AnimatorParameterType::Int}, {"Bool", AnimatorParameterType::Bool},
        {"Trigger", AnimatorParameterType::Trigger}};
    for (auto& [n, t] : names)
        if (EqualsIgnoreCase(s, n)) {
            out = t;
            return true;
        }
    return false;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, m] : names)
        if (EqualsIgnoreCase(s, n)) {
            out = m;
            return true;
        }
    return false;
}

// Lives for one FromJson call and is shared by its layers, so states that name the same clip get
// the same clip object.
struct ClipSource {
    const json* clips = nullptr;  // the controller's "clips" object
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> parsed;
};

// Looks in the "clips" object first, where a string is a clip path and anything else is parsed as
// an inline clip. A name not listed there is tried as a content path itself. The result may be
// null.
std::shared_ptr<AnimationClip> ResolveClip(ClipSource& src, const std::string& ctrlName, const std::string& clipName) {
    if (auto it = src.parsed.find(clipName); it != src.parsed.end()) return it->second;
    std::shared_ptr<AnimationClip> clip;
    if (src.clips && src.clips->contains(clipName)) {
        const json& j = (*src.clips)[clipName];
        if (j.is_string()) {
            clip = AnimationClip::Load(j.get<std::string>());
        } else {
            std::string error;
            clip = ParseClip(j, &error);
            if (!clip) Log::Warning("Animator '{}': clip '{}' is broken: {}", ctrlName, clipName, error);
            else if (clip->name.empty()) clip->name = clipName;
        }
    } else {
        std::string text;
        // The text read here is dropped; the read only tests that the file can be found before
        // Load gets the path.
        if (ReadContentFile(clipName, text)) clip = AnimationClip::Load(clipName);
    }
    if (!clip) WarnOnce("animator-clip:" + ctrlName + "/" + clipName,
                        fmt::format("Animator '{}': no clip '{}'", ctrlName, clipName));
    // Null is stored too, so another state naming the same bad clip doesn't search or parse again.
    src.parsed[clipName] = clip;
    return clip;
}

bool ParseLayer(const json& jl, AnimatorController& ctrl, ClipSource& clips, AnimatorLayerDef& layer, std::string* error) {
    layer.name = jl.value("name", std::string("Base Layer"));
    if (auto it = jl.find("states"); it != jl.end() && it->is_array()) {
        for (const auto& js : *it) {
            AnimatorStateDef st;
            st.name = js.value("name", std::string());
            st.speed = js.value("speed", 1.0f);
            if (auto c = js.find("clip"); c != js.end()) {
                if (c->is_string()) st.clip = ResolveClip(clips, ctrl.name, c->get<std::string>());
                else if (c->is_object()) st.clip = ParseClip(*c, error);
            }
            st.loop = st.clip && st.clip->IsLooping();
            // An explicit "loop" wins both ways: false stops a looping clip from repeating, and
            // true also works for a state without a clip.
            if (js.contains("loop")) st.loop = js["loop"].get<bool>();
            layer.states.push_back(std::move(st));
        }
    }
    // Rejected because the default index 0 set below needs at least one state to point at.
    if (layer.states.empty()) {
        if (error) *error = fmt::format("layer '{}' has no states", layer.name);
        return false;
    }
    layer.defaultState = 0;
    if (auto it = jl.find("default"); it != jl.end() && it->is_string()) {
        const int s = layer.FindState(it->get<std::string>());
        // An unknown default isn't fatal: the first state stays the default.
        if (s < 0)
            WarnOnce("animator-state:" + ctrl.name + "/" + it->get<std::string>(),
                     fmt::format("Animator '{}': no default state '{}'", ctrl.name, it->get<std::string>()));
        else
            layer.defaultState = s;
    }
    if (auto it = jl.find("transitions"); it != jl.end() && it->is_array()) {
        for (const auto& jt : *it) {
            AnimatorTransitionDef tr;
            const std::string from = jt.value("from", std::string("Any"));
            const std::string to = jt.value("to", std::string());
            // These spellings are tested before the state lookup, so a state called "Any" can't be
            // named as a source. Leaving out "from" means the same as "Any".
            if (from == "Any" || from == "*" || from == "AnyState") {
                tr.from = -1;
            } else {
                tr.from = layer.FindState(from);
                // A failed lookup must not be kept, since -1 as a source means any state and the
                // transition would apply everywhere.
                if (tr.from < 0) {
                    WarnOnce("animator-state:" + ctrl.name + "/" + from,
                             fmt::format("Animator '{}': no state '{}', transition skipped", ctrl.name, from));
                    continue;
                }
            }
            tr.to = layer.FindState(to);
            if (tr.to < 0) {
                WarnOnce("animator-state:" + ctrl.name + "/" + to,
                         fmt::format("Animator '{}': no state '{}', transition skipped", ctrl.name, to));
                continue;
            }
            if (jt.contains("exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = jt["exitTime"].get<float>();
            }
            tr.duration = jt.value("duration", 0.0f);
            tr.offset = jt.value("offset", 0.0f);
            tr.canTransitionToSelf = jt.value("canTransitionToSelf", true);
            bool ok = true;
            if (auto jc = jt.find("conditions"); jc != jt.end() && jc->is_array()) {
                for (const auto& c : *jc) {
                    AnimatorCondition cond;
                    // A bare string is shorthand for an object with only "param": the mode stays
                    // If and the threshold 0.
                    const std::string param = c.is_string() ? c.get<std::string>() : c.value("param", std::string());
                    cond.parameter = ctrl.FindParameter(param);
                    if (cond.parameter < 0) {
                        WarnOnce("animator-param:" + ctrl.name + "/" + param,
                                 fmt::format("Animator '{}': no parameter '{}', transition skipped", ctrl.name, param));
                        // One unknown parameter drops the whole transition, as leaving out just
                        // that condition would let it fire on fewer checks than authored. The flag
                        // carries this past `break`, which leaves only the condition loop.
                        ok = false;
                        break;
                    }
                    if (c.is_object()) {
                        if (c.contains("mode") && !ParseMode(c["mode"].get<std::string>(), cond.mode)) {
                            // Unlike an unknown parameter, an unknown mode fails the whole
                            // controller.
                            if (error) *error = fmt::format("unknown condition mode '{}'", c["mode"].get<std::string>());
                            return false;
                        }
                        cond.threshold = c.value("value", 0.0f);
                    }
                    tr.conditions.push_back(cond);
                }
            }
            if (!ok) continue;
            if (!tr.hasExitTime && tr.conditions.empty()) {
                // Without a condition or an exit time a transition would fire every frame.
                tr.hasExitTime = true;
                tr.exitTime = 1.0f;
            }
            // Appending keeps the authored order, which decides which transition is tried first.
            layer.transitions.push_back(std::move(tr));
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* error) {
    // With exceptions turned off, bad syntax yields a discarded value instead of a throw.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = j.value("name", std::string());
    try {
        if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
            for (const auto& jp : *it) {
                AnimatorParameterDef p;
                p.name = jp.value("name", std::string());
                if (!ParseParamType(jp.value("type", std::string("Bool")), p.type)) {
                    if (error) *error = fmt::format("parameter '{}' has an unknown type", p.name);
                    return nullptr;
                }
                // Every parameter type is stored as a float: true becomes 1, false 0, and a number
                // is converted. A string throws and ends in the catch below.
                if (auto d = jp.find("default"); d != jp.end())
                    p.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : d->get<float>();
                ctrl->parameters.push_back(std::move(p));
            }
        }
        ClipSource clips;
        // Points into `j`, so `j` must stay alive and unchanged while the layers are parsed.
        if (auto it = j.find("clips"); it != j.end() && it->is_object()) clips.clips = &*it;
        if (auto it = j.find("layers"); it != j.end() && it->is_array()) {
            for (const auto& jl : *it) {
                AnimatorLayerDef layer;
                if (!ParseLayer(jl, *ctrl, clips, layer, error)) return nullptr;
                ctrl->layers.push_back(std::move(layer));
            }
        } else {
            // The root object doubles as the layer here, so its "name" names both: { "name":
            // "Bars", "states": [...] } gives a layer "Bars". An empty "layers" array doesn't come
            // this way and gives a controller without layers.
            AnimatorLayerDef layer;
            if (!ParseLayer(j, *ctrl, clips, layer, error)) return nullptr;
            ctrl->layers.push_back(std::move(layer));
        }
    } catch (const json::exception& e) {
        // Reached when a value has the wrong JSON type, such as a number for "loop". The
        // half-built controller is dropped.
        if (error) *error = e.what();
        return nullptr;
    }
    return ctrl;
}

namespace {
std::unordered_map<std::string, std::shared_ptr<AnimatorController>>& ControllerCache() {
    static std::unordered_map<std::string, std::shared_ptr<AnimatorController>> cache;
    return cache;
}
}  // namespace

// Callers using the same path share one controller object, so a change made through one pointer
// shows in all. Failures aren't cached, so a later call tries the file again.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = ControllerCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string text;
    if (!ReadContentFile(path, text)) {
        WarnOnce("controller-file:" + path, fmt::format("Animator controller '{}' not found", path));
        return nullptr;
    }
    std::string error;
    auto ctrl = FromJson(text, &error);
    if (!ctrl) {
        WarnOnce("controller-file:" + path, fmt::format("Animator controller '{}' is broken: {}", path, error));
        return nullptr;
    }
    if (ctrl->name.empty()) ctrl->name = path;
    cache[path] = ctrl;
    return ctrl;
}

// Drops only the cache's own references: controllers still held elsewhere live on, and the next
// Load of a path parses it afresh.
void AnimatorController::ClearCache() { ControllerCache().clear(); }

}  // namespace engine
