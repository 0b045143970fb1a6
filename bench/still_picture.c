/* The anchor of the window benchmarks: one still picture presented at 60 frames a second
   through SDL's software renderer, in a window sized as the game's, the picture at the
   window's own size (presenting it is a plain copy). */
#include <SDL.h>

int main(int argc, char** argv) {
    Uint32 seconds = 0; /* --seconds N: end after N seconds; else on close */
    for (int i = 1; i + 1 < argc; ++i)
        if (SDL_strcmp(argv[i], "--seconds") == 0) seconds = (Uint32)SDL_atoi(argv[i + 1]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable = {0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int h = usable.h - 40, w = h * 3 / 4;
    if (w > usable.w) w = usable.w, h = w * 4 / 3;
    SDL_Window* win = SDL_CreateWindow("still", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : NULL;
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h) : NULL;
    Uint32* pixels = SDL_malloc((size_t)w * h * 4);
    if (!t || !pixels) return 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = 0xff000000u | (Uint32)(x * 255 / w) << 8 | (Uint32)(y * 255 / h);
    SDL_UpdateTexture(t, NULL, pixels, w * 4);
    for (int running = 1; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = 0;
        SDL_RenderClear(r);
        SDL_RenderCopy(r, t, NULL, NULL);
        SDL_RenderPresent(r);
        SDL_Delay(16);
        if (seconds && SDL_GetTicks() > seconds * 1000) running = 0;
    }
    SDL_Quit();
    return 0;
}
