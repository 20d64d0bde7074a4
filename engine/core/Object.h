#pragma once
// Base of everything the engine tracks by id: game objects, components and assets.
// Objects live in a slot table; an id is an index plus a generation (zero is none), so a stale
// id never reaches a new object. Ref<T> resolves through the table.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;       ///< slot index + 1; 0 means none
    uint32_t generation = 0;
    bool IsNone() const { return index == 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    /// A stable integer for logs and dictionaries (unique while the object lives).
    uint64_t GetInstanceID() const { return (uint64_t(_id.generation) << 32) | _id.index; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// True once Destroy was asked for (the object still exists until the end of the frame).
    bool IsDestroyPending() const { return _destroyPending; }

    /// Short type name for logs and the type registry ("Clickable", "GameObject").
    virtual const char* TypeName() const { return "Object"; }

    /// Finds a live object by id (nullptr when none or stale).
    static Object* Find(ObjectId id);

protected:
    friend class Runtime;
    bool _destroyPending = false;

private:
    ObjectId _id;
    std::string _name;
};

/// Destroys the object at the end of the frame (after late update): OnDisable, OnDestroy,
/// then removal. A component or a game object with all its children and components.
void Destroy(Object* object);
/// Destroys the object after `seconds` of scaled game time.
void Destroy(Object* object, float seconds);
/// Destroys at once; for tools and tests.
void DestroyImmediate(Object* object);

}  // namespace engine
