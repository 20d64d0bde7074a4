/*
 * Fills typed C++ memory from JSON, guided by the type registry's descriptions of fields, classes
 * and methods. Decode switches on the kind of a TypeDesc and calls itself for list elements and
 * struct fields, while DecodeFields does the same for the fields of a registered class. Failures
 * go to the DecodeContext with the current key path and return false; a number too large for its
 * field can instead leave the field as it was, with a warning. References and event targets are
 * only checked for shape at first, then resolved by id in steps handed to ctx.Defer, so the memory
 * being filled must stay in place until those have run.
 */
#include "engine/meta/Codec.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine::meta {

using json = nlohmann::json;
using namespace std::string_view_literals;

// The brackets mark the entry as an index, which KeyPath uses to leave out the dot before it.
void DecodeContext::PushIndex(size_t index) {
    _keys.push_back(fmt::format("[{}]", index));
}

std::string DecodeContext::PathOf(const GameObject* go) const {
    return go->Path();
}

// Joins the pushed keys into one readable path: "items", "[2]", "name" becomes "items[2].name". An
// empty key adds neither text nor a dot.
std::string DecodeContext::KeyPath() const {
    std::string out;
    for (const std::string& k : _keys) {
        if (!out.empty() && !k.empty() && k.front() != '[') out += '.';
        out += k;
    }
    return out;
}

namespace {

// NUL cannot appear unescaped in a file, and no designer writes "\u0000" before a number.
constexpr char kOutOfRangeText[] = "\0number out of range: ";
// The text starts with a NUL, so a view built from the bare pointer would have length 0. sizeof
// counts the whole array, and the 1 taken off is the closing terminator.
constexpr std::string_view kOutOfRangePrefix{kOutOfRangeText, sizeof(kOutOfRangeText) - 1};

}  // namespace

// Stores the number as text behind the prefix, so that IsOutOfRangeNumber can tell it from an
// ordinary string and hand the original digits to a message.
std::string OutOfRangeMarker(std::string_view numberText) {
    std::string out(kOutOfRangePrefix);
    out += numberText;
    return out;
}

// numberText may be null when only the answer matters; it is written only when the result is true.
bool IsOutOfRangeNumber(const json& j, std::string* numberText) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() < kOutOfRangePrefix.size() || s.compare(0, kOutOfRangePrefix.size(), kOutOfRangePrefix) != 0)
        return false;
    if (numberText) *numberText = s.substr(kOutOfRangePrefix.size());
    return true;
}

