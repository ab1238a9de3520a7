// Panels are shown and hidden; at most one is open through ActivePanel at a time.
#include "shell/SceneController.h"

#include <string>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/NotificationScheduler.h"
#include "platform/UrlOpener.h"
#include "shell/AdService.h"
#include "shell/Context.h"
#include "shell/DataManager.h"
#include "shell/SoundManager.h"

namespace {

// Runs a scene's screens by switching objects on and off. ActivePanel swaps the single panel
// remembered in currentPanel, while Show switches objects such as panelBoard or panelDemo directly
// and leaves currentPanel alone. The sound and light switches write their setting through
// DataManager first and then redraw from it, so the buttons follow the stored value. Show and
// SetText skip null, so a scene may leave the fields passed to them unset.
void Show(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(UIText* text, int value) {
    if (text) text->text = std::to_string(value);
}

// The first shown UI text on the object or below it.
UIText* FirstText(SceneObject* o) {
    return o ? o->GetInChildren<UIText>() : nullptr;
}

}  // namespace

void SceneController::OnFirstFrame() {
    Context::Init();
    AdService::Get().ShowBanner();
    RefreshSound();
    // A stored dark look is the player's choice: shown from the start, the switches in step.
    RefreshLight();
    ShowBestScore();
    // SendNotification uses identifier 1 too, so each start withdraws the old reminder and sets a
    // new one a full day ahead.
    engine().services.notifications->Cancel(1);
    SendNotification();
}

void SceneController::OnFrame() {
    const FrameInput& input = engine().input();
    // Both keys are ignored while the how-to panel is up; its own Complete is what moves on to the
    // game.
    if (panelDemo && panelDemo->activeInHierarchy()) return;
    if (input.KeyDown("back")) {
        // Back closes whichever panel is current, or opens the pause panel if there is none. The
        // return below lets back win when both keys go down in one frame.
        ActivePanel(currentPanel ? nullptr : panelPause);
        return;
    }
    // A controller's Start pauses a game in play and resumes a paused one, nothing else.
    if (!input.KeyDown("pause")) return;
    // With panelContinue open, for example, currentPanel is neither panelPause nor null, so Start
    // does nothing and the offer stays.
    if (currentPanel == panelPause)
        Resume();
    else if (!currentPanel && overlaysShown == 0 && panelBoard && panelBoard->activeInHierarchy())
        Pause();
}

void SceneController::ShowBestScore() {
    SetText(FirstText(scoreMainMenu), DataManager::HScore());
}

// Null just closes the current panel. The old one is hidden before the new one is shown, so
// passing the panel that is already open leaves it shown.
void SceneController::ActivePanel(SceneObject* panel) {
    if (currentPanel) currentPanel->SetActive(false);
    if (panel) panel->SetActive(true);
    currentPanel = panel;
}

// The first game passes through here twice: the first call finds the flag unset, stores it and
// shows panelDemo, then PanelDemo::Complete calls Play again and the upper branch opens the board.
void SceneController::Play() {
    Show(scoreMainMenu, false);
    if (DataManager::IsShowDemo()) {
        Show(panelMainMenu, false);
        Show(panelBoard, true);
        Show(panelIngame, true);
        ActivePanel(nullptr);
        return;
    }
    DataManager::IsShowDemo(true);  // stored before the panel is seen
    Show(panelMainMenu, false);
    Show(panelDemo, true);
}

void SceneController::Pause() {
    ActivePanel(panelPause);
}

void SceneController::Resume() {
    ActivePanel(nullptr);
}

void SceneController::Restart() {
    ActivePanel(nullptr);
}

// The continue offer needs both a loaded reward video and canContinue; otherwise the game ends at
// once through ShowGameOver.
void SceneController::GameOver() {
    if (AdService::Get().isVideoRewardReady() && Context::canContinue) {
        ActivePanel(panelContinue);
        return;
    }
    ShowGameOver();
}

void SceneController::ShowGameOver() {
    SetText(scoreGameOver, DataManager::Score());
    ActivePanel(panelEndGame);
    AdService::Get().ShowInterstitialAds();
    // Allows the next game its own continue offer.
    Context::canContinue = true;
}

void SceneController::EndGame() {
    AdService::Get().ShowInterstitialAds();
    ActivePanel(panelEndGame);
}

void SceneController::ReturnToMainMenu() {
    Show(panelBoard, false);
    ActivePanel(panelMainMenu);
    // FirstText finds only shown texts, so the score object must be switched on before
    // ShowBestScore looks for its text.
    Show(scoreMainMenu, true);
    ShowBestScore();
    Show(panelIngame, false);
}

void SceneController::ChangeSound() {
    // Stored before the refresh, because RefreshSound and the SoundManager it calls both read the
    // setting back.
    DataManager::IsSoundOn(!DataManager::IsSoundOn());
    RefreshSound();
}

void SceneController::RefreshSound() {
    Show(buttonSoundOn, DataManager::IsSoundOn());
    Show(buttonSoundOnInGame, DataManager::IsSoundOn());
    Show(buttonSoundOff, !DataManager::IsSoundOn());
    Show(buttonSOundOffInGame, !DataManager::IsSoundOn());
    SoundManager::Instance()->RefreshSound();
}

void SceneController::ChangeLight() {
    DataManager::IsLightOn(!DataManager::IsLightOn());
    RefreshLight();
}

void SceneController::RefreshLight() {
    bool on = DataManager::IsLightOn();
    Show(buttonLightOn, on);
    Show(buttonLightOnIngame, on);
    Show(buttonLightOff, !on);
    Show(buttonLightOffIngame, !on);
    if (Camera* camera = engine().mainCamera())
        camera->backgroundColor = on ? colorLightOn : colorLightOff;
}

void SceneController::Rate() {
    engine().services.urlOpener->Open("market://details?id=" + engine().services.packageId);
}

void SceneController::GetMoreGame() {
    engine().services.urlOpener->Open(engine().services.storeUrl);
}

void SceneController::SendNotification() {
    LocalNotification n;
    n.identifier = 1;
    n.delaySeconds = 24 * 60 * 60;
    n.title = "2048";
    n.message = "Come back and continue your game";
    n.ticker = "Ticker";
    n.sound = n.vibrate = n.light = true;
    n.smallIcon = "star";
    n.smallIconColor = {0, 0.5f, 0, 1};
    n.largeIcon = "app_icon";
    engine().services.notifications->Schedule(n);
}

// Panels the scene leaves unset are omitted. A panel counts as shown only if its parents are
// active too, so an open panel under a hidden parent reports false.
void SceneController::Report(nlohmann::json& state) const {
    const std::pair<const char*, SceneObject*> panels[] = {
        {"panelBoard", panelBoard},       {"panelMainMenu", panelMainMenu},
        {"panelIngame", panelIngame},     {"panelPause", panelPause},
        {"panelContinue", panelContinue}, {"panelEndGame", panelEndGame},
        {"panelDemo", panelDemo},         {"scoreMainMenu", scoreMainMenu}};
    nlohmann::json shown = nlohmann::json::object();
    nlohmann::json current = nullptr;
    for (auto& [name, panel] : panels) {
        if (!panel) continue;
        shown[name] = panel->activeInHierarchy();
        if (panel == currentPanel) current = name;
    }
    // An open panel that is not in the table is reported by its object's own name; null is left to
    // mean that no panel is open.
    if (currentPanel && current.is_null()) current = currentPanel->name;
    state["panels"] = shown;
    state["currentPanel"] = current;
    state["context"] = {{"canContinue", Context::canContinue},
                        {"isInit", Context::isInit},
                        {"screenW", Context::screenW},
                        {"screenH", Context::screenH}};
}
