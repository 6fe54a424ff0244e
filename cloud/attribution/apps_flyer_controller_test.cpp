// The attribution reports against a recording service: the milestones of 3, 7 and 12 paid impressions
// with their own sums across a restart, the purchase's revenue share in exact decimals, and the
// analytics' calls arriving through the start-up's wiring.
#include "cloud/attribution/apps_flyer_controller.h"

#include <charconv>

#include "cloud/cloud_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "shop/ads_controller.h"
#include "shop/max_ads_controller.h"

namespace isle::cloud {
namespace {

std::string Value(const hosted::AttributionEvent& e, const std::string& key) {
    for (const auto& [k, v] : e.values)
        if (k == key) return v;
    return "<none>";
}

// Runs the controller inside the started cloud fixture, with a player whose level every expected
// event can name.
struct Attribution : CloudFixture {
    std::shared_ptr<data::GameData> player = std::make_shared<data::GameData>();
    data::DataWrapperInfo info;

    void SetUp() override { Begin(); }
    // Serves both as the set-up and as the restart in the middle of a test. The player object is
    // kept from one call to the next, so only what the preferences hold can carry the ad count and
    // sums over.
    void Begin() {
        Make();
        Start();
        Run(0.2f);
        player->level = 4;
        info.Initialize(player);
        // Drops whatever the start-up sent, so the tests count events from an empty list.
        attribution->events.clear();
    }
    // Fetched on each call rather than kept, since a restart may replace the controller. It is
    // dereferenced without a test, so call it only after Begin.
    static AppsFlyerController& Af() { return *AppsFlyerController::Instance(); }
    // Impression i earns i cents, so each sum tells which impressions it holds.
    void Impressions(int from, int to) {
        // Both ends are included: Impressions(4, 6) sends 0.04, 0.05 and 0.06.
        for (int i = from; i <= to; ++i) {
            hosted::MediationAdInfo info{"unit-r", "REWARDED", "net", "energy", i / 100.0};
            // Sent through the ad hub's link and not straight to the controller, so the wiring is
            // under test as well.
            shop::MediationLinks::Get().LogWatchAmountAds(info);
        }
    }
    // "name revenue total" per event, taken.
    std::vector<std::string> Taken() {
        std::vector<std::string> out;
        // The exchange empties the recorded list, so each call returns only the events since the
        // one before.
        for (const auto& e : std::exchange(attribution->events, {}))
            out.push_back(e.name + " " + Value(e, "revenue") + " " + Value(e, "total_ads_watched"));
        return out;
    }
};

// Adds floats one at a time from zero, in the controller's own order, so the rounding matches to
// the last bit. A closed formula or a sum in double could print different digits.
float Cents(int from, int to) {
    float s = 0;
    for (int i = from; i <= to; ++i) s += static_cast<float>(i / 100.0);
    return s;
}
// Uses the same shortest form as the controller, since the revenues are compared as text.
std::string Text(float f) {
    char t[32];
    auto [end, ec] = std::to_chars(t, t + sizeof t, f);
    return std::string(t, end);
}

TEST_F(Attribution, EachMilestoneReportsItsOwnLastImpressionsAndTheCountAndSumsSurviveARestart) {
    // Counts 1 and 2 are multiples of no milestone, so the sums grow and nothing is sent.
    Impressions(1, 2);
    EXPECT_TRUE(Taken().empty());
    Impressions(3, 3);
    ASSERT_EQ(attribution->events.size(), 1u);
    const auto first = attribution->events[0];
    // The comparison covers the order too: revenue comes last because it is appended only when a
    // milestone is reached.
    EXPECT_EQ(first.values, (std::vector<std::pair<std::string, std::string>>{{"level", "4"},
                                                                             {"ad_source", "net"},
                                                                             {"ad_unit", "unit-r"},
                                                                             {"ad_format", "REWARDED"},
                                                                             {"placement", "energy"},
                                                                             {"currency", "USD"},
                                                                             {"total_ads_watched", "3"},
                                                                             {"revenue", Text(Cents(1, 3))}}));
    Taken();
    Impressions(4, 9);
    // Milestone 3 reports at counts 6 and 9 with three impressions each. Its resets leave the sum
    // of 7 alone, which at count 7 still holds impressions 1 to 7.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"ads_view_count_3 " + Text(Cents(4, 6)) + " 6",
                                                 "ads_view_count_7 " + Text(Cents(1, 7)) + " 7",
                                                 "ads_view_count_3 " + Text(Cents(7, 9)) + " 9"}));
    // A restart in between: the count and the three sums come back from the preferences.
    rt->prefs().Save();
    Begin();
    Impressions(10, 12);
    // Count 12 is a multiple of 3 and of 12. The sum for 12 spans the restart, holding impressions
    // 1 to 9 from before it and 10 to 12 from after.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"ads_view_count_3 " + Text(Cents(10, 12)) + " 12",
                                                 "ads_view_count_12 " + Text(Cents(1, 12)) + " 12"}));
    Impressions(13, 21);
    // The report at 14 starts from impression 8, which came before the restart. At 21 both 3 and 7
    // report, each with its own revenue.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"ads_view_count_7 " + Text(Cents(8, 14)) + " 14",
                                                 "ads_view_count_3 " + Text(Cents(13, 15)) + " 15",
                                                 "ads_view_count_3 " + Text(Cents(16, 18)) + " 18",
                                                 "ads_view_count_3 " + Text(Cents(19, 21)) + " 21",
                                                 "ads_view_count_7 " + Text(Cents(15, 21)) + " 21"}));
    // 84 is the least common multiple of 3, 7 and 12, so it is the first count at which all three
    // report.
    Impressions(22, 84);
    const auto last = Taken();
    ASSERT_GE(last.size(), 3u);
    // The last three events come in the order of MILESTONES, each with its own sum in the shared
    // event.
    EXPECT_EQ(std::vector<std::string>(last.end() - 3, last.end()),
              (std::vector<std::string>{"ads_view_count_3 " + Text(Cents(82, 84)) + " 84",
                                        "ads_view_count_7 " + Text(Cents(78, 84)) + " 84",
                                        "ads_view_count_12 " + Text(Cents(73, 84)) + " 84"}));
    // Each milestone's report goes to the analytics too.
    int analyticsReports = 0;
    // rfind with position 0 can match only at the start of the name, so this counts names with
    // that prefix.
    for (const auto& e : analytics->events) analyticsReports += e.name.rfind("ads_view_count_", 0) == 0;
    EXPECT_GT(analyticsReports, 3);
    Af().LogWatchAmountAds(nullptr);
    EXPECT_EQ(rt->prefs().GetInt(AppsFlyerController::COUNT_ADS_REWARD), 84) << "no impression, no count";
}

