// Scene assembly: what an editor would keep in scene files.
#include "app/Scenes.h"

#include "platform/Controls.h"
#include "platform/Engine.h"

namespace {

void BuildCamera(Engine& engine) {
    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.Add<Camera>();
}

}  // namespace

void RegisterScenes(Engine& engine, const Settings&) {
    engine.RegisterScene("TetrisGame", [](Engine& e) { BuildCamera(e); });
    engine.RegisterScene("TesraGame", [](Engine& e) { BuildCamera(e); });
}
