/*
 * Turns one exported sprite frame, given in pixels with y down, into world-unit geometry and
 * normalised texture coordinates with y up. The constructor derives the anchor-to-centre offset,
 * the stage position, the texture rectangle with its winding bit and two rotated corner vectors.
 * Precompute then snapshots those fields and builds the finished quad from them, so it has to run
 * after the last field is set.
 */
#include "hop/sprite/animation_frame.h"

#include <cmath>

#include "hop/sprite/quad_layout.h"

namespace hop {

namespace {
constexpr float kPixel = 0.1f;         // world units per stage pixel
constexpr float kStageHeight = 32.0f;  // stage height in world units, for the y flip
constexpr float kPi = 3.1415927f;
}  // namespace

Animation2DFrame::Animation2DFrame(int materialIdx, const std::string& /*name*/, int /*opacity*/,
                                   float scaleX, float scaleY, float angle, int anchorX,
                                   int anchorY, const std::string& /*wavName*/, int positionX,
                                   int positionY, int frameWidth, int frameHeight,
                                   float oryginalWidth, float oryginalHeight, float left,
                                   float top) {
    MaterialIndex = materialIdx;

    // The sheet's sides are divisors and must not be zero. A 160 x 80 image at (0, 0) in a 320 x
    // 320 sheet gives su 0.5, sv 0.25, pu 0 and pv 0.75.
    const float su = oryginalWidth / static_cast<float>(frameWidth);
    const float sv = oryginalHeight / static_cast<float>(frameHeight);
    const float pu = left / static_cast<float>(frameWidth);
    // Sheet rows count from the top, texture coordinates from the bottom.
    const float pv = 1.0f - sv - top / static_cast<float>(frameHeight);

    const float theta = angle * kPi / 180.0f;
    const float cosT = std::cos(theta), sinT = std::sin(theta);
    const float ax = static_cast<float>(anchorX), ay = static_cast<float>(anchorY);
    const float cx = (oryginalWidth * 0.5f - ax) * scaleX * kPixel;
    const float cy = (ay - oryginalHeight * 0.5f) * scaleY * kPixel;
    Correct = Vector2{cx * cosT + cy * sinT, cy * cosT - cx * sinT};

    FramePos.x = static_cast<float>(positionX) * kPixel + Correct.x - ax * kPixel;
    FramePos.y = static_cast<float>(positionY) * kPixel - Correct.y - ay * kPixel;  // still y down

    uvRect.x = pu;
    uvRect.y = pv;
    uvRect.SetXMax(pu + su);
    uvRect.SetYMax(pv + sv);

    const float w = scaleX * oryginalWidth * kPixel;
    if (w < 0) {
        // With the corner order QuadUVs picks for WindingCCW, the swapped x edges put the image's
        // left edge on the right side of the quad.
        uvRect.x = pu + su;
        uvRect.SetXMax(pu);
        Flags |= FrameFlags::WindingCCW;
    } else {
        Flags |= FrameFlags::WindingCW;
    }

    // Flipping after Correct.y was subtracted turns it into an addition: y = 32 - (positionY -
    // anchorY) * 0.1 + Correct.y.
    FramePos.y = kStageHeight - FramePos.y;

    const float h = scaleY * oryginalHeight * kPixel;
    const Vector2 a0{w * -0.5f, h * -0.5f};
    const Vector2 b0{w * 0.5f, h * -0.5f};
    // Rotation by -theta: rows (cos, -sin) and (sin, cos) of the negated angle.
    const float phi = angle * -kPi / 180.0f;
    const float c = std::cos(phi), s = std::sin(phi);
    const Vector2 a{a0.x * c - a0.y * s, a0.x * s + a0.y * c};
    const Vector2 b{b0.x * c - b0.y * s, b0.x * s + b0.y * c};

    ptRect.x = a.x;
    ptRect.y = a.y;
    ptRect.SetXMax(b.x);
    ptRect.SetYMax(b.y);
    Precompute();
}

void Animation2DFrame::Precompute() {
    // PrecomputedQuad compares the live fields with this copy byte for byte, so a later edit to
    // one of them retires quad_.
    made_ = Made{Flags, FramePos, Correct, uvRect, ptRect};
    QuadUVs(uvRect, Winding()).StoreTo(quad_.uv.data());
    const Vector2 centres[2] = {Correct, FramePos};
    for (int k = 0; k < 2; ++k) {
        const QuadCorners c(ptRect, centres[k]);
        c.StoreTo(quad_.corners[k].data());
        Vector3 mn, mx;
        c.MinMax(mn, mx);
        quad_.bounds[k].SetMinMax(mn, mx);
    }
}

}  // namespace hop
