/*
 * Maps property names to setter and getter pairs, so a curve can drive an object without knowing
 * its component. A name is resolved once to a property and an optional channel, and Apply then
 * writes values through that reference. Whole values go straight to the setter; a single channel
 * is read, changed and written back. All of this shares one registry, built with its standard
 * entries on first use and extended through Register.
 */
#include "engine/anim/AnimatedProperty.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <deque>

namespace engine {
namespace {

struct Registry {
    std::deque<AnimatedProperty> items;  // deque: pointers stay valid as it grows

    // Add does not look for duplicates, so the names in this list must differ from each other.
    Registry() {
        Add("localPosition", 3,
            [](GameObject* go, const float* v) { go->transform()->SetLocalPosition({v[0], v[1], v[2]}); },
            [](GameObject* go, float* v) {
                const Vector3& p = go->transform()->LocalPosition();
                v[0] = p.x, v[1] = p.y, v[2] = p.z;
                return true;
            });
        Add("localEulerAngles", 3,
            [](GameObject* go, const float* v) { go->transform()->SetLocalEulerAngles({v[0], v[1], v[2]}); },
            [](GameObject* go, float* v) {
                Vector3 e = go->transform()->LocalEulerAngles();
                v[0] = e.x, v[1] = e.y, v[2] = e.z;
                return true;
            });
        Add("localScale", 3,
            [](GameObject* go, const float* v) { go->transform()->SetLocalScale({v[0], v[1], v[2]}); },
            [](GameObject* go, float* v) {
                const Vector3& s = go->transform()->LocalScale();
                v[0] = s.x, v[1] = s.y, v[2] = s.z;
                return true;
            });
        // Needs a RectTransform. On an object with a plain Transform the setter does nothing and
        // the getter returns false, which also stops single-channel writes.
        Add("anchoredPosition", 2,
            [](GameObject* go, const float* v) {
                if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) rt->SetAnchoredPosition({v[0], v[1]});
            },
            [](GameObject* go, float* v) {
                auto* rt = dynamic_cast<RectTransform*>(go->transform());
                if (!rt) return false;
                v[0] = rt->AnchoredPosition().x, v[1] = rt->AnchoredPosition().y;
                return true;
            });
        Add("sizeDelta", 2,
            [](GameObject* go, const float* v) {
                if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) rt->SetSizeDelta({v[0], v[1]});
            },
            [](GameObject* go, float* v) {
                auto* rt = dynamic_cast<RectTransform*>(go->transform());
                if (!rt) return false;
                v[0] = rt->SizeDelta().x, v[1] = rt->SizeDelta().y;
                return true;
            });
        // Interface fades and tints, and camera lenses (cut-scenes zoom).
        Add("CanvasGroup.alpha", 1,
            [](GameObject* go, const float* v) {
                if (auto* g = go->GetComponent<ui::CanvasGroup>()) g->SetAlpha(v[0]);
            },
            [](GameObject* go, float* v) {
                auto* g = go->GetComponent<ui::CanvasGroup>();
                if (!g) return false;
                v[0] = g->Alpha();
                return true;
            });
        // Channels are in r, g, b, a order, which matches the indices of ChannelIndex.
        Add("Graphic.color", 4,
            [](GameObject* go, const float* v) {
                if (auto* g = go->GetComponent<ui::Graphic>()) g->SetColor(Color(v[0], v[1], v[2], v[3]));
            },
            [](GameObject* go, float* v) {
                auto* g = go->GetComponent<ui::Graphic>();
                if (!g) return false;
                const Color& c = g->GetColor();
                v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                return true;
            });
        Add("VirtualCamera.lens", 1,
            [](GameObject* go, const float* v) {
                if (auto* c = go->GetComponent<VirtualCamera>()) c->SetLensValue(v[0]);
            },
            [](GameObject* go, float* v) {
                auto* c = go->GetComponent<VirtualCamera>();
                if (!c) return false;
                v[0] = c->LensValue();
                return true;
            });
        // Turns a number into a switch: 0.5 is still off, 0.51 is on. SetActive is called just on
        // a change, so a curve holding its value does not repeat it each frame.
        Add("active", 1, [](GameObject* go, const float* v) {
                const bool on = v[0] > 0.5f;
                if (go->ActiveSelf() != on) go->SetActive(on);
            },
            [](GameObject* go, float* v) {
                v[0] = go->ActiveSelf() ? 1.0f : 0.0f;
                return true;
            });
    }

    void Add(std::string name, int arity, std::function<void(GameObject*, const float*)> set,
             std::function<bool(GameObject*, float*)> get) {
        items.push_back({std::move(name), arity, std::move(set), std::move(get)});
    }

    // A linear search by exact name; returns null when nothing matches.
    AnimatedProperty* Find(std::string_view name) {
        for (auto& p : items)
            if (p.name == name) return &p;
        return nullptr;
    }
};

// Built on the first call, so a module may register properties during static initialization.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// Position and colour letters share indices, so "y" and "g" both give 1. A suffix that is not
// exactly one known letter gives -1.
int ChannelIndex(std::string_view suffix) {
    if (suffix.size() != 1) return -1;
    switch (suffix[0]) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
    }
}

}  // namespace

void AnimatedProperties::Register(AnimatedProperty property) {
    auto& reg = GetRegistry();
    // Apply reads into a buffer of four floats, so the arity is held to 1..4.
    if (property.arity < 1) property.arity = 1;
    if (property.arity > 4) property.arity = 4;
    // Replaces the entry in place, so references resolved earlier see the new setter and getter.
    if (auto* existing = reg.Find(property.name)) {
        *existing = std::move(property);
        return;
    }
    reg.items.push_back(std::move(property));
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name) { return GetRegistry().Find(name); }

// The full name is tried first because names may contain dots: "CanvasGroup.alpha" matches whole.
// "Graphic.color.a" does not, so it splits at the last dot into "Graphic.color" and channel 3.
AnimatedPropertyRef AnimatedProperties::Resolve(std::string_view name) {
    if (auto* p = Find(name)) return {p, -1};
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    const int channel = ChannelIndex(name.substr(dot + 1));
    if (channel < 0) return {};
    const AnimatedProperty* p = Find(name.substr(0, dot));
    // "localPosition.w" is refused, as channel 3 is outside its three numbers. A property without
    // a getter cannot be driven by channel, since the other numbers would be unknown.
    if (!p || channel >= p->arity || !p->get) return {};
    return {p, channel};
}

void AnimatedProperties::Apply(const AnimatedPropertyRef& ref, GameObject* target, const float* values) {
    if (!ref.property || !target || !ref.property->set) return;
    // Here values must hold as many numbers as the property's arity; for a single channel, one is
    // enough.
    if (ref.channel < 0) {
        ref.property->set(target, values);
        return;
    }
    // With "localPosition.y" and the value 5, an object at (1, 2, 3) is read, changed to (1, 5, 3)
    // and written back. If the read fails, nothing is written.
    float current[4] = {0, 0, 0, 0};
    if (!ref.property->get(target, current)) return;
    current[ref.channel] = values[0];
    ref.property->set(target, current);
}

}  // namespace engine
