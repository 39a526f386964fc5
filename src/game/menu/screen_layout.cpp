/*
 * Turns a layout's column fraction and reference size into pixel rectangles, reading the column
 * anew on each call, so a resized window needs no notification.
 */
#include "game/menu/screen_layout.h"

#include <algorithm>

#include "hop/platform/base/screen.h"
#include "hop/platform/data/reflect.h"

namespace hop {

float ScreenLayout::scale() const {
    if (referenceHeight <= 0) return 1.0f;
    const Rect column = Screen::column();
    const float byHeight = column.height / referenceHeight;
    // The smaller ratio wins: a 540 by 960 column with references 600 and 960 gives min(1, 0.9) =
    // 0.9.
    return referenceWidth > 0 ? std::min(byHeight, column.width / referenceWidth) : byHeight;
}

Rect ScreenLayout::screenRect() const {
    const float s = scale();
    const float w = size.x * s, h = size.y * s;
    const Rect column = Screen::column();
    const float cx = column.x + viewportPosition.x * column.width;
    const float cy = column.y + viewportPosition.y * column.height;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

Rect ScreenLayout::guiRect() const {
    Rect r = screenRect();
    // The rectangle's top edge becomes its y: 100 + 50 on a 960 high screen gives 810.
    r.y = static_cast<float>(Screen::height()) - (r.y + r.height);
    return r;
}

void ScreenLayout::Reflect(FieldVisitor& v) {
    v("viewportPosition", viewportPosition);
    v("size", size);
    v("referenceHeight", referenceHeight);
    v("referenceWidth", referenceWidth);
}

}  // namespace hop
