// Tests of the pieces: slide-in, the held piece over the board, one piece at a time, and pooled
// pieces that must not act on what they did before.
#include "blockpuzzle/BP_BlockController.h"

#include <gtest/gtest.h>

#include "tests/blockpuzzle/BP_GameWorld.h"

namespace {

using namespace bptest;

TEST(BP_BlockControllerTest, DealtPieceSlidesUpAndCanBeTouchedOnlyInItsSlot) {
    BP_GameWorld w({"1"});
    w.Show();
    BP_BlockController& piece = w.Piece(1);
    SceneObject& o = piece.object();
    EXPECT_EQ(o.position(), (Vec3{0, -6.5f, 0}));
    EXPECT_EQ(o.Get<TouchArea>()->size.x, 0.25f * 1.5f);  // one cell: 1.5 wide, 2 high
    EXPECT_EQ(o.Get<TouchArea>()->size.y, 0.25f * 2.0f);

    w.Frames(6);  // 0.1 s at 10 units a second
    EXPECT_NEAR(o.position().y, -5.5f, 1e-4);
    Vec3 at = o.position();
    w.Press({at.x, at.y});  // its touch area is still off
    w.Release();
    EXPECT_EQ(w.game->currentBlock.get(), nullptr);
    EXPECT_FALSE(piece.IsEnable());

    w.Seconds(0.35);  // 0.4 s is up: it jumps to its slot and can be touched
    EXPECT_EQ(o.position(), (Vec3{0, -3.45f, 0}));
    EXPECT_TRUE(piece.IsEnable());
    w.Press({0, -3.45f});
    EXPECT_EQ(w.game->currentBlock.get(), &piece);
}

TEST(BP_BlockControllerTest, HeldPieceFloatsAboveThePointerAndMarksTheCellsBelowIt) {
    BP_GameWorld w({"1:1:1\n1:1:1"});  // two rows, three columns
    w.Show();
    w.Seconds(0.5);
    BP_BlockController& piece = w.Piece(0);
    // In the tray its cells are tray-sized and centred on the piece, in the piece colour.
    const auto& cells = piece.object().children();
    ASSERT_EQ(cells.size(), 6u);
    const Vec3 layout[] = {{-0.25f, 0.125f, 0},  {0, 0.125f, 0},  {0.25f, 0.125f, 0},
                           {-0.25f, -0.125f, 0}, {0, -0.125f, 0}, {0.25f, -0.125f, 0}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->localPosition, layout[i]) << i;
        EXPECT_EQ(cells[i]->localScale, (Vec3{0.25f, 0.25f, 1}));
        EXPECT_EQ(cells[i]->Get<SpriteRenderer>()->color, w.PieceColor(0));
    }
    w.Press({-1.85f, -3.45f});
    EXPECT_EQ(piece.object().localScale, (Vec3{2, 2, 2}));  // board cells are 0.5, tray 0.25
    w.Move({0.25f, 0});
    // Centred on the pointer, its lower edge 0.5 above it; its top-left cell centre one board
    // cell left of and half a cell above that centre lands on (2, 4).
    EXPECT_NEAR(piece.object().position().x, 0.25f, 1e-5);
    EXPECT_NEAR(piece.object().position().y, 1.0f, 1e-5);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            bool under = r >= 2 && r <= 3 && c >= 4 && c <= 6;
            EXPECT_EQ(w.Painted(r, c), under ? kDrop : kBoard) << r << "," << c;
        }

    // Partly off the board: the free cells under it stay marked, the others were unmarked.
    w.Move({2.25f, 0});  // top-left cell on column 8: column 10 is off the board
    EXPECT_EQ(w.Painted(2, 4), kBoard);
    EXPECT_EQ(w.Painted(2, 8), kDrop);
    EXPECT_EQ(w.Painted(3, 9), kDrop);
    w.Release();
    EXPECT_EQ(w.Painted(2, 8), kBoard);
    EXPECT_EQ(w.game->numberBlockDrop, 0);
    EXPECT_EQ(piece.object().position(), (Vec3{-1.85f, -3.45f, 0}));
}

TEST(BP_BlockControllerTest, OnlyOnePieceIsHeldAtATime) {
    BP_GameWorld w({"1"});
    w.Show();
    w.Seconds(0.5);
    w.Press({-1.85f, -3.45f});
    BP_BlockController& other = w.Piece(1);
    other.OnSelectBlock();
    EXPECT_EQ(w.game->currentBlock.get(), &w.Piece(0));
    EXPECT_EQ(other.object().localScale, (Vec3{1, 1, 1}));
    other.OnUnSelectBlock();  // not held: nothing happens
    EXPECT_EQ(w.game->currentBlock.get(), &w.Piece(0));
    EXPECT_TRUE(other.object().activeSelf());
}

TEST(BP_BlockControllerTest, ReusedPiecePressedAndReleasedInOneFrameIsNotDropped) {
    BP_GameWorld w({"1"});
    w.Show();
    w.Seconds(0.5);
    for (int slot = 0; slot < 3; ++slot)
        w.Drag(slot, 0, slot);  // every piece leaves after a successful test
    w.Seconds(0.5);             // the new tray, made of the same pooled pieces
    for (int slot = 0; slot < 3; ++slot) {
        Vec3 at = w.Piece(slot).object().position();
        w.input.pointer = {true, false, true, BP_GameWorld::Pixels({at.x, at.y})};
        w.Frames();
        EXPECT_TRUE(w.Piece(slot).object().activeSelf()) << slot;
    }
    EXPECT_EQ(w.game->numberBlockDrop, 0);
    EXPECT_EQ(w.game->GetBoard().GetScore(), 3);
}

TEST(BP_BlockControllerTest, PieceTakenAwayWhileHeldLetsTheBoardTakeAnother) {
    BP_GameWorld w({"1"});
    w.Show();
    w.Seconds(0.5);
    w.Press({-1.85f, -3.45f});
    w.Move({0, 0});
    w.game->Restart();  // from a panel, with the pointer still down
    w.Release();        // on the same pooled piece, dealt again
    EXPECT_EQ(w.game->currentBlock.get(), nullptr);
    EXPECT_EQ(w.game->numberBlockDrop, 0);
    EXPECT_TRUE(w.Piece(0).object().activeSelf());
    w.Seconds(0.5);
    w.Drag(1, 5, 5);
    EXPECT_EQ(w.Cell(5, 5), w.Piece(1).GetColorCode() + 1);
}

}  // namespace
