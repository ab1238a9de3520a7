// Every value is read by its text form, as the catalogue's writers expect numbers and text
// to be interchangeable (an id of 7 is the id "7").
#include "services/AppPromotionData.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

AppPromotionData::AppPromotionData(std::string id_, std::string name_, std::string package_,
                                   std::string image_, std::string fullImage_, std::string link_,
                                   int score_)
    : name(std::move(name_)),
      link(std::move(link_)),
      image(std::move(image_)),
      fullImage(std::move(fullImage_)),
      id(std::move(id_)),
      package(std::move(package_)),
      score(score_) {}

bool IsPlainName(const std::string& id) {
    return !id.empty() && id != "." && id != ".." &&
           std::none_of(id.begin(), id.end(), [](unsigned char c) {
               return c < 0x20 || c == 0x7f || c == '/' || c == '\\';
           });
}

namespace {

// A string as it is, a number in decimal, a boolean as true or false; false for the rest.
bool TextForm(const nlohmann::json& value, std::string& text) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            text = value.get<std::string>();
            return true;
        case nlohmann::json::value_t::number_integer:
            text = std::to_string(value.get<int64_t>());
            return true;
        case nlohmann::json::value_t::number_unsigned:
            text = std::to_string(value.get<uint64_t>());
            return true;
        case nlohmann::json::value_t::number_float:
        case nlohmann::json::value_t::boolean:
            text = value.dump();
            return true;
        default:
            return false;
    }
}

bool ParseScore(const std::string& text, int& score) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {  // from_chars takes a '-' sign only
        ++begin;
        if (begin != end && *begin == '-') return false;
    }
    auto [stop, ec] = std::from_chars(begin, end, score);
    return ec == std::errc() && stop == end;
}

// The start of a rejected value, enough for the log line.
std::string Excerpt(const std::string& text) {
    constexpr size_t kMax = 40;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

}  // namespace

bool ReadAppPromotionData(const nlohmann::json& element, AppPromotionData& record,
                          std::string& error) {
    if (!element.is_object()) {
        error = "an element is not an object";
        return false;
    }
    auto required = [&](const char* key, std::string& out) {
        auto it = element.find(key);
        if (it == element.end()) {
            error = std::string("an element lacks \"") + key + "\"";
            return false;
        }
        if (it->is_null()) {
            error = std::string("an element holds null for \"") + key + "\"";
            return false;
        }
        if (!TextForm(*it, out)) {
            error = std::string("an element holds no text for \"") + key + "\"";
            return false;
        }
        return true;
    };
    AppPromotionData r;
    if (!required("name", r.name) || !required("link", r.link) || !required("image", r.image))
        return false;
    // Optional: absent or null both mean the catalogue gives no large picture.
    if (auto it = element.find("full_image"); it != element.end() && !it->is_null()) {
        if (!TextForm(*it, r.fullImage)) {
            error = "an element holds no text for \"full_image\"";
            return false;
        }
    }
    std::string score;
    if (!required("id", r.id) || !required("package", r.package) || !required("score", score))
        return false;
    if (!ParseScore(score, r.score)) {
        error = "an element's score \"" + Excerpt(score) + "\" is not a 32-bit whole number";
        return false;
    }
    record = std::move(r);
    return true;
}
