#pragma once
// Reading a data-asset file (internal to the scene module).
#include "engine/meta/DataAsset.h"

#include <memory>
#include <string>

namespace engine::scene::detail {

/// Builds the data asset a file describes ({"type": "ItemData", ...fields}); null and `error`
/// (naming the file and key) when it cannot.
std::shared_ptr<DataAsset> ReadDataAsset(const std::string& path, const std::string& text,
                                         std::string& error);

}  // namespace engine::scene::detail
