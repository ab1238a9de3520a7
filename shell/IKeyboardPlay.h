// The keys of a game while its board is in play, for games that take more keys than the arrows.
#pragma once

#include <string>

class IKeyboardPlay {
  public:
    virtual ~IKeyboardPlay() = default;
    // True when the game used the key, so nothing after it in the frame sees the key.
    virtual bool OnKey(const std::string& key) = 0;
};
