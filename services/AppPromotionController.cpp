// The remote switch is read at every loaded picture, so a fetch that turns it on shows the
// button at the next change of app.
#include "services/AppPromotionController.h"

#include "shell/DataManager.h"

bool AppPromotionController::MayShowButton() const {
    return DataManager::ShowCross() == 1;
}
