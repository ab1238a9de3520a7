// The board goes straight to the engine's preference store, not through DataManager.
#include "game2048/Utilities.h"

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace game2048 {

void Utilities::StoreLevel(const std::string& text) {
    PreferenceStore& prefs = Engine::Current().prefs;
    prefs.SetString(level, text);
    prefs.Flush();
}

}  // namespace game2048
