#pragma once
// The type registry: component, data-asset and struct types with their designer fields and
// methods, and enums by name. Scene, prefab and data files are read through it.
//
// Registration is explicit. Each type registers in its own .cpp from a static member function
// (so it can name private fields), and each module offers one RegisterTypes() that the app calls
// at start-up; calling it twice is harmless (a second registration of a type is ignored).
//
//   // Clickable.cpp
//   void Clickable::RegisterType() {
//       engine::meta::Class<Clickable>("Clickable")
//           .Base<engine::Component>()
//           .Field("Enabled", &Clickable::Enabled)
//           .Field("_clickSound", &Clickable::_clickSound)      // std::shared_ptr<AudioClip>
//           .Field("OnClick", &Clickable::OnClick)              // engine::SceneEvent<>
//           .Method("SetEnabled", &Clickable::SetEnabled);      // zero or one argument
//   }
//   // a data asset: class ItemData : public engine::DataAsset
//   engine::meta::Class<ItemData>("ItemData").Base<engine::DataAsset>().Field("Title", &ItemData::Title);
//   // an enum (files may give the name or the integer)
//   engine::meta::Enum<PuzzleState>("PuzzleState")
//       .Value("Locked", PuzzleState::Locked).Value("Completed", PuzzleState::Completed);
//   // a plain struct used as a field or a list element
//   engine::meta::Struct<HintStep>("HintStep")
//       .Field("Target", &HintStep::Target).Field("Delay", &HintStep::Delay);
//   // an interface, so files can name it as a "component" and messages read well (optional)
//   engine::meta::Interface<IClickHandler>("IClickHandler");
//
// Field kinds: bool, int32_t, int64_t, float, double, std::string, Vector2/3/4, Quaternion
// (authored as Euler degrees [x, y, z]), Color (= Vector4; [r, g, b, a] or "#rrggbb[aa]"),
// registered enums, Ref<GameObject / component class / interface> ({"ref": "id"}),
// std::shared_ptr<Asset> ({"asset": "path"}), std::vector of these, registered structs,
// SceneEvent<> and SceneEvent<T>. A method argument may also be an object pointer (files give
// a {"ref": ...}; the call gets the live object or null). Calls that are not member functions
// register with .Function("Name", [](Clickable& c, int n) { ... }).
// GameObject ("SetActive", "SetName", "Destroy"), Component ("SetEnabled", "Destroy") and
// Transform come registered. Methods are looked up once when a file loads, never per call.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/meta/DataAsset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace engine::meta {

class ClassInfo;
class StructInfo;
class EnumInfo;

enum class Kind {
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,  ///< also Color
    Quaternion,
    Enum,
    Ref,
    Asset,
    List,
    Struct,
    SceneEvent,
};

/// How values of one C++ type are read from files, copied and searched for references.
/// One per type (TypeOf<T>()); compare by `type`.
struct TypeDesc {
    Kind kind = Kind::Bool;
    std::string name;  ///< the kind's word; Describe() gives the full name
    std::type_index type = typeid(void);
    std::shared_ptr<void> (*make)() = nullptr;  ///< a default value (fixed method arguments)
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum
    std::type_index enumType = typeid(void);
    int64_t (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int64_t) = nullptr;

    // Ref: to a GameObject, or to a component of a class or interface
    bool refToGameObject = false;
    std::type_index refTarget = typeid(void);
    bool (*refAccepts)(Object*) = nullptr;
    void (*refAssign)(void* slot, Object* target) = nullptr;  ///< target must be accepted
    ObjectId (*refId)(const void* slot) = nullptr;

    // Asset: std::shared_ptr<T>
    std::type_index assetType = typeid(void);
    bool assetIsData = false;  ///< T derives DataAsset
    /// For data assets: the same object as a T (null when it is another class).
    std::shared_ptr<void> (*assetFromData)(const std::shared_ptr<DataAsset>&) = nullptr;
    void (*assetAssign)(void* slot, const std::shared_ptr<void>& value) = nullptr;  ///< value is a T
    const void* (*assetGet)(const void* slot) = nullptr;

    // List: std::vector<T>
    const TypeDesc* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;

    // Struct
    std::type_index structType = typeid(void);

    // SceneEvent<T>
    const TypeDesc* eventArg = nullptr;  ///< null for SceneEvent<>
    SceneEventBase* (*asEvent)(void*) = nullptr;
};

