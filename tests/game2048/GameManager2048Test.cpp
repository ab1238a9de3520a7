// Tests of the 2048 controller in a small scene: new game, restore, moves, scoring and saving,
// the end of the game, the continue, restart, and the tiles on screen.
#include "game2048/GameManager2048.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "game2048/KeyboardDetector.h"
#include "platform/Audio.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "shell/AdService.h"
#include "shell/BaseObject.h"
#include "shell/Context.h"
#include "shell/SceneController.h"
#include "shell/SoundManager.h"
#include "tests/support/FakeAdService.h"
#include "tests/support/TestWorld.h"

namespace game2048 {
namespace {

// Rows top row first, as on screen; 0 for an empty cell.
using Board = std::array<std::array<int, 4>, 4>;

constexpr float kTolerance = 1e-4f;
constexpr int kFramesPerMove = 4;  // the swipe's frame, then the new tile 0.05 s later

// Value v takes entry v - 1, so 1 is red, 2 green and 3 dark blue. From 4 upwards the table has no
// entry, which several tests rely on.
const std::vector<Color> kColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.1f, 0.1f, 0.5f, 1}};
// Not in kColors, so a tile that still has this grey was never given a colour from the table.
const Color kTemplateColor{0.5f, 0.5f, 0.5f, 1};

// The saved board text of a board: row 0 (the bottom one) first.
std::string LevelText(const Board& topFirst) {
    // A lone 1 in the top left cell ends up at the start of the last line, as "1|X|X|X". There is
    // no line feed after the last row, since a text with one is not accepted as a saved board.
    std::string text;
    for (int row = 0; row < 4; ++row) {
        if (row > 0) text += '\n';
        for (int column = 0; column < 4; ++column) {
            if (column > 0) text += '|';
            const int v = topFirst[3 - row][column];
            text += v ? std::to_string(v) : "X";
        }
    }
    return text;
}

int Count(const Board& board, int value) {
    int n = 0;
    for (const auto& row : board)
        for (int v : row)
            n += v == value;
    return n;
}

// Keeps clip names in play order, so a test can compare the exact sequence or see that nothing was
// played.
struct RecordingAudio : Audio {
    std::vector<std::string> played;
    void Play(const SoundClip& clip, float) override { played.push_back(clip.name); }
};

// Drives the game as the application would. A test puts a saved board and scores into the
// preferences, shows the panel so that the game loads them, sends keys, and reads the outcome from
// the game's report, the texts, the preferences and the tile objects. Loading happens at a
// showing, so a test that wants another board hides the panel, stores the board and shows the
// panel again.
struct GameManager2048Test : ::testing::Test {
    TestWorld world;
    Engine& engine = *world.engine;
    RecordingAudio audio;
    SceneController* flow = nullptr;
    SceneObject* panelBoard = nullptr;
    SpriteRenderer* board = nullptr;
    GameManager2048* game = nullptr;
    UIText* scoreText = nullptr;
    UIText* bestText = nullptr;

    GameManager2048Test() {
        // Class-level state that an earlier test may have left false. No ad service is installed
        // here; GameManager2048WithAdsTest adds one.
        Context::canContinue = true;
        engine.audio = &audio;
        engine.CreateObject("Main Camera").Add<Camera>();  // 5.625 by 10 world units
        SceneObject& sound = engine.CreateObject("SoundManager");
        sound.Add<SoundSource>();
        sound.Add<SoundManager>();
        flow = &engine.CreateObject("SceneController").Add<SceneController>();
        flow->panelEndGame = &Hidden("panelEndGame");
        flow->panelContinue = &Hidden("panelContinue");
        flow->scoreGameOver = &engine.CreateObject("scoreGameOver").Add<UIText>();

        // Created hidden, so the game below gets its fields before it first becomes active, and a
        // test can still store a board before Show.
        panelBoard = &Hidden("panelBoard");
        board = &panelBoard->AddChild("board").Add<SpriteRenderer>();
        scoreText = &panelBoard->AddChild("scoreIngame").Add<UIText>();
        bestText = &panelBoard->AddChild("hScoreIngame").Add<UIText>();
        SceneObject& holder = panelBoard->AddChild("GameManager2048");
        holder.Add<KeyboardDetector>();
        game = &holder.Add<GameManager2048>();
        game->blankGO = {"BlankCell", [](SceneObject& o) {
                             // With a sprite 2 units wide, a cell of 0.9811 units needs a scale of
                             // 0.4906.
                             o.Add<SpriteRenderer>().spriteSize = {2, 2};
                             o.Add<BaseObject>().poolName = "Cell";
                         }};
        game->GO = {"Tile", [](SceneObject& o) {
                        o.Add<SpriteRenderer>().color = kTemplateColor;
                        o.Add<AnimationTrigger>();
                        o.Add<BaseObject>().poolName = "Cell";
                        o.AddChild("Text").Add<TextMesh>();
                    }};
        game->colorValue = kColors;
        game->soundObj = {"newtile"};
        game->soundGameOver = {"gameover"};
        game->board = board;
        game->ScoreText = scoreText;
        game->HScoreText = bestText;
        world.Frames();  // the screen flow's first frame
    }

