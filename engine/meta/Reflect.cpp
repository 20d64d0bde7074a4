/*
 * Keeps the process-wide table of reflected classes, structs and enums, and walks values through
 * their type descriptions. Builders reach the table through Registry::Get(), which creates it on
 * first use and registers the engine's core types; AddClass, AddStruct and AddEnum then hand back
 * an info for the builder to fill. Lookups by name or by C++ type return pointers to those same
 * infos, so infos can be compared by address. Member lookups climb from a class to its base
 * through the registry. Describe and RemapRefs switch on a description's kind and recurse into
 * list elements, and RemapRefs into struct fields and event arguments too.
 */
#include "engine/meta/Reflect.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace engine::meta {

// --- registry --------------------------------------------------------------------------------

namespace {
// Lets the name maps answer string_view lookups without making a std::string.
struct NameHash {
    using is_transparent = void;
    // The standard guarantees that a std::string and a string_view of the same text hash alike, so
    // stored keys and view lookups meet in the same bucket.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Holds borrowed pointers. They stay valid when a map rehashes because the infos live on the heap
// behind the unique_ptrs of the by-type maps.
template <typename T>
using NameMap = std::unordered_map<std::string, T*, NameHash, std::equal_to<>>;
}  // namespace

// The three maps keyed by type_index own the infos; the name maps and classOrder only point at
// them, so an info must not be erased from its type map alone.
struct Registry::Impl {
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes;
    NameMap<ClassInfo> classNames;
    std::unordered_map<std::type_index, std::unique_ptr<StructInfo>> structs;
    NameMap<StructInfo> structNames;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
    NameMap<EnumInfo> enumNames;
    // Registration order, which the unordered maps cannot give back.
    std::vector<const ClassInfo*> classOrder;
};

namespace {
Registry* gRegistry = nullptr;

// Adds an info to both maps or to neither. Null has two meanings: with *existed true the type was
// already registered, which is silent; with *existed false another type holds the name, which is
// logged. Either way the builder gets no info and its later calls do nothing.
template <typename Info, typename Map, typename Names>
Info* AddInfo(Map& byType, Names& byName, std::type_index type, std::string name, bool* existed,
              const char* what) {
    if (byType.count(type)) {
        *existed = true;
        return nullptr;
    }
    *existed = false;
    // Names are unique within one kind only, since each kind has its own name map: a struct and an
    // enum may both be called "State".
    if (byName.count(name)) {
        Log::Error("Type registry: two {} types are named '{}'; the second is ignored", what, name);
        return nullptr;
    }
    // The name is copied here because it is moved into the name map below, and the raw pointer is
    // taken before the unique_ptr is moved away.
    auto info = std::make_unique<Info>(name, type);
    Info* raw = info.get();
    byType.emplace(type, std::move(info));
    byName.emplace(std::move(name), raw);
    return raw;
}

template <typename Map, typename Key>
auto FindIn(const Map& m, const Key& key) -> decltype(m.begin()->second.get()) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : it->second.get();
}
template <typename Map>
auto FindName(const Map& m, std::string_view name) -> decltype(m.begin()->second) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
}  // namespace

Registry::Registry() : _impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Registry::~Registry() = default;

Registry& Registry::Get() {
    // Not a function-local static: registering the core types re-enters Get().
    if (!gRegistry) {
        // The pointer must be set before RegisterCoreTypes() runs: its Class builders call Get()
        // again and have to find this instance instead of creating another.
        gRegistry = new Registry;  // immortal, like the object table
        RegisterCoreTypes();
    }
    return *gRegistry;
}

ClassInfo* Registry::AddClass(std::type_index type, std::string name, bool* existed) {
    ClassInfo* c =
        AddInfo<ClassInfo>(_impl->classes, _impl->classNames, type, std::move(name), existed, "class");
    if (c) _impl->classOrder.push_back(c);
    return c;
}
StructInfo* Registry::AddStruct(std::type_index type, std::string name, bool* existed) {
    return AddInfo<StructInfo>(_impl->structs, _impl->structNames, type, std::move(name), existed, "struct");
}
EnumInfo* Registry::AddEnum(std::type_index type, std::string name, bool* existed) {
    return AddInfo<EnumInfo>(_impl->enums, _impl->enumNames, type, std::move(name), existed, "enum");
}

