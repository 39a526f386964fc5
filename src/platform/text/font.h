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
};

}  // namespace hop
