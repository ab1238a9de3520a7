// Page indexes come from the scene's page controls, so they are checked against the pages.
#include "shell/PanelDemo.h"

#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "shell/SceneController.h"

void PanelDemo::OnFirstFrame() {
    index = 0;
    if (!objectDemo.empty()) objectDemo[0]->SetActive(true);
}

void PanelDemo::ChangeContent(int content) {
    if (content < 0 || content >= static_cast<int>(objectDemo.size())) return;
    objectDemo[index]->SetActive(false);
    index = content;
    objectDemo[content]->SetActive(true);
    if (imageDemo && content < static_cast<int>(spriteDemo.size()))
        imageDemo->sprite = spriteDemo[content];
}

void PanelDemo::Complete() {
    object().SetActive(false);
    if (auto* controller = engine().FindFirst<SceneController>()) controller->Play();
}
