// The stick has two thresholds, so a stick resting near one of them cannot chatter.
#include "platform/sdl/SdlGamepad.h"

namespace {

constexpr int kPushed = 16000;   // about half way out
constexpr int kReleased = 8000;  // back near the middle

}  // namespace

// Closes whatever is still open; controllers unplugged earlier have left the map in Handle, so
// none is closed twice.
SdlGamepad::~SdlGamepad() {
    for (auto& [id, controller] : open_)
        SDL_GameControllerClose(controller);
}

const char* SdlGamepad::KeyOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_A:
            return "enter";
        case SDL_CONTROLLER_BUTTON_B:
            return "back";
        case SDL_CONTROLLER_BUTTON_START:
            return "pause";
        // Shoulders walk the focus and the tray, as Tab does.
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "shift-tab";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "tab";
        default:
            return nullptr;
    }
}

// With `pushed` at 0, x values of 17000, 12000, 17000, 5000, 17000 give "right", null, null, null,
// "right": 12000 lies between the thresholds and changes nothing, and 5000 sets `pushed` back to
// 0.
const char* SdlGamepad::KeyOfAxis(int axis, int value, int& pushed) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return nullptr;
    if (value > -kReleased && value < kReleased) {
        pushed = 0;
        return nullptr;
    }
    // Between the thresholds the old state stands. A jump from 17000 straight to -17000 goes from
    // 1 to -1 and gives the opposite key at once, without a value near the middle.
    int now = value >= kPushed ? 1 : value <= -kPushed ? -1 : pushed;
    if (now == pushed) return nullptr;
    pushed = now;
    // SDL's y axis points down.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return now > 0 ? "right" : "left";
    return now > 0 ? "down" : "up";
}

bool SdlGamepad::Handle(const SDL_Event& event, std::vector<std::string>& keys) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; the controller's events carry its instance id.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts how often a controller is opened. If its id is already in the map,
                // this extra open is given back, so one close per entry is enough.
                if (!open_.emplace(id, c).second) SDL_GameControllerClose(c);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = open_.find(event.cdevice.which);
            if (it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            // A controller that is plugged in again gets a new instance id, so the old stick state
            // would never be used again.
            sticks_.erase(event.cdevice.which);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (const char* key = KeyOfButton(event.cbutton.button)) keys.emplace_back(key);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            int axis = event.caxis.axis;
            if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
            // The first motion of a controller creates its pair as zeros, both axes in the middle.
            // The reference lets KeyOfAxis update the stored state in place.
            int& pushed = sticks_[event.caxis.which][axis == SDL_CONTROLLER_AXIS_LEFTX ? 0u : 1u];
            if (const char* key = KeyOfAxis(axis, event.caxis.value, pushed))
                keys.emplace_back(key);
            return true;
        }
        default:
            return false;
    }
}
