// Play without a pointer in the real scenes: the focus ring over the menu and the panels, and the
// block puzzle by keys, whose drop must be the pointer's drop.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneKit.h"
#include "app/Theme.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "shell/KeyboardFocus.h"
#include "tests/app/AppHarness.h"

namespace {

// AppHarness gets this as its callback for the preferences. With SHOWDEMO at 1 a click on
// ButtonPlay leads into the game; where it is left unset, as in the HowTo test, the same click
// leads to the demo pages.
void SeenDemo(PreferenceStore& p) {
    p.SetInt("SHOWDEMO", 1);
}

// The board of a fresh game, its tray slid in.
struct Board {
    AppHarness app{"TetrisGame", SeenDemo};
    // The 30 frames matter: a piece still sliding in cannot be picked, so a shorter run would
    // leave the first number key without effect.
    Board() { app.Run("frames 2\nclick ButtonPlay\nframes 30"); }
    // Each call takes a new dump, so a stored result is a snapshot that later keys do not change.
    nlohmann::json bp() const { return app.Dump()["blockpuzzle"]; }
    // Turns a list of keys into a script in which each key has a frame of its own: "tab tab"
    // becomes two presses, handled one after the other. Names are split at single spaces; a
    // doubled space would give a key without a name.
    void Keys(const std::string& keys) {
        std::string script;
        for (size_t at = 0, next; at < keys.size(); at = next + 1) {
            next = keys.find(' ', at);
            // Without this the last key would leave next at npos, and npos + 1 wraps to 0, so the
            // loop would start over without end.
            if (next == std::string::npos) next = keys.size();
            script += "key " + keys.substr(at, next - at) + "\nframes 1\n";
        }
        app.Run(script);
    }
};

// A null focus becomes the empty string, so tests can compare names directly and "" stands for no
// ring.
std::string Focus(const AppHarness& app) {
    const auto state = app.Dump();
    return state["focus"].is_null() ? "" : state["focus"].get<std::string>();
}

}  // namespace

TEST(KeyboardFocus, TabWalksOnlyTheButtonsAClickCouldReachAndEnterPresses) {
    Board b;
    b.app.Run("key back\nframes 2");  // the pause panel dims the in-game bar
    auto* focus = b.app.engine().FindFirst<KeyboardFocus>();
    ASSERT_TRUE(focus);
    std::vector<std::string> reachable;
    // The order of this list counts as well as its content: its front is where the ring starts and
    // its back is where Shift+Tab wraps to.
    for (Button* button : focus->Reachable())
        reachable.push_back(button->object().name);
    EXPECT_EQ(std::count(reachable.begin(), reachable.end(), "ButtonPause"), 0);
    EXPECT_EQ(reachable.front(), "ButtonResume");
    // A keyboard player finds the ring on the panel's first button; Tab and Shift+Tab wrap.
    EXPECT_EQ(Focus(b.app), "ButtonResume");
    b.Keys("shift-tab");
    EXPECT_EQ(Focus(b.app), reachable.back());
    // From the last button the first Tab wraps to ButtonResume and the second goes on to
    // ButtonRestart.
    b.Keys("tab tab");
    EXPECT_EQ(Focus(b.app), "ButtonRestart");
    b.Keys("down");
    EXPECT_EQ(Focus(b.app), "ButtonHome");
    // Enter presses the button the ring has just come up to, and the panel closes.
    b.Keys("up enter");
    EXPECT_TRUE(b.app.Dump()["currentPanel"].is_null());
    b.app.Run("frames 1");
    EXPECT_EQ(Focus(b.app), "") << "no ring while the board is in play";
}

TEST(KeyboardFocus, TheFirstKeyOnlyShowsTheRingAndAPointerPressHidesIt) {
    AppHarness app;
    // Enter is the first key here. Were it taken as a press, ButtonPlay would leave the menu and
    // the panel check below would fail.
    app.Run("frames 2\nkey enter\nframes 1");
    EXPECT_EQ(Focus(app), "ButtonPlay");
    EXPECT_TRUE(app.Dump()["panels"]["panelMainMenu"]);
    // Press and release get separate frames. Pixel 5 5 is close to the lower left corner, far from
    // the button with the ring.
    app.Run("press 5 5\nframes 1\nrelease 5 5\nframes 1");
    EXPECT_EQ(Focus(app), "");
    // A hidden ring still exists and is found by name; it is only switched off.
    SceneObject* ring = app.engine().FindObject("FocusRing");
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->activeSelf());
}

