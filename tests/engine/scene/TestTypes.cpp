/*
 * Makes the test types known to the engine by name and holds the shared journal. The strings given
 * here are what scene files must use as type, field and method names, so changing one breaks the
 * content that mentions it.
 */
#include "TestTypes.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/RegisterTypes.h"

namespace scenetest {

std::vector<std::string>& Journal() {
    // Created on first use and kept for the whole run, so entries carry over between tests until
    // somebody clears them.
    static std::vector<std::string> journal;
    return journal;
}

void ItemData::RegisterType() {
    engine::meta::Class<ItemData>("ItemData")
        .Base<engine::DataAsset>()
        .Field("Title", &ItemData::Title)
        .Field("Price", &ItemData::Price);
}

void Probe::RegisterType() {
    engine::meta::Class<Probe>("Probe").Base<engine::Component>().Field("Label", &Probe::Label);
}

void Switch::RegisterType() {
    engine::meta::Class<Switch>("Switch")
        .Base<engine::Component>()
        .Field("On", &Switch::On)
        .Field("Count", &Switch::Count)
        .Field("Target", &Switch::Target)
        .Field("Partner", &Switch::Partner)
        .Field("Others", &Switch::Others)
        .Field("Item", &Switch::Item)
        .Field("Spawn", &Switch::Spawn)
        .Field("OnFlip", &Switch::OnFlip)
        .Method("Flip", &Switch::Flip)
        .Method("SetOn", &Switch::SetOn)
        .Method("SetTarget", &Switch::SetTarget)
        .Method("Vanish", &Switch::Vanish);
}

// The fixture calls this before every test, so it has to bear being repeated.
void RegisterTestTypes() {
    engine::scene::RegisterTypes();
    ItemData::RegisterType();
    Probe::RegisterType();
    Switch::RegisterType();
}

}  // namespace scenetest
