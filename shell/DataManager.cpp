// No value is cached: every get reads the store afresh, so a write anywhere is seen at once.
// The promotion catalogue's text is kept in a file of its own beside the store: it can be
// large, and every flush of the store would rewrite it.
#include "shell/DataManager.h"

#include <filesystem>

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

// A progress key in the section of the game being played.
std::string Progress(const std::string& key) {
    return DataManager::gameSection + key;
}

// Far above what a catalogue may hold; the catalogue's reader refuses a text past its own cap.
constexpr size_t kMaxCatalogueFileBytes = 8 << 20;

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

void DataManager::CopySharedProgressTo(const std::string& section) {
    // The section's best score, written even when it is 0, marks the section as made.
    if (Store().Entries().contains(section + HSCORE)) return;
    for (const auto& key : {SCORE, CONTINUE, SHOWDEMO})
        if (Store().Entries().contains(key)) Store().SetInt(section + key, Store().GetInt(key, 0));
    Store().SetInt(section + HSCORE, Store().GetInt(HSCORE, 0));
}

bool DataManager::IsShowDemo() {
    return Store().GetInt(Progress(SHOWDEMO), 0) != 0;
}
void DataManager::IsShowDemo(bool value) {
    WriteInt(Progress(SHOWDEMO), value ? 1 : 0, true);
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
    return Store().GetInt(Progress(CONTINUE), 0) == 0;
}
void DataManager::CanContinue(bool value) {
    WriteInt(Progress(CONTINUE), value ? 0 : 1, false);
}

int DataManager::Score() {
    return Store().GetInt(Progress(SCORE), 0);
}
void DataManager::Score(int value) {
    WriteInt(Progress(SCORE), value, true);
}

int DataManager::HScore() {
    return Store().GetInt(Progress(HSCORE), 0);
}
void DataManager::HScore(int value) {
    WriteInt(Progress(HSCORE), value, true);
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
    std::string text, error;
    FileRead read = ReadRegularFile(CatalogueFile(), kMaxCatalogueFileBytes, text, error);
    if (read == FileRead::Read) return text;
    if (read != FileRead::Missing)
        Engine::Current().log.Write("Promotion catalogue cache not read: " + error);
    return "";
}
void DataManager::AppPromotionData(const std::string& value) {
    MoveCatalogueOutOfStore();
    WriteCatalogue(value);
}
