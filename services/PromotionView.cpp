// The view never trusts a remembered catalogue position: the catalogue is shared, rebuilt by
// conversions and reordered by every view, so the record on display is looked up by value.
#include "services/PromotionView.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/AnalyticsLogger.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/WebLoader.h"
#include "services/GetAppPromotion.h"

namespace fs = std::filesystem;

namespace {

// Shows one app of the shared catalogue at a time, with its name, picture and button, and moves to
// another when its time is up. OnEnable makes a weighted first choice, OnFrame counts down and
// calls ChangeApp, and both lead to SetupData, which starts a sequence that loads the picture from
// the cache or the network. Since loads end late and in no fixed order, display_ numbers what is
// shown, and ShowPicture drops a picture whose number has passed.
std::string EventName(const char* prefix, std::string name) {
    // Only spaces change: showing "My Game" logs SHOW_My_Game.
    for (char& c : name)
        if (c == ' ') c = '_';
    return prefix + name;
}

void SendEvent(Engine& engine, const char* prefix, const std::string& name) {
    engine.services.analytics->LogEvent(EventName(prefix, name));
}

// Uniform in [0, n) for counts past the int range, from 30-bit draws with rejection.
int64_t Draw(Random& random, int64_t n) {
    if (n <= INT32_MAX) return random.Range(0, static_cast<int>(n));
    constexpr int64_t kSpan = int64_t{1} << 60;
    // The largest multiple of n within the span; values from there up are drawn again, or the low
    // remainders would come up more often. With a span of 16 and n = 3 the limit is 15, so 0 to 14
    // give each remainder five times and 15 is rejected.
    const int64_t limit = kSpan - kSpan % n;
    for (;;) {
        int64_t v = (int64_t{random.Range(0, 1 << 30)} << 30) | random.Range(0, 1 << 30);
        if (v < limit) return v % n;
    }
}

}  // namespace

std::vector<AppPromotionData>& PromotionView::Catalogue() const {
    return GetAppPromotion::Instance()->listAppData;
}

void PromotionView::OnCreate() {
    const auto& list = Catalogue();
    // Positions are noted once, at creation, and records with a score of zero or less get no
    // weight.
    for (size_t p = 0; p < list.size(); ++p)
        if (list[p].score > 0) scoreWeights_.emplace_back(static_cast<int>(p), list[p].score);
}

// Each valid entry of listAppID weighs 1 and each scored position weighs its score. With listAppID
// {0, 2}, position 1 scored 3 and three records, the total is 5: a draw of 0 gives position 0, 1
// gives position 2, and 2 to 4 give position 1.
int PromotionView::PickWeighted() const {
    // Positions past the end were made for a catalogue that has since been rebuilt.
    const int size = static_cast<int>(Catalogue().size());
    auto valid = [size](int p) { return p >= 0 && p < size; };
    int64_t total = 0;
    for (int p : listAppID)
        total += valid(p);
    for (auto [p, score] : scoreWeights_)
        if (valid(p)) total += score;
    if (total == 0) return -1;
    int64_t r = Draw(engine().random, total);
    // Validity is tested first, so a stale entry does not use up a step of r; it was not counted
    // in the total either.
    for (int p : listAppID)
        if (valid(p) && r-- == 0) return p;
    for (auto [p, score] : scoreWeights_) {
        if (!valid(p)) continue;
        if (r < score) return p;
        r -= score;
    }
    return -1;
}

void PromotionView::OnEnable() {
    if (Catalogue().empty()) return;
    int picked = PickWeighted();
    // Nothing can be picked, so the view is left as it was.
    if (picked < 0) return;
    currentDataIndex = picked;
    SetupData(Catalogue()[currentDataIndex]);
    timeOutApp = kSecondsPerApp;
}

// Tries the remembered position first, then searches for an equal record. Equality covers all
// fields, so a record rebuilt with only a new score counts as gone.
int PromotionView::Locate() const {
    const auto& list = Catalogue();
    if (currentDataIndex >= 0 && currentDataIndex < static_cast<int>(list.size()) &&
        list[currentDataIndex] == appData)
        return currentDataIndex;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == appData) return static_cast<int>(i);
    return -1;
}

// Zero asks for a frame at once: the shown record has left the catalogue, or its time is up and
// there is another to change to. A lone app whose time is up has nothing due.
double PromotionView::SecondsUntilDue() const {
    if (!showing_) return kNothingDue;
    if (Locate() < 0) return 0;
    if (timeOutApp > 0) return timeOutApp;
    return Catalogue().size() >= 2 ? 0 : kNothingDue;
}

