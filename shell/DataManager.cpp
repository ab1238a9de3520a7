// No value is cached: every get reads the store afresh, so a write anywhere is seen at once.
#include "shell/DataManager.h"

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "shell/GameEnums.h"

namespace {

PreferenceStore& Store() {
    return Engine::Current().prefs;
}

void WriteInt(const std::string& key, int value, bool flush) {
    Store().SetInt(key, value);
    if (flush) Store().Flush();
}

}  // namespace

bool DataManager::IsShowDemo() {
    return Store().GetInt(SHOWDEMO, 0) != 0;
}
void DataManager::IsShowDemo(bool value) {
    WriteInt(SHOWDEMO, value ? 1 : 0, true);
}

bool DataManager::isRemoveAds() {
    return Store().GetInt(REMOVEADS, 0) != 0;
}
void DataManager::isRemoveAds(bool value) {
    WriteInt(REMOVEADS, value ? 1 : 0, true);
}

bool DataManager::IsSoundOn() {
    return Store().GetInt(SOUND, 1) == 1;
}
void DataManager::IsSoundOn(bool value) {
    WriteInt(SOUND, value ? 1 : 0, true);
}

bool DataManager::IsLightOn() {
    return Store().GetInt(LIGHT, 1) == 1;
}
void DataManager::IsLightOn(bool value) {
    WriteInt(LIGHT, value ? 1 : 0, true);
}

bool DataManager::CanContinue() {
    return Store().GetInt(CONTINUE, 0) == 0;
}
void DataManager::CanContinue(bool value) {
    WriteInt(CONTINUE, value ? 0 : 1, false);
}

int DataManager::Score() {
    return Store().GetInt(SCORE, 0);
}
void DataManager::Score(int value) {
    WriteInt(SCORE, value, true);
}

int DataManager::HScore() {
    return Store().GetInt(HSCORE, 0);
}
void DataManager::HScore(int value) {
    WriteInt(HSCORE, value, true);
}

int DataManager::ShowCross() {
    return Store().GetInt(SHOW_CROSS, 0);
}
void DataManager::ShowCross(int value) {
    WriteInt(SHOW_CROSS, value, true);
}

std::string DataManager::BoardData() {
    return Store().GetString(BOARD, "");
}
void DataManager::BoardData(const std::string& value) {
    Store().SetString(BOARD, value);
}

std::string DataManager::AppPromotionData() {
    return Store().GetString(GameEnums::APP_PROMOTION, "");
}
void DataManager::AppPromotionData(const std::string& value) {
    Store().SetString(GameEnums::APP_PROMOTION, value);
}
