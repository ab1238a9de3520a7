// The object goes in the first frame that starts with no time left, and is re-armed for its
// next showing.
#include "shell/AutoVisible.h"

#include "platform/Engine.h"

void AutoVisible::OnFrame() {
    if (to > 0) {
        to -= engine().deltaTime();
        return;
    }
    if (isAutoDestroy)
        engine().Destroy(object());
    else
        object().SetActive(false);
    to = timeOut;
}
