#pragma once
/// \class hop::AnimationAsset
/// AnimationAsset: a sprite animation as stored with the project: the sprite sheets' materials and
/// the clips. Frames name their material by index. Assets are read-only once loaded and shared by
/// every component that shows them (and by clones).
///
/// Stored as a sprite-sheet export under assets/ (see sprite/sprite_sheet_import.h for the file
/// format) and referenced from scene files as { "asset": "sprites/name" }.
#include <memory>
#include <vector>

#include "hop/platform/core/asset.h"
#include "hop/sprite/animation_event.h"
#include "hop/sprite/animation_types.h"

namespace hop {

class Material;

class AnimationAsset : public Asset {
  public:
    AnimationAsset() = default;

    /// The export's "importSettings" (recorded only).
    Animation2DImportSettings ImportSettings = Animation2DImportSettings::Simple;
    std::vector<std::shared_ptr<Material>> Materials;  ///< the sheets' materials, by index
    std::vector<Animation2DEvent> Events;              ///< the clips

    /// Events[eventId]; throws std::out_of_range outside the array.
    const Animation2DEvent& Item(int eventId) const {
        return Events.at(static_cast<std::size_t>(eventId));
    }
    /// Events[eventId]; throws std::out_of_range outside the array.
    Animation2DEvent& Item(int eventId) { return Events.at(static_cast<std::size_t>(eventId)); }
    /// Item(eventId).
    const Animation2DEvent& operator[](int eventId) const { return Item(eventId); }

    /// Number of clips.
    int EventCount() const { return static_cast<int>(Events.size()); }
};

}  // namespace hop