namespace {

// Text for error messages. A marker shows as the number it carries, without the prefix, and a dump
// longer than 40 characters is cut to 37 plus three dots.
std::string Show(const json& j) {
    if (std::string number; IsOutOfRangeNumber(j, &number)) return number;
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Returns false in every case, so a caller can report and leave in one statement.
bool Wrong(DecodeContext& ctx, const TypeDesc& t, const json& j) {
    ctx.Fail(fmt::format("expected {}, got {}", Describe(t), Show(j)));
    return false;
}

// Keeps one key on the context's path for the length of a scope. The destructor pops it on early
// returns too; a Fail meant to name the key must come while the scope is alive.
struct KeyScope {
    DecodeContext& ctx;
    KeyScope(DecodeContext& c, std::string key) : ctx(c) { ctx.PushKey(std::move(key)); }
    KeyScope(DecodeContext& c, size_t index) : ctx(c) { ctx.PushIndex(index); }
    ~KeyScope() { ctx.PopKey(); }
};

// out must point to n consecutive floats; callers pass the address of x. The array length must
// match exactly. Elements are written as they are read, so a bad third element leaves the first
// two already stored.
bool ReadFloats(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// A number the field's type cannot hold: too large for a double (the reader's marker), or
// finite as a double but not as a float. Its text for the warning, or empty.
std::string OutOfRangeIn(const json& j, bool asFloat) {
    std::string text;
    if (IsOutOfRangeNumber(j, &text)) return text;
    // 1e300 is finite as a double but becomes infinite as a float. Integers need no such test,
    // since the largest 64-bit value is far below the float limit.
    if (asFloat && j.is_number_float() && !std::isfinite(static_cast<float>(j.get<double>()))) return j.dump();
    return {};
}

// Vectors, colours and rotations: the first element out of range, if any.
std::string OutOfRangeElement(const json& j) {
    if (!j.is_array()) return {};
    for (const json& e : j)
        if (std::string text = OutOfRangeIn(e, true); !text.empty()) return text;
    return {};
}

// Returns true because this is a warning and not a failure: the field is left untouched and
// decoding goes on.
bool KeepDefault(DecodeContext& ctx, const std::string& number) {
    ctx.Warn(fmt::format("number {} is out of range; the field keeps its default", number));
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#RRGGBB" or "#RRGGBBAA"; without the last pair alpha stays 1. "#FF8000" gives 255/255 =
// 1, 128/255 = about 0.502 and 0. out is written only after every digit has been accepted.
bool ReadHexColor(const std::string& s, Vector4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vector4(c[0], c[1], c[2], c[3]);
    return true;
}

template <typename I>
bool ReadInteger(const json& j, I& out) {
    // The library stores non-negative parsed integers as unsigned, and is_number_integer is true
    // for those as well. Testing this first keeps a value above the int64_t range from being read
    // as signed.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(v);
    return true;
}

// {"ref": "id"} or {"ref": "id", "component": "Type"}
bool ReadRefJson(const json& j, std::string& id, std::string& component, DecodeContext& ctx) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        ctx.Fail(fmt::format("expected {{\"ref\": \"id\"}}, got {}", Show(j)));
        return false;
    }
    // Any other key is an error, so a misspelt "component" is reported and not silently ignored. A
    // "component" that is not a string ends up here too.
    for (auto& [k, v] : j.items()) {
        if (k == "ref"sv) continue;
        if (k == "component"sv && v.is_string()) continue;
        ctx.Fail(fmt::format("unexpected key '{}' in a reference", k));
        return false;
    }
    id = j["ref"].get<std::string>();
    component = j.contains("component") ? j["component"].get<std::string>() : std::string();
    return true;
}

// Declared early because Decode and DecodeEvent call each other: an event is a field kind, and a
// call's fixed argument is decoded like any field.
bool DecodeEvent(const TypeDesc& t, void* value, const json& j, DecodeContext& ctx);

}  // namespace

// v must point to a live object of the type t describes. True means the value was stored, was left
// at its default after a warning, or waits for a deferred step; false follows a reported failure,
// and parts decoded earlier keep their new values.
bool Decode(const TypeDesc& t, void* v, const json& j, DecodeContext& ctx) {
    // Checked before the kinds because the marker is a JSON string: a String field would otherwise
    // store it as text.
    if (std::string number; IsOutOfRangeNumber(j, &number)) return KeepDefault(ctx, number);
    switch (t.kind) {
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion:
            // One bad element keeps the whole vector at its default, so [1, 1e300] does not change
            // x alone. Double is absent from these cases because 1e300 fits it.
            if (std::string number = t.kind == Kind::Float ? OutOfRangeIn(j, true) : OutOfRangeElement(j);
                !number.empty())
                return KeepDefault(ctx, number);
            break;
        default:
            break;
    }
    switch (t.kind) {
        case Kind::Bool:
            if (!j.is_boolean()) return Wrong(ctx, t, j);
            *static_cast<bool*>(v) = j.get<bool>();
            return true;
        case Kind::Int32:
            if (!ReadInteger(j, *static_cast<int32_t*>(v))) return Wrong(ctx, t, j);
            return true;
        case Kind::Int64:
            if (!ReadInteger(j, *static_cast<int64_t*>(v))) return Wrong(ctx, t, j);
            return true;
        case Kind::Float:
            if (!j.is_number()) return Wrong(ctx, t, j);
            *static_cast<float*>(v) = j.get<float>();
            return true;
        case Kind::Double:
            if (!j.is_number()) return Wrong(ctx, t, j);
            *static_cast<double*>(v) = j.get<double>();
            return true;
        case Kind::String:
            if (!j.is_string()) return Wrong(ctx, t, j);
            *static_cast<std::string*>(v) = j.get<std::string>();
            return true;
        case Kind::Vector2:
            if (!ReadFloats(j, 2, &static_cast<Vector2*>(v)->x)) return Wrong(ctx, t, j);
            return true;
        case Kind::Vector3:
            if (!ReadFloats(j, 3, &static_cast<Vector3*>(v)->x)) return Wrong(ctx, t, j);
            return true;
        case Kind::Vector4: {
            auto* out = static_cast<Vector4*>(v);
            // A colour may be given as a hex string or as four numbers; both fill the same
            // Vector4.
            if (j.is_string() ? ReadHexColor(j.get<std::string>(), *out) : ReadFloats(j, 4, &out->x))
                return true;
            return Wrong(ctx, t, j);
        }
        case Kind::Quaternion: {
            // Files give rotations as three angles in degrees, so the array has 3 elements even
            // though the field is a quaternion.
            Vector3 euler;
            if (!ReadFloats(j, 3, &euler.x)) return Wrong(ctx, t, j);
            *static_cast<Quaternion*>(v) = EulerDegrees(euler);
            return true;
        }
        case Kind::Enum: {
            int64_t x = 0;
            if (j.is_string()) {
                // Names need a registered enum, while an integer works without one. The integer is
                // passed on without being compared with the registered values.
                const EnumInfo* e = Registry::Get().FindEnum(t.enumType);
                if (!e) {
                    ctx.Fail(fmt::format("{} is not registered by name; give an integer", Describe(t)));
                    return false;
                }
                if (!e->FindValue(j.get<std::string>(), x)) {
                    std::string names;
                    for (auto& [n, val] : e->Values()) names += (names.empty() ? "" : ", ") + n;
                    ctx.Fail(
                        fmt::format("'{}' is not a {} (one of: {})", j.get<std::string>(), e->Name(), names));
                    return false;
                }
            } else if (!ReadInteger(j, x)) {
                return Wrong(ctx, t, j);
            }
            t.enumSet(v, x);
            return true;
        }
        case Kind::Ref: {
            // null clears the reference at once, as there is nothing to look up.
            if (j.is_null()) {
                t.refAssign(v, nullptr);
                return true;
            }
            std::string id, component;
            if (!ReadRefJson(j, id, component, ctx)) return false;
            const TypeDesc* type = &t;
            // Lookup waits for the deferred phase, so the file may refer to an object that comes
            // later in it. The id and component name are captured by value because they are
            // locals; type and v are plain pointers and must stay valid until the step runs.
            ctx.Defer([type, v, id, component](DecodeContext& c) {
                GameObject* go = c.FindById(id);
                if (!go) return false;
                Object* target = PickRefTarget(go, component, *type, c);
                if (!target) return false;
                type->refAssign(v, target);
                return true;
            });
            return true;
        }
        case Kind::Asset: {
            if (j.is_null()) {
                t.assetAssign(v, nullptr);
                return true;
            }
            if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
                ctx.Fail(
                    fmt::format("expected {{\"asset\": \"path\"}} for {}, got {}", Describe(t), Show(j)));
                return false;
            }
            std::shared_ptr<void> asset = ctx.LoadAsset(j["asset"].get<std::string>(), t);
            if (!asset) {
                // LoadAsset may already have reported a more exact reason; the general message is
                // added only when it has not.
                if (!ctx.Failed())
                    ctx.Fail(fmt::format("cannot load {} '{}'", Describe(t), j["asset"].get<std::string>()));
                return false;
            }
            t.assetAssign(v, asset);
            return true;
        }
        case Kind::List: {
            if (!j.is_array()) return Wrong(ctx, t, j);
            // Sized once, before any element is decoded. Deferred references keep pointers to
            // elements, and a later resize could move them.
            t.listResize(v, j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                KeyScope key(ctx, i);
                if (!Decode(*t.element, t.listAt(v, i), j[i], ctx)) return false;
            }
            return true;
        }
        case Kind::Struct: {
            const StructInfo* s = Registry::Get().FindStruct(t.structType);
            if (!s) {
                ctx.Fail(fmt::format("field type {} is not registered", Describe(t)));
                return false;
            }
            if (!j.is_object()) return Wrong(ctx, t, j);
            // Goes through the keys in the file, not the fields of the struct, so fields the file
            // leaves out keep the value they had.
            for (auto& [k, val] : j.items()) {
                KeyScope key(ctx, k);
                const FieldInfo* f = s->FindField(k);
                if (!f) {
                    ctx.Fail(fmt::format("unknown field '{}' on {}", k, s->Name()));
                    return false;
                }
                if (!Decode(*f->type, f->access(v), val, ctx)) return false;
            }
            return true;
        }
        case Kind::SceneEvent:
            return DecodeEvent(t, v, j, ctx);
    }
    return false;
}

