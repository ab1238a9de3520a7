// Tests of the board controller: showing the board, restoring and storing it, drops, clear
// animations, the end of a game, the continue and the restart.
#include "blockpuzzle/BP_GameController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "tests/blockpuzzle/BP_GameWorld.h"

namespace {

using namespace bptest;

// Matches a part of a line, so a test does not depend on the full wording of the log.
bool LogHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Gathers the bursts that are under the game object now. Finished ones have gone back to the pool
// and are not in the list.
std::vector<ParticleBurst*> Bursts(const BP_GameWorld& w) {
    std::vector<ParticleBurst*> out;
    w.game->object().GetAllInChildren(out);
    return out;
}

// No row holds five free cells side by side, so a straight five never fits across; no column
// is nearly full.
const BoardPicture kNoRoomForFiveAcross = {
    "1....1....", ".1....1...", "1....1....", ".1....1...", "1....1....",
    ".1....1...", "1....1....", ".1....1...", "1....1....", ".1....1...",
};

TEST(BP_GameControllerTest, FirstShowLaysOutTheBoardAndDealsATray) {
    const std::vector<std::string> shapes = {"1", "1:1", "1\n1", "1:1:1", "1:0\n1:1"};
    BP_GameWorld w(shapes);
    w.Show();  // before any frame: the board runs the context set-up itself
    EXPECT_TRUE(Context::isInit);
    EXPECT_FLOAT_EQ(Context::screenW, 5.625f);
    BP_GameController& game = *w.game;
    EXPECT_FLOAT_EQ(game.GetCellSize(), 0.5f);
    // Cell positions step by 0.5 from the top left centre: cell (4, 7) lies at x = -2.25 + 3.5 =
    // 1.25 and y = 2.25 - 2 = 0.25.
    EXPECT_EQ(w.CellObject(0, 0).position(), (Vec3{-2.25f, 2.25f, 0}));
    EXPECT_EQ(w.CellObject(9, 9).position(), (Vec3{2.25f, -2.25f, 0}));
    EXPECT_EQ(w.CellObject(4, 7).position(), (Vec3{1.25f, 0.25f, 0}));
    // The scale is the cell size divided by the sprite's width: 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ(w.CellObject(0, 0).localScale.x, 0.25f);  // the cell sprite is 2 wide
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            EXPECT_EQ(w.Cell(r, c), 0);
            EXPECT_EQ(w.Painted(r, c), kBoard);
        }
    EXPECT_EQ(game.GetBoard().GetScore(), 0);
    EXPECT_EQ(w.audio.Count("deal"), 1);
    // The shared generator (seed 1) draws shape 0, colour 0, shape 1, colour 1, ...
    Random replay(1);
    // The replay must make the same draws in the same order, a shape out of five and then a colour
    // out of three for each slot. One draw more or less would shift all those that follow.
    for (int slot = 0; slot < 3; ++slot) {
        std::string shape = shapes[static_cast<size_t>(replay.Range(0, 5))];
        int colour = replay.Range(0, 3);
        EXPECT_EQ(w.Piece(slot).GetData(), shape);
        EXPECT_EQ(w.Piece(slot).GetColorCode(), colour);
        EXPECT_EQ(w.Piece(slot).id, slot);
        EXPECT_TRUE(w.Piece(slot).object().activeInHierarchy());
    }
    EXPECT_FALSE(w.point->object().activeSelf());
}

