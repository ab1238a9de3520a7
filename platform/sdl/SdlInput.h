// Turns SDL mouse, touch, key and game-controller events into the input of one frame.
#pragma once

#include <vector>

#include <SDL.h>

#include "platform/Input.h"
#include "platform/sdl/SdlGamepad.h"

class SdlWindow;

class SdlInput {
  public:
    explicit SdlInput(const SdlWindow& window) : window_(window) {}
    void Handle(const SDL_Event& event);
    // The input of the frame about to run; the pointer's held state and position carry over.
    FrameInput TakeFrame();
    // The frame input's name of a key, or null for keys the app has no use for.
    static const char* KeyName(SDL_Keycode key, Uint16 modifiers);

  private:
    struct Finger {
        SDL_FingerID sdlId;
        int id;  // small and reused, as a phone numbers its fingers
        Vec2 position;
    };
    // The primary pointer belongs to whatever went down first, until it goes up.
    enum class Owner { None, Mouse, Finger };

    void HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type);
    void AddTouch(int id, Vec2 position, TouchPhase phase);
    void PointerDown(Owner owner, Vec2 position);
    void PointerUp(Vec2 position);
    void CancelAll();

    const SdlWindow& window_;
    FrameInput frame_;
    Owner owner_ = Owner::None;
    SDL_FingerID primaryFinger_ = 0;
    std::vector<Finger> fingers_;  // fingers that are down
    SdlGamepad gamepad_;
};
