// The block puzzle by keys: 1, 2, 3 or Tab pick a piece of the tray (so does Enter while none is
// picked), the arrows move it over the board as a ghost on the cells it would take, Enter or
// Space drops it where it fits (a short shake where it does not), Escape puts it back. Picking, the
// placement test and the drop are the piece's own, as a drag does them.
#pragma once

#include <string>

#include "platform/Sequence.h"

#include <nlohmann/json.hpp>

#include "blockpuzzle/BP_Board.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/StateReporter.h"
#include "shell/IKeyboardPlay.h"

class BP_BlockController;
class BP_GameController;

class BP_KeyboardController : public Behaviour, public IKeyboardPlay, public StateReporter {
  public:
    static constexpr float kGhostAlpha = 0.6f;  // the board shows through the piece

    void OnCreate() override;
    void OnFrame() override;
    bool OnKey(const std::string& key) override;
    // Adds the ghost's top-left cell to the game's part of the dump.
    void Report(nlohmann::json& state) const override;

  private:
    // Lets go of a piece that is no longer held: dropped, put back, taken by the pointer or
    // dealt away.
    void Forget();
    void Pick(int slot);
    // The next slot after the picked one (or before it) whose piece can be picked; -1 for none.
    int NextSlot(int step) const;
    void Move(int rows, int cols);
    void Drop();
    void Release();
    void SetAlpha(float alpha);
    Sequence IEShake();

    Ref<BP_GameController> _gameController;
    Ref<BP_BlockController> _picked;
    BP_CellPos _ghost;  // the board cell under the shape's top-left cell
};
