// The one facade over the preference store: every key, its stored type, default and flush rule.
#pragma once

#include <string>

class DataManager {
  public:
    DataManager() = delete;

    static bool IsShowDemo();
    static void IsShowDemo(bool value);
    static bool isRemoveAds();
    static void isRemoveAds(bool value);
    static bool IsSoundOn();
    static void IsSoundOn(bool value);
    static bool IsLightOn();
    static void IsLightOn(bool value);
    // Stored inverted: 0 means a continue may still be offered.
    static bool CanContinue();
    static void CanContinue(bool value);
    static int Score();
    static void Score(int value);
    static int HScore();
    static void HScore(int value);
    static int ShowCross();
    static void ShowCross(int value);
    static std::string BoardData();
    static void BoardData(const std::string& value);
    // Kept in the file APP_PROMOTION_FILE beside the store, written at once.
    static std::string AppPromotionData();
    static void AppPromotionData(const std::string& value);

    static inline const std::string APP_PROMOTION_FILE = "app_promotion.json";

  private:
    static inline const std::string REMOVEADS = "REMOVEADS";
    static inline const std::string SOUND = "SOUND";
    static inline const std::string LIGHT = "LIGHT";
    static inline const std::string SCORE = "SCORE";
    static inline const std::string HSCORE = "HSCORE";
    static inline const std::string BOARD = "BOARD";
    static inline const std::string CONTINUE = "CONTINUE";
    static inline const std::string SHOWDEMO = "SHOWDEMO";
    static inline const std::string SHOW_CROSS = "SHOW_CROSS";
};
