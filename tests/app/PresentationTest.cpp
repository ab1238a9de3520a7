// What the player sees beyond the rules: the view that fits the window, the lines a held piece
// would complete, where the points show, the end panel's best score, the how-to page marks and
// the store addresses a desktop opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/EndPanelNote.h"
#include "app/ScreenFit.h"
#include "app/StoreUrlOpener.h"
#include "blockpuzzle/BP_BlockController.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "shell/SceneController.h"
#include "tests/app/AppHarness.h"

namespace {

// Checks the size against a table and then against the rule behind it. The size is half the
// visible height, so a narrow window needs 5.625 / 2 * h / w: 360 by 1000 gives 7.8125, and 9 by
// 32 gives 10. At 9:16 and wider that sum is 5 or less, and 5 is kept.
TEST(ScreenFit, ShowsTheWholeWorldOfTheLayoutsAtEveryShape) {
    struct Case {
        int w, h;
        float size;
    };
    // 9:16 and wider keep the size the layouts are worked out for; narrower sees more height.
    for (Case c :
         {Case{1080, 1920, 5}, Case{540, 960, 5}, Case{480, 800, 5}, Case{1920, 1080, 5},
          Case{1366, 768, 5}, Case{1000, 1000, 5}, Case{360, 1000, 7.8125f}, Case{9, 32, 10}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        float size = ScreenFit::OrthographicSize(c.w, c.h);
        EXPECT_FLOAT_EQ(size, c.size);
        // The 5.625 by 10 world is in view.
        EXPECT_GE(size * 2 * static_cast<float>(c.w) / static_cast<float>(c.h), 5.625f - 1e-4f);
        EXPECT_GE(size, 5.f);
    }
}

TEST(ScreenFit, ANarrowWindowKeepsTheBoardAndBarInView) {
    AppHarness app("TetrisGame", [](PreferenceStore& p) { p.SetInt("SHOWDEMO", 1); });
    // Set before the first frames run, so the scenes are laid out for this shape from the start.
    app.engine().SetScreenSize(360, 1000);
    app.Run("frames 2\nclick ButtonPlay\nframes 2");
    auto state = app.Dump();
    EXPECT_FLOAT_EQ(state["context"]["screenW"].get<float>(), 5.625f);
    EXPECT_FLOAT_EQ(state["context"]["screenH"].get<float>(), 15.625f);
    // Ten cells of 0.50625 take 5.0625 of the 5.625 units of width, which leaves about 0.28 on
    // each side.
    EXPECT_FLOAT_EQ(state["blockpuzzle"]["cellSize"].get<float>(), 0.50625f);
    // The bar sits at the top edge of the taller view.
    SceneObject* pause = app.engine().FindObject("ButtonPause");
    ASSERT_NE(pause, nullptr);
    // Half of 15.625 is 7.8125, so the button is expected at 7.2625. In the usual view of height
    // 10 the same distance from the top would give 4.45.
    EXPECT_NEAR(pause->position().y, 15.625f / 2 - 0.55f, 1e-4f);
}

TEST(ScreenFit, LandscapePutsTheTrayBesideTheBoardWithLargerPieces) {
    AppHarness app("TetrisGame", [](PreferenceStore& p) { p.SetInt("SHOWDEMO", 1); });
    app.engine().SetScreenSize(1920, 1080);
    // A full second, so that the tray is measured after its slide.
    app.Run("frames 2\nclick ButtonPlay\nwait 1");
    auto state = app.Dump();
    // Five cells are half the width of the ten-cell board, its right edge when measured from the
    // centre.
    float board = state["blockpuzzle"]["cellSize"].get<float>() * 5;
    // Half the view's width: 5 * 1920 / 1080 is about 8.89, so each piece must lie between the
    // board's edge and the window's.
    float halfWidth = 5 * 1920.f / 1080.f;
    for (auto& slot : state["blockpuzzle"]["tray"]) {
        EXPECT_GT(slot["x"].get<float>(), board) << slot;
        EXPECT_LT(slot["x"].get<float>(), halfWidth) << slot;
    }
    // The lambda returns its list by value, and the loop keeps that temporary alive until it ends.
    for (auto* piece : [&] {
             std::vector<BP_BlockController*> pieces;
             app.engine().FindFirst<BP_GameController>()->object().parent()->GetAllInChildren(
                 pieces);
             return pieces;
         }())
        EXPECT_GT(piece->cellSize, 0.3f);
}

// A board whose top row is full but for its last cell, which a single cell completes.
void TopRowOpen(PreferenceStore& p) {
    p.SetInt("SHOWDEMO", 1);
    // The text is "1:1:1:1:1:1:1:1:1:0" followed by nine rows of zeros. Rows are joined by ";",
    // with none after the last.
    std::string board;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            board += std::string(c ? ":" : "") + (r == 0 && c < 9 ? "1" : "0");
        board += r < 9 ? ";" : "";
    }
    p.SetString("BOARD", board);
}

std::vector<SceneObject*> ShownLineBars(Engine& engine) {
    std::vector<SceneObject*> bars;
    // The bars are found by object name under every root, so the search does not depend on where
    // in the scene they hang.
    engine.ForEachRoot([&](SceneObject& root) {
        std::vector<SpriteRenderer*> sprites;
        root.GetAllInChildren(sprites);
        for (auto* s : sprites)
            if (s->object().name == "LineHighlight") bars.push_back(&s->object());
    });
    return bars;
}

TEST(BoardPresentation, TheLineAHeldPieceWouldCompleteLightsUp) {
    AppHarness app("TetrisGame", TopRowOpen);
    app.Run("frames 2\nclick ButtonPlay\nframes 2");
    auto* game = app.engine().FindFirst<BP_GameController>();
    // A shape of one cell. With cells of 0.5 and the first cell's centre at (-2.25, 2.25), column
    // 9 is centred at -2.25 + 9 * 0.5 = 2.25.
    BP_BlockShape one = BP_BlockShape::Read("1");
    // Over cell (0, 9): row 0 would be full.
    ASSERT_TRUE(game->CheckBoardAtPos({2.25f, 2.25f, 0}, one));
    auto bars = ShownLineBars(app.engine());
    // One bar, not two: the cell would also belong to column 9, but the rest of that column is
    // empty.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0]->position().y, 2.25f, 1e-4f);
    EXPECT_NEAR(bars[0]->lossyScale().x, 5.f, 1e-4f) << "as long as the row";
    // Over cell (1, 9) nothing completes; over a filled cell it does not fit.
    game->CheckBoardAtPos({2.25f, 1.75f, 0}, one);
    EXPECT_TRUE(ShownLineBars(app.engine()).empty());
    // x -2.25 is cell (0, 0), which is filled. A place that does not fit must also leave no bar
    // behind.
    EXPECT_FALSE(game->CheckBoardAtPos({-2.25f, 2.25f, 0}, one));
    EXPECT_TRUE(ShownLineBars(app.engine()).empty());
    // Dropped, the row clears and its points rise from it.
    ASSERT_TRUE(game->CheckBoardAtPos({2.25f, 2.25f, 0}, one));
    // The drop gets no board position and lands where the check just before found room, so a
    // successful CheckBoardAtPos has to come first.
    game->DropBlock(0, 0);
    EXPECT_TRUE(ShownLineBars(app.engine()).empty());
    SceneObject* point = app.engine().FindObject("textPoint");
    ASSERT_NE(point, nullptr);
    // Ten points for the one completed row, shown at that row's height.
    EXPECT_EQ(point->Get<UIText>()->text, "+10");
    EXPECT_NEAR(point->position().y, 2.25f, 1e-4f);
    app.Run("wait 1.1");
    // The text has gone up 0.6 from 2.25, where it started.
    EXPECT_NEAR(point->position().y, 2.85f, 1e-3f) << "risen";
}

TEST(BoardPresentation, NoMoveLeftHasItsOwnLineAboveTheBoardAndStaysThere) {
    AppHarness app("TetrisGame", [](PreferenceStore& p) {
        p.SetInt("SHOWDEMO", 1);
        std::string board;
        // Every cell holds a number from 1 to 7 and none is 0, so nothing fits and the message is
        // due as soon as the game opens.
        for (int r = 0; r < 10; ++r)
            board += std::string(r ? ";" : "") + "1:2:3:4:5:6:7:1:2:3";
        p.SetString("BOARD", board);
    });
    app.Run("frames 2\nclick ButtonPlay\nframes 2");
    SceneObject* point = app.engine().FindObject("textPoint");
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->Get<UIText>()->text, "No Move Left");
    auto* game = app.engine().FindFirst<BP_GameController>();
    // The board is centred, so five cells up from the middle is its top edge.
    float boardTop = game->GetCellSize() * 5;
    SceneObject* score = app.engine().FindObject("scoreIngame");
    ASSERT_NE(score, nullptr);
    // Checked at once and again after 1.2 seconds, longer than the wait in which the points above
    // rose: this text must not drift into the score.
    for (const char* wait : {"frames 1", "wait 1.2"}) {
        app.Run(wait);
        float y = point->position().y;
        // 0.36 is taken as the height of the line and 0.45 as that of the score. The line's lower
        // edge must clear the board and its upper edge the score.
        EXPECT_GT(y - 0.36f / 2, boardTop) << wait;
        EXPECT_LT(y + 0.36f / 2, score->position().y - 0.45f / 2) << wait;
    }
}

