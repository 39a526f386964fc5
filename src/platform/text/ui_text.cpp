/*
 * Lays out a string on the screen in pixels. texture() brings the glyph image up to date at the
 * scaled font size, and screenRect() places a box of that image's size, so texture() has to run
 * first in a frame. Both use Scale(), which keeps font size and offset in proportion.
 */
#include "hop/platform/text/ui_text.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/base/screen.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/texture.h"
#include "hop/platform/text/text_layout.h"

namespace hop {

HOP_REGISTER_COMPONENT(UIText)

void UIText::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("anchor", anchor);
    v("alignment", alignment);
    v("viewportPosition", viewportPosition);
    v("pixelOffset", pixelOffset);
    v("scaleWithScreen", scaleWithScreen);
    v("referenceHeight", referenceHeight);
    v("referenceWidth", referenceWidth);
    v("bold", bold);
}

float UIText::Scale() const {
    if (!scaleWithScreen || referenceHeight <= 0) return 1.0f;
    const Rect column = Screen::column();
    const float byHeight = column.height / referenceHeight;
    return referenceWidth > 0 ? std::min(byHeight, column.width / referenceWidth) : byHeight;
}

Texture* UIText::texture() {
    const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * Scale()));
    raster_.Update(text, px, alignment, bold);
    return raster_.texture();
}

Rect UIText::screenRect() {
    const float s = Scale();
    const Rect column = Screen::column();
    const Vector2 at{column.x + viewportPosition.x * column.width + pixelOffset.x * s,
                     column.y + viewportPosition.y * column.height + pixelOffset.y * s};
    // The image was already made at the scaled size, so it is not scaled again here.
    const Vector2 size{static_cast<float>(raster_.width()), static_cast<float>(raster_.height())};
    const Vector2 mn = at + AnchoredMin(anchor, size);
    return {std::round(mn.x), std::round(mn.y), size.x, size.y};
}

}  // namespace hop
