#pragma once
// Base of designer-authored data files (items, level settings, window definitions): a class
// registered like a component, filled from a JSON file under the content root, shared by every
// field that names it with {"asset": "items/rope"}.
//
//   class ItemData : public engine::DataAsset {
//   public:
//       static void RegisterType();   // meta::Class<ItemData>("ItemData").Base<engine::DataAsset>()...
//       std::string Title;
//   };
//
// The file: { "type": "ItemData", "Title": "Rope" }
#include "engine/core/Object.h"

#include <string>

namespace engine {

class DataAsset : public Object {
public:
    const char* TypeName() const override { return "DataAsset"; }

    /// Content path it was loaded from, without extension ("items/rope"); empty for made ones.
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

    /// Runs once after the file's fields are set and its references resolved.
    virtual void OnLoaded() {}

private:
    std::string _assetPath;
};

}  // namespace engine
