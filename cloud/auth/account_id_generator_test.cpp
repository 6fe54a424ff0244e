// The short account id: its digits from the digest value, its validity, display and clean forms.
#include "cloud/auth/account_id_generator.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace isle::cloud {
namespace {

// The cut keeps the leading digits, so 36^5 and 36^6 both come out as 100000: the seventh digit of
// 36^6 is dropped from the end. Small values are not padded with zeros: 35 stays the single
// character Z.
TEST(AccountIdGenerator, TheDigestValueIsWrittenInBase36AndCutToSixDigits) {
    const struct {
        uint32_t value;
        const char* id;
    } cases[] = {
        {60'466'176u, "100000"},     // 36^5
        {2'176'782'335u, "ZZZZZZ"},  // 36^6 - 1
        {2'176'782'336u, "100000"},  // 36^6: seven digits, the last one cut
        {4'294'967'295u, "1Z141Z"},  // 1Z141Z3
        {35u, "Z"},
        {0u, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(AccountIdGenerator::FromDigestValue(c.value), c.id) << c.value;
    EXPECT_FALSE(AccountIdGenerator::IsValidAccountId("0")) << "a digest of eight zero digits gives an id nobody can search";
}

TEST(AccountIdGenerator, AUserIdAlwaysGivesTheIdOfItsSha256AndAnEmptyOneGivesNone) {
    // SHA-256("abc") begins ba7816bf = 3128432319 = 1FQL5TF in base 36.
    EXPECT_EQ(AccountIdGenerator::GenerateAccountId("abc"), "1FQL5T");
    // Equal ids for two calls with one uid show that nothing random or kept between calls enters
    // the id.
    EXPECT_EQ(AccountIdGenerator::GenerateAccountId("user-7"), AccountIdGenerator::GenerateAccountId("user-7"));
    EXPECT_NE(AccountIdGenerator::GenerateAccountId("user-7"), AccountIdGenerator::GenerateAccountId("user-8"));
    engine::LogCapture log;
    EXPECT_EQ(AccountIdGenerator::GenerateAccountId(""), "");
    EXPECT_EQ(log.Count("Firebase UID is null or empty"), 1u);
}

// The table stands on both sides of the limits: three characters fail and four pass, eight pass
// and nine fail. Lower case, "-" and a space fail too, so typed text has to go through
// CleanAccountId before this check.
TEST(AccountIdGenerator, ValidIdsHaveFourToEightUpperCaseBase36Characters) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", false},      {"ABC", false},    {"ABCD", true},     {"ABCDEFGH", true},
        {"ABCDEFGHI", false}, {"abcd12", false}, {"AB-C12", false}, {"1Z141Z", true},
        {"AB C12", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AccountIdGenerator::IsValidAccountId(c.text), c.valid) << c.text;
}

// The hyphen goes before the last three characters: ABCDE is split after two, ABC123 after three.
// Each row is also cleaned again, which must return the stored id.
TEST(AccountIdGenerator, TheDisplayedFormSplitsTheIdAndCleaningGivesItBack) {
    const struct {
        const char* id;
        const char* shown;
    } cases[] = {{"", ""}, {"ABCD", "ABCD"}, {"ABCDE", "AB-CDE"}, {"ABC123", "ABC-123"}, {"Z", "Z"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AccountIdGenerator::FormatAccountIdForDisplay(c.id), c.shown) << c.id;
        EXPECT_EQ(AccountIdGenerator::CleanAccountId(c.shown), c.id) << c.shown;
    }
    EXPECT_EQ(AccountIdGenerator::CleanAccountId(" abc-123 "), "ABC123");
    EXPECT_EQ(AccountIdGenerator::CleanAccountId("a b-c"), "ABC");
}

}  // namespace
}  // namespace isle::cloud
