// The screen flow: start-up, menu, how-to-play, pause, continue offer, end panel, back key,
// sound and light switches, store links and the daily reminder.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/StateReporter.h"
#include "shell/PersistentSingleton.h"

class SceneObject;
class UIText;

class SceneController : public PersistentSingleton<SceneController>, public StateReporter {
  public:
    SceneObject* panelBoard = nullptr;
    SceneObject* panelMainMenu = nullptr;
    SceneObject* panelIngame = nullptr;
    SceneObject* panelPause = nullptr;
    SceneObject* panelContinue = nullptr;
    SceneObject* panelEndGame = nullptr;
    SceneObject* panelDemo = nullptr;
    SceneObject* scoreMainMenu = nullptr;
    UIText* scoreGameOver = nullptr;
    Color colorLightOn;
    Color colorLightOff;
    SceneObject* buttonSoundOn = nullptr;
    SceneObject* buttonSoundOff = nullptr;
    SceneObject* buttonSoundOnInGame = nullptr;
    SceneObject* buttonSOundOffInGame = nullptr;
    SceneObject* buttonLightOn = nullptr;
    SceneObject* buttonLightOff = nullptr;
    SceneObject* buttonLightOnIngame = nullptr;
    SceneObject* buttonLightOffIngame = nullptr;
    SceneObject* buttonPause = nullptr;
    SceneObject* currentPanel = nullptr;
    // Panels on screen outside the flow (PanelOverlay); the games take no input while any is.
    int overlaysShown = 0;

    void OnCreate() override {}  // its own, empty: never registered by the base
    void OnFirstFrame() override;
    void OnFrame() override;

    void Play();
    void Pause();
    void Resume();
    void Restart();
    void GameOver();
    void ShowGameOver();
    void EndGame();
    void ReturnToMainMenu();
    void ActivePanel(SceneObject* panel);
    void ChangeSound();
    void ChangeLight();
    void Rate();
    void GetMoreGame();

    void Report(nlohmann::json& state) const override;

  private:
    void SendNotification();
    void RefreshSound();
    void RefreshLight();
    void ShowBestScore();
};