bool DecodeFields(const ClassInfo& cls, Object* object, const json& j, DecodeContext& ctx,
                  std::initializer_list<std::string_view> ignore) {
    if (!j.is_object()) {
        ctx.Fail(fmt::format("expected an object of {} fields, got {}", cls.Name(), Show(j)));
        return false;
    }
    // Works like the struct case, but over a registered class. Ignored keys are skipped before the
    // lookup, so a caller can keep its own keys in the same object without an unknown field error.
    for (auto& [k, val] : j.items()) {
        bool skip = false;
        for (std::string_view s : ignore) skip = skip || s == k;
        if (skip) continue;
        KeyScope key(ctx, k);
        const FieldInfo* f = cls.FindField(k);
        if (!f) {
            ctx.Fail(fmt::format("unknown field '{}' on {}", k, cls.Name()));
            return false;
        }
        if (!Decode(*f->type, f->access(object), val, ctx)) return false;
    }
    return true;
}

// Picks what a reference field will point at. A GameObject field gets go itself; otherwise the
// first component that is not being destroyed, matches the named type if there is one, and is
// accepted by the field. Returns null after reporting a failure.
Object* PickRefTarget(GameObject* go, const std::string& componentName, const TypeDesc& t,
                      DecodeContext& ctx) {
    if (t.refToGameObject) {
        if (!componentName.empty()) {
            ctx.Fail("a GameObject reference takes no \"component\"");
            return nullptr;
        }
        return go;
    }
    const ClassInfo* cls = nullptr;
    if (!componentName.empty()) {
        cls = Registry::Get().FindClass(componentName);
        // The registry also knows game objects and data assets by name, and neither can be a
        // component on go.
        if (!cls || cls->IsGameObject() || cls->IsDataAsset()) {
            ctx.Fail(fmt::format("unknown component type '{}'", componentName));
            return nullptr;
        }
    }
    for (const auto& c : go->Components()) {
        if (c->IsDestroyPending()) continue;
        if (cls && !cls->IsInstance(c.get())) continue;
        // With no component named, cls is null and the field's own type decides alone.
        if (t.refAccepts(c.get())) return c.get();
    }
    ctx.Fail(fmt::format("'{}' has no {} component for a {}", ctx.PathOf(go),
                         componentName.empty() ? Registry::Get().NameOf(t.refTarget) : componentName,
                         Describe(t)));
    return nullptr;
}