const ClassInfo* Registry::FindClass(std::string_view name) const {
    return FindName(_impl->classNames, name);
}
const ClassInfo* Registry::FindClass(std::type_index type) const {
    return FindIn(_impl->classes, type);
}
// An exact match with no climb to a base: an object of an unregistered subclass gives null even
// when its base class is registered.
const ClassInfo* Registry::ClassOf(const Object& o) const {
    return FindClass(std::type_index(typeid(o)));
}
const StructInfo* Registry::FindStruct(std::type_index type) const {
    return FindIn(_impl->structs, type);
}
const StructInfo* Registry::FindStruct(std::string_view name) const {
    return FindName(_impl->structNames, name);
}
const EnumInfo* Registry::FindEnum(std::type_index type) const {
    return FindIn(_impl->enums, type);
}
const EnumInfo* Registry::FindEnum(std::string_view name) const {
    return FindName(_impl->enumNames, name);
}
// Returns a copy, so a caller can keep iterating while further classes are registered.
std::vector<const ClassInfo*> Registry::Classes() const {
    return _impl->classOrder;
}

// Tries the registered names first, then falls back to the demangled C++ name cut after its last
// "::", so an unregistered "engine::AudioClip" reads "AudioClip". If demangling fails, the raw
// type name is used.
std::string Registry::NameOf(std::type_index type) const {
    if (auto* c = FindClass(type)) return c->Name();
    if (auto* s = FindStruct(type)) return s->Name();
    if (auto* e = FindEnum(type)) return e->Name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(demangled);
    if (auto colons = out.rfind("::"); colons != std::string::npos) out = out.substr(colons + 2);
    return out;
}

// --- infos -----------------------------------------------------------------------------------

const ClassInfo* ClassInfo::BaseClass() const {
    // Resolved on first use rather than in Base<B>(), so a derived class may register before its
    // base. Only a found base is cached; while the base is unregistered, each call looks again.
    // typeid(void) marks a class with no declared base.
    if (!_base && _baseType != typeid(void)) _base = Registry::Get().FindClass(_baseType);
    return _base;
}

// Follows only the chain declared with Base<B>(), counting the class itself. An interface that a
// class implements is not on that chain; IsInstance answers that for a live object.
bool ClassInfo::IsA(const ClassInfo* other) const {
    if (!other) return false;
    for (const ClassInfo* c = this; c; c = c->BaseClass())
        if (c == other) return true;
    return false;
}

bool ClassInfo::IsComponent() const {
    return IsA(Registry::Get().FindClass(typeid(Component)));
}
bool ClassInfo::IsDataAsset() const {
    return IsA(Registry::Get().FindClass(typeid(DataAsset)));
}
// Compares the exact type, unlike the two checks above, which accept derived classes.
bool ClassInfo::IsGameObject() const {
    return _type == typeid(GameObject);
}

// Searches the most derived class first, so a field registered again under the same name hides the
// inherited one. The result points into the class's vector, and registering more fields there can
// invalidate it.
const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->BaseClass())
        for (const FieldInfo& f : c->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->BaseClass())
        for (const MethodInfo& m : c->_methods)
            if (m.name == name) return &m;
    return nullptr;
}

// Recursion reaches the root class before calling fn. Nothing is hidden here: a name registered in
// both base and derived class is visited twice.
void ClassInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (const ClassInfo* b = BaseClass()) b->ForEachField(fn);
    for (const FieldInfo& f : _fields) fn(f);
}

