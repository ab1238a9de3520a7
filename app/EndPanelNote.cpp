// Reads the stored score and best score, which the games keep up to date at every move.
#include "app/EndPanelNote.h"

#include "platform/Drawables.h"
#include "platform/SceneObject.h"
#include "shell/DataManager.h"

// A score equal to the stored best counts, as the store may already hold this game's score; the
// best at the start tells a beaten record from a tied one. Starting from 120, a game ending on 150
// with 150 stored gives true, one ending on 120 gives false.
bool EndPanelNote::IsNewBest(int score, int bestNow, int bestAtStart) {
    return score > 0 && score >= bestNow && score > bestAtStart;
}

std::string EndPanelNote::BestLine(int best, int highestLevel) {
    std::string line = "Best " + std::to_string(best);
    if (highestLevel > 0) line += ", highest level " + std::to_string(highestLevel);
    return line;
}

void EndPanelNote::RememberBest() {
    bestAtStart_ = DataManager::HScore();
}

double EndPanelNote::SecondsUntilDue() const {
    bool board = panelBoard && panelBoard->activeInHierarchy();
    bool end = panelEndGame && panelEndGame->activeInHierarchy();
    return board != boardShown_ || end != endShown_ ? 0 : kNothingDue;
}

void EndPanelNote::OnFrame() {
    bool board = panelBoard && panelBoard->activeInHierarchy();
    bool end = panelEndGame && panelEndGame->activeInHierarchy();
    if (board && !boardShown_) RememberBest();
    // The shown states are saved only after both checks, so the note is filled once per showing,
    // not at every frame.
    if (end && !endShown_) Fill();
    boardShown_ = board;
    endShown_ = end;
}

void EndPanelNote::Fill() {
    int score = DataManager::Score(), bestNow = DataManager::HScore();
    // With no level source the level is 0, which BestLine leaves out.
    if (best) best->text = BestLine(bestNow, highestLevel ? highestLevel() : 0);
    if (newBest) newBest->object().SetActive(IsNewBest(score, bestNow, bestAtStart_));
}
