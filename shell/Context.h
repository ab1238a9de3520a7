// The run-time context shared by the games: visible world size, start-up flag, continue flag.
#pragma once

class Context {
  public:
    Context() = delete;

    static inline float screenW = 0;
    static inline float screenH = 0;
    static inline bool isInit = false;
    static inline bool canContinue = true;
    // Nothing writes it, so the delayed promotion panel counts from app start.
    static inline float timeStartGame = 0;

    static void Init();

  private:
    static void getScreenSize();
};
