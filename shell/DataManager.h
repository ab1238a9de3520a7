// The one facade over the preference store: every key, its stored type, default and flush rule.
#pragma once

#include <string>

// Settings (sound, light, remove-ads) and the promotion keys are shared by the whole app. The
// progress keys (score, best score, continue flag, how-to flag) belong to the game being
// played: each game keeps them in its own section, the key names prefixed with the section's
// name; the block puzzle's section has no prefix, so its keys read as they always have.
class DataManager {
  public:
    DataManager() = delete;

    // The section of the game in the loaded scene; the scene sets it.
    static inline std::string gameSection;
    // Makes `section` once, at start-up, from the unprefixed section: a store written when the
    // games shared their progress keeps it for every game (the best score becomes the best of
    // each). Does nothing once the section is made.
    static void CopySharedProgressTo(const std::string& section);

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
