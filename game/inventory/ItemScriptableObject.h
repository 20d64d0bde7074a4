#pragma once
// One kind of item: its icon, name, close-up and combination table. Authored as a data file
// under content/items; every field naming it shares the one loaded asset.
#include "engine/core/Math.h"
#include "engine/meta/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace game {

class ItemScriptableObject;
using ItemPtr = std::shared_ptr<ItemScriptableObject>;

/// One row of a combination table. The two items are named by content path ("items/rope"),
/// not held: tables name each other both ways, and held assets would keep each other alive.
struct CombineSettings {
    std::string Combine;
    std::string CombineResult;
    std::shared_ptr<engine::AudioClip> CombineSound;

    /// The result item, loaded on demand (null and a log line when the file is missing).
    ItemPtr LoadResult() const;
};

class ItemScriptableObject : public engine::DataAsset {
public:
    const char* TypeName() const override { return "ItemScriptableObject"; }
    static void RegisterType();

    std::shared_ptr<engine::Sprite> Icon;
    engine::Color iconColor{1.0f};
    std::vector<CombineSettings> combineSettings;
    float ScaleOnSelect = 1.0f;
    /// Key of the item's name in the "Items" sheet; empty: no name.
    std::string Name;
    bool isRemovable = false;
    std::shared_ptr<engine::Sprite> OnClickSprite;
    engine::Vector2 OnClickSpriteSize{0.0f};
    std::shared_ptr<engine::AudioClip> OnClickSound;

    /// Whether the two stand for the same kind of item (the base: the same asset).
    virtual bool IsSame(const ItemScriptableObject* itemToCheck) const { return itemToCheck == this; }
    bool IsSame(const ItemPtr& itemToCheck) const { return IsSame(itemToCheck.get()); }
    /// Copies every field but isRemovable (items made at run time from a template).
    void CopyParams(const ItemScriptableObject& origin);

    /// The first row of this item's table that names `other` (by its content path), or null.
    const CombineSettings* FindCombination(const ItemScriptableObject& other) const;
};

}  // namespace game
