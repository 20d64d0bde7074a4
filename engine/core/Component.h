#pragma once
// A behaviour attached to a game object, with the lifecycle the frame loop drives:
// Awake (once, when first active), OnEnable (each time it becomes active and enabled),
// Start (before its first Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy.
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// A designer value a component will not work with, named the way content files name it.
struct FieldProblem {
    const GameObject* object = nullptr;  ///< the object whose entry holds the value
    std::string key;                     ///< "BoxCollider.size", "transform.scale"
    std::string message;
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    bool Enabled() const { return _enabled; }
    /// Enables or disables this component (OnEnable/OnDisable when its object is active).
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy (and not being torn down).
    bool IsActiveAndEnabled() const { return _isEnabledCalled; }

    const char* TypeName() const override { return "Component"; }

    /// Adds the values this component refuses once it runs (a collider of no size). The
    /// component's own refusal and the content checker ask the same question here.
    virtual void CheckFields(std::vector<FieldProblem>& out) const { (void)out; }

    /// Convenience: the game object's component of type T.
    template <typename T>
    T* GetComponent() const;

protected:
    friend class GameObject;
    friend class Runtime;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _isEnabledCalled = false;  // OnEnable ran and OnDisable has not
    int _runtimeSlot = -1;         // index in the runtime's component list
};

}  // namespace engine
