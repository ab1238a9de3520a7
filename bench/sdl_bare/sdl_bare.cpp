// Opens the window the app opens (size, flags, renderer), clears and presents one frame, exits.
// With a third argument `idle` it then waits for events until the window is closed, as an idle
// program that needs nothing until input comes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

int main(int argc, char** argv) {
    int width = argc > 1 ? std::atoi(argv[1]) : 540;
    int height = argc > 2 ? std::atoi(argv[2]) : 960;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Puzzle Duo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "sdl_bare: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 245, 242, 235, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (argc > 3 && std::strcmp(argv[3], "idle") == 0) {
        SDL_Event event;
        while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
