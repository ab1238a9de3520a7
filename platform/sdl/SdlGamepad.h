// Game controllers through SDL's controller mapping, as key names of the frame input: the D-pad
// and the left stick are the arrow keys, A is Enter, B the back key, Start pause, the right and
// left shoulders Tab and Shift+Tab.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

class SdlGamepad {
  public:
    SdlGamepad() = default;
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;
    ~SdlGamepad();

    // Opens controllers as they come (those present at start come as added too) and closes them
    // as they go; appends the keys an event makes. False when the event is no controller's.
    bool Handle(const SDL_Event& event, std::vector<std::string>& keys);

    // The key of a controller button, or null for buttons that have none.
    static const char* KeyOfButton(int button);
    // The key a stick axis makes when it is pushed past half way; `pushed` is where the axis was
    // (-1, 0 or 1), so a stick held over gives one key, and it must come back near the middle
    // before it gives another. Null when no key is due.
    static const char* KeyOfAxis(int axis, int value, int& pushed);

  private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<SDL_JoystickID, std::array<int, 2>>
        sticks_;  // left stick x and y, as KeyOfAxis keeps them
};