template <typename T>
const TypeDesc& TypeOf();

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    /// Address of the member given the object (an Object* for classes, the struct for structs).
    std::function<void*(void*)> access;
};

struct MethodInfo {
    std::string name;
    const TypeDesc* arg = nullptr;  ///< null when it takes no argument
    const ClassInfo* owner = nullptr;
    /// Calls the method on `target` (an instance of the owner) with `arg` (a value of *arg).
    std::function<void(Object* target, const void* arg)> invoke;
};

template <typename T>
class Class;
template <typename T>
class Struct;
template <typename E>
class Enum;
template <typename I>
void Interface(std::string name);
namespace detail {
void AddMethod(ClassInfo& info, MethodInfo method);
}

class ClassInfo {
public:
    ClassInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    const ClassInfo* BaseClass() const;
    bool IsA(const ClassInfo* other) const;
    bool IsComponent() const;
    bool IsDataAsset() const;
    bool IsGameObject() const;
    bool IsInterface() const { return _interface; }

    bool CanCreate() const { return static_cast<bool>(_factory); }
    std::unique_ptr<Object> Create() const { return _factory ? _factory() : nullptr; }
    /// Whether `o` is an instance of this class (or implements this interface).
    bool IsInstance(Object* o) const { return o && _isInstance && _isInstance(o); }

    /// Own and inherited fields / methods by name.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    /// Fields declared by this class only (see ForEachField for inherited ones too).
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    const std::vector<MethodInfo>& OwnMethods() const { return _methods; }
    /// Every field, base classes first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;

private:
    template <typename T>
    friend class Class;
    template <typename I>
    friend void Interface(std::string name);
    friend void detail::AddMethod(ClassInfo& info, MethodInfo method);

    std::type_index _baseType = typeid(void);
    std::function<std::unique_ptr<Object>()> _factory;
    bool (*_isInstance)(Object*) = nullptr;
    bool _interface = false;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    std::string _name;
    std::type_index _type;
    mutable const ClassInfo* _base = nullptr;
};

class StructInfo {
public:
    StructInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<FieldInfo>& Fields() const { return _fields; }

private:
    template <typename T>
    friend class Struct;
    std::vector<FieldInfo> _fields;
    std::string _name;
    std::type_index _type;
};

class EnumInfo {
public:
    EnumInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    const std::vector<std::pair<std::string, int64_t>>& Values() const { return _values; }
    bool FindValue(std::string_view name, int64_t& out) const;
    /// The name of a value, or empty.
    std::string_view NameOf(int64_t value) const;

private:
    template <typename E>
    friend class Enum;
    std::vector<std::pair<std::string, int64_t>> _values;
    std::string _name;
    std::type_index _type;
};

/// Every registered type, by name and by C++ type.
class Registry {
public:
    static Registry& Get();