TEST(BP_GameControllerTest, StoredBoardIsRestoredWholeOrNotAtAll) {
    const BoardPicture kValid = {"123.......", "..........", "..........", "..........",
                                 "..........", "..........", "..........", "..........",
                                 "..........", "3........1"};
    std::string nineValues = BoardString(kValid);
    // The last row ends in ":1", so cutting from the last match removes exactly one value and
    // leaves nine in that row.
    nineValues.erase(nineValues.rfind(":1"));  // the last row loses its last value
    std::string badColour = BoardString(kValid);
    badColour.back() = '4';  // three colours: 4 has none
    std::string notNumber = BoardString(kValid);
    notNumber[0] = 'x';
    struct Case {
        const char* name;
        std::string stored;
        bool restored;
        bool logged;
    } cases[] = {
        {"valid", BoardString(kValid), true, false},
        {"row of nine values", nineValues, false, true},
        {"value without a colour", badColour, false, true},
        {"value not a number", notNumber, false, true},
        {"nothing stored", "", false, false},
    };
    // Each case gets a world of its own, so nothing stored or logged by one reaches the next.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        BP_GameWorld w({"1"});
        // The values must be stored before Show, which is when the board reads them.
        w.world.prefs->SetString("BOARD", t.stored);
        w.world.prefs->SetInt("SCORE", 42);
        w.Show();
        std::vector<std::string> log = w.world.log.TakeLines();
        EXPECT_EQ(LogHas(log, "Stored board rejected"), t.logged);
        // The score belongs to the board: when the board is refused, the stored 42 is dropped with
        // it and the game starts at 0.
        EXPECT_EQ(w.game->GetBoard().GetScore(), t.restored ? 42 : 0);
        EXPECT_EQ(w.Cell(0, 1), t.restored ? 2 : 0);
        EXPECT_EQ(w.Cell(9, 9), t.restored ? 1 : 0);
        // A cell value of 2 is painted with the colour at index 1, since 0 stands for an empty
        // cell.
        EXPECT_EQ(w.Painted(0, 1), t.restored ? kColors[1] : kBoard);
        EXPECT_EQ(w.Painted(9, 0), t.restored ? kColors[2] : kBoard);
        EXPECT_EQ(w.Painted(5, 5), kBoard);
        EXPECT_EQ(w.game->textScore->text, t.restored ? "42" : "0");  // else a new game
        EXPECT_TRUE(w.Piece(2).object().activeInHierarchy());         // a tray is dealt either way
    }
}

TEST(BP_GameControllerTest, DropPaintsThePieceAndScoresItsCells) {
    BP_GameWorld w({"1:1:1\n1:1:1"});
    w.Show();
    w.Seconds(0.5);
    // The colour and its code are read before the drag, because the piece is switched off once it
    // has been placed.
    Color color = w.PieceColor(0);
    int code = w.Piece(0).GetColorCode();
    w.Drag(0, 2, 4);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            // Two rows of three cells dropped at (2, 4) cover rows 2 to 3 and columns 4 to 6,
            // which is also where the 6 points come from.
            bool covered = r >= 2 && r <= 3 && c >= 4 && c <= 6;
            EXPECT_EQ(w.Cell(r, c), covered ? code + 1 : 0) << r << "," << c;
            EXPECT_EQ(w.Painted(r, c), covered ? color : kBoard) << r << "," << c;
        }
    EXPECT_EQ(w.game->GetBoard().GetScore(), 6);
    EXPECT_EQ(w.game->GetBoard().GetHScore(), 6);
    EXPECT_EQ(w.game->textScore->text, "6");
    EXPECT_EQ(w.game->textHScore->text, "6");
    EXPECT_EQ(w.game->numberBlockDrop, 1);
    EXPECT_FALSE(w.Piece(0).object().activeSelf());
    EXPECT_EQ(w.audio.Count("drop"), 1);
    EXPECT_EQ(w.audio.Count("clear"), 0);
    EXPECT_FALSE(w.point->object().activeSelf());  // no line, no label

    // Over the placed piece it does not fit: back to its slot at once, the board unmarked.
    w.Drag(1, 3, 5);
    // A failed drop puts the piece back at its slot's position and scale and does not count as a
    // block dropped.
    EXPECT_EQ(w.Piece(1).object().position(), (Vec3{0, -3.45f, 0}));
    EXPECT_EQ(w.Piece(1).object().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(w.game->numberBlockDrop, 1);
    EXPECT_EQ(w.Painted(4, 5), kBoard);  // marked while held, unmarked on release
    EXPECT_EQ(w.Painted(4, 7), kBoard);
    // The drop sound plays on each release, also when the piece does not fit.
    EXPECT_EQ(w.audio.Count("drop"), 2);
    EXPECT_EQ(w.game->currentBlock.get(), nullptr);
}

