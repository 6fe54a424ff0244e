#include "engine/json_text.h"
#include "engine/json_text_raw.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

namespace isle::engine {
namespace {

std::string LibraryText(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(JsonText, StringsAreWrittenAsTheLibraryWritesThem) {
    const std::string cases[] = {
        "",
        "plain text",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t",
        std::string("\x01\x1f\x7f", 3),
        std::string("nul \0 inside", 12),
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB4",  // two, three and four bytes
        "\x80",                                      // a lone continuation byte
        "\xC3",                                      // cut at the end
        "\xE2\x82",                                  // cut after two of three
        "\xE2\x82X",                                 // broken after two of three
        "\xC3" "A\xC3",                              // broken, then cut
        "\xE0\x80\x80",                              // overlong
        "\xC0\xAF \xC1\xBF",                         // overlong two-byte forms
        "\xED\xA0\x80",                              // a surrogate
        "\xF4\x90\x80\x80",                          // past U+10FFFF
        "\xF5\x80 \xFF",                             // never a lead byte
        "\xF0\x9F\x8C",                              // cut after three of four
        "\xF0\x9F\x8CZ\xF0\x9F\x8C\xB4",             // broken after three, then whole
        std::string(9, '\x01'),                      // every byte at its longest
    };
    for (const std::string& s : cases) {
        std::string out = "prefix:";
        AppendJsonString(out, s);
        EXPECT_EQ(out, "prefix:" + LibraryText(s)) << "bytes of length " << s.size();
        // Into memory of exactly the bound: the sanitizer catches a byte past it.
        auto room = std::make_unique<char[]>(JsonStringBound(s.size()));
        EXPECT_EQ(std::string(room.get(), WriteJsonString(room.get(), s)), LibraryText(s)) << "bytes of length " << s.size();
    }
}

TEST(JsonText, NumbersAreWrittenAsTheLibraryWritesThem) {
    const double doubles[] = {0.0, -0.0, 1.0, -2.0, 0.1, 1.0 / 3, 1e20, 1e21, 1e-7, 123456.789, 5e-324,
                              std::numeric_limits<double>::max(), 0.1f, 16777217.0,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double d : doubles) {
        std::string out;
        AppendJsonDouble(out, d);
        EXPECT_EQ(out, LibraryText(d)) << d;
    }
    const long long integers[] = {0, -1, 42, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()};
    for (long long v : integers) {
        std::string out;
        AppendJsonInteger(out, v);
        EXPECT_EQ(out, LibraryText(v));
    }
    std::string out;
    AppendJsonInteger(out, std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(out, LibraryText(std::numeric_limits<unsigned long long>::max()));
}

}  // namespace
}  // namespace isle::engine