void PromotionView::OnFrame() {
    if (!showing_) return;  // idle until a record of the catalogue is on display
    auto& list = Catalogue();
    int at = Locate();
    if (at < 0) {
        // A conversion took the record away: show another at once, or nothing.
        if (list.empty()) {
            Hide();
            return;
        }
        currentDataIndex = engine().random.Range(0, static_cast<int>(list.size()));
        SetupData(list[currentDataIndex]);
        timeOutApp = kSecondsPerApp;
        return;
    }
    // Other views may have moved the record, and ChangeApp erases at this position.
    currentDataIndex = at;
    if (timeOutApp > 0) {
        timeOutApp -= engine().deltaTime();
        return;
    }
    // A lone record stays on display with its time used up, so a second one joining the catalogue
    // brings a change on the next frame.
    if (list.size() >= 2) ChangeApp();
}

void PromotionView::ChangeApp() {
    auto& list = Catalogue();
    // Copied because SetupData overwrites appData. The shown record is out of the list during the
    // draw, so it cannot be drawn again, and then goes to the end: [A, B, C] showing B becomes [A,
    // C, B]. Needs at least two records and a current index, both ensured by OnFrame.
    AppPromotionData shown = appData;
    list.erase(list.begin() + currentDataIndex);
    currentDataIndex = engine().random.Range(0, static_cast<int>(list.size()));
    SetupData(list[currentDataIndex]);
    timeOutApp = kSecondsPerApp;
    list.push_back(std::move(shown));
}

void PromotionView::Hide() {
    showing_ = false;
    // Makes a load still under way stale, so it cannot put a picture back on the emptied view.
    ++display_;
    if (icon) icon->texture = nullptr;
    if (textName) textName->text.clear();
    if (button) button->SetActive(false);
}

void PromotionView::SetupData(const AppPromotionData& data) {
    Engine& e = engine();
    appData = data;
    showing_ = true;
    // Has to come before the sequences start, as they copy the number to recognise their own
    // display later.
    ++display_;
    SendEvent(e, "SHOW_", appData.name);
    dataPath = e.services.persistentDataPath.string();
    if (textName) textName->text = appData.name;
    fs::path file = e.services.persistentDataPath / CacheFolder() / (appData.id + ".png");
    filePath = file.string();
    e.log.Write("file Path :" + filePath);
    std::error_code ec;
    bool cacheable = IsPlainName(appData.id) && !dataPath.empty();
    // The id is checked before the disk is touched, so one holding path separators never leads to
    // a lookup. With the error code, a failed test counts as not cached instead of throwing.
    if (cacheable && fs::is_regular_file(file, ec))
        StartSequence(IEGetIconFromCache(appData.id));
    else
        StartSequence(IEGetIconFromServer(appData.id, PictureAddress(appData)));
}

void PromotionView::ShowPicture(unsigned display, std::shared_ptr<const Picture> picture) {
    if (display != display_) return;  // an earlier record's picture, finished late
    if (icon) icon->texture = std::move(picture);
    // The picture is set even while the button may not be shown.
    if (button && MayShowButton()) button->SetActive(true);
}

Sequence PromotionView::IEGetIconFromCache(std::string id) {
    Engine& e = engine();
    const unsigned display = display_;
    // A file address needs a full path, while the data path may be relative.
    std::string address =
        FileAddress(fs::absolute(e.services.persistentDataPath) / CacheFolder() / (id + ".png"));
    e.log.Write(address);
    auto request = e.services.web->GetTexture(address);
    co_await WaitForDownload(*request);
    if (!request->error().empty()) {
        e.log.Write(request->error());
        co_return;
    }
    ShowPicture(display, request->texture());
}

Sequence PromotionView::IEGetIconFromServer(std::string id, std::string link) {
    Engine& e = engine();
    const unsigned display = display_;
    if (!IsWebAddress(link)) co_return;
    auto request = e.services.web->GetTexture(link);
    co_await WaitForDownload(*request);
    // A failed load, or an answer that is no picture, leaves the cache and the view as they
    // were: a cached error page would stand for the picture for good.
    if (!request->error().empty()) co_return;
    const fs::path& data = e.services.persistentDataPath;
    if (IsPlainName(id) && !data.empty()) {
        fs::path folder = data / CacheFolder();
        std::error_code ec;
        fs::create_directories(folder, ec);
        fs::path file = folder / (id + ".png");
        // The view may have moved on during the download. The picture is still cached for later,
        // but filePath must keep naming the current record's file.
        if (display == display_) filePath = file.string();
        e.log.Write(file.string());
        const auto& bytes = request->data();
        std::string error;
        if (!WriteFileAtomically(
                file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                error))
            e.log.Write("Picture " + id + " not cached: " + error);
    }
    ShowPicture(display, request->texture());
}

void PromotionView::OnClick() {
    // A conversion can remove the record before OnFrame has replaced it; a click in between is
    // ignored.
    if (!showing_ || Locate() < 0) return;  // nothing of the catalogue is on display
    Engine& e = engine();
    SendEvent(e, "CLICK_", appData.name);
    e.services.urlOpener->Open(appData.link);
}