    SceneObject& Hidden(const std::string& name) {
        SceneObject& o = engine.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    // Changes only the stored text; the game reads it at the next Show.
    void Store(const Board& board) { world.prefs->SetString("level", LevelText(board)); }
    std::string Level() const { return world.prefs->GetString("level", ""); }
    void Show() { panelBoard->SetActive(true); }
    void Hide() { panelBoard->SetActive(false); }
    // The default number of frames sees a move through to its new tile. Passing 1 stops while that
    // tile is still pending.
    void Key(const char* key, int frames = kFramesPerMove) {
        world.input.keysDown = {key};
        world.Frames(frames);
    }
    // A snapshot built at the call, so a test has to ask again after running frames.
    nlohmann::json State() const {
        nlohmann::json state;
        game->Report(state);
        return state["game2048"];
    }
    Board Grid() const {
        // The report lists the bottom row first, as the saved text does; 3 - row turns that into
        // the top-first order of Board.
        Board b{};
        auto grid = State()["grid"];
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                b[3 - row][column] = grid[row][column].get<int>();
        return b;
    }
    // The grid is `expected` plus one new "1" in a cell that `expected` leaves empty.
    void ExpectOneNewTileOn(const Board& expected) {
        const Board got = Grid();
        int added = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                if (got[r][c] == expected[r][c]) continue;
                EXPECT_TRUE(expected[r][c] == 0 && got[r][c] == 1) << "cell " << r << "," << c;
                // A wrong cell is counted as well, so a board that moved incorrectly also upsets
                // the total of one.
                ++added;
            }
        EXPECT_EQ(added, 1);
    }
    std::vector<SceneObject*> ShownTiles() const {
        std::vector<SceneObject*> tiles;
        // The blank cells are children of the same board object, so the name picks out the tiles.
        // The activity test leaves out tiles that were hidden.
        for (auto& child : board->object().children())
            if (child->name == "Tile" && child->activeInHierarchy()) tiles.push_back(child.get());
        return tiles;
    }
    // Taking the lines empties the log, so a bare Log() discards what earlier steps wrote.
    std::vector<std::string> Log() { return world.log.TakeLines(); }
};

TEST_F(GameManager2048Test, NewGameHasTwoOnesNoScoreAndIsSavedAtOnce) {
    // A score without a stored board belongs to no game: the new game starts at 0, while the best
    // score of 12 is kept.
    world.prefs->SetInt("SCORE", 9);
    world.prefs->SetInt("HSCORE", 12);
    Show();
    const Board grid = Grid();
    EXPECT_EQ(Count(grid, 1), 2);
    EXPECT_EQ(Count(grid, 0), 14);
    EXPECT_EQ(State()["numberCell"], 2);
    EXPECT_EQ(scoreText->text, "0");
    EXPECT_EQ(bestText->text, "12");
    // Already on disk, not only in memory.
    PreferenceStore disk(world.dir.path / "prefs.json", world.log);
    EXPECT_EQ(disk.GetString("level", ""), LevelText(grid));
    EXPECT_EQ(disk.GetInt("SCORE", -1), 0);
    EXPECT_EQ(disk.GetInt("HSCORE", -1), 12);
    EXPECT_EQ(ShownTiles().size(), 2u);
}