TEST(BP_GameControllerTest, LinesClearCellByCellWithABurstInEachCellsColour) {
    // Row 0 and column 0 lack only their crossing; row 9 is full and waits to be touched.
    const BoardPicture kCross = {".111111111", "1.........", "1.........", "1.........",
                                 "1.........", "1.........", "1.........", "1.........",
                                 "1.........", "2222222222"};
    BP_GameWorld w({"1"});
    w.world.prefs->SetString("BOARD", BoardString(kCross));
    w.Show();
    w.Seconds(0.5);
    Color piece = w.PieceColor(0);
    w.Drag(0, 0, 0);  // ends with the release frame, when the lines are found

    // One cell gives 1 point and two lines give 30. The label shows only the bonus.
    EXPECT_EQ(w.game->GetBoard().GetScore(), 1 + 30);
    EXPECT_EQ(w.point->text, "+30");
    EXPECT_TRUE(w.point->object().activeSelf());
    EXPECT_EQ(w.audio.Count("clear"), 1);
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(w.Cell(0, i), 0);
        EXPECT_EQ(w.Cell(i, 0), 0);
    }
    // Column 0 took the first cell of row 9 with it, so that row now lacks one cell. The test uses
    // this later to clear it.
    EXPECT_EQ(w.Cell(9, 1), 2);  // the untouched full row stays
    // The board is already empty there; the screen empties over half a second.
    EXPECT_EQ(w.Painted(0, 0), piece);
    EXPECT_EQ(w.Painted(0, 1), kColors[0]);
    // The row and the column clear side by side, one cell every 0.05 s, which is three frames.
    // Both start at their shared cell (0, 0), and after six frames (0, 1) and (1, 0) are empty
    // too.
    w.Frames(3);  // 0.05 s: the first cell of each line
    EXPECT_EQ(w.Painted(0, 0), kBoard);
    EXPECT_EQ(w.Painted(0, 1), kColors[0]);
    EXPECT_EQ(w.Painted(1, 0), kColors[0]);
    w.Frames(3);
    EXPECT_EQ(w.Painted(0, 1), kBoard);
    EXPECT_EQ(w.Painted(1, 0), kBoard);
    EXPECT_EQ(w.Painted(0, 2), kColors[0]);
    w.Frames(24);  // 0.5 s: all 19 cells, 20 bursts (the crossing gets two)
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(w.Painted(0, i), kBoard);
        EXPECT_EQ(w.Painted(i, 0), kBoard);
    }
    // Each line makes its own ten bursts, so the crossing has two although it is a single cell.
    std::vector<ParticleBurst*> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 20u);
    int atCrossing = 0;
    for (auto* b : bursts) {
        EXPECT_TRUE(b->IsAlive());
        Vec3 p = b->object().position();
        // Turns the position back into a cell by undoing the layout: first centre at 2.25, step
        // 0.5. Rounding absorbs small floating point errors.
        int r = static_cast<int>(std::lround((2.25f - p.y) / 0.5f));
        int c = static_cast<int>(std::lround((p.x + 2.25f) / 0.5f));
        ASSERT_TRUE(r == 0 || c == 0);
        atCrossing += r == 0 && c == 0;
        int stored = kCross[r][c] - '0';
        // The picture holds a dot at the crossing, from which no colour index can be made. The
        // condition picks the colour of the piece there, so the table is not read.
        EXPECT_EQ(b->startColor, r == 0 && c == 0 ? piece : kColors[stored - 1]) << r << "," << c;
    }
    EXPECT_EQ(atCrossing, 2);

    // Finished bursts go back to their pool, and the next clear takes them again.
    w.Seconds(0.6);
    EXPECT_TRUE(Bursts(w).empty());
    ASSERT_NE(w.engine.pool.Find("Effect"), nullptr);
    EXPECT_EQ(w.engine.pool.Find("Effect")->FreeCount(), 20u);
    // Row 9 lacks only its first cell, so this drop adds 1 point and 10 for a single line: 31 + 11
    // = 42.
    w.Drag(1, 9, 0);  // row 9 again full
    EXPECT_EQ(w.game->GetBoard().GetScore(), 31 + 1 + 10);
    w.Seconds(0.5);
    EXPECT_EQ(Bursts(w).size(), 10u);
    // The ten bursts in use came out of the twenty in the pool, so ten remain and no new ones were
    // made.
    EXPECT_EQ(w.engine.pool.Find("Effect")->FreeCount(), 10u);
    EXPECT_EQ(w.game->textHScore->text, "42");
}

TEST(BP_GameControllerTest, CellRefilledWhileItsLineClearsShowsTheNewPiece) {
    const BoardPicture kRow = {".111111111", "..........", "..........", "..........",
                               "..........", "..........", "..........", "..........",
                               "..........", ".........."};
    BP_GameWorld w({"1"});
    w.world.prefs->SetString("BOARD", BoardString(kRow));
    w.Show();
    w.Seconds(0.5);
    w.Drag(0, 0, 0);
    // Read before the drag, while the piece is still in its slot.
    Color second = w.PieceColor(1);
    w.Drag(1, 0, 9);  // long before the animation reaches column 9
    w.Seconds(0.6);
    EXPECT_EQ(w.Cell(0, 9), w.Piece(1).GetColorCode() + 1);
    // The board is emptied at once, so cell (0, 9) can be filled again while the clear is still
    // running. When the animation gets there, it must not paint the board colour over the new
    // piece.
    EXPECT_EQ(w.Painted(0, 9), second);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(w.Painted(0, c), kBoard);
}

