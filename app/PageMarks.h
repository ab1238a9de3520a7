// Marks the how-to page on show, so the page buttons say where the player is.
#pragma once

#include <vector>

#include "platform/Behaviour.h"

class SceneObject;

class PageMarks : public Behaviour {
  public:
    std::vector<SceneObject*> pages;  // the pages, in order
    std::vector<SceneObject*> marks;  // one mark per page, shown under the page on show

    void OnFrame() override;
    // Due when the page on show has changed since its last step.
    double SecondsUntilDue() const override;
};
