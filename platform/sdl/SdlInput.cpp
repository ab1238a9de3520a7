// Frame input from SDL events.
// Mouse events that SDL makes up from touches are ignored: the touches themselves count.
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include "platform/sdl/SdlWindow.h"

// The names are string literals, so the pointer stays valid after the call. Of the modifiers only
// Shift counts, and only with Tab.
const char* SdlInput::KeyName(SDL_Keycode key, Uint16 modifiers) {
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                          "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                          "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (key >= SDLK_a && key <= SDLK_z) return letters[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9) return digits[key - SDLK_0];
    // SDL numbers the keypad keys from 1 to 9 and puts 0 after them, so 0 has its own case below.
    // Keypad 3 is two past SDLK_KP_1, and 2 + 1 picks "3".
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return digits[key - SDLK_KP_1 + 1];
    switch (key) {
        case SDLK_KP_0:
            return "0";
        case SDLK_TAB:
            return (modifiers & KMOD_SHIFT) ? "shift-tab" : "tab";
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_PAUSE:
            return "pause";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            return nullptr;
    }
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
            Vec2 at = window_.WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y));
            // A button pressed while a finger owns the pointer is dropped, and so is its release,
            // because the owner is then not the mouse.
            if (event.type == SDL_MOUSEBUTTONDOWN && owner_ == Owner::None)
                PointerDown(Owner::Mouse, at);
            else if (event.type == SDL_MOUSEBUTTONUP && owner_ == Owner::Mouse)
                PointerUp(at);
            return;
        }
        case SDL_MOUSEMOTION:
            // Without an owner the motion still counts, so the position follows a mouse with no
            // button down.
            if (event.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return;
            frame_.pointer.position = window_.WindowToScreen(static_cast<float>(event.motion.x),
                                                             static_cast<float>(event.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, event.type);
            return;
        case SDL_KEYDOWN:
            // A key held down counts once, when it goes down.
            if (event.key.repeat) return;
            if (const char* name = KeyName(event.key.keysym.sym, event.key.keysym.mod))
                frame_.keysDown.push_back(name);
            return;
        case SDL_WINDOWEVENT:
            // Without focus no button-up or finger-up would ever come.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
            return;
        default:
            // Controller keys join the same list as keyboard keys, in the order the events come.
            gamepad_.Handle(event, frame_.keysDown);
            return;
    }
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    Vec2 at = window_.TouchToScreen(e.x, e.y);
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.sdlId == e.fingerId; });
    if (type == SDL_FINGERDOWN) {
        if (finger != fingers_.end()) return;
        // Takes the lowest free number: with 0, 1 and 2 down, lifting 1 makes the next finger 1
        // again.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.id == id; }))
            ++id;
        fingers_.push_back({e.fingerId, id, at});
        AddTouch(id, at, TouchPhase::Began);
        // Later fingers are touches only. When the primary finger lifts, one still down does not
        // take over the pointer; the next press does.
        if (owner_ == Owner::None) {
            primaryFinger_ = e.fingerId;
            PointerDown(Owner::Finger, at);
        }
        return;
    }
    // After CancelAll has emptied the list, a finger still on the glass may go on sending events;
    // they end here.
    if (finger == fingers_.end()) return;
    // `primaryFinger_` keeps its old value after the pointer goes up, so the owner must be checked
    // too.
    bool primary = owner_ == Owner::Finger && primaryFinger_ == e.fingerId;
    finger->position = at;
    if (type == SDL_FINGERMOTION) {
        AddTouch(finger->id, at, TouchPhase::Moved);
        if (primary) frame_.pointer.position = at;
        return;
    }
    // The id is read before the erase, which invalidates `finger`.
    AddTouch(finger->id, at, TouchPhase::Ended);
    fingers_.erase(finger);
    if (primary) PointerUp(at);
}

void SdlInput::AddTouch(int id, Vec2 position, TouchPhase phase) {
    // One entry per finger and frame while it moves: its began or moved entry takes the motion.
    auto& touches = frame_.touches;
    // Searched from the newest entry, because an id can be reused within a frame. After began,
    // ended, began for id 0, a motion belongs to the second began, which keeps its phase and only
    // gets the new position.
    auto last = std::find_if(touches.rbegin(), touches.rend(),
                             [&](const Touch& t) { return t.fingerId == id; });
    if (phase == TouchPhase::Moved && last != touches.rend() && last->phase != TouchPhase::Ended) {
        last->position = position;
        return;
    }
    touches.push_back({id, position, phase});
}

void SdlInput::PointerDown(Owner owner, Vec2 position) {
    owner_ = owner;
    auto& p = frame_.pointer;
    p.pressed = p.held = true;
    p.position = position;
}

// `pressed` is left alone, so a tap that starts and ends within one frame shows both `pressed` and
// `released`, with `held` false.
void SdlInput::PointerUp(Vec2 position) {
    owner_ = Owner::None;
    auto& p = frame_.pointer;
    p.released = true;
    p.held = false;
    p.position = position;
}

// Each finger ends where it was last seen, and the pointer is released at its last position. To
// the frame's reader that looks like any other release.
void SdlInput::CancelAll() {
    for (auto& f : fingers_)
        frame_.touches.push_back({f.id, f.position, TouchPhase::Canceled});
    fingers_.clear();
    if (owner_ != Owner::None) PointerUp(frame_.pointer.position);
}

FrameInput SdlInput::TakeFrame() {
    // A finger that is down but has no entry this frame is reported as stationary, so each held
    // finger appears in every frame.
    for (auto& f : fingers_)
        if (std::none_of(frame_.touches.begin(), frame_.touches.end(),
                         [&](const Touch& t) { return t.fingerId == f.id; }))
            frame_.touches.push_back({f.id, f.position, TouchPhase::Stationary});
    // Copied rather than moved, since `held` and the position must survive into the next frame;
    // only what belongs to a single frame is reset below.
    FrameInput taken = frame_;
    frame_.pointer.pressed = frame_.pointer.released = false;
    frame_.touches.clear();
    frame_.keysDown.clear();
    return taken;
}
