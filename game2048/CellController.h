// On the tile template: its text mesh and its animator, for the scene to wire up.
#pragma once

#include "platform/Behaviour.h"

class AnimationTrigger;
class TextMesh;

namespace game2048 {

// No operations: the controller looks the text mesh and the animator up among the tile's children.
class CellController : public Behaviour {
  public:
    TextMesh* text = nullptr;
    AnimationTrigger* animator = nullptr;
};

}  // namespace game2048
