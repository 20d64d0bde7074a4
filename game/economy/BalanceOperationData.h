#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

/// What a balance window shows: the currency's picture, a title and an amount.
struct BalanceOperationData {
    std::shared_ptr<engine::Sprite> itemImage;
    std::string text;
    int32_t itemsCount = 0;
};

}  // namespace game
