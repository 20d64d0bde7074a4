#pragma once
#include "engine/meta/DataAsset.h"

#include <cstdint>

namespace game {

/// A second settings asset; nothing reads it yet.
class GeneralSettings : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "GeneralSettings"; }

    int32_t bundleVersion = 0;
};

}  // namespace game
