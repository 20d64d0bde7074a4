/*
 * Implements the item asset: field registration, copying from a template and the lookup of
 * combination rows. Rows name items by content path, so FindCombination compares paths and
 * LoadResult turns a result path into an asset through the asset database.
 */
#include "game/inventory/ItemScriptableObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetDatabase.h"

namespace game {

ItemPtr CombineSettings::LoadResult() const {
    if (CombineResult.empty()) return nullptr;
    return engine::AssetDatabase::Get().Load<ItemScriptableObject>(CombineResult);
}

void ItemScriptableObject::RegisterType() {
    // The row struct is registered ahead of the class whose combineSettings field is a list of it.
    engine::meta::Struct<CombineSettings>("CombineSettings")
        .Field("Combine", &CombineSettings::Combine)
        .Field("CombineResult", &CombineSettings::CombineResult)
        .Field("CombineSound", &CombineSettings::CombineSound);
    engine::meta::Class<ItemScriptableObject>("ItemScriptableObject")
        .Base<engine::DataAsset>()
        .Field("Icon", &ItemScriptableObject::Icon)
        .Field("iconColor", &ItemScriptableObject::iconColor)
        .Field("combineSettings", &ItemScriptableObject::combineSettings)
        .Field("ScaleOnSelect", &ItemScriptableObject::ScaleOnSelect)
        .Field("Name", &ItemScriptableObject::Name)
        .Field("isRemovable", &ItemScriptableObject::isRemovable)
        .Field("OnClickSprite", &ItemScriptableObject::OnClickSprite)
        .Field("OnClickSpriteSize", &ItemScriptableObject::OnClickSpriteSize)
        .Field("OnClickSound", &ItemScriptableObject::OnClickSound);
}

// Sprites and sounds are shared with the origin, while the combination table is duplicated. The
// asset path is not assigned, so the copy does not take over the origin's place in other items'
// tables.
void ItemScriptableObject::CopyParams(const ItemScriptableObject& origin) {
    Icon = origin.Icon;
    iconColor = origin.iconColor;
    combineSettings = origin.combineSettings;
    ScaleOnSelect = origin.ScaleOnSelect;
    Name = origin.Name;
    OnClickSprite = origin.OnClickSprite;
    OnClickSpriteSize = origin.OnClickSpriteSize;
    OnClickSound = origin.OnClickSound;
}

const CombineSettings* ItemScriptableObject::FindCombination(const ItemScriptableObject& other) const {
    if (other.AssetPath().empty()) return nullptr;
    // The returned pointer refers into this table, so it holds only while the item lives and its
    // table is unchanged.
    for (const auto& row : combineSettings)
        if (row.Combine == other.AssetPath()) return &row;
    return nullptr;
}

}  // namespace game