TEST_F(Attribution, ThePurchaseReportsItsShareOfThePriceInExactDecimals) {
    // The results keep at most five decimals and no zero before the point. 1.2345678 x 0.7 =
    // 0.86419746 rounds to .86420 and prints as .8642; 0.00007 x 0.5 = 0.000035 is a tie and goes
    // up to .00004; 0.0000007 rounds to nothing and gives an empty text.
    struct Case {
        const char* price;
        float share;
        const char* revenue;
    } cases[] = {{"0.99", 0.7f, ".693"},     {"4.99", 0.7f, "3.493"},   {"1.2345678", 0.7f, ".8642"},
                 {"0", 0.7f, ""},            {"1.2345678", 1, "1.23457"}, {"19.99", 1, "19.99"},
                 {"0.000001", 0.7f, ""},     {"0.00007", 0.5f, ".00004"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + std::to_string(c.share));
        rt->prefs().SetFloat(AppsFlyerController::IN_APP_PROCESSED_PERCENT, c.share);
        // The purchase enters through the analytics, so its forwarding to the attribution
        // controller is covered too.
        Cloud()->LogInAppPurchase({"isle.tier_1", "Consumable", *hosted::Decimal::Parse(c.price), "EUR", "t"}, "gem_1", "shop");
        ASSERT_EQ(attribution->events.size(), 1u);
        // Taking the event out leaves the list empty, which the next case's count of one relies
        // on.
        const auto e = std::exchange(attribution->events, {})[0];
        EXPECT_EQ(e.name, "af_iap");
        EXPECT_EQ(e.values, (std::vector<std::pair<std::string, std::string>>{
                                {"af_content_id", "isle.tier_1"}, {"af_revenue", c.revenue}, {"af_currency", "EUR"}}));
    }
    // With the key gone the read falls back to DEFAULT_PROCESSED_PERCENT, 0.7.
    rt->prefs().DeleteKey(AppsFlyerController::IN_APP_PROCESSED_PERCENT);
    EXPECT_EQ(Af().GetAppsflyerRevenue(*hosted::Decimal::Parse("0.99")), ".693") << "the default share";
}

