#pragma once
/// \class hop::Fonts
/// Fonts: DejaVu Sans: the file named by the HOPBALL_FONT environment variable, else
/// fonts/DejaVuSans.ttf (-Bold.ttf) in the asset directories when a build ships them there (the
/// browser build), else found at run time through fontconfig (`fc-match`). Opened once per pixel
/// size and kept.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace hop {

class Fonts {
  public:
    /// The font at `pixelSize` (bold or regular); null, with one error line, when none is found.
    static TTF_Font* Get(int pixelSize, bool bold = false);
    /// The font file in use ("" when none was found).
    static const std::string& file(bool bold = false);
    /// Closes every open font and forgets the files chosen: the next Get looks again.
    static void CloseAll();

    /// The browser build packs a cut of each face (the characters the game itself draws); a text
    /// with a character the cut lacks (a player's name) asks the page, once, for the full faces.
    /// When the page has put them in place of the cut it calls Replaced: the fonts open again and
    /// generation() goes up, so every text is drawn again. Natively the faces are whole and
    /// CheckGlyphs does nothing.
    static void CheckGlyphs(TTF_Font* font, const std::string& text);
    /// The page put the full faces in place: opens the fonts again (see CheckGlyphs).
    static void Replaced();
    /// Goes up each time the fonts are replaced; texts drawn at an older one draw again.
    static int generation() { return generation_; }

  private:
    static inline int generation_ = 0;
};

}  // namespace hop