TEST(KeyboardFocus, TheRingLiesRoundTheButtonInBothLooks) {
    AppHarness app;
    app.Run("frames 2\nkey tab\nframes 1");
    SceneObject* ring = app.engine().FindObject("FocusRing");
    SceneObject* play = app.engine().FindObject("ButtonPlay");
    ASSERT_TRUE(ring && play);
    ASSERT_TRUE(ring->activeInHierarchy());
    const Vec2 size = play->Get<Button>()->size;
    std::vector<UIImage*> bands;
    ring->GetAllInChildren(bands);
    // The checks below take bands[0] as an inner band and bands[4] as an outer one, so they depend
    // on the order in which the ring's children are collected.
    ASSERT_EQ(bands.size(), 8u);
    for (UIImage* band : bands) {
        // The offset runs from the button's centre to the band's. With a button 2 wide and a band
        // 0.1 wide, the band is outside sideways once its centre is 1.05 away; being outside along
        // one axis is enough.
        Vec3 p = band->object().position() - play->position();
        // Every band lies outside the button, drawn over it.
        bool outside = std::abs(p.x) - band->size.x / 2 >= size.x / 2 - 1e-4f ||
                       std::abs(p.y) - band->size.y / 2 >= size.y / 2 - 1e-4f;
        EXPECT_TRUE(outside) << p.x << " " << p.y;
        EXPECT_GT(band->order, play->Get<Button>()->order);
    }
    // In either look: the inner band stands out from the button, the outer one is the other
    // kind, and one of them stands out from the page.
    const Color face = play->Get<UIImage>()->color;
    // The order is fixed: the app starts in the light look, and the click that ends the first pass
    // brings the dark one for the second. The page colour is therefore read anew in each pass.
    for (const char* look : {"light", "dark"}) {
        Color page = app.engine().mainCamera()->backgroundColor;
        EXPECT_EQ(Theme::IsDark(page), std::string(look) == "dark");
        EXPECT_NE(Theme::IsDark(bands[0]->color), Theme::IsDark(face)) << look;
        // As one band is dark and the other is not, one of the two differs from the page whichever
        // look is on.
        EXPECT_NE(Theme::IsDark(bands[0]->color), Theme::IsDark(bands[4]->color)) << look;
        if (std::string(look) == "light") app.Run("click buttonLightOn\nframes 2");
    }
}

TEST(KeyboardFocus, OnALightButtonTheDarkBandGoesInside) {
    // Lost at once: a full board, no continue left, so a full-screen ad with its light Close.
    AppHarness app("TetrisGame", [](PreferenceStore& p) {
        SeenDemo(p);
        // Together with the full board below, this makes the game lost as soon as it opens.
        p.SetInt("CONTINUE", 1);
        std::string full;
        // Ten rows joined by ";", each with ten filled cells joined by ":", so no piece of any
        // shape has room.
        for (int r = 0; r < 10; ++r)
            full += std::string(r ? ";" : "") + "1:2:1:2:1:2:1:2:1:2";
        p.SetString("BOARD", full);
    });
    // The only key comes before the three seconds of waiting. It puts the keyboard in use, and the
    // ring is then on the ad's button without another key.
    app.Run("frames 2\nclick ButtonPlay\nframes 2\nkey up\nwait 3");
    ASSERT_EQ(Focus(app), "AdClose");
    SceneObject* ring = app.engine().FindObject("FocusRing");
    std::vector<UIImage*> bands;
    ring->GetAllInChildren(bands);
    ASSERT_EQ(bands.size(), 8u);
    EXPECT_TRUE(Theme::IsDark(bands[0]->color));
    EXPECT_FALSE(Theme::IsDark(bands[4]->color));
}

