// No value is cached: every get reads the store afresh, so a write anywhere is seen at once.
// The promotion catalogue's text is kept in a file of its own beside the store: it can be
// large, and every flush of the store would rewrite it.
#include "shell/DataManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "shell/GameEnums.h"

namespace fs = std::filesystem;

namespace {

PreferenceStore& Store() {
    return Engine::Current().prefs;
}

void WriteInt(const std::string& key, int value, bool flush) {
    Store().SetInt(key, value);
    if (flush) Store().Flush();
}

fs::path CatalogueFile() {
    return Store().File().parent_path() / DataManager::APP_PROMOTION_FILE;
}

bool WriteCatalogue(const std::string& text) {
    std::string error;
    if (WriteFileAtomically(CatalogueFile(), text, error)) return true;
    Engine::Current().log.Write("Promotion catalogue not cached: " + error);
    return false;
}

// Earlier versions kept the text in the store. It moves to its file once; a file already
// there was written later, so it wins.
void MoveCatalogueOutOfStore() {
    PreferenceStore& store = Store();
    if (!store.Entries().contains(GameEnums::APP_PROMOTION)) return;
    std::error_code ec;
    if (!fs::exists(CatalogueFile(), ec) &&
        !WriteCatalogue(store.GetString(GameEnums::APP_PROMOTION, "")))
        return;
    store.Remove(GameEnums::APP_PROMOTION);
    store.Flush();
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
    MoveCatalogueOutOfStore();
    std::ifstream in(CatalogueFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void DataManager::AppPromotionData(const std::string& value) {
    MoveCatalogueOutOfStore();
    WriteCatalogue(value);
}
