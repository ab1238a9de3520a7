// Closing hides the panel's own object, which also stops its countdown until it is shown again.
#include "services/PanelPromotion.h"

#include "platform/SceneObject.h"

void PanelPromotion::Close() {
    object().SetActive(false);
}