TEST(BlockPuzzleKeys, AKeyDropIsThePointersDrop) {
    // The same drop from the same deal, by keys and then by the pointer (one app at a time: the
    // preference facade serves the newest engine).
    nlohmann::json before, k, kPrefs;
    int r = 0, c = 0;
    {
        Board keys;
        // Taken before any key, so it holds the resting tray and the empty board that both drops
        // start from.
        before = keys.bp();
        keys.Keys("1");
        auto ghost = keys.bp()["ghost"];
        ASSERT_TRUE(ghost.is_array());
        keys.Keys("left left up enter");
        // Left twice and up once move the ghost two columns and one row: from (5, 4) it goes to
        // (4, 2). The sum holds only while the ghost starts far enough from the edges not to be
        // stopped there.
        r = ghost[0].get<int>() - 1, c = ghost[1].get<int>() - 2;
        k = keys.bp();
        kPrefs = keys.app.Dump()["prefs"];
    }
    Board pointer;
    // Both games must be dealt the same pieces, or comparing the boards would prove nothing.
    ASSERT_EQ(before["tray"], pointer.bp()["tray"]);
    // The pointer under which the shape's top-left cell lands on (r, c).
    auto piece = before["tray"][0];
    std::string text = piece["text"];
    // Rows are separated by line breaks and cells by one character. A first line of 3 characters
    // gives (3 + 1) / 2 = 2 columns, and one line break gives 2 rows.
    int rows = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    int cols = static_cast<int>(text.substr(0, text.find('\n')).size() + 1) / 2;
    float cs = before["cellSize"], left = before["paddingLeft"], top = before["paddingTop"];
    // World to pixels for a 1080 by 1920 window: 1920 pixels over 10 units is 192 a unit, and
    // (540, 960) is the centre.
    auto px = [](float x) { return std::to_string(x * 192 + 540); };
    auto py = [](float y) { return std::to_string(y * 192 + 960); };
    // The pointer goes to the middle of the shape's width and half a unit below its bottom edge.
    // With top 2.25, cs 0.5, r 4 and 2 rows, ty is 2.25 - 2 - 0.75 - 0.5 = -1.
    float tx = left + (c + (cols - 1) / 2.f) * cs, ty = top - r * cs - (rows - 0.5f) * cs - 0.5f;
    pointer.app.Run("press " + px(piece["x"]) + " " + py(piece["y"]) + "\nframes 1\nmove " +
                    px(tx) + " " + py(ty) + "\nframes 4\nrelease " + px(tx) + " " + py(ty) +
                    "\nframes 1");
    auto p = pointer.bp();
    EXPECT_EQ(k["board"], p["board"]);
    // Guards against both boards being equal merely because neither drop took place.
    EXPECT_NE(k["board"], before["board"]);
    EXPECT_EQ(k["score"], p["score"]);
    EXPECT_EQ(k["numberBlockDrop"], 1);
    EXPECT_EQ(kPrefs, pointer.app.Dump()["prefs"]) << "kept at once, alike";
    EXPECT_TRUE(kPrefs.contains("BOARD"));
    EXPECT_TRUE(k["held"].is_null());
    EXPECT_TRUE(k["ghost"].is_null());
}

TEST(BlockPuzzleKeys, EscapePutsThePieceBackAndOnlyThenPauses) {
    Board b;
    b.Keys("2");
    // Key 2 picks slot 1: the keys count from one, the slots from zero.
    EXPECT_EQ(b.bp()["held"], 1);
    EXPECT_FALSE(b.bp()["marked"].empty());
    // The first back is used up by the held piece, so no panel opens; the second finds nothing
    // held and pauses.
    b.Keys("back");
    auto bp = b.bp();
    EXPECT_TRUE(bp["held"].is_null());
    EXPECT_TRUE(bp["marked"].empty());
    EXPECT_TRUE(bp["tray"][1]["active"]);
    EXPECT_TRUE(b.app.Dump()["currentPanel"].is_null());
    b.Keys("back");
    EXPECT_EQ(b.app.Dump()["currentPanel"], "panelPause");
    b.Keys("3");  // no picking under a panel
    EXPECT_TRUE(b.bp()["held"].is_null());
}

TEST(BlockPuzzleKeys, TheGhostStaysOnTheBoardAndAPlaceWithoutRoomOnlyShakes) {
    Board b;
    b.Keys("1");
    std::string moves;
    // Twelve steps each way are more than the board's ten rows and columns, so the ghost ends in
    // the corner wherever it started. The surplus steps must be stopped at the edge.
    for (int i = 0; i < 12; ++i)
        moves += "up left ";
    b.Keys(moves.substr(0, moves.size() - 1));
    EXPECT_EQ(b.bp()["ghost"], nlohmann::json({0, 0}));
    b.Keys("enter");  // fills the corner
    // With nothing held after the drop, Tab picks a piece; which slot it comes from is read from
    // the dump below.
    b.Keys("tab");
    auto ghost = b.bp()["ghost"];
    ASSERT_TRUE(ghost.is_array());
    auto heldAt = b.bp()["tray"][b.bp()["held"].get<int>()];
    // Back over the corner, where the first piece is now.
    moves.clear();
    for (int i = 0; i < 12; ++i)
        moves += "up left ";
    b.Keys(moves.substr(0, moves.size() - 1));
    auto over = b.bp();
    int held = over["held"];
    // Run directly, as Keys would give one frame only: the position is compared in the middle of
    // the shake, two frames in.
    b.app.Run("key enter\nframes 2");
    auto shaking = b.bp();
    EXPECT_EQ(shaking["held"], held) << "still held";
    EXPECT_EQ(shaking["board"], over["board"]);
    EXPECT_NE(shaking["tray"][held]["x"], over["tray"][held]["x"]) << "shaking";
    b.app.Run("frames 20");
    EXPECT_EQ(b.bp()["tray"][held]["x"], over["tray"][held]["x"]) << "and back in place";
}

TEST(BlockPuzzleKeys, OnlyAPieceThatHasSlidInCanBePicked) {
    AppHarness app("TetrisGame", SeenDemo);
    // After two frames the pieces are still on their way, so the key must be ignored and not kept
    // for later.
    app.Run("frames 2\nclick ButtonPlay\nframes 2\nkey 1\nframes 1");
    EXPECT_TRUE(app.Dump()["blockpuzzle"]["held"].is_null());
    app.Run("frames 30\nkey 1\nframes 1");
    EXPECT_EQ(app.Dump()["blockpuzzle"]["held"], 0);
}

