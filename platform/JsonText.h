// Reads JSON from a whole text buffer with a nesting limit; failures come back as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Deeper texts are refused before a value is built: the values that follow are flat records,
// and a deep value costs stack wherever it is later copied or written.
inline constexpr int kJsonMaxDepth = 64;

namespace json_text_detail {

// A first pass that only counts nesting, so a refused text never builds a value.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Enter() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep = true;
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace json_text_detail

// The value of `text`, which must hold one JSON value and nothing after it; empty with a
// reason in `error` otherwise.
inline std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error,
                                               int maxDepth = kJsonMaxDepth) {
    try {
        json_text_detail::DepthCheck check(maxDepth);
        nlohmann::json::sax_parse(text.begin(), text.end(), &check,
                                  nlohmann::json::input_format_t::json, true);
        if (check.tooDeep) {
            error = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return std::nullopt;
        }
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}
