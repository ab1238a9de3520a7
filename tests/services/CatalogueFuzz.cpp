// Random catalogue texts through the catalogue reader and the whole conversion with its icon
// cache. Usage: promotion_catalogue_fuzz [inputs] [seed]. Exits 1 on the first fault: a crash,
// a record that was not in the text, or a file outside the icon cache.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/JsonText.h"
#include "platform/WebLoader.h"
#include "services/AppPromotionData.h"
#include "services/GetAppPromotion.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Answers every address at once with a small picture.
struct AnyPictureLoader : WebLoader {
    std::shared_ptr<WebRequest> Get(const std::string& url) override {
        auto r = std::make_shared<WebRequest>(url, WebRequest::Kind::Bytes);
        // The request has succeeded before the caller receives it, so no download is ever pending
        // and a single frame is enough in RunOne.
        r->Succeed({'x'});
        return r;
    }
    std::shared_ptr<WebRequest> GetTexture(const std::string& url) override {
        auto r = std::make_shared<WebRequest>(url, WebRequest::Kind::Picture);
        auto picture = std::make_shared<Picture>();
        // One pixel needs exactly the four RGBA bytes set below; the sizes and the buffer must
        // agree.
        picture->width = picture->height = 1;
        picture->rgba = {1, 2, 3, 4};
        r->Succeed({'x'}, picture);
        return r;
    }
    std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) override {
        auto r = std::make_shared<WebRequest>(url, WebRequest::Kind::Png);
        r->Succeed({'p', 'n', 'g'});
        return r;
    }
};

// Kinds 6 and 7 wrap another value and recurse. From depth 4 on only kinds 0 to 5 can be drawn, so
// a leaf sits inside at most four wrappers and the recursion ends.
json RandomValue(std::mt19937& rng, int depth = 0) {
    // Path pieces, numbers as text and 2147483648, one past the largest 32-bit int. Each entry
    // must be valid UTF-8, because dump() throws on anything else; broken bytes are added later by
    // Mutate.
    static const char* kTexts[] = {"a",
                                   "../x",
                                   "a/b",
                                   "..",
                                   ".",
                                   "",
                                   "7",
                                   "-3",
                                   "2147483648",
                                   "three",
                                   "b\\c",
                                   "x y",
                                   "\xc3\xa9",
                                   "%2e%2e",
                                   "file:///etc/passwd",
                                   "https://a.b/c"};
    std::uniform_int_distribution<int> kind(0, depth > 3 ? 5 : 7);
    switch (kind(rng)) {
        case 0:
            return kTexts[rng() % std::size(kTexts)];
        case 1:
            return static_cast<int>(rng() % 2000) - 1000;
        case 2:
            return static_cast<double>(rng() % 1000) / 7.0;
        case 3:
            return nullptr;
        case 4:
            return rng() % 2 == 0;
        case 5:
            // The shift stays within 0 to 62, so the result is a positive int64. From a shift of
            // 31 on it no longer fits in 32 bits.
            return int64_t{1} << (rng() % 63);
        case 6:
            return json::array({RandomValue(rng, depth + 1)});
        default:
            return json{{"k", RandomValue(rng, depth + 1)}};
    }
}

// Builds a list of 0 to 5 elements that is mostly well formed, so that records get through the
// reader as well as being refused by it.
std::string RandomCatalogue(std::mt19937& rng) {
    static const char* kKeys[] = {"name", "link", "image", "full_image", "id", "package", "score"};
    json list = json::array();
    int n = static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) {
        json app = json::object();
        for (const char* key : kKeys) {
            if (rng() % 10 == 0) continue;  // a missing key now and then
            app[key] = rng() % 3 == 0 ? RandomValue(rng) : json("v" + std::to_string(rng() % 9));
        }
        // A score such as "v3" is not a number and would stop the conversion, so about half of the
        // scores present become 0 to 4.
        if (app.contains("score") && rng() % 2) app["score"] = static_cast<int>(rng() % 5);
        list.push_back(rng() % 12 == 0 ? RandomValue(rng) : app);
    }
    if (rng() % 15 == 0) return json{{"apps", list}}.dump();
    // The two lengths are drawn separately, so the brackets rarely balance; nesting reaches up to
    // 199 levels.
    if (rng() % 25 == 0) return std::string(rng() % 200, '[') + std::string(rng() % 200, ']');
    return list.dump();
}