TEST_F(Attribution, TheAnalyticsAndTheAdHubReachTheirEventsWithTheLevel) {
    Cloud()->LogWatchCompleteInter();
    Cloud()->LogWatchCompleteReward("energy");
    // Level 5 is reported while the stored player is still at 4, so the expected line shows which
    // number goes into the name and which into the value.
    Cloud()->LogReachUserLevel(5);
    Cloud()->LogWatchAds(3, "reward");
    shop::AdsMilestoneLinks::Get().LogWatchTotalAds(10);
    std::vector<std::string> sent;
    for (const auto& e : attribution->events) {
        std::string line = e.name;
        for (const auto& [k, v] : e.values) line += " " + k + "=" + v;
        sent.push_back(line);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"af_inters level=4", "af_rewarded ads_name=energy level=4",
                                              "reach_user_level_5 level=4", "watch_reward_3 level=4",
                                              "af_watch_10_ads level=4"}));
    // The start and the ad revenue are recorded in their own fields, apart from the named events.
    shop::MediationLinks::Get().StartAttribution();
    shop::MediationLinks::Get().ReportAdRevenue("net", 0.02, "unit-r", "unit-r", "energy");
    EXPECT_EQ(attribution->starts, 1);
    ASSERT_EQ(attribution->revenues.size(), 1u);
    EXPECT_EQ(attribution->revenues[0].network, "net");
    EXPECT_EQ(attribution->revenues[0].revenue, 0.02);
}

TEST(Decimal, ReadsOnlyPlainNumbersAndKeepsSevenDigitsOfAFloat) {
    // A decimal is a whole number and a count of decimal places: 0.990 loses its last zero and
    // becomes 99 with 2 places.
    EXPECT_EQ(hosted::Decimal::Parse("0.990"), (hosted::Decimal{99, 2}));
    for (const char* bad : {"", "-", ".", "1e3", "1,5", " 1", "$1"}) EXPECT_FALSE(hosted::Decimal::Parse(bad)) << bad;
    EXPECT_EQ(hosted::Decimal::FromFloat(0.7f), (hosted::Decimal{7, 1}));
    EXPECT_EQ(hosted::Decimal::FromFloat(0.1234567891f), (hosted::Decimal{1234568, 7}));
    // Seven significant digits are kept, so the eighth is rounded away and a zero holds its place.
    EXPECT_EQ(hosted::Decimal::FromFloat(12345678.0f), (hosted::Decimal{12345680, 0}));
    // -15 with 6 places is -0.000015, exactly halfway between two results of five decimals.
    EXPECT_EQ((hosted::Decimal{-15, 6}).Format(5), "-.00002") << "half away from zero";
}

}  // namespace
}  // namespace isle::cloud
