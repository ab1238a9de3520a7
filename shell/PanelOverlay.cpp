// The screen flow counts the overlays on screen; it is not told to open or close them, so its
// current panel and the back key stay as they are.
#include "shell/PanelOverlay.h"

#include "shell/SceneController.h"

void PanelOverlay::OnEnable() {
    if (SceneController* flow = SceneController::Instance()) ++flow->overlaysShown;
}

void PanelOverlay::OnDisable() {
    if (SceneController* flow = SceneController::Instance()) --flow->overlaysShown;
}
