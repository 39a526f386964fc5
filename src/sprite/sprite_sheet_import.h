#pragma once
/// \file
/// The import step: reads a sprite-sheet export (JSON) into an AnimationAsset, building every frame
/// with the Animation2DFrame constructor. Files live under assets/ with the extension ".anim.json"
/// and load as AnimationAsset ("sprites/ball-spin"):
///
///   { "importSettings": 0,                        optional: 0 Simple, 1 UseLocalTransfromation
///     "materials": ["materials/ball-sheet"],      the sheets' materials, by asset name
///     "clips": [
///       { "fps": 10, "flags": 1,                  frames per second (>= 0); AnimationFlags bits
///         "frames": [
///           { "material": 0,                      index into "materials"
///             "sheet": [320, 320],                the texture sheet's size, pixels
///             "image": [0, 0, 160, 80],           left, top, width, height of the image in the
///             sheet "anchor": [80, 40],                 from the image's top-left corner, y down
///             "position": [320, 200],             on the 480 x 320 stage, origin top-left, y down
///             "scale": [1, 1], "angle": 0,        optional; degrees, clockwise on screen
///             "name": "spin-0", "opacity": 100, "wav": "" } ] } ] }   optional, not kept
///
/// A bad export is refused whole with an AssetError naming the file, the clip and the frame.
#include <memory>
#include <string>

#include "hop/sprite/animation_asset.h"

namespace hop {

/// Reads sprite-sheet exports (format above) into AnimationAssets.
class SpriteSheetImport {
  public:
    /// Parses export text; `fileName` is used in messages. Material names are loaded as assets.
    static std::shared_ptr<AnimationAsset> FromText(const std::string& text,
                                                    const std::string& fileName);
    /// Reads and parses `file`; throws AssetError when it cannot be read or is refused.
    static std::shared_ptr<AnimationAsset> FromFile(const std::string& file);
};

}  // namespace hop