TEST(EndPanel, MarksANewBestOnlyAboveTheBestTheGameStartedWith) {
    struct Case {
        int score, bestNow, bestAtStart;
        bool newBest;
    };
    // The first two cases differ only in the best at the start: by the end the stored best is
    // already 120 in both, so it cannot tell them apart. A score of 0 is no new best even with
    // nothing stored, while 5 over 0 is.
    for (Case c : {Case{120, 120, 100, true}, Case{120, 120, 120, false}, Case{90, 120, 120, false},
                   Case{0, 0, 0, false}, Case{5, 5, 0, true}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(EndPanelNote::IsNewBest(c.score, c.bestNow, c.bestAtStart), c.newBest);
    }
    // A level of 0 leaves the level out of the line.
    EXPECT_EQ(EndPanelNote::BestLine(120, 0), "Best 120");
    EXPECT_EQ(EndPanelNote::BestLine(120, 9), "Best 120, highest level 9");
}

TEST(EndPanel, ShowsTheBestScoreAndTheNewBestOfALostGame) {
    // With 0 stored the drop sets a new best; 100000 is out of its reach.
    for (int storedBest : {0, 100000}) {
        SCOPED_TRACE(storedBest);
        AppHarness app("TetrisGame", [storedBest](PreferenceStore& p) {
            TopRowOpen(p);
            p.SetInt("HSCORE", storedBest);
        });
        app.Run("frames 2\nclick ButtonPlay\nframes 2");
        auto* game = app.engine().FindFirst<BP_GameController>();
        ASSERT_TRUE(game->CheckBoardAtPos({2.25f, 2.25f, 0}, BP_BlockShape::Read("1")));
        game->DropBlock(0, 0);
        // The end is called for directly, as the nearly empty board still has room for more
        // pieces.
        app.engine().FindFirst<SceneController>()->ShowGameOver();
        app.Run("frames 2");
        auto texts = app.Dump()["texts"];
        // 11 is the score after this one drop, ten of it for the row. The best shown is the larger
        // of that and the stored one.
        int best = std::max(storedBest, 11);
        EXPECT_EQ(texts["EndBest"], "Best " + std::to_string(best));
        EXPECT_EQ(texts.contains("EndNewBest"), storedBest == 0) << texts;
    }
}

TEST(HowTo, MarksThePageOnShow) {
    // No preferences are given, so SHOWDEMO is unset and ButtonPlay leads to the demo pages.
    AppHarness app("TesraGame");
    app.Run("frames 2\nclick ButtonPlay\nframes 2");
    // The order jumps forward over a page and then goes back, so marks that merely advanced by one
    // would fail.
    for (int page : {0, 2, 1}) {
        app.Run("click ButtonDemoPage" + std::to_string(page) + "\nframes 2");
        for (int i = 0; i < 3; ++i) {
            SceneObject* mark = app.engine().FindObject("DemoPageMark" + std::to_string(i));
            ASSERT_NE(mark, nullptr);
            // Just the mark of the page on show is active; the other two must have gone off.
            EXPECT_EQ(mark->activeInHierarchy(), i == page) << "page " << page << ", mark " << i;
        }
    }
}

TEST(StoreUrlOpener, OpensThePhoneStoresDetailsAsItsWebPage) {
    struct Case {
        const char *url, *opened;
    };
    // Only a details address with a query is rewritten, and its id is carried over. A search, a
    // bare details address and an ordinary web address come back unchanged.
    for (Case c : {Case{"market://details?id=com.puzzleduo.game",
                        "https://play.google.com/store/apps/details?id=com.puzzleduo.game"},
                   Case{"https://example.org/games", "https://example.org/games"},
                   Case{"market://search?q=puzzle", "market://search?q=puzzle"},
                   Case{"market://details", "market://details"}}) {
        EXPECT_EQ(StoreUrlOpener::WebAddress(c.url), c.opened);
    }
}

TEST(StoreUrlOpener, RateSaysThatTheStorePageOpened) {
    AppHarness app;
    app.Run("frames 2\nclick ButtonRate\nframes 1");
    EXPECT_EQ(app.Dump()["texts"]["textStoreOpened"], "The store page opened in your browser");
    // Just over three seconds later the message must be gone from the dump, not merely empty.
    app.Run("wait 3.1");
    EXPECT_FALSE(app.Dump()["texts"].contains("textStoreOpened")) << "the line goes again";
}

}  // namespace
