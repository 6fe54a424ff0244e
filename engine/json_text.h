// JSON text written straight from values, byte for byte as the JSON library's compact dump writes the
// same values (invalid UTF-8 replaced by U+FFFD, non-ASCII kept as it is): a large record is written
// without building its document first.
#pragma once
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace isle::engine {

// A quoted, escaped string.
void AppendJsonString(std::string& out, std::string_view s);
// As the library writes a double: shortest text that reads back, "1.0" for a whole number, "null"
// for what is not finite.
void AppendJsonDouble(std::string& out, double d);

template <class T>
void AppendJsonInteger(std::string& out, T v) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

}  // namespace isle::engine
