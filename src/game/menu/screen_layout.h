#pragma once
// Where a screen-space control sits: its centre as a fraction of the screen's layout column
// (Screen::column(): the whole screen, or its centred 9:16 part on a wider one; origin
// bottom-left) and its size in pixels of a column `referenceHeight` high, scaled with its height
// so that the layout keeps its proportions at any resolution; with a `referenceWidth` as well,
// by the smaller of the two ratios, so that it still fits a screen narrower than the reference.
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"

namespace hop {

class FieldVisitor;

struct ScreenLayout {
    Vector2 viewportPosition{0.5f, 0.5f};
    Vector2 size{300, 100};
    float referenceHeight = 960.0f;
    float referenceWidth = 0;  // 0: the height alone sets the scale

    // Screen pixels, origin bottom-left (as Input positions are).
    Rect screenRect() const;
    // The same rectangle in GUI pixels (origin top-left).
    Rect guiRect() const;
    // Pixels per reference pixel at the current screen height.
    float scale() const;

    void Reflect(FieldVisitor& v);
};

}  // namespace hop
