#pragma once
/// \class hop::Asset
/// Asset: the base of every loaded asset type (materials, textures, sounds, prefabs...), shared
/// by std::shared_ptr. The loaders and the cache are data/assets.h; reflected fields hold assets
/// through this base (FieldOps).
#include <string>

#include "hop/platform/core/object.h"

namespace hop {

/// Base of every loaded asset type (materials, textures, sounds, prefabs...).
class Asset : public Object {
  public:
    /// The name it was loaded by ("" for assets made in code).
    std::string assetName;
};

}  // namespace hop
