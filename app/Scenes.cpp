// Scene assembly: what an editor would keep in scene files.
#include "app/Scenes.h"

#include "app/Games.h"
#include "app/ShellScene.h"
#include "platform/Engine.h"
#include "shell/DataManager.h"

void RegisterScenes(Engine& engine, const Settings&) {
    for (const Game& game : Games()) {
        if (!game.look.progressSection.empty())
            DataManager::CopySharedProgressTo(game.look.progressSection);
        const Game& other = OtherGame(game.scene);
        engine.RegisterScene(game.scene, [&game, link = OtherGameLink{other.look.title, other.load},
                                          buildBoard = game.prepare()](Engine& e) {
            ShellScene shell = BuildShell(e, game.look, link);
            buildBoard(e, shell);
        });
    }
}
