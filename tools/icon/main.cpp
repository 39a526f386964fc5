// hop_icon ART.svg SIZE OUT.png: draws an SVG into a SIZE x SIZE PNG (the desktop icons). The
// picture is scaled to fit the square and centred; the rest stays transparent.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hop_icon ART.svg SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || size < 8 || size > 1024) {
        std::fprintf(stderr, "hop_icon: size must be a whole number from 8 to 1024, not \"%s\"\n",
                     argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "hop_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    // Width and height both given: the loader keeps the aspect and fits the larger side.
    SDL_Surface* art = IMG_LoadSizedSVG_RW(in, static_cast<int>(size), static_cast<int>(size));
    SDL_RWclose(in);
    if (!art) {
        std::fprintf(stderr, "hop_icon: %s is not a readable SVG: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size), static_cast<int>(size), 32, SDL_PIXELFORMAT_ARGB8888);
    int rc = 1;
    if (icon) {
        SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
        SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
        SDL_Rect at{static_cast<int>((size - art->w) / 2), static_cast<int>((size - art->h) / 2),
                    art->w, art->h};
        if (SDL_BlitSurface(art, nullptr, icon, &at) == 0 && IMG_SavePNG(icon, argv[3]) == 0)
            rc = 0;
        else
            std::fprintf(stderr, "hop_icon: cannot write %s: %s\n", argv[3], SDL_GetError());
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(art);
    return rc;
}