namespace {

// An event list:
//   [{"target": {"ref": "crate"}, "component": "Clickable", "method": "SetEnabled", "arg": false}]
bool DecodeEvent(const TypeDesc& t, void* value, const json& j, DecodeContext& ctx) {
    SceneEventBase* evt = t.asEvent(value);
    if (j.is_null()) {
        evt->ClearBindings();
        return true;
    }
    if (!j.is_array()) {
        ctx.Fail(fmt::format("expected a list of calls for an event, got {}", Show(j)));
        return false;
    }
    // Shared with the deferred steps, which outlive this call. It has its full size from the
    // start, so each step can find its binding by index; the event itself is not touched until the
    // last step.
    auto pending = std::make_shared<std::vector<SceneEventBinding>>(j.size());
    Registry& reg = Registry::Get();
    for (size_t i = 0; i < j.size(); ++i) {
        KeyScope index(ctx, i);
        const json& call = j[i];
        if (!call.is_object()) {
            ctx.Fail(fmt::format("expected a call {{\"target\", \"method\"}}, got {}", Show(call)));
            return false;
        }
        for (auto& [k, val] : call.items())
            if (k != "target"sv && k != "component"sv && k != "method"sv && k != "arg"sv) {
                KeyScope key(ctx, k);
                ctx.Fail(fmt::format("unknown key '{}' in an event call", k));
                return false;
            }
        std::string id, component;
        {
            KeyScope key(ctx, "target");
            if (!call.contains("target")) {
                ctx.Fail("the call has no target");
                return false;
            }
            if (!ReadRefJson(call["target"], id, component, ctx)) return false;
        }
        // A component beside the target replaces one written inside the reference.
        if (call.contains("component")) {
            KeyScope key(ctx, "component");
            if (!call["component"].is_string()) {
                ctx.Fail("expected a component type name");
                return false;
            }
            component = call["component"].get<std::string>();
        }
        // Without a component name the method is looked up on the game object itself.
        const ClassInfo* cls = reg.FindClass(typeid(GameObject));
        if (!component.empty()) {
            cls = reg.FindClass(component);
            if (!cls || cls->IsGameObject() || cls->IsDataAsset()) {
                KeyScope key(ctx, "component");
                ctx.Fail(fmt::format("unknown component type '{}'", component));
                return false;
            }
        }
        const MethodInfo* method = nullptr;
        {
            KeyScope key(ctx, "method");
            if (!call.contains("method") || !call["method"].is_string()) {
                ctx.Fail("the call names no method");
                return false;
            }
            std::string name = call["method"].get<std::string>();
            // Looked up while decoding, so a misspelt method fails at load with its key path and
            // not when the event fires.
            method = cls->FindMethod(name);
            if (!method) {
                ctx.Fail(fmt::format("unknown method '{}' on {}", name, cls->Name()));
                return false;
            }
        }
        SceneEventBinding& b = (*pending)[i];
        b.call = method->invoke;
        if (call.contains("arg")) {
            KeyScope key(ctx, "arg");
            if (!method->arg) {
                ctx.Fail(fmt::format("{}.{} takes no argument", cls->Name(), method->name));
                return false;
            }
            // The argument gets its own storage, owned by the binding through fixedArg. If it is a
            // reference, Decode defers the write into this storage, which the shared pending list
            // keeps alive until then.
            std::shared_ptr<void> arg = method->arg->make();
            if (!Decode(*method->arg, arg.get(), call["arg"], ctx)) return false;
            b.fixedArg = std::move(arg);
            b.argType = method->arg;
        } else if (method->arg) {
            // A method with a parameter but no "arg" takes the event's own value, provided the
            // types are the same: on a SceneEvent<int>, a method taking int qualifies and one
            // taking float fails below. eventArg may be null, and then an "arg" is required.
            if (t.eventArg && t.eventArg->type == method->arg->type) {
                b.dynamicArg = true;
            } else {
                KeyScope key(ctx, "arg");
                ctx.Fail(fmt::format("{}.{} needs an \"arg\" ({})", cls->Name(), method->name,
                                     Describe(*method->arg)));
                return false;
            }
        }
        ctx.Defer([pending, i, id, cls, method](DecodeContext& c) {
            GameObject* go = c.FindById(id);
            if (!go) return false;
            Object* target = go;
            if (!cls->IsGameObject()) {
                target = nullptr;
                // Takes the first match in component order, so a second component of the same type
                // on the object is not reachable from here.
                for (const auto& comp : go->Components())
                    if (!comp->IsDestroyPending() && cls->IsInstance(comp.get())) {
                        target = comp.get();
                        break;
                    }
                if (!target) {
                    c.Fail(fmt::format("'{}' has no {} component", c.PathOf(go), cls->Name()));
                    return false;
                }
            }
            SceneEventBinding& b = (*pending)[i];
            // Stores the id, not the pointer, so the binding never holds the address of an object
            // that may be destroyed later.
            b.target = target->Id();
            b.label = fmt::format("{}/{}.{}", c.PathOf(go), cls->Name(), method->name);
            return true;
        });
    }
    // Runs after every target above is resolved.
    ctx.Defer([pending, evt](DecodeContext&) {
        // Moves the list out of pending, so no step that writes a binding may run after this one.
        // evt must still be at the same address by then.
        evt->SetBindings(std::move(*pending));
        return true;
    });
    return true;
}

}  // namespace

}  // namespace engine::meta
