// One promoted app, and the rules of the catalogue text that lists them.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct AppPromotionData {
    std::string name;
    std::string link;
    std::string image;
    std::string fullImage;
    std::string id;
    std::string package;
    int score = 0;

    AppPromotionData() = default;
    AppPromotionData(std::string id, std::string name, std::string package, std::string image,
                     std::string fullImage, std::string link, int score);
    friend bool operator==(const AppPromotionData&, const AppPromotionData&) = default;
};

// Whether `id` may name a file of the picture caches: not empty, no path separator, no
// control character, and neither "." nor "..". Anything else could reach outside the cache
// folders or make a file name no one can read.
bool IsPlainName(const std::string& id);

// Reads one element of the catalogue array. False with the reason in `error` when it is not
// an object, lacks a required key, holds null or a list or object for one, or has a score
// that is not a 32-bit decimal integer.
bool ReadAppPromotionData(const nlohmann::json& element, AppPromotionData& record,
                          std::string& error);
