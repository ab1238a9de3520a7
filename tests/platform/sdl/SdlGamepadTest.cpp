// Controller buttons and the stick as the keys of the frame input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlInput.h"

namespace {

// Feeds hand-made SDL events to SdlGamepad::Handle and checks the key names it appends, then
// checks SdlInput::KeyName against a table of key codes. Handle's result tells whether the event
// was a controller's, apart from whether it gave a key. It adds to the vector without emptying it,
// so a test clears the vector where it wants to see only the newest keys. The pad remembers where
// each stick axis was, so the order of the axis events decides the outcome.
SDL_Event Button(Uint8 button, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 7;
    e.cbutton.button = button;
    return e;
}

SDL_Event Axis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

}  // namespace

TEST(SdlGamepad, ButtonsAreTheKeysOfTheKeyboard) {
    struct Case {
        int button;
        // Null means that the button is still taken as a controller's event but gives no key.
        const char* key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
        {SDL_CONTROLLER_BUTTON_A, "enter"},
        {SDL_CONTROLLER_BUTTON_B, "back"},
        {SDL_CONTROLLER_BUTTON_START, "pause"},
        {SDL_CONTROLLER_BUTTON_X, nullptr},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "shift-tab"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "tab"},
        {SDL_CONTROLLER_BUTTON_Y, nullptr},
    };
    for (auto& c : cases) {
        // A new pad for each button, so no case depends on the one before.
        SdlGamepad pad;
        std::vector<std::string> keys;
        EXPECT_TRUE(pad.Handle(Button(static_cast<Uint8>(c.button)), keys));
        EXPECT_EQ(keys, c.key ? std::vector<std::string>{c.key} : std::vector<std::string>{})
            << c.button;
        keys.clear();
        pad.Handle(Button(static_cast<Uint8>(c.button), SDL_CONTROLLERBUTTONUP), keys);
        EXPECT_TRUE(keys.empty()) << "a release is no key";
    }
}

TEST(SdlGamepad, AStickHeldOverGivesOneKeyAndMustComeBackBeforeTheNext) {
    SdlGamepad pad;
    std::vector<std::string> keys;
    const Uint8 x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
    // The stick passes 20000 on the way out and again on the way back, yet the whole sweep gives
    // one key.
    for (Sint16 v : {6000, 12000, 20000, 32767, 20000, 12000})  // out, held, halfway back
        pad.Handle(Axis(1, x, v), keys);
    EXPECT_EQ(keys, std::vector<std::string>{"right"});
    // The first "right" expected below is left from the sweep above. Then 2000 lets the stick go
    // and 30000 gives the second "right"; 0 lets go again, -30000 gives "left", -32768 is still
    // the same push, and after another 0 the -20000 gives the second "left".
    for (Sint16 v : {2000, 30000, 0, -30000, -32768, 0, -20000})
        pad.Handle(Axis(1, x, v), keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"right", "right", "left", "left"}));
    keys.clear();
    // Y points down; each controller and axis keeps its own state.
    pad.Handle(Axis(1, y, -30000), keys);
    // Controller 2 gives "down" although controller 1 is still held up; the repeated push of
    // controller 1 on the next line adds nothing, because its axis never came back.
    pad.Handle(Axis(2, y, 30000), keys);
    pad.Handle(Axis(1, y, -30000), keys);
    pad.Handle(Axis(1, SDL_CONTROLLER_AXIS_RIGHTX, 30000), keys);  // the right stick is not used
    EXPECT_EQ(keys, (std::vector<std::string>{"up", "down"}));
}

TEST(SdlGamepad, OtherEventsAreNotAControllers) {
    SdlGamepad pad;
    std::vector<std::string> keys;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(pad.Handle(e, keys));
}

// Keypad keys share the names of their main counterparts, and either shift key turns tab into
// "shift-tab".
TEST(SdlInput, KeysOfTheKeyboardByName) {
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        const char* name;
    } cases[] = {
        {SDLK_TAB, KMOD_NONE, "tab"},
        {SDLK_TAB, KMOD_LSHIFT, "shift-tab"},
        {SDLK_TAB, KMOD_RSHIFT, "shift-tab"},
        {SDLK_RETURN, KMOD_NONE, "enter"},
        {SDLK_KP_ENTER, KMOD_NONE, "enter"},
        {SDLK_SPACE, KMOD_NONE, "space"},
        {SDLK_1, KMOD_NONE, "1"},
        {SDLK_KP_3, KMOD_NONE, "3"},
        {SDLK_KP_0, KMOD_NONE, "0"},
        {SDLK_ESCAPE, KMOD_NONE, "back"},
        {SDLK_LEFT, KMOD_NONE, "left"},
        {SDLK_w, KMOD_NONE, "w"},
        {SDLK_PAUSE, KMOD_NONE, "pause"},
        {SDLK_F1, KMOD_NONE, nullptr},
    };
    for (auto& c : cases) {
        const char* got = SdlInput::KeyName(c.key, c.modifiers);
        // EXPECT_STREQ takes two null pointers as equal, so the F1 row checks that a key without a
        // name gives null.
        EXPECT_STREQ(got, c.name) << c.key;
    }
}
