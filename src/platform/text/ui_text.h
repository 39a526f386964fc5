#pragma once
/// \class hop::UIText
/// UIText: text on the screen, in pixels, drawn after the world and under the immediate-mode GUI.
/// Its anchor point is `viewportPosition` (0-1 across the screen's layout column, Screen::column(),
/// which is the whole screen unless the scene narrows it; origin bottom-left) moved by
/// `pixelOffset`; `anchor` says which point of the text's box sits there. With scaleWithScreen
/// the font size and the offset are for a screen `referenceHeight` pixels high and scale with
/// the real height; with a `referenceWidth` as well they scale by the smaller of the two ratios,
/// so that a text laid out for a wider screen still fits a narrow one. The glyph image is rebuilt
/// only when the text or its size changes.
#include <string>

#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/screen_item.h"
#include "hop/platform/text/text_anchor.h"
#include "hop/platform/text/text_raster.h"

namespace hop {

class UIText : public ScreenItem {
  public:
    std::string text;
    int fontSize = 32;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    Vector2 viewportPosition{0.5f, 0.5f};
    Vector2 pixelOffset{0, 0};
    bool scaleWithScreen = true;
    float referenceHeight = 960.0f;
    float referenceWidth = 0;  ///< 0: the height alone sets the scale
    bool bold = false;

    /// The glyph image, rebuilt when the text or its size changes; null for empty text.
    Texture* texture() override;
    /// Where the text lands, in screen pixels (origin bottom-left), after texture().
    Rect screenRect() override;
    Color screenTint() const override { return color; }

    void Reflect(FieldVisitor& v) override;

  private:
    float Scale() const;
    TextRaster raster_;
};

}  // namespace hop