TEST_F(GameManager2048Test, EachMergeScoresItsNewValueAndSavesTheMovedGrid) {
    struct Case {
        const char* name;
        Board before;
        const char* key;
        Board after;  // before the new tile
        int score;
    };
    // Tile values are levels: two tiles of v become one of v + 1 and score v + 1. Four ones in a
    // row become two twos, not a three, and score 2 + 2 = 4. The empty braces are empty rows.
    const Case cases[] = {
        {"two ones", {{{1, 1, 0, 0}, {}, {}, {}}}, "left", {{{2, 0, 0, 0}, {}, {}, {}}}, 2},
        {"two threes", {{{3, 0, 0, 3}, {}, {}, {}}}, "d", {{{0, 0, 0, 4}, {}, {}, {}}}, 4},
        {"two merges", {{{1, 1, 1, 1}, {}, {}, {}}}, "left", {{{2, 2, 0, 0}, {}, {}, {}}}, 4},
        {"up a column",
         {{{2, 0, 0, 0}, {}, {}, {{2, 0, 0, 0}}}},
         "up",
         {{{3, 0, 0, 0}, {}, {}, {}}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes nothing on the first pass. On later ones it ends the previous case, so that Show
        // loads the board stored next.
        Hide();
        Store(c.before);
        world.prefs->SetInt("SCORE", 10);
        // With a best score of 0, the restored 10 already exceeds it, so the best has to follow
        // the score up.
        world.prefs->SetInt("HSCORE", 0);
        Show();
        Key(c.key);
        ExpectOneNewTileOn(c.after);
        EXPECT_EQ(State()["score"], 10 + c.score);
        EXPECT_EQ(scoreText->text, std::to_string(10 + c.score));
        EXPECT_EQ(bestText->text, std::to_string(10 + c.score));
        // The whole game is saved after the move, the tile that followed included.
        EXPECT_EQ(Level(), LevelText(Grid()));
        PreferenceStore disk(world.dir.path / "prefs.json", world.log);
        EXPECT_EQ(disk.GetInt("SCORE", -1), 10 + c.score);
        EXPECT_EQ(disk.GetInt("HSCORE", -1), 10 + c.score);
    }
}

TEST_F(GameManager2048Test, BestScoreStaysWhileTheScoreIsBelowIt) {
    Store({{{1, 1, 0, 0}, {}, {}, {}}});
    // The merge brings the score to 2, far below 50, so neither the text nor the stored best may
    // change.
    world.prefs->SetInt("HSCORE", 50);
    Show();
    Key("left");
    EXPECT_EQ(State()["hScore"], 50);
    EXPECT_EQ(bestText->text, "50");
    EXPECT_EQ(world.prefs->GetInt("HSCORE", -1), 50);
}

TEST_F(GameManager2048Test, MoveWithoutMergeAddsATileAndKeepsTheWholeGame) {
    Store({{{0, 1, 0, 2}, {}, {}, {}}});
    Show();
    // Drops what was played while the board came up, so that only the move's own sound is left to
    // compare.
    audio.played.clear();
    Key("left");
    ExpectOneNewTileOn({{{1, 2, 0, 0}, {}, {}, {}}});
    EXPECT_EQ(audio.played, (std::vector<std::string>{"newtile"}));
    const Board after = Grid();
    EXPECT_EQ(Level(), LevelText(after));
    // So a new showing brings back the board with the new tile.
    Hide();
    Show();
    EXPECT_EQ(Grid(), after);
}

TEST_F(GameManager2048Test, SwipeThatMovesNothingChangesNothing) {
    // Four different values already against the left edge can neither slide nor merge to the left.
    const Board before{{{1, 2, 3, 4}, {}, {}, {}}};
    Store(before);
    Show();
    audio.played.clear();
    // A marker planted after loading: any save made during the swipe would overwrite it.
    world.prefs->SetString("level", "untouched");
    Key("left");
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(State()["numberCell"], 4);
    EXPECT_TRUE(audio.played.empty());
    EXPECT_EQ(Level(), "untouched");
}

TEST_F(GameManager2048Test, DirectionDuringAMoveIsDropped) {
    Store({{{0, 1, 0, 0}, {}, {}, {}}});
    Show();
    // After one frame the 1 already stands in column 0 but the new tile has not come yet, which is
    // the state isMove reports.
    Key("left", 1);
    EXPECT_EQ(State()["isMove"], true);
    Key("right", 1);
    // Runs past the end of the first move, so a right move that had been queued instead of dropped
    // would have shown itself.
    world.Frames(kFramesPerMove);
    EXPECT_EQ(State()["isMove"], false);
    EXPECT_EQ(Grid()[0][0], 1);  // a right move would have emptied column 0
    EXPECT_EQ(State()["numberCell"], 2);
}

TEST_F(GameManager2048Test, NoMovesWhileAPanelIsOpen) {
    const Board before{{{0, 1, 0, 0}, {}, {}, {}}};
    Store(before);
    Show();
    flow->ActivePanel(flow->panelContinue);
    Key("left");
    EXPECT_EQ(Grid(), before);
    // The same key works once the panel is closed, so the open panel was what held it back.
    flow->ActivePanel(nullptr);
    Key("left");
    ExpectOneNewTileOn({{{1, 0, 0, 0}, {}, {}, {}}});
}

TEST_F(GameManager2048Test, RestoresTheSavedBoardAndScore) {
    // The stored example: a 1 at row 0, column 2 and a 3 at row 3, column 1.
    world.prefs->SetString("level", "X|X|1|X\nX|X|X|X\nX|X|X|X\nX|3|X|X");
    world.prefs->SetInt("SCORE", 7);
    Show();
    // The text starts with the bottom row and the picture with the top one, so the 3 from the last
    // line appears first here.
    EXPECT_EQ(Grid(), (Board{{{0, 3, 0, 0}, {}, {}, {0, 0, 1, 0}}}));
    EXPECT_EQ(State()["score"], 7);
    EXPECT_EQ(scoreText->text, "7");
    EXPECT_EQ(State()["numberCell"], 2);
    // Saving without a move has to reproduce the text exactly, which shows that loading and saving
    // agree on row order and separators.
    game->SaveData();
    EXPECT_EQ(Level(), "X|X|1|X\nX|X|X|X\nX|X|X|X\nX|3|X|X");
}

TEST_F(GameManager2048Test, UnusableSavedBoardsStartANewGame) {
    struct Case {
        const char* name;
        std::string level;
        bool restored;
        Board grid;  // when restored
    };
    const std::string empty = "X|X|X|X";
    // A board is usable when it has four lines of four fields and at least one valid tile. A field
    // that cannot be used just becomes an empty cell: in "0|-3|17|2" only the 2 survives. A wrong
    // number of lines or fields rejects the whole text, and so does a board left with no tile.
    const Case cases[] = {
        {"nothing stored", "", false, {}},
        {"three lines", empty + "\n" + empty + "\n1|X|X|X", false, {}},
        {"five fields", "1|X|X|X|X\n" + empty + "\n" + empty + "\n" + empty, false, {}},
        {"line feed after the last row",
         "1|X|X|X\n" + empty + "\n" + empty + "\n" + empty + "\n",
         false,
         {}},
        {"no tile at all", "abc|X|X|X\n" + empty + "\n" + empty + "\n" + empty, false, {}},
        {"one bad field",
         "abc|2|X|X\n" + empty + "\n" + empty + "\n" + empty,
         true,
         {{{}, {}, {}, {0, 2, 0, 0}}}},
        {"values no game makes",
         "0|-3|17|2\n" + empty + "\n" + empty + "\n" + empty,
         true,
         {{{}, {}, {}, {0, 0, 0, 2}}}},
        {"carriage returns",
         "1|X|X|X\r\n" + empty + "\r\n" + empty + "\r\nX|X|X|5",
         true,
         {{{0, 0, 0, 5}, {}, {}, {1, 0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hide();
        world.prefs->SetString("level", c.level);
        // Tells the two outcomes apart: a restored board keeps the 7, a new game sets the score to
        // 0.
        world.prefs->SetInt("SCORE", 7);
        Log();
        Show();
        const Board grid = Grid();
        if (c.restored) {
            EXPECT_EQ(grid, c.grid);
            EXPECT_EQ(State()["score"], 7);
        } else {
            EXPECT_EQ(Count(grid, 1), 2);
            EXPECT_EQ(Count(grid, 0), 14);
            EXPECT_EQ(State()["score"], 0);
            EXPECT_EQ(Level(), LevelText(grid));  // the new game overwrote the bad text
        }
        // A stored text that is not used says so in the log; an absent one is no fault.
        const auto log = Log();
        const bool said = std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find("saved 2048 board") != std::string::npos;
        });
        // The message is expected for "three lines", but not for the empty text, nor for "one bad
        // field", whose board is still restored.
        EXPECT_EQ(said, !c.restored && !c.level.empty());
    }
}

// Full, and locked: equal tiles only on diagonals.
const Board kLocked{{{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}};
// Locked once the "1" that follows a left move fills the last cell, (0, 3).
const Board kLocksAfterLeft{{{3, 2, 3, 2}, {2, 3, 2, 3}, {3, 2, 3, 2}, {0, 2, 3, 2}}};

TEST_F(GameManager2048Test, FullBoardIsOverOnlyWithoutEqualSideNeighbours) {
    struct Case {
        const char* name;
        Board board;
        bool over;
    };
    // In the second case the two threes lie side by side in the bottom row, in the third one above
    // the other in the left column. Either pair leaves a move open although no cell is empty.
    const Case cases[] = {
        {"only diagonal pairs", kLocked, true},
        {"a pair in a row", {{{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 3, 3}}}, false},
        {"a pair in a column", {{{3, 2, 1, 2}, {3, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hide();
        Log();
        Store(c.board);
        Show();
        EXPECT_EQ(State()["isGameOver"], c.over);
        const auto log = Log();
        // The end is found while the board is being shown, without a key press, and is logged
        // exactly once.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Game Over"), c.over ? 1 : 0);
    }
}

TEST_F(GameManager2048Test, LockingMoveHandsTheGameToTheScreenFlowAfterOneSecond) {
    Store(kLocksAfterLeft);
    Show();
    // The bottom row 0 2 3 2 becomes 2 3 2 and the new 1 fills the gap, which leaves no equal
    // neighbours anywhere.
    Key("left");
    EXPECT_EQ(State()["isGameOver"], true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Game Over"}));
    audio.played.clear();
    // 55 frames fall short of the 60 in a second; the ten that follow go past it.
    world.Frames(55);
    EXPECT_EQ(flow->currentPanel, nullptr);
    world.Frames(10);
    // No rewarded video is ready here, so the end panel opens.
    EXPECT_EQ(flow->currentPanel, flow->panelEndGame);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"gameover"}));
    flow->ActivePanel(nullptr);  // the back key closes it: the lost board takes no moves
    const Board lost = Grid();
    Key("down");
    EXPECT_EQ(Grid(), lost);
}

TEST_F(GameManager2048Test, GrantedContinueEmptiesTheBottomRowOnly) {
    Store(kLocksAfterLeft);
    world.prefs->SetInt("SCORE", 30);
    world.prefs->SetInt("HSCORE", 40);
    Show();
    Key("left");
    // Waits beyond the one-second delay so that the end panel is open, because the granted
    // continue also has to close it.
    world.Frames(65);
    ASSERT_EQ(flow->currentPanel, flow->panelEndGame);
    audio.played.clear();

    game->HandleResult(ShowResult::Finished);
    // The upper three rows are full and have no equal neighbours in a row, so the left move did
    // not alter them. Only the bottom row, which received the new 1, is emptied.
    const Board expected{{kLocksAfterLeft[0], kLocksAfterLeft[1], kLocksAfterLeft[2], {}}};
    EXPECT_EQ(Grid(), expected);
    // Four of the sixteen tiles are gone.
    EXPECT_EQ(State()["numberCell"], 12);
    EXPECT_EQ(State()["isGameOver"], false);
    EXPECT_EQ(State()["score"], 30);
    EXPECT_EQ(flow->currentPanel, nullptr);
    EXPECT_TRUE(audio.played.empty());  // no tile is added
    // The continue is used up, and the stored CONTINUE value of 1 checked below records that on
    // disk as well.
    EXPECT_FALSE(Context::canContinue);
    PreferenceStore disk(world.dir.path / "prefs.json", world.log);
    EXPECT_EQ(disk.GetInt("CONTINUE", -1), 1);
    EXPECT_EQ(disk.GetString("level", ""), LevelText(expected));
    EXPECT_EQ(disk.GetInt("SCORE", -1), 30);
    // Play goes on.
    Key("down");
    // The emptied row gives the tiles above room to drop, so the grid has to change.
    EXPECT_NE(Grid(), expected);
}

TEST_F(GameManager2048Test, RefusedContinueEndsTheGame) {
    for (auto result : {ShowResult::Failed, ShowResult::Skipped}) {
        Hide();
        // Stands in for the player being asked: the refusal must replace this panel with the end
        // panel.
        flow->ActivePanel(flow->panelContinue);
        Store(kLocked);
        Show();
        game->HandleResult(result);
        EXPECT_EQ(flow->currentPanel, flow->panelEndGame);
        EXPECT_EQ(Grid(), kLocked);
        EXPECT_EQ(State()["isGameOver"], true);
        // A refusal does not use up the continue; only a finished video does.
        EXPECT_TRUE(Context::canContinue);
    }
}

TEST_F(GameManager2048Test, ContinueWithoutAReadyVideoEndsTheGame) {
    Store(kLocked);
    Show();
    flow->ActivePanel(flow->panelContinue);
    game->ContinueWithAds();  // no ad network here: the outcome is Failed at once
    EXPECT_EQ(flow->currentPanel, flow->panelEndGame);
    EXPECT_EQ(State()["isGameOver"], true);
}

// Adds an ad service to the scene. The base constructor has run by the time it is installed, so
// the scene is built without it and finds it only later.
struct GameManager2048WithAdsTest : GameManager2048Test {
    FakeAdService ads;
    GameManager2048WithAdsTest() {
        // Points the locator at this test's own object, so videos recorded in one test do not
        // carry over into the next.
        FakeAdService::current = &ads;
        AdService::Locate = &FakeAdService::Locate;
    }
    // Runs before `ads` and the scene are destroyed, so the locator no longer leads to a member
    // that is about to go.
    ~GameManager2048WithAdsTest() override { AdService::Locate = nullptr; }
    void WatchVideoToTheEnd() {
        // On failure this leaves only the helper, not the calling test, whose own checks still
        // run.
        ASSERT_TRUE(ads.shown);
        ads.EndVideo(ShowResult::Finished);
        world.Frames();
    }
};

TEST_F(GameManager2048WithAdsTest, WatchedVideoGrantsTheContinue) {
    Store(kLocked);
    Show();
    // The locked board is recognised at the showing, and 65 frames take it past the one-second
    // delay. With a video ready the flow opens the continue panel, not the end panel.
    world.Frames(65);
    ASSERT_EQ(flow->currentPanel, flow->panelContinue);
    game->ContinueWithAds();
    WatchVideoToTheEnd();
    EXPECT_EQ(flow->currentPanel, nullptr);
    EXPECT_EQ(State()["isGameOver"], false);
    EXPECT_EQ(Grid(), (Board{{kLocked[0], kLocked[1], kLocked[2], {}}}));
}

TEST_F(GameManager2048WithAdsTest, VideoEndingAfterTheBoardIsGoneChangesNothing) {
    Store(kLocked);
    Show();
    game->ContinueWithAds();
    engine.Destroy(*panelBoard);  // the scene was left while the video played
    world.Frames();
    // The outcome arrives when the game that asked for it no longer exists. It must neither open a
    // panel nor use up the continue.
    WatchVideoToTheEnd();
    EXPECT_EQ(flow->currentPanel, nullptr);
    EXPECT_TRUE(Context::canContinue);
}

TEST_F(GameManager2048Test, RestartStartsANewGameThatMayBeContinuedAgain) {
    Store(kLocked);
    world.prefs->SetInt("SCORE", 30);
    world.prefs->SetInt("HSCORE", 40);
    // As if the old game had already used its continue, so the check after Restart proves that it
    // was given back.
    Context::canContinue = false;
    Show();
    game->Restart();
    const Board grid = Grid();
    EXPECT_EQ(Count(grid, 1), 2);
    EXPECT_EQ(Count(grid, 0), 14);
    EXPECT_EQ(State()["isGameOver"], false);
    // The score starts over while the best score of 40 survives.
    EXPECT_EQ(State()["score"], 0);
    EXPECT_EQ(State()["hScore"], 40);
    EXPECT_TRUE(Context::canContinue);
    EXPECT_EQ(Level(), LevelText(grid));
    EXPECT_EQ(world.prefs->GetInt("CONTINUE", -1), 0);
    EXPECT_EQ(ShownTiles().size(), 2u);
}

TEST_F(GameManager2048Test, RestartCancelsWhatTheOldGameHadUnderWay) {
    // An end of game waiting for its second: the new game must not be handed over.
    Store(kLocked);
    Show();
    // Half of the one-second delay. The 60 frames after Restart go well past the moment the old
    // hand-over was due.
    world.Frames(30);
    game->Restart();
    world.Frames(60);
    EXPECT_EQ(flow->currentPanel, nullptr);
    EXPECT_EQ(State()["isGameOver"], false);

    // A move waiting for its new tile: the new game keeps its two tiles.
    Key("left", 1);
    // The two ones lie in random cells, so left alone may move nothing. That happens only when
    // both are in column 0, and then up is sure to merge them. If left did move, up is dropped
    // while that move runs, so isMove is true either way.
    Key("up", 1);
    ASSERT_EQ(State()["isMove"], true);
    game->Restart();
    world.Frames(kFramesPerMove);
    EXPECT_EQ(State()["numberCell"], 2);
    // Two ones and nothing else: the old move's tile would have made it three.
    EXPECT_EQ(Count(Grid(), 1), 2);
    EXPECT_EQ(State()["isMove"], false);
}

TEST_F(GameManager2048Test, ALostGameShownAgainIsANewGame) {
    // Lost, and the board hidden before the end reached the screen flow.
    Store(kLocksAfterLeft);
    // Set to false beforehand, so that the last check can only pass if the new game resets it.
    Context::canContinue = false;
    Show();
    Key("left");
    ASSERT_EQ(State()["isGameOver"], true);
    EXPECT_EQ(Level(), "");  // erased at once, so a kill cannot bring it back either
    Hide();
    Show();
    EXPECT_EQ(State()["isGameOver"], false);
    EXPECT_EQ(Count(Grid(), 1), 2);
    EXPECT_EQ(State()["numberCell"], 2);
    EXPECT_EQ(State()["score"], 0);
    EXPECT_TRUE(Context::canContinue);  // a new game has its own continue
}

TEST_F(GameManager2048Test, AMoveCutShortByHidingStillAddsItsTile) {
    Store({{{0, 1, 0, 0}, {}, {}, {}}});
    Show();
    // One frame moves the 1 to column 0; hiding then interrupts the wait for the new tile.
    Key("left", 1);
    ASSERT_EQ(State()["isMove"], true);
    Hide();
    Show();
    // If the flag stayed set, the game would go on dropping directions after the showing.
    EXPECT_EQ(State()["isMove"], false);
    ExpectOneNewTileOn({{{1, 0, 0, 0}, {}, {}, {}}});
    Key("left");
    EXPECT_EQ(State()["isMove"], false);
}

// Frames of uneven length, as a window has them, let a move's new tile be taken from the pool
// while the slide of a tile just hidden by a merge still runs. Whatever the timing, once a move
// has settled every shown tile stands on its own cell with the grid's value.
TEST_F(GameManager2048Test, ThePictureAgreesWithTheGridAtAnyFrameRate) {
    // A fixed seed, so the keys and frame lengths drawn here are the same in each run.
    std::mt19937 random(7);
    const char* keys[] = {"left", "right", "up", "down"};
    Store({{{1, 1, 0, 0}, {0, 1, 0, 1}, {}, {}}});
    Show();
    for (int move = 0; move < 100 && State()["isGameOver"] == false; ++move) {
        SCOPED_TRACE(move);
        world.input.keysDown = {keys[random() % 4]};
        // Frame lengths run from 4 to 63 ms, so a single frame may be longer than the whole 0.05 s
        // slide or only a small part of it.
        world.Frames(1, 0.004 + (random() % 60) / 1000.0);
        // Waits for at most 30 frames. A picture that never settles ends the loop too and is
        // caught by the assertion after it.
        for (int frame = 0; frame < 30 && State()["view"]["settled"] == false; ++frame)
            world.Frames(1, 0.004 + (random() % 60) / 1000.0);
        const nlohmann::json view = State()["view"];
        ASSERT_TRUE(view["settled"]);
        const nlohmann::json grid = State()["grid"];
        size_t tiles = 0;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const int value = grid[row][column];
                if (!value) continue;
                ++tiles;
                // The objects are arranged like the grid, so the same row and column give the tile
                // meant to stand there.
                const nlohmann::json& tile = view["objects"][row][column];
                ASSERT_FALSE(tile.is_null());
                EXPECT_TRUE(tile["shown"]);
                EXPECT_TRUE(tile["out"]);
                EXPECT_EQ(tile["text"], std::to_string(value));
                EXPECT_NEAR(tile["at"][0].get<float>(), view["cells"][row][column][0], kTolerance);
                EXPECT_NEAR(tile["at"][1].get<float>(), view["cells"][row][column][1], kTolerance);
            }
        }
        // Equal counts rule out a leftover tile on a cell that the grid holds as empty.
        ASSERT_EQ(view["tiles"].size(), tiles);
    }
}

TEST_F(GameManager2048Test, BoardIsLaidOutFromTheScreenAtEveryShowing) {
    struct Case {
        int pixelsW, pixelsH;
        float cellSize, paddingLeft, paddingBottom;
    };
    // 1080 by 1920 pixels show 5.625 by 10 units, where the width limits the cells. The square
    // screen shows 10 by 10, and there the height does.
    for (const Case& c : {Case{1080, 1920, 0.981105f, -1.618823f, -2.179142f},
                          Case{1000, 1000, 1.395349f, -2.302326f, -3.732558f}}) {
        SCOPED_TRACE(c.pixelsW);
        Hide();
        // Changed while the board is hidden, so the next showing has to work out the layout anew
        // and place the cells of the previous one again.
        engine.SetScreenSize(c.pixelsW, c.pixelsH);
        Show();
        const float spacing = c.cellSize * 0.1f;
        // Four cells and seven spacings: 0.981105 * 4.7 = 4.6112 on the tall screen.
        const float side = c.cellSize * 4 + spacing * 7;
        EXPECT_NEAR(board->size.x, side, kTolerance);
        EXPECT_NEAR(board->size.y, side, kTolerance);
        const Vec3 at = board->object().position();
        // The backdrop is centred one and a half steps above the bottom row, midway between rows 1
        // and 2.
        EXPECT_NEAR(at.y, c.paddingBottom + 1.5f * (c.cellSize + spacing), kTolerance);
        EXPECT_NEAR(at.z, 20, kTolerance);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const std::string name = "C:" + std::to_string(row) + ":" + std::to_string(column);
                SceneObject* cell = board->object().Find(name);
                ASSERT_NE(cell, nullptr) << name;
                ASSERT_TRUE(cell->activeInHierarchy()) << name;
                const Vec3 p = cell->position();
                EXPECT_NEAR(p.x, c.paddingLeft + (c.cellSize + spacing) * column, kTolerance);
                EXPECT_NEAR(p.y, c.paddingBottom + (c.cellSize + spacing) * row, kTolerance);
                // Rows are a whole unit apart in depth and columns a tenth, so no two cells share
                // a depth: row 1, column 2 is at 1.2.
                EXPECT_NEAR(p.z, row + 0.1f * column, kTolerance);
                // The template's sprite is 2 units wide.
                EXPECT_NEAR(cell->localScale.x, c.cellSize / 2, kTolerance);
            }
        }
    }
}

TEST_F(GameManager2048Test, TilesPopSlideAndShowTheirLevel) {
    Store({{{0, 0, 3, 0}, {}, {}, {4, 0, 0, 0}}});
    Show();
    const float cellScale = 0.981105f / 2;
    for (SceneObject* tile : ShownTiles()) {
        // Tiles come up at nine tenths of their size, 0.4415 instead of 0.4906, and reach full
        // size within the three frames run below.
        EXPECT_NEAR(tile->localScale.x, cellScale * 0.9f, kTolerance);
        EXPECT_EQ(tile->Get<AnimationTrigger>()->lastTrigger(), "Appear");
    }
    world.Frames(3);
    for (SceneObject* tile : ShownTiles())
        EXPECT_NEAR(tile->localScale.x, cellScale, kTolerance);

    // Finds a shown tile by its position in the plane, ignoring depth, and gives null when none is
    // there.
    auto tileAt = [&](float x, float y) -> SceneObject* {
        for (SceneObject* tile : ShownTiles())
            if (std::abs(tile->position().x - x) < kTolerance &&
                std::abs(tile->position().y - y) < kTolerance)
                return tile;
        return nullptr;
    };
    // One cell plus its spacing of a tenth, about 1.0792 units.
    const float step = 0.981105f * 1.1f;
    // The 3 is in the top row, which is row 3 counted from below, and in column 2: x = -1.6188 +
    // 2.1584 = 0.5396 and y = -2.1791 + 3.2376 = 1.0585.
    SceneObject* three = tileAt(-1.618823f + 2 * step, -2.179142f + 3 * step);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetInChildren<TextMesh>()->text, "3");
    EXPECT_EQ(three->Get<SpriteRenderer>()->color, kColors[2]);
    EXPECT_EQ(three->GetInChildren<TextMesh>()->color, (Color{1, 1, 1, 1}));  // on dark blue
    // Past the colour table: the number, in the template's colour.
    SceneObject* four = tileAt(-1.618823f, -2.179142f);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetInChildren<TextMesh>()->text, "4");
    EXPECT_EQ(four->Get<SpriteRenderer>()->color, kTemplateColor);

    // The 3 slides to the left edge in 0.05 s.
    Key("left", 1);
    world.Frames(2);
    // The pointer taken before the move still applies, because a slide without a merge moves the
    // same object. Its height must not change on the way.
    EXPECT_NEAR(three->position().x, -1.618823f, kTolerance);
    EXPECT_NEAR(three->position().y, -2.179142f + 3 * step, kTolerance);
}

TEST_F(GameManager2048Test, MergeReplacesBothTilesWithAFreshOne) {
    Store({{{1, 1, 0, 0}, {}, {}, {}}});
    Show();
    // Lets the tiles finish growing, so the move starts from a board at rest.
    world.Frames(3);
    std::vector<SceneObject*> before = ShownTiles();
    // Stops after one frame, when the merge is already done but the new tile has yet to come.
    Key("left", 1);
    for (SceneObject* old : before)
        EXPECT_FALSE(old->activeInHierarchy());
    std::vector<SceneObject*> merged = ShownTiles();
    // Both old objects are hidden, so the single tile shown must be a different one.
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->GetInChildren<TextMesh>()->text, "2");
    EXPECT_EQ(merged[0]->Get<SpriteRenderer>()->color, kColors[1]);
    // The text is dark on this green, whereas the 3 on dark blue has white text.
    EXPECT_EQ(merged[0]->GetInChildren<TextMesh>()->color, (Color{0.16f, 0.17f, 0.22f, 1}));
    EXPECT_NEAR(merged[0]->position().x, -1.618823f, kTolerance);
    EXPECT_EQ(State()["numberCell"], 1);
    // The rest of the 0.05 s passes and the move's new tile joins the merged one.
    world.Frames(3);
    EXPECT_EQ(ShownTiles().size(), 2u);
    EXPECT_EQ(State()["numberCell"], 2);
}

