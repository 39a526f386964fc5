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
    std::string text;                                 ///< the text ('\n' breaks lines)
    int fontSize = 32;                                ///< pixels (on the reference screen)
    Color color = Color::white();                     ///< the text's colour
    TextAnchor anchor = TextAnchor::MiddleCenter;     ///< the box's point on the anchor point
    TextAlignment alignment = TextAlignment::Center;  ///< how the lines line up
    Vector2 viewportPosition{0.5f, 0.5f};             ///< the anchor point, 0-1 of the column
    Vector2 pixelOffset{0, 0};                        ///< moves the anchor point, in pixels
    bool scaleWithScreen = true;                      ///< scale size and offset with the screen
    float referenceHeight = 960.0f;                   ///< the screen height they are given for
    float referenceWidth = 0;                         ///< 0: the height alone sets the scale
    bool bold = false;                                ///< the bold face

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