TEST(BP_GameControllerTest, NoPieceThatFitsEndsTheGameAfterAPause) {
    // One straight five fits, in the bottom row; after it nothing does.
    BoardPicture lastRoom = kNoRoomForFiveAcross;
    // Columns 1 to 6 are free. The five takes 1 to 5 and leaves 6 open, so no line is completed
    // and the score rises only from 9 to 14.
    lastRoom[9] = "1......111";
    struct Case {
        const char* name;
        bool videoReady;
        const char* panel;
    } cases[] = {{"no video", false, "panelEndGame"}, {"video ready", true, "panelContinue"}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        BP_GameWorld w({"1:1:1:1:1"});
        if (t.videoReady) AdService::Locate = &VideoReadyAds::Locate;
        w.world.prefs->SetString("BOARD", BoardString(lastRoom));
        w.world.prefs->SetInt("SCORE", 9);
        w.Frames();
        w.Show();
        w.Seconds(0.5);
        // The label is still hidden, because the tray's piece has a place in the bottom row.
        EXPECT_FALSE(w.point->object().activeSelf());
        w.Drag(0, 9, 1);
        EXPECT_EQ(w.point->text, "No Move Left");
        EXPECT_TRUE(w.point->object().activeSelf());
        EXPECT_EQ(w.world.prefs->GetString("BOARD", "?"), "");  // erased at once
        // The pause lasts about 1.5 s: after 1.45 s neither the log line nor a panel has come, and
        // 0.1 s later both are there.
        w.Seconds(1.45);
        EXPECT_EQ(w.scene->currentPanel, nullptr);
        EXPECT_FALSE(LogHas(w.world.log.TakeLines(), "Game Over"));
        w.Seconds(0.1);
        EXPECT_TRUE(LogHas(w.world.log.TakeLines(), "Game Over"));
        ASSERT_NE(w.scene->currentPanel, nullptr);
        // The continue is offered only when a video is ready; otherwise the game goes straight to
        // its end panel.
        EXPECT_EQ(w.scene->currentPanel->name, t.panel);
        EXPECT_EQ(w.scene->scoreGameOver->text, "14");  // the final score, 9 + 5
        EXPECT_EQ(w.audio.Count("gameover"), 1);
        EXPECT_TRUE(Context::canContinue);
    }
}

TEST(BP_GameControllerTest, WatchedVideoEmptiesTheTopRowsKeepsTheTrayAndStoresTheBoard) {
    BP_GameWorld w({"1:1:1:1:1"});
    AdService::Locate = &VideoReadyAds::Locate;
    w.world.prefs->SetString("BOARD", BoardString(kNoRoomForFiveAcross));
    w.world.prefs->SetInt("SCORE", 9);
    w.Frames();
    w.Show();
    // Nothing fits from the start, so the game is lost as soon as it is shown, and 1.6 s take it
    // past the pause to the panel.
    w.Seconds(1.6);
    ASSERT_EQ(w.scene->currentPanel, w.scene->panelContinue);
    // The addresses are kept to show later that the tray still holds the same pieces and was not
    // dealt again.
    std::array<BP_BlockController*, 3> tray;
    for (int i = 0; i < 3; ++i)
        tray[i] = &w.Piece(i);
    Color before = w.Painted(0, 0);

    w.game->HandleResult(ShowResult::Finished);
    // In the picture column 0 is filled in even rows, so from row 3 on the expected value is (r +
    // 1) % 2: 0 in row 3, 1 in row 4.
    for (int r = 0; r < N; ++r)
        EXPECT_EQ(w.Cell(r, 0), r < 3 ? 0 : (r + 1) % 2) << r;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&w.Piece(i), tray[i]);
    EXPECT_EQ(w.game->numberBlockDrop, 0);
    EXPECT_EQ(w.game->GetBoard().GetScore(), 9);  // no points for a continue
    EXPECT_FALSE(Context::canContinue);
    EXPECT_EQ(w.scene->currentPanel, nullptr);
    // The board was erased from the store when the game was lost. It must be stored again together
    // with the used continue, or leaving now would lose the game that was won back.
    EXPECT_EQ(w.world.prefs->GetString("BOARD", ""), w.game->GetBoard().GetBoardData());
    EXPECT_EQ(w.world.prefs->GetInt("CONTINUE", -1), 1);
    EXPECT_EQ(w.world.prefs->GetInt("SCORE", -1), 9);
    EXPECT_EQ(w.Painted(0, 0), before);  // the rows animate like cleared lines
    w.Seconds(0.5);
    EXPECT_EQ(w.Painted(0, 0), kBoard);
    EXPECT_EQ(w.Painted(3, 1), kColors[0]);
    std::vector<ParticleBurst*> bursts = Bursts(w);
    EXPECT_EQ(bursts.size(), 30u);  // also for the cells that were empty
    // The top three rows have 30 cells and two filled ones each. That leaves 30 - 6 = 24 empty
    // cells, whose bursts take the board colour.
    EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(),
                            [](ParticleBurst* b) { return b->startColor == kBoard; }),
              24);
}

