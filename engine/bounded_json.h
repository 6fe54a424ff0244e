// JSON that comes from outside the process (request bodies, server answers): its size, nesting and key
// counts are checked on the text before anything is built, so a hostile text costs one pass over its
// bytes and no more memory than it already takes.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace isle::engine {

struct JsonLimits {
    size_t maxBytes = 8 * 1024 * 1024;
    size_t maxDepth = 64;
    // Members of any one object: ordered objects find each new key by a linear search.
    size_t maxKeys = 10'000;
    size_t maxValues = 500'000;  // values in the whole text, containers included
};

// A text beyond its limits; the message says which.
class JsonRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Why `text` exceeds `limits`, or empty when it may be parsed. Malformed text is left to the parser:
// the count is exact for every text the parser accepts.
std::string JsonLimitExceeded(std::string_view text, const JsonLimits& limits = {});

// Parses `text` (nlohmann's parse_error for malformed text, or a discarded value when exceptions are not
// allowed). The parser is a large template: compiled once here, not in every source that reads JSON.
template <class Json = nlohmann::json>
Json ParseJsonText(std::string_view text, bool allowExceptions = true);
template <>
nlohmann::json ParseJsonText<nlohmann::json>(std::string_view text, bool allowExceptions);
template <>
nlohmann::ordered_json ParseJsonText<nlohmann::ordered_json>(std::string_view text, bool allowExceptions);

// Parses `text`: throws JsonRefused beyond the limits and nlohmann's parse_error for malformed text.
template <class Json = nlohmann::json>
Json ParseBoundedJson(std::string_view text, const JsonLimits& limits = {}) {
    if (std::string why = JsonLimitExceeded(text, limits); !why.empty()) throw JsonRefused(why);
    return ParseJsonText<Json>(text);
}

// The same without exceptions: a discarded value (`is_discarded()`) for a text beyond the limits, with
// the reason in `why` when given, or for malformed text.
template <class Json = nlohmann::json>
Json TryParseBoundedJson(std::string_view text, std::string* why = nullptr, const JsonLimits& limits = {}) {
    std::string refused = JsonLimitExceeded(text, limits);
    if (!refused.empty()) {
        if (why) *why = std::move(refused);
        return Json(nlohmann::detail::value_t::discarded);
    }
    return ParseJsonText<Json>(text, false);
}

}  // namespace isle::engine
