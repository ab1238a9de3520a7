// Writes the 2048 board under its preference key.
#pragma once

#include <string>

#include "game2048/ItemArray.h"
#include "game2048/SavedBoard.h"

namespace game2048 {

class Utilities {
  public:
    Utilities() = delete;

    // The preference key of the saved board; the one key kept outside DataManager.
    static inline const std::string level = "level";

    // Stores the board text of the grid and flushes the preference store at once.
    template <class Handle>
    static void SaveMatrix(const ItemArray<Handle>& item) {
        StoreLevel(SavedBoard::Write(item));
    }

  private:
    static void StoreLevel(const std::string& text);
};

}  // namespace game2048
