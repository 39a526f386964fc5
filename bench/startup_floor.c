/* The start-up floor beside `hopball --help`: a C program linking the SDL libraries the game
 * links (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer), which asks each for its version and exits. What
 * it costs is the dynamic loader's work for those libraries and a process's start. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    SDL_version v;
    SDL_GetVersion(&v);
    const int sum = v.major + IMG_Linked_Version()->major + TTF_Linked_Version()->major +
                    Mix_Linked_Version()->major;
    return sum > 0 ? 0 : 1;
}