const FieldInfo* StructInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Leaves `out` untouched when the name is unknown, so a caller's default survives.
bool EnumInfo::FindValue(std::string_view name, int64_t& out) const {
    for (auto& [n, v] : _values)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

// When several names share a value, the first one registered wins. The view points into the stored
// string.
std::string_view EnumInfo::NameOf(int64_t value) const {
    for (auto& [n, v] : _values)
        if (v == value) return n;
    return {};
}

namespace detail {
// Checks this class's own methods only, so a derived class may register a name its base already
// has, such as "SetEnabled", and FindMethod then returns the derived one.
void AddMethod(ClassInfo& info, MethodInfo method) {
    for (const MethodInfo& m : info._methods)
        if (m.name == method.name) {
            Log::Error("Type registry: {} registers method '{}' twice", info.Name(), method.name);
            return;
        }
    info._methods.push_back(std::move(method));
}

// Takes the bare vector and the owner's name so that the class and struct builders can share it.
// The first registration of a name is kept.
void AddField(std::vector<FieldInfo>& fields, const std::string& owner, FieldInfo field) {
    for (const FieldInfo& f : fields)
        if (f.name == field.name) {
            Log::Error("Type registry: {} registers field '{}' twice", owner, field.name);
            return;
        }
    fields.push_back(std::move(field));
}
}  // namespace detail

// --- type descriptions -------------------------------------------------------------------------

namespace {
// Fills in what simple kinds need. `make` value-initializes, so a number starts at 0 and a bool at
// false; `copy` assigns, so its destination must already hold a constructed T.
template <typename T>
TypeDesc Plain(Kind kind, const char* name) {
    TypeDesc d;
    d.kind = kind;
    d.name = name;
    d.type = typeid(T);
    d.make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    d.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    return d;
}
}  // namespace

TypeDesc TypeBuilder<bool>::Build() {
    return Plain<bool>(Kind::Bool, "bool");
}
TypeDesc TypeBuilder<int32_t>::Build() {
    return Plain<int32_t>(Kind::Int32, "int");
}
TypeDesc TypeBuilder<int64_t>::Build() {
    return Plain<int64_t>(Kind::Int64, "int64");
}
TypeDesc TypeBuilder<float>::Build() {
    return Plain<float>(Kind::Float, "float");
}
TypeDesc TypeBuilder<double>::Build() {
    return Plain<double>(Kind::Double, "double");
}
TypeDesc TypeBuilder<std::string>::Build() {
    return Plain<std::string>(Kind::String, "string");
}
TypeDesc TypeBuilder<Vector2>::Build() {
    return Plain<Vector2>(Kind::Vector2, "Vector2");
}
TypeDesc TypeBuilder<Vector3>::Build() {
    return Plain<Vector3>(Kind::Vector3, "Vector3");
}
TypeDesc TypeBuilder<Vector4>::Build() {
    return Plain<Vector4>(Kind::Vector4, "Vector4 or Color");
}
TypeDesc TypeBuilder<Quaternion>::Build() {
    return Plain<Quaternion>(Kind::Quaternion, "rotation");
}

// Builds the name recursively: a vector of Ref<Clickable> gives "list of Ref<Clickable>", and an
// event carrying a float gives "event(float)". Kinds without a case use the word stored in the
// description.
std::string Describe(const TypeDesc& t) {
    Registry& r = Registry::Get();
    switch (t.kind) {
        case Kind::Enum:
            return "enum " + r.NameOf(t.enumType);
        case Kind::Ref:
            return "Ref<" + r.NameOf(t.refTarget) + ">";
        case Kind::Asset:
            return "asset " + r.NameOf(t.assetType);
        case Kind::List:
            return "list of " + Describe(*t.element);
        case Kind::Struct:
            return r.NameOf(t.structType);
        case Kind::SceneEvent:
            return t.eventArg ? "event(" + Describe(*t.eventArg) + ")" : "event";
        case Kind::Quaternion:
            return "rotation (Euler degrees [x, y, z])";
        default:
            return t.name;
    }
}

// Changes the value in place, recursing through containers; kinds that cannot hold a reference
// fall to the default and are left alone.
void RemapRefs(const TypeDesc& t, void* value, const std::function<Object*(ObjectId)>& map) {
    switch (t.kind) {
        case Kind::Ref: {
            ObjectId id = t.refId(value);
            if (id.IsNone()) return;
            // refAssign requires an accepted target, so a mapped object of the wrong type leaves
            // the old reference in place.
            if (Object* to = map(id))
                if (t.refAccepts(to)) t.refAssign(value, to);
            return;
        }
        case Kind::List: {
            // The element kind is the same for the whole list, so one test spares a walk over,
            // say, a long list of floats.
            if (t.element->kind != Kind::Ref && t.element->kind != Kind::List &&
                t.element->kind != Kind::Struct && t.element->kind != Kind::SceneEvent)
                return;
            size_t n = t.listSize(value);
            for (size_t i = 0; i < n; ++i) RemapRefs(*t.element, t.listAt(value, i), map);
            return;
        }
        case Kind::Struct: {
            // Fields are known only for registered structs; a value of an unregistered one is left
            // unchanged.
            if (const StructInfo* s = Registry::Get().FindStruct(t.structType))
                for (const FieldInfo& f : s->Fields()) RemapRefs(*f.type, f.access(value), map);
            return;
        }
        case Kind::SceneEvent: {
            SceneEventBase* e = t.asEvent(value);
            if (e->BindingCount() == 0) return;
            // Edits a local copy and hands it back through SetBindings only if something changed.
            std::vector<SceneEventBinding> bindings = e->Bindings();
            bool changed = false;
            for (SceneEventBinding& b : bindings)
                if (Object* to = map(b.target)) {
                    b.target = to->Id();
                    changed = true;
                }
            // Fixed arguments that are references (an object to enable, say) follow too.
            for (SceneEventBinding& b : bindings) {
                auto* argType = static_cast<const TypeDesc*>(b.argType);
                if (!b.fixedArg || !argType || argType->kind == Kind::SceneEvent) continue;
                if (argType->kind != Kind::Ref && argType->kind != Kind::List &&
                    argType->kind != Kind::Struct)
                    continue;
                // Copying the bindings copied only the shared pointer, so the event still holds
                // this same argument. Remapping a fresh value keeps other holders of the old one
                // unaffected.
                std::shared_ptr<void> copy = argType->make();
                argType->copy(copy.get(), b.fixedArg.get());
                RemapRefs(*argType, copy.get(), map);
                b.fixedArg = std::move(copy);
                changed = true;
            }
            if (changed) e->SetBindings(std::move(bindings));
            return;
        }
        default:
            return;
    }
}

// --- core types ------------------------------------------------------------------------------

void RegisterCoreTypes() {
    // Destroy goes through Function because it is a free function taking a pointer, not a member.
    Class<GameObject>("GameObject")
        .Method("SetActive", &GameObject::SetActive)
        .Method("SetName", &GameObject::SetName)
        .Function("Destroy", [](GameObject& go) { Destroy(&go); });
    // Must be registered for IsComponent() to work: it compares against this info, and a null
    // lookup makes IsA return false.
    Class<Component>("Component")
        .NoFactory()
        .Method("SetEnabled", &Component::SetEnabled)
        .Function("Destroy", [](Component& c) { Destroy(&c); });
    Class<Transform>("Transform")
        .Base<Component>()
        .NoFactory()
        .Method("SetLocalPosition", &Transform::SetLocalPosition)
        .Method("SetPosition", &Transform::SetPosition)
        .Method("SetLocalEulerAngles", &Transform::SetLocalEulerAngles)
        .Method("SetLocalScale", &Transform::SetLocalScale);
    // With the chain RectTransform, Transform, Component, a lookup of "SetEnabled" on this class
    // succeeds at the third step.
    Class<RectTransform>("RectTransform")
        .Base<Transform>()
        .NoFactory()
        .Method("SetAnchoredPosition", &RectTransform::SetAnchoredPosition)
        .Method("SetSizeDelta", &RectTransform::SetSizeDelta);
    // Serves as the root that IsDataAsset() looks for; without a factory, Create() on it returns
    // null.
    Class<DataAsset>("DataAsset").NoFactory();
}

}  // namespace engine::meta
