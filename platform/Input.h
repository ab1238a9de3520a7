// The input of one frame, as the backend read it.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

struct FrameInput {
    // The primary pointer (mouse button or first finger).
    struct Pointer {
        bool pressed = false;   // went down this frame
        bool held = false;      // is down
        bool released = false;  // went up this frame
        Vec2 position;          // screen pixels, origin bottom left
    } pointer;
    std::vector<Touch> touches;
    // "back" (Escape), "left", "right", "up", "down", "tab", "shift-tab", "enter", "space",
    // "pause", a lower-case letter or a digit.
    std::vector<std::string> keysDown;
    std::vector<std::string> clicks;  // names of objects whose shown button is clicked

    bool KeyDown(const std::string& key) const {
        for (auto& k : keysDown)
            if (k == key) return true;
        return false;
    }
};
