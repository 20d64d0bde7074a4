#pragma once

namespace game {

/// Something that shows localised text and refills it when the language changes.
class ILocalizable {
public:
    virtual ~ILocalizable() = default;
    virtual void Localize() = 0;
};

}  // namespace game