    const ClassInfo* FindClass(std::string_view name) const;
    const ClassInfo* FindClass(std::type_index type) const;
    /// The registered class of exactly this object's dynamic type, or null.
    const ClassInfo* ClassOf(const Object& o) const;
    const StructInfo* FindStruct(std::type_index type) const;
    const StructInfo* FindStruct(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    const EnumInfo* FindEnum(std::string_view name) const;
    std::vector<const ClassInfo*> Classes() const;

    /// A readable name for a C++ type: its registered name, or a generic word.
    std::string NameOf(std::type_index type) const;

    // Used by the builders: null (and `*existed` true) when the type is already registered.
    ClassInfo* AddClass(std::type_index type, std::string name, bool* existed);
    StructInfo* AddStruct(std::type_index type, std::string name, bool* existed);
    EnumInfo* AddEnum(std::type_index type, std::string name, bool* existed);

private:
    Registry();
    ~Registry();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// GameObject, Component, Transform, RectTransform and DataAsset; Registry::Get() runs it first.
void RegisterCoreTypes();

/// Replaces every reference in a value of `type` that `map` knows (map returns null to keep it).
void RemapRefs(const TypeDesc& type, void* value, const std::function<Object*(ObjectId)>& map);

// --- builders --------------------------------------------------------------------------------

namespace detail {

template <typename T>
T* Downcast(void* object) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<T*>(static_cast<Object*>(object));
    else
        return static_cast<T*>(object);
}

template <typename F>
struct MethodTraits;
#define BQ_META_METHOD_TRAITS(CONST, NOEXCEPT)        \
    template <typename R, typename C>                 \
    struct MethodTraits<R (C::*)() CONST NOEXCEPT> {  \
        using Class = C;                              \
        static constexpr int Arity = 0;               \
        using Arg = void;                             \
    };                                                \
    template <typename R, typename C, typename A>     \
    struct MethodTraits<R (C::*)(A) CONST NOEXCEPT> { \
        using Class = C;                              \
        static constexpr int Arity = 1;               \
        using Arg = A;                                \
    };
BQ_META_METHOD_TRAITS(, )
BQ_META_METHOD_TRAITS(const, )
BQ_META_METHOD_TRAITS(, noexcept)
BQ_META_METHOD_TRAITS(const, noexcept)
#undef BQ_META_METHOD_TRAITS

// How a method argument travels: as itself, or, for an object pointer (AudioSource*), as a
// Ref that is read when the call happens (a file cannot hold a raw pointer).
template <typename A>
struct ArgOf {
    using Stored = std::remove_cvref_t<A>;
    static decltype(auto) Pass(const Stored& v) { return v; }
};
template <typename A>
requires std::is_pointer_v<std::remove_cvref_t<A>>
struct ArgOf<A> {
    using Target = std::remove_pointer_t<std::remove_cvref_t<A>>;
    using Stored = Ref<std::remove_const_t<Target>>;
    static Target* Pass(const Stored& v) { return v.Get(); }
};

template <typename T, typename F>
MethodInfo MakeMethod(std::string name, F fn) {
    using Tr = MethodTraits<F>;
    using C = typename Tr::Class;
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "method of an unrelated class");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (Tr::Arity == 0) {
        m.invoke = [fn](Object* target, const void*) { (static_cast<C*>(Downcast<T>(target))->*fn)(); };
    } else {
        using A = typename Tr::Arg;
        using D = typename ArgOf<A>::Stored;
        m.arg = &TypeOf<D>();
        m.invoke = [fn](Object* target, const void* arg) {
            C* self = static_cast<C*>(Downcast<T>(target));
            const D& value = *static_cast<const D*>(arg);
            if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
                D copy = value;  // the fixed argument stays as the file gave it
                (self->*fn)(copy);
            } else {
                (self->*fn)(ArgOf<A>::Pass(value));
            }
        };
    }
    return m;
}

// A designer method written as a function of the object: fn(T&) or fn(T&, Arg).
template <typename T, typename R, typename Self, typename... A>
MethodInfo MakeFunctionMethod(std::string name, std::function<R(Self, A...)> fn) {
    static_assert(sizeof...(A) <= 1, "designer methods take zero or one argument");
    static_assert(std::is_lvalue_reference_v<Self>, "the function takes the object by reference first");
    using S = std::remove_cvref_t<Self>;
    static_assert(std::is_base_of_v<S, T> || std::is_same_v<S, T>, "function of an unrelated class");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
        m.invoke = [fn](Object* target, const void*) { fn(*Downcast<T>(target)); };
    } else {
        using Arg = std::tuple_element_t<0, std::tuple<A...>>;
        using D = typename ArgOf<Arg>::Stored;
        m.arg = &TypeOf<D>();
        m.invoke = [fn](Object* target, const void* arg) {
            D copy = *static_cast<const D*>(arg);
            if constexpr (std::is_pointer_v<std::remove_cvref_t<Arg>>)
                fn(*Downcast<T>(target), ArgOf<Arg>::Pass(copy));
            else
                fn(*Downcast<T>(target), copy);
        };
    }
    return m;
}

template <typename T>
bool IsInstanceOf(Object* o) {
    return dynamic_cast<T*>(o) != nullptr;
}

void AddField(std::vector<FieldInfo>& fields, const std::string& owner, FieldInfo field);

}  // namespace detail

template <typename T>
class Class {
    static_assert(std::is_base_of_v<Object, T>, "meta::Class is for Object types (components, data assets)");

public:
    explicit Class(std::string name) {
        bool existed = false;
        _info = Registry::Get().AddClass(typeid(T), std::move(name), &existed);
        if (!_info) return;
        _info->_isInstance = &detail::IsInstanceOf<T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            _info->_factory = [] { return std::unique_ptr<Object>(new T()); };
    }

