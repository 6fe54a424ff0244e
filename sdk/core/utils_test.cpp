// SDK utilities: ad type names, UTC offsets, URI reads and the masked request log.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Checks the URI and utility helpers on fixed inputs, mostly as tables of input and expected
// result. The ad type, offset, locale and URI tests call static functions and need no runtime. The
// request log test builds a RequestInfo, captures what the logger writes and searches the line for
// what must and must not appear.
TEST(Utils, GetAdTypeReadsTheTableCaseInsensitively) {
    struct Case {
        const char* text;
        std::optional<AdType> type;
    } cases[] = {
        {"Rewarded_Video", AdType::videoReward}, {"reward", AdType::videoReward},
        {"INTER", AdType::interstitial},         {"leader", AdType::banner},
        {"banner300x250", AdType::banner300x250}, {"Interstitial_Reward", AdType::interstitialReward},
        {"AppOpenAd", AdType::appOpenAd},        {"native_ad", AdType::native},
        {"mrec", AdType::MREC},                  {"OfferWall", AdType::offerWall},
        {"collapsible_banner", AdType::collapsibleBanner},
        {"", std::nullopt},                      {"popup", std::nullopt},
    };
    // The input is streamed into the message because EXPECT_EQ lets the loop go on, and a failure
    // would not otherwise say which row it came from.
    for (const auto& c : cases) EXPECT_EQ(Utils::GetAdType(c.text), c.type) << c.text;
}

TEST(Utils, UtcOffsetDropsTheFractionOfAnHour) {
    EXPECT_EQ(Utils::UtcOffsetString(5 * 60 + 30), "5");
    // -210 / 60 is cut to -3; rounding down would give -4.
    EXPECT_EQ(Utils::UtcOffsetString(-(3 * 60 + 30)), "-3");
    EXPECT_EQ(Utils::UtcOffsetString(7 * 60), "7");
    // Less than an hour west gives "0", without a minus sign.
    EXPECT_EQ(Utils::UtcOffsetString(-30), "0");
}

TEST(Utils, CountryFromLocaleTakesTheRegion) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // The empty results cover names without a separator, a region of three characters and one with
    // a digit in it.
    const Case cases[] = {{"en_US.UTF-8", "US"}, {"pt_br", "BR"}, {"de_DE@euro", "DE"}, {"fr-CA", "CA"},
                          {"C", ""},           {"POSIX", ""},    {"", ""},             {"es_419", ""},
                          {"en_U1", ""}};
    for (const auto& c : cases) EXPECT_EQ(Utils::CountryFromLocale(c.locale), c.country) << c.locale;
}

TEST(UriExtension, QueryAndBaseUrl) {
    EXPECT_EQ(UriExtension::GetQuery("http://a.example/x"), "");
    EXPECT_EQ(UriExtension::GetQuery("http://a.example/x?a=1&b=two"), "a=1&b=two");
    // %20 and %2B come back as a space and a plus, so an encoded plus is not mistaken for a space.
    EXPECT_EQ(UriExtension::GetQueryParamValue("http://a.example/x?a=1&b=t%20w%2Bo", "b"), "t w+o");
    EXPECT_EQ(UriExtension::GetQueryParamValue("http://a.example/x?a=1", "c"), std::nullopt);
    // The host is lowered, and port 8443, the query and the fragment are gone.
    EXPECT_EQ(UriExtension::GetBaseUrl("https://A.example:8443/api/v?q=1#f"), "https://a.example/api/v");
    EXPECT_EQ(UriExtension::BuildQuery({{"appId", "isle app"}, {"deviceId", "a&b=c/é"}}),
              "?appId=isle%20app&deviceId=a%26b%3Dc%2F%C3%A9");
    // In order: two texts without "://", a foreign scheme, an empty host, a port above 65535, user
    // info, and a blank in the host.
    for (const char* bad : {"", "a.example/x", "ftp://a.example", "http://", "http://a.example:99999/",
                            "http://user@a.example/", "http://a b/"}) {
        EXPECT_FALSE(Uri::Parse(bad).has_value()) << bad;
    }
    auto u = Uri::Parse("http://127.0.0.1:8080");
    // ASSERT stops the test here, before an empty optional would be dereferenced.
    ASSERT_TRUE(u);
    EXPECT_EQ(u->port, 8080);
    EXPECT_EQ(u->path, "/");
}

TEST(LogUtil, RequestLineOnlyWithRuntimeLoggingAndWithoutSecrets) {
    // "token" is caught by its name, but "mail" is not a secret name, so that value must be caught
    // by its decoded shape.
    RequestInfo request("http://a.example/api/user?userId=7&token=abc&mail=x%40y.com", "POST");
    // Two fields are secret by name and the nested note by its value; "level" must survive.
    request.SetBodyRaw(R"({"email":"me@home.org","pushToken":"tok","nested":{"note":"a@b.co"},"level":3})");
    {
        engine::LogCapture capture;
        LogUtil::LogRequestInfo(false, request, 200);
        EXPECT_TRUE(capture.Lines().empty());
    }
    engine::LogCapture capture;
    LogUtil::LogRequestInfo(true, request, 200);
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string line = capture.Lines()[0].text;
    EXPECT_NE(line.find("userId=7"), std::string::npos);
    EXPECT_NE(line.find(": 200 send "), std::string::npos);
    EXPECT_NE(line.find("\"level\":3"), std::string::npos);
    // The quote after "tok" keeps the search from hitting the parameter name "token", which stays
    // in the url.
    for (const char* secret : {"abc", "x%40y.com", "me@home.org", "tok\"", "a@b.co"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
    // A body that is not JSON is summed up by its size.
    RequestInfo raw("http://a.example/x", "POST");
    raw.SetBodyRaw("plain text");
    capture.Clear();
    LogUtil::LogRequestInfo(true, raw, 500);
    EXPECT_TRUE(capture.Contains("<10 bytes>"));
}

}  // namespace
}  // namespace isle::sdk
