// The text cache keeps what the screen shows and lets go of texts nobody asks for any more, such
// as the scores a game has left behind.
#include "platform/sdl/SdlFonts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/FontFiles.h"

namespace {

TEST(SdlFonts, KeepsTheShownTextsAndDropsTheScoresLeftBehind) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(target);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    Log log;
    log.SetEcho(false);
    SdlFonts fonts(renderer.get(), log, FindFontFiles());

    const std::vector<std::string> shown = {"SCORE", "BEST", "2048", "128", "Pause"};
    std::map<std::string, SDL_Texture*> first;
    for (int move = 0; move < 1000; ++move) {
        for (int frame = 0; frame < 10; ++frame) {
            for (const std::string& text : shown) {
                SDL_Texture* texture = fonts.Render(text, 40, false).texture;
                ASSERT_TRUE(texture) << text;
                auto [it, added] = first.emplace(text, texture);
                ASSERT_EQ(it->second, texture) << text << " was rendered again at move " << move;
            }
            ASSERT_TRUE(fonts.Render(std::to_string(move * 4), 60, true).texture);
        }
    }
    // The shown texts and the scores of the last few moves.
    EXPECT_LE(fonts.cached(), shown.size() + 20);
}

}  // namespace
