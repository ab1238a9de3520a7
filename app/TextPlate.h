// A plate behind a one-line text that follows the text's length.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

class UIImage;
class UIText;

class TextPlate : public Behaviour {
  public:
    UIText* text = nullptr;
    UIImage* plate = nullptr;

    void OnFrame() override;
    // Due when the text has changed length since its last step.
    double SecondsUntilDue() const override;
    // The plate for `characters` characters of a text `size` high, in world units.
    static float Width(size_t characters, float size);

  private:
    Vec2 PlateSize() const;
};