TEST_F(GameManager2048Test, TileAboveTheColourTableKeepsItsObjectsLastColour) {
    Store({{{}, {}, {}, {2, 0, 0, 0}}});
    Show();
    Hide();  // its object goes back to the pool, still green
    // 9 has no entry in the table, so no colour is set and the reused object keeps the green it
    // was given for the 2. Only the text changes.
    Store({{{}, {}, {}, {0, 0, 0, 9}}});
    Show();
    ASSERT_EQ(ShownTiles().size(), 1u);
    EXPECT_EQ(ShownTiles()[0]->GetInChildren<TextMesh>()->text, "9");
    EXPECT_EQ(ShownTiles()[0]->Get<SpriteRenderer>()->color, kColors[1]);
}

TEST_F(GameManager2048Test, TemplateCanBeMadeToShowAValue) {
    const Prefab& shown = game->GetGOBasedOnValue(3);
    // The copy takes over the text and colour set on the template, without the board being shown.
    SceneObject& tile = engine.Instantiate(shown);
    EXPECT_EQ(tile.GetInChildren<TextMesh>()->text, "3");
    EXPECT_EQ(tile.Get<SpriteRenderer>()->color, kColors[2]);
    // No animation has been started, unlike on tiles that the game puts on the board, whose last
    // trigger is "Appear".
    EXPECT_EQ(tile.Get<AnimationTrigger>()->lastTrigger(), "");
}

}  // namespace
}  // namespace game2048
