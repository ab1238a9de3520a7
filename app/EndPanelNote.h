// What the end panel says beyond the score: the best score, a new best, the highest level.
#pragma once

#include <functional>
#include <string>

#include "platform/Behaviour.h"

class SceneObject;
class UIText;

// On the canvas, which is always shown. The best score when a game starts is remembered, so a
// game that ends above it is marked as a new best.
class EndPanelNote : public Behaviour {
  public:
    SceneObject* panelBoard = nullptr;
    SceneObject* panelEndGame = nullptr;
    UIText* best = nullptr;  // the best score, and the highest level where the game has them
    UIText* newBest = nullptr;
    std::function<int()> highestLevel;  // unset when the game has no levels

    void OnFrame() override;
    // Due when a panel it follows has been shown or hidden since its last step.
    double SecondsUntilDue() const override;
    // A new game starts now (a restart keeps the board shown).
    void RememberBest();
    // Whether a game that ends with `score` beats the best it started with.
    static bool IsNewBest(int score, int bestNow, int bestAtStart);
    // The line under the score.
    static std::string BestLine(int best, int highestLevel);

  private:
    void Fill();
    bool boardShown_ = false;
    bool endShown_ = false;
    int bestAtStart_ = 0;
};
