// Local notifications shown by the device at a later time, even when the app is not running.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Math.h"

struct LocalNotification {
    int identifier = 0;
    int64_t delaySeconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = false;
    bool vibrate = false;
    bool light = false;
    std::string smallIcon;  // a built-in icon of the scheduler
    Color smallIconColor;
    std::string largeIcon;  // a drawable resource of the app; a desktop shows its installed icon
};

class NotificationScheduler {
  public:
    virtual ~NotificationScheduler() = default;
    virtual void Cancel(int identifier) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
};