// Makes 0 to 3 random edits in place. With 0 rounds, about one text in four, the catalogue goes
// through as it was built.
void Mutate(std::string& s, std::mt19937& rng) {
    static const std::string kAlphabet = "[]{}\":,0123456789-.eE nul\\/";
    // Returns 0 to n - 1. n must not be 0, or n - 1 would wrap round to the largest size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int rounds = static_cast<int>(pick(4));
    for (int i = 0; i < rounds; ++i) {
        // The position may equal the size. Insert and resize accept that; the cases that touch an
        // existing character check for it first.
        size_t at = s.empty() ? 0 : pick(s.size() + 1);
        switch (pick(5)) {
            case 0:
                if (at < s.size()) s[at] = kAlphabet[pick(kAlphabet.size())];
                break;
            case 1:
                if (at < s.size()) s[at] = static_cast<char>(pick(256));
                break;
            case 2:
                s.insert(at, 1, kAlphabet[pick(kAlphabet.size())]);
                break;
            case 3:
                // erase stops at the end of the string, so a count of up to 8 needs no check of
                // its own.
                if (at < s.size()) s.erase(at, 1 + pick(8));
                break;
            case 4:
                // The position is at most the size, so this can only cut the tail or leave the
                // text alone. At 0 the input becomes empty.
                s.resize(at);
                break;
        }
    }
}

// Returns false in every case, so a check can report and give its verdict in one return statement.
bool Fail(const std::string& why, const std::string& input) {
    std::fprintf(stderr, "fault: %s\ninput: %s\n", why.c_str(), input.c_str());
    return false;
}

// The cache may hold only "<plain name>.png" files in data/Apps.
bool CacheIsClean(const fs::path& root, const std::string& input) {
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        fs::path rel = fs::relative(entry.path(), root);
        // Only these two directories are passed over. Any other one reaches the icon test below
        // and fails it, since it is not a regular file.
        if (entry.is_directory() && (rel == "data" || rel == "data/Apps")) continue;
        if (rel == "prefs.json") continue;
        bool icon = rel.parent_path() == "data/Apps" && rel.extension() == ".png" &&
                    IsPlainName(rel.stem().string()) && entry.is_regular_file();
        if (!icon) return Fail("file outside the icon cache: " + rel.string(), input);
    }
    return true;
}

bool RunOne(TestWorld& world, const std::string& input) {
    // The reader alone: every record comes from one element of the text.
    std::string error;
    auto parsed = ParseJson(input, error);
    // Text that does not parse, or is not a list, counts as zero elements, so a single record made
    // from it is a fault.
    size_t elements = parsed && parsed->is_array() ? parsed->size() : 0;
    if (parsed && parsed->is_array())
        for (auto& element : *parsed) {
            AppPromotionData record;
            // Reading stops at the first element that is refused.
            if (!ReadAppPromotionData(element, record, error)) break;
        }
    // The whole conversion, with icons written to the cache.
    GetAppPromotion& catalogue = *GetAppPromotion::Instance();
    // Empty text leaves the list as it was, and Mutate can empty an input. Without this, records
    // of the previous input would be counted against zero elements.
    catalogue.listAppData.clear();
    catalogue.ConvertDataToAppData(input);
    world.Frames(1);
    // Takes the lines away after each input, so the log does not grow over thousands of runs.
    world.log.TakeLines();
    // Fewer records than elements is normal, since a refused element ends the conversion; only a
    // surplus is a fault.
    if (catalogue.listAppData.size() > elements) return Fail("more records than elements", input);
    return CacheIsClean(world.dir.path, input);
}

}  // namespace

int main(int argc, char** argv) {
    long inputs = argc > 1 ? std::atol(argv[1]) : 10000;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    // One generator drives both the building and the mutation of texts, so a fault is reached
    // again by passing the same seed and at least as many inputs.
    std::mt19937 rng(seed);
    TestWorld world;
    AnyPictureLoader web;
    fs::create_directories(world.dir.path / "data");
    // The data path lies inside the directory that CacheIsClean walks. An id such as "../x" that
    // escaped from data/Apps would land in data, still in view of the check.
    world.engine->services.persistentDataPath = world.dir.path / "data";
    world.engine->services.web = &web;
    for (long i = 0; i < inputs; ++i) {
        std::string input = RandomCatalogue(rng);
        Mutate(input, rng);
        if (!RunOne(world, input)) return 1;
    }
    std::printf("%ld catalogue texts, no fault\n", inputs);
    return 0;
}