    template <typename B>
    Class& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() must name a base class");
        if (_info) _info->_baseType = typeid(B);
        return *this;
    }

    template <typename M, typename C>
    Class& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "field of an unrelated class");
        if (_info) {
            FieldInfo f{std::move(name), &TypeOf<M>(), [member](void* obj) -> void* {
                            return &(static_cast<C*>(detail::Downcast<T>(obj))->*member);
                        }};
            detail::AddField(_info->_fields, _info->Name(), std::move(f));
        }
        return *this;
    }

    /// A designer-callable method with zero or one argument of a field kind.
    template <typename F>
    Class& Method(std::string name, F fn) {
        static_assert(std::is_member_function_pointer_v<F>, "Method takes a member function pointer");
        if (_info) {
            MethodInfo m = detail::MakeMethod<T>(std::move(name), fn);
            m.owner = _info;
            detail::AddMethod(*_info, std::move(m));
        }
        return *this;
    }

    /// A designer-callable function of the object, for calls that are not member functions:
    /// .Function("Destroy", [](GameObject& go) { engine::Destroy(&go); })
    template <typename F>
    Class& Function(std::string name, F fn) {
        if (_info) {
            MethodInfo m = detail::MakeFunctionMethod<T>(std::move(name), std::function{std::move(fn)});
            m.owner = _info;
            detail::AddMethod(*_info, std::move(m));
        }
        return *this;
    }

    /// Registered, but files cannot add it (only code creates it).
    Class& NoFactory() {
        if (_info) _info->_factory = nullptr;
        return *this;
    }

private:
    ClassInfo* _info = nullptr;
};

/// Names an interface (a non-Object base class) for Ref<I> fields and "component" lookups.
template <typename I>
void Interface(std::string name) {
    bool existed = false;
    if (ClassInfo* info = Registry::Get().AddClass(typeid(I), std::move(name), &existed)) {
        info->_interface = true;
        info->_isInstance = [](Object* o) { return dynamic_cast<I*>(o) != nullptr; };
    }
}

template <typename T>
class Struct {
    static_assert(std::is_class_v<T> && std::is_copy_assignable_v<T>, "meta::Struct is for copyable structs");

public:
    explicit Struct(std::string name) {
        bool existed = false;
        _info = Registry::Get().AddStruct(typeid(T), std::move(name), &existed);
    }
    template <typename M>
    Struct& Field(std::string name, M T::*member) {
        if (_info) {
            FieldInfo f{std::move(name), &TypeOf<M>(),
                        [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); }};
            detail::AddField(_info->_fields, _info->Name(), std::move(f));
        }
        return *this;
    }

private:
    StructInfo* _info = nullptr;
};

template <typename E>
class Enum {
    static_assert(std::is_enum_v<E>, "meta::Enum is for enums");

public:
    explicit Enum(std::string name) {
        bool existed = false;
        _info = Registry::Get().AddEnum(typeid(E), std::move(name), &existed);
    }
    Enum& Value(std::string name, E value) {
        if (_info) _info->_values.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }

private:
    EnumInfo* _info = nullptr;
};

// --- type descriptions -------------------------------------------------------------------------

/// Describes a field type. A new kind needs its own TypeBuilder and a decoder to go with it.
template <typename T, typename Enable = void>
struct TypeBuilder {
    // Any other class type is read as a registered struct.
    static_assert(std::is_class_v<T>, "unsupported field type");
    static_assert(!std::is_base_of_v<Object, T>, "hold objects by Ref<T> and assets by std::shared_ptr<T>");
    static TypeDesc Build() {
        TypeDesc d;
        d.kind = Kind::Struct;
        d.name = "struct";
        d.type = typeid(T);
        d.structType = typeid(T);
        d.make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        d.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
        return d;
    }
};

#define BQ_META_BASIC(TYPE)      \
    template <>                  \
    struct TypeBuilder<TYPE> {   \
        static TypeDesc Build(); \
    };
BQ_META_BASIC(bool)
BQ_META_BASIC(int32_t)
BQ_META_BASIC(int64_t)
BQ_META_BASIC(float)
BQ_META_BASIC(double)
BQ_META_BASIC(std::string)
BQ_META_BASIC(Vector2)
BQ_META_BASIC(Vector3)
BQ_META_BASIC(Vector4)
BQ_META_BASIC(Quaternion)
#undef BQ_META_BASIC

