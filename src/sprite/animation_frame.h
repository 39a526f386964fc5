#pragma once
/// \class hop::Animation2DFrame
/// Animation2DFrame: one frame of a sprite-sheet clip, precomputed for display on a quad.
///
/// Exported frame data is in pixels on a 480 x 320 stage, origin top-left, y down. The record
/// holds world units, y up: one pixel is 0.1 unit and y is flipped against a stage 32 units high.
#include <array>
#include <cstring>
#include <string>

#include "hop/platform/math/bounds.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/sprite/animation_types.h"

namespace hop {

class Animation2DFrame {
  public:
    /// An empty slot (all zero, no winding bit), as a clip made with a frame count holds until
    /// SetFrame fills it.
    Animation2DFrame() { Precompute(); }

    /// Builds the frame from exported data. Sizes, places and the anchor are in pixels:
    ///   frameWidth, frameHeight         the whole texture sheet
    ///   oryginalWidth, oryginalHeight   this frame's image in the sheet
    ///   left, top                       the image's top-left corner in the sheet
    ///   anchorX, anchorY                rotation and scaling centre, from the image's top-left, y
    ///   down positionX, positionY            stage position; the pivot lands on position - anchor
    ///   scaleX, scaleY                  a negative scaleX * oryginalWidth mirrors the frame
    ///   angle                           degrees, positive turns the image clockwise on screen
    /// name, opacity and wavName are accepted and not kept.
    Animation2DFrame(int materialIdx, const std::string& name, int opacity, float scaleX,
                     float scaleY, float angle, int anchorX, int anchorY,
                     const std::string& wavName, int positionX, int positionY, int frameWidth,
                     int frameHeight, float oryginalWidth, float oryginalHeight, float left,
                     float top);

    FrameFlags Flags = static_cast<FrameFlags>(0);  ///< WindingCCW (mirrored) or WindingCW
    /// Centre of the quad on the stage (y up).
    Vector2 FramePos;
    /// Offset from the anchor point to the quad's centre, after rotation; FramePos - Correct is the
    /// frame's pivot position.
    Vector2 Correct;
    /// The image in normalised texture coordinates (origin bottom-left); x edges swapped when
    /// mirrored.
    Rect uvRect;
    /// (x, y) is corner A (rotated lower-left), (xMax, yMax) corner B (rotated lower-right), both
    /// relative to the quad's centre; the other corners are -A and -B.
    Rect ptRect;
    int MaterialIndex = 0;  ///< index into the asset's Materials

    /// Whether the frame is mirrored.
    bool WindingCCW() const { return HasFlag(Flags, FrameFlags::WindingCCW); }
    /// The index order its quad is drawn with.
    WindingMode Winding() const { return WindingCCW() ? WindingMode::CCW : WindingMode::CW; }

    /// The quad as a frame change writes it into the mesh, made when the frame was built: the
    /// texture coordinates in the frame's winding, and the corners with their box centred on
    /// Correct ([0]) and on FramePos ([1]).
    struct Quad {
        std::array<Vector2, 4> uv;          ///< texture coordinates
        std::array<Vector3, 4> corners[2];  ///< corners around Correct [0] and FramePos [1]
        Bounds bounds[2];                   ///< the corners' boxes
    };
    /// The precomputed quad; null when a field it was made from has been changed since (the
    /// display then works from the fields).
    const Quad* PrecomputedQuad() const {
        return Same(Flags, made_.flags) && Same(FramePos, made_.framePos) &&
                       Same(Correct, made_.correct) && Same(uvRect, made_.uvRect) &&
                       Same(ptRect, made_.ptRect)
                   ? &quad_
                   : nullptr;
    }

  private:
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void Precompute();

    struct Made {
        FrameFlags flags;
        Vector2 framePos, correct;
        Rect uvRect, ptRect;
    };
    Made made_;
    Quad quad_;
};

}  // namespace hop
