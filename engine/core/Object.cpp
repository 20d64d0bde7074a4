/*
 * Gives each object an id in one shared slot table and resolves ids back to objects. Construction
 * takes a slot; destruction empties it, raises its generation and puts it up for reuse, which is
 * how Find tells an old id from the current occupant. The Destroy functions ignore null and leave
 * the work to the Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};
// Immortal: objects may be released during static destruction.
SlotTable& Table() {
    static SlotTable* table = new SlotTable;
    return *table;
}

ObjectId Allocate(Object* o) {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = o;
    // The stored index is one above the slot, keeping 0 for none: the first object in a new table
    // gets index 1, generation 1.
    return {index + 1, t.slots[index].generation};
}

void Release(ObjectId id) {
    SlotTable& t = Table();
    Slot& s = t.slots[id.index - 1];
    s.object = nullptr;
    ++s.generation;  // stale ids never reach the next occupant
    // When the counter wraps it skips 0, the generation of a default id.
    if (s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index - 1);
}
}  // namespace

Object::Object() : _id(Allocate(this)) {}
Object::Object(std::string name) : _id(Allocate(this)), _name(std::move(name)) {}
Object::~Object() { Release(_id); }

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    const SlotTable& t = Table();
    if (id.index > t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index - 1];
    return s.generation == id.generation ? s.object : nullptr;
}

void Destroy(Object* object) {
    if (object) Runtime::Get().RequestDestroy(object, Time::time());
}

void Destroy(Object* object, float seconds) {
    // A negative delay counts as none: at time 10, -2 gives 10 and 3 gives 13.
    if (object) Runtime::Get().RequestDestroy(object, Time::time() + (seconds > 0 ? seconds : 0));
}

void DestroyImmediate(Object* object) {
    if (object) Runtime::Get().DestroyNow(object);
}

}  // namespace engine
