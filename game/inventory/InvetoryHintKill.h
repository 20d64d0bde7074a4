#pragma once
// A four-way switch for scenes and the tutorial (found as the object "HintKiller"): each
// SetValue flips Activate and raises the matching start or end event.
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"

namespace game {

class InvetoryHintKill : public engine::Component {
public:
    const char* TypeName() const override { return "InvetoryHintKill"; }
    static void RegisterType();

    void SetValue();

    engine::SceneEvent<> OnTrigger;
    engine::SceneEvent<> EndTrigger;
    engine::SceneEvent<> OnTriggerCombine;
    engine::SceneEvent<> EndTriggerCombine;
    bool Activate = false;
    bool let = false;
    bool isCombine = false;
};

}  // namespace game
