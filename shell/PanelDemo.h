// The how-to-play panel: pages the player flips through before the first game.
#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Picture.h"

class SceneObject;
class UIImage;

class PanelDemo : public Behaviour {
  public:
    UIImage* imageDemo = nullptr;
    std::vector<Sprite> spriteDemo;
    std::vector<SceneObject*> objectDemo;
    SceneObject* buttonOk = nullptr;
    int index = 0;

    void OnFirstFrame() override;
    void ChangeContent(int content);
    void Complete();
};