template <typename E>
struct TypeBuilder<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc Build() {
        TypeDesc d;
        d.kind = Kind::Enum;
        d.name = "enum";
        d.type = typeid(E);
        d.enumType = typeid(E);
        d.make = [] { return std::shared_ptr<void>(std::make_shared<E>()); };
        d.copy = [](void* dst, const void* src) { *static_cast<E*>(dst) = *static_cast<const E*>(src); };
        d.enumGet = [](const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); };
        d.enumSet = [](void* v, int64_t x) { *static_cast<E*>(v) = static_cast<E>(x); };
        return d;
    }
};

template <typename T>
struct TypeBuilder<Ref<T>> {
    static TypeDesc Build() {
        TypeDesc d;
        d.kind = Kind::Ref;
        d.name = "Ref";
        d.type = typeid(Ref<T>);
        d.refTarget = typeid(T);
        d.refToGameObject = std::is_same_v<T, GameObject>;
        d.make = [] { return std::shared_ptr<void>(std::make_shared<Ref<T>>()); };
        d.copy = [](void* dst, const void* src) {
            *static_cast<Ref<T>*>(dst) = *static_cast<const Ref<T>*>(src);
        };
        d.refAccepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        d.refAssign = [](void* slot, Object* o) { static_cast<Ref<T>*>(slot)->Reset(dynamic_cast<T*>(o)); };
        d.refId = [](const void* slot) { return static_cast<const Ref<T>*>(slot)->Id(); };
        return d;
    }
};

template <typename T>
struct TypeBuilder<std::shared_ptr<T>> {
    static TypeDesc Build() {
        using P = std::shared_ptr<T>;
        TypeDesc d;
        d.kind = Kind::Asset;
        d.name = "asset";
        d.type = typeid(P);
        d.assetType = typeid(T);
        d.make = [] { return std::shared_ptr<void>(std::make_shared<P>()); };
        d.copy = [](void* dst, const void* src) { *static_cast<P*>(dst) = *static_cast<const P*>(src); };
        d.assetAssign = [](void* slot, const std::shared_ptr<void>& v) {
            *static_cast<P*>(slot) = std::static_pointer_cast<T>(v);
        };
        d.assetGet = [](const void* slot) -> const void* { return static_cast<const P*>(slot)->get(); };
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            d.assetIsData = true;
            d.assetFromData = [](const std::shared_ptr<DataAsset>& a) {
                return std::static_pointer_cast<void>(std::dynamic_pointer_cast<T>(a));
            };
        }
        return d;
    }
};

template <typename T>
struct TypeBuilder<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> cannot be a field; use std::vector<int>");
    static TypeDesc Build() {
        using V = std::vector<T>;
        TypeDesc d;
        d.kind = Kind::List;
        d.name = "list";
        d.type = typeid(V);
        d.element = &TypeOf<T>();
        d.make = [] { return std::shared_ptr<void>(std::make_shared<V>()); };
        d.copy = [](void* dst, const void* src) { *static_cast<V*>(dst) = *static_cast<const V*>(src); };
        d.listSize = [](const void* v) { return static_cast<const V*>(v)->size(); };
        d.listResize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
        d.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        return d;
    }
};

template <typename T>
struct TypeBuilder<SceneEvent<T>> {
    static TypeDesc Build() {
        using E = SceneEvent<T>;
        TypeDesc d;
        d.kind = Kind::SceneEvent;
        d.name = "event";
        d.type = typeid(E);
        if constexpr (!std::is_void_v<T>) d.eventArg = &TypeOf<T>();
        d.make = [] { return std::shared_ptr<void>(std::make_shared<E>()); };
        d.copy = [](void* dst, const void* src) { *static_cast<E*>(dst) = *static_cast<const E*>(src); };
        d.asEvent = [](void* v) -> SceneEventBase* { return static_cast<E*>(v); };
        return d;
    }
};

template <typename T>
const TypeDesc& TypeOf() {
    static const TypeDesc desc = TypeBuilder<std::remove_cv_t<T>>::Build();
    return desc;
}

/// A readable name for messages: "float", "Ref<Clickable>", "list of HintStep".
std::string Describe(const TypeDesc& type);

}  // namespace engine::meta
