#pragma once
// Named properties that clips can animate. Transforms come built in ("localPosition",
// "localEulerAngles", "localScale", "anchoredPosition", "sizeDelta", "active"); other modules
// add their own ("CanvasGroup.alpha", "Graphic.color") with a setter and, ideally, a getter.
// A curve may drive one channel of a property with a suffix: "localPosition.y", "Graphic.color.a".
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct AnimatedProperty {
    std::string name;
    int arity = 1;  ///< numbers per value, 1..4
    /// Writes `arity` numbers onto the object (finds the component itself; does nothing if absent).
    std::function<void(GameObject*, const float*)> set;
    /// Reads the current value; false when the object has no such property. Needed for
    /// single-channel curves, which change one number and keep the rest.
    std::function<bool(GameObject*, float*)> get;
};

/// A property with an optional channel, as a curve names it.
struct AnimatedPropertyRef {
    const AnimatedProperty* property = nullptr;
    int channel = -1;  ///< -1 = every channel
    int Arity() const { return channel >= 0 ? 1 : (property ? property->arity : 0); }
    explicit operator bool() const { return property != nullptr; }
};

class AnimatedProperties {
public:
    /// Adds or replaces a property. Pointers handed out earlier stay valid.
    static void Register(AnimatedProperty property);
    static const AnimatedProperty* Find(std::string_view name);
    /// Resolves "name" or "name.x" / "name.a" style channel names.
    static AnimatedPropertyRef Resolve(std::string_view name);
    /// Writes a value, or one channel of it (read-modify-write through the getter).
    static void Apply(const AnimatedPropertyRef& ref, GameObject* target, const float* values);
};

}  // namespace engine