TEST(ScreenFlowKeys, StartPausesAGameInPlayAndResumesItNothingElse) {
    Board b;
    b.Keys("pause");
    EXPECT_EQ(b.app.Dump()["currentPanel"], "panelPause");
    b.Keys("pause");
    EXPECT_TRUE(b.app.Dump()["currentPanel"].is_null());
    // A second app while the first still exists; b is not asked for anything after this point.
    AppHarness menu;
    menu.Run("frames 2\nkey pause\nframes 1");
    EXPECT_TRUE(menu.Dump()["currentPanel"].is_null()) << "no game in play on the menu";
}

// Enter first, as a gamepad's A: with no piece picked it picks one.
TEST(BlockPuzzleKeys, TabPicksTheNextPieceAndPutsTheLastOneBack) {
    Board b;
    struct Step {
        const char* key;
        int held;
    } steps[] = {{"enter", 0}, {"tab", 1}, {"tab", 2}, {"tab", 0}, {"shift-tab", 2}, {"1", 0}};
    const auto resting = b.bp()["tray"];
    for (auto& step : steps) {
        b.Keys(step.key);
        auto bp = b.bp();
        EXPECT_EQ(bp["held"], step.held) << step.key;
        for (int slot = 0; slot < 3; ++slot) {
            // The others are back in their slots.
            if (slot != step.held) {
                EXPECT_EQ(bp["tray"][slot], resting[slot]) << step.key;
            }
        }
    }
    std::vector<SpriteRenderer*> cells;
    // Collected once, while slot 0 is held. The same cells are looked at again after the piece
    // goes back, so they must outlive the put-back.
    b.app.engine().FindObject("Board")->parent()->GetAllInChildren(cells);
    int translucent = 0;
    for (SpriteRenderer* cell : cells)
        translucent += cell->color.a < 1 && cell->object().name == "BlockCell";
    EXPECT_GT(translucent, 0) << "the ghost lets the board show through";
    b.Keys("back");
    translucent = 0;
    for (SpriteRenderer* cell : cells)
        translucent += cell->color.a < 1 && cell->object().name == "BlockCell";
    EXPECT_EQ(translucent, 0) << "a piece put back is opaque again";
}

TEST(BlockPuzzleKeys, APointerPressOnTheGhostTakesThePieceOver) {
    Board b;
    b.Keys("1");
    auto bp = b.bp();
    auto piece = bp["tray"][0];
    auto px = [](float x) { return std::to_string(x * 192 + 540); };
    auto py = [](float y) { return std::to_string(y * 192 + 960); };
    // A held piece reports the ghost's position as its own, so this presses on the ghost and not
    // on the empty slot.
    std::string at = px(piece["x"]) + " " + py(piece["y"]);
    // Held where the ghost is: the drag goes on from there, and its release drops the piece.
    b.app.Run("press " + at + "\nframes 1\nmove " + at + "\nframes 2\nrelease " + at +
              "\nframes 1");
    auto after = b.bp();
    EXPECT_TRUE(after["held"].is_null());
    EXPECT_TRUE(after["ghost"].is_null());
    EXPECT_EQ(after["numberBlockDrop"], 1);
}

TEST(Game2048Keys, TheArrowsStillSlideTheTilesAndMoveOnlyTheFocusUnderAPanel) {
    AppHarness app("TesraGame", SeenDemo);
    app.Run("frames 2\nclick ButtonPlay\nframes 30");
    auto grid = app.Dump()["game2048"]["grid"];
    // An arrow moves nothing when the tiles already lie against that side, so the four are tried
    // until one changes the grid.
    for (const char* key : {"left", "up", "right", "down"}) {
        app.Run(std::string("key ") + key + "\nframes 20");
        if (app.Dump()["game2048"]["grid"] != grid) break;
    }
    EXPECT_NE(app.Dump()["game2048"]["grid"], grid) << "no arrow moved a tile";
    EXPECT_TRUE(app.Dump()["focus"].is_null());
    app.Run("key back\nframes 2");
    // Read again, because the arrows above have changed the grid.
    grid = app.Dump()["game2048"]["grid"];
    // The last wait is as long as the one that let a tile move above, so a slide under the panel
    // would show.
    app.Run("key left\nframes 1\nkey down\nframes 1\nkey right\nframes 1\nkey up\nframes 20");
    EXPECT_EQ(app.Dump()["game2048"]["grid"], grid);
    EXPECT_EQ(app.Dump()["currentPanel"], "panelPause");
    EXPECT_FALSE(app.Dump()["focus"].is_null());
}