TEST(BP_GameControllerTest, ContinueThatLeavesNoRoomEndsTheGameAgain) {
    // Every column alternates filled and free cells: no straight five fits down, even with
    // the top three rows empty.
    const BoardPicture kComb = {"1.1.1.1.1.", ".1.1.1.1.1", "1.1.1.1.1.", ".1.1.1.1.1",
                                "1.1.1.1.1.", ".1.1.1.1.1", "1.1.1.1.1.", ".1.1.1.1.1",
                                "1.1.1.1.1.", ".1.1.1.1.1"};
    // With rows 0 to 2 emptied, the longest free run down a column is four cells: in column 0 row
    // 3 is free too, but row 4 is filled. The line of five is one cell too long.
    BP_GameWorld w({"1\n1\n1\n1\n1"});
    AdService::Locate = &VideoReadyAds::Locate;
    w.world.prefs->SetString("BOARD", BoardString(kComb));
    w.Frames();
    w.Show();
    w.Seconds(1.6);
    ASSERT_EQ(w.scene->currentPanel, w.scene->panelContinue);
    w.game->HandleResult(ShowResult::Finished);
    // The game-over test runs again right after the rows are emptied, so the loss shows at once
    // and the second pause starts from here.
    EXPECT_EQ(w.point->text, "No Move Left");
    EXPECT_EQ(w.world.prefs->GetString("BOARD", "?"), "");
    w.Seconds(1.6);
    EXPECT_EQ(w.scene->currentPanel, w.scene->panelEndGame);  // the continue was used
    // The used continue belongs to the lost game. Reaching the end panel allows one again for the
    // next game.
    EXPECT_TRUE(Context::canContinue);
}

TEST(BP_GameControllerTest, VideoNotWatchedToTheEndEndsTheGame) {
    // Skipped and failed videos are handled alike: no rows are emptied and the game ends.
    for (auto result : {ShowResult::Skipped, ShowResult::Failed}) {
        BP_GameWorld w({"1:1:1:1:1"});
        AdService::Locate = &VideoReadyAds::Locate;
        w.world.prefs->SetString("BOARD", BoardString(kNoRoomForFiveAcross));
        w.Frames();
        w.Show();
        w.Seconds(1.6);
        w.game->HandleResult(result);
        EXPECT_EQ(w.scene->currentPanel, w.scene->panelEndGame);
        EXPECT_EQ(w.Cell(0, 0), 1);  // nothing emptied
        EXPECT_TRUE(Context::canContinue);
    }
}

TEST(BP_GameControllerTest, AcceptingWithNoVideoLoadedEndsTheGame) {
    BP_GameWorld w({"1:1:1:1:1"});
    AdService::Locate = &VideoReadyAds::Locate;  // the flow offers
    w.world.prefs->SetString("BOARD", BoardString(kNoRoomForFiveAcross));
    w.Frames();
    w.Show();
    w.Seconds(1.6);
    w.game->ContinueWithAds();
    // The offer was made because a video was reported as ready, but playing it can still fail. The
    // result then arrives through the same path as an unwatched video and must not leave the game
    // hanging.
    FakeAdService::current->EndVideo(ShowResult::Failed);  // it was not loaded after all
    EXPECT_EQ(w.scene->currentPanel, w.scene->panelEndGame);
}

