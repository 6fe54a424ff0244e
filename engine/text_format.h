// Composite formatting of the game's texts in the .NET style ("{0:00}m {1:00}s", "{0:P1}", "#,###") and
// the UTC date patterns of file names and tables ("yyyyMMdd_HHmmss_fff", "d/M/yyyy"). Culture-invariant.
//
// Placeholders: "{index[,alignment][:format]}", "{{" and "}}" for braces. Formats by argument:
//   integers   "Dk" (zero-padded), "Fk", "Pk", custom ("0", "00", "#,###", "0.##", ...)
//   floating   "Fk", "Pk" ("50.0 %"), custom; "Dk" is an error. Rounding is half away from zero on
//              15 significant digits (7 for float), as the game's runtime formats.
//   text, bool the format is ignored (as string.Format does for non-formattable values)
//   UtcTime    custom date pattern ("{0:yyyy-MM-dd}")
// A bad text or a missing argument is an error result (TryFormat) or a logged error that leaves the
// format text as it stands (Format); it never throws.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace isle::engine {

// A UTC instant in milliseconds since 1970-01-01, formatted with date patterns.
struct UtcTime {
    int64_t ms = 0;
};

class FormatArg {
public:
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>)
            value_ = static_cast<int64_t>(v);
        else
            value_ = static_cast<uint64_t>(v);
    }
    FormatArg(bool v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(float v) : value_(FloatValue{v}) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(UtcTime v) : value_(v) {}

    struct FloatValue {
        float v;
    };
    using Value = std::variant<int64_t, uint64_t, double, FloatValue, bool, std::string, UtcTime>;
    const Value& value() const { return value_; }

private:
    Value value_;
};

struct FormatResult {
    std::string text;
    std::string error;  // empty when the text was formatted
    bool ok() const { return error.empty(); }
};

class TextFormat {
public:
    // Formats without logging; on error `text` is empty and `error` says why.
    static FormatResult TryFormat(std::string_view format, std::span<const FormatArg> args);

    // Formats; on error logs "TextFormat: ..." and returns the format text unchanged.
    static std::string FormatList(std::string_view format, std::span<const FormatArg> args);
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return FormatList(format, {});
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return FormatList(format, list);
        }
    }

    // One value with one format ("00", "F1", "#,###"), as value.ToString(format).
    static FormatResult TryFormatValue(const FormatArg& value, std::string_view format);

    // UTC milliseconds with a date pattern; empty text and an error log outside years 1 to 9999.
    static std::string FormatUtc(int64_t utcMs, std::string_view pattern);
    // The exact inverse: the whole text must match the pattern and name a real date and time.
    static std::optional<int64_t> ParseUtc(std::string_view text, std::string_view pattern);
};

}  // namespace isle::engine
