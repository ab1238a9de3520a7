// The continue a lost game buys with a rewarded video, the same for every game: the video is
// asked of the ad service, and its outcome either grants the continue or ends the game.
#pragma once

#include <functional>

#include "shell/AdService.h"

class Behaviour;
class Engine;

class ContinueOffer {
  public:
    ContinueOffer() = delete;

    // Bound to the accept control: shows the video and hands its outcome to `handleResult`,
    // unless `game` is gone by then (the ad service outlives scenes).
    static void ContinueWithAds(Behaviour& game, std::function<void(ShowResult)> handleResult);
    // Finished: no second continue in this game, `grant` (the game empties part of its board
    // and stores itself), and the open panel closes. Any other outcome ends the game.
    static void HandleResult(Engine& engine, ShowResult result, const std::function<void()>& grant);
};