TEST(BP_GameControllerTest, RestartDuringTheGameOverPauseStartsAFreshGame) {
    BP_GameWorld w({"1:1:1:1:1"});
    w.world.prefs->SetString("BOARD", BoardString(kNoRoomForFiveAcross));
    w.world.prefs->SetInt("SCORE", 12);
    w.world.prefs->SetInt("HSCORE", 30);
    w.Frames();
    w.Show();
    // Cleared by hand so that the check at the end shows the restart setting it again.
    Context::canContinue = false;
    // Half a second falls inside the pause of about 1.5 s, so the end of the lost game is still
    // waiting when the restart comes.
    w.Seconds(0.5);
    ASSERT_TRUE(w.point->object().activeSelf());
    w.scene->Restart();
    w.game->Restart();
    EXPECT_FALSE(w.point->object().activeSelf());  // "No Move Left" goes with the lost game
    // Runs well past the end of the old pause. The restart must cancel it, or the end panel would
    // open over the new game.
    w.Seconds(2);
    EXPECT_EQ(w.scene->currentPanel, nullptr);  // the lost game's end panel never comes
    EXPECT_EQ(w.audio.Count("gameover"), 0);
    EXPECT_EQ(w.game->GetBoard().GetBoardCells(), BP_Board::Cells{});
    EXPECT_EQ(w.Painted(0, 0), kBoard);
    EXPECT_EQ(w.game->GetBoard().GetScore(), 0);
    EXPECT_EQ(w.game->textScore->text, "0");
    EXPECT_EQ(w.scene->scoreGameOver->text, "0");
    // A restart clears the score but keeps the best score, which was read from the store.
    EXPECT_EQ(w.game->GetBoard().GetHScore(), 30);
    EXPECT_EQ(w.game->textHScore->text, "30");
    EXPECT_TRUE(Context::canContinue);
    // One deal came with showing the board and one with the restart.
    EXPECT_EQ(w.audio.Count("deal"), 2);
}

TEST(BP_GameControllerTest, LeavingOrQuittingStoresTheGameAndShowingRestoresIt) {
    BP_GameWorld w({"1:1"});
    w.Frames();
    w.Show();
    w.Seconds(0.5);
    w.Drag(0, 4, 4);
    std::string board = w.game->GetBoard().GetBoardData();
    w.Hide();
    // Hiding the board stores it. The domino at (4, 4) gave 2 points, which is also the best
    // score.
    EXPECT_EQ(w.world.prefs->GetString("BOARD", ""), board);
    EXPECT_EQ(w.world.prefs->GetInt("SCORE", -1), 2);
    EXPECT_EQ(w.world.prefs->GetInt("HSCORE", -1), 2);
    EXPECT_EQ(w.world.prefs->GetInt("CONTINUE", -1), 0);

    w.Show();
    EXPECT_EQ(w.game->GetBoard().GetBoardData(), board);
    EXPECT_EQ(w.Painted(4, 5), kColors[w.Cell(4, 5) - 1]);
    EXPECT_EQ(w.game->numberBlockDrop, 0);
    // The tray is not part of what is stored, so showing the board deals three new pieces and the
    // drop count starts again at 0.
    EXPECT_TRUE(w.Piece(0).object().activeInHierarchy());  // a fresh tray

    w.Seconds(0.5);
    w.Drag(2, 0, 0);
    w.engine.Quit();
    // A second store reads the file itself, so the values must have reached the disk and not just
    // the memory of the first one. The second domino brings the score to 4.
    PreferenceStore onDisk(w.world.dir.path / "prefs.json", w.world.log);
    EXPECT_EQ(onDisk.GetString("BOARD", ""), w.game->GetBoard().GetBoardData());
    EXPECT_EQ(onDisk.GetInt("SCORE", -1), 4);
}

TEST(BP_GameControllerTest, BoardShownAgainShowsOnlyWhatItHolds) {
    const BoardPicture kRow = {".111111111", "..........", "..........", "..........",
                               "..........", "..........", "..........", "..........",
                               "..........", ".........."};
    BP_GameWorld w({"1"});
    w.world.prefs->SetString("BOARD", BoardString(kRow));
    w.Show();
    w.Seconds(0.5);
    w.Drag(0, 0, 0);  // the row is empty, its cells still show their colours
    w.Hide();         // the animation stops with them
    // Hiding cut the animation short, so most cells of the row still had their old colours.
    // Showing must paint each cell from the board's data and not rely on what was painted before.
    w.Show();
    for (int c = 0; c < N; ++c)
        EXPECT_EQ(w.Painted(0, c), kBoard) << c;
}

}  // namespace
