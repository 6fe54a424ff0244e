// Currency reports: which channels hear of a gain or spend, in which order, with which values.
#include "frame/game_utils_analytics.h"

#include <gtest/gtest.h>

#include "frame/game_utils.h"

namespace isle::frame {
namespace {

// Each test gets its own runtime and with it its own set of hooks. The recording hooks all append
// to the one calls vector, so comparing it checks the order between channels as well as the
// values.
struct CurrencyAnalyticsTest : ::testing::Test {
    engine::Runtime rt;
    std::vector<std::string> calls;

    void SetUp() override {
        auto& a = CurrencyAnalytics::Get();
        // Level and island differ so that a number in a recorded line shows which hook it came
        // from: the 7 in "sdk_earn 7 gem" is the level, the 3 in "earn_gem_map_3" the island.
        a.level = [] { return 7; };
        a.currentMapId = [] { return 3; };
        // An empty resource type leaves two spaces in a row, as the m_wood row expects.
        a.logEarnResource = [this](const std::string& t, int n, const std::string& s) {
            calls.push_back("resource_gain " + t + " " + std::to_string(n) + " " + s);
        };
        a.logSpendResource = [this](const std::string& t, int n, const std::string& s) {
            calls.push_back("resource_spend " + t + " " + std::to_string(n) + " " + s);
        };
        a.logResourceEarn = [this](int lv, const std::string& c, const std::string& d, int n, const std::string& g) {
            calls.push_back("sdk_earn " + std::to_string(lv) + " " + c + " " + d + " " + std::to_string(n) + " " + g);
        };
        a.logResourceSpend = [this](int lv, const std::string& c, const std::string& d, int n, const std::string& g) {
            calls.push_back("sdk_spend " + std::to_string(lv) + " " + c + " " + d + " " + std::to_string(n) + " " + g);
        };
        a.logEvent = [this](const std::string& name, const std::string& p, int v) {
            calls.push_back(name + " " + p + "=" + std::to_string(v));
        };
    }
};

// A gain hands the sub-source ("pack") to the resource channel, a spend the main source ("shop"),
// while the SDK channel gets both. Coins send no map event, ids such as m_wood reach only the
// resource channel, with an empty type, and amounts of 0 or -4 are reported nowhere.
TEST_F(CurrencyAnalyticsTest, EarnAndSpendReachEveryChannelInOrder) {
    struct Case {
        bool earn;
        const char* id;
        int amount;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {true, "ss_001", 5, {"sdk_earn 7 gem shop 5 pack", "earn_gem_map_3 value=5", "resource_gain gem 5 pack"}},
        {true, "ss_000", 2, {"sdk_earn 7 energy shop 2 pack", "earn_energy_map_3 value=2", "resource_gain energy 2 pack"}},
        {true, "ss_003", 9, {"sdk_earn 7 coin shop 9 pack", "resource_gain coin 9 pack"}},
        {true, "m_wood", 4, {"resource_gain  4 pack"}},
        {false, "ss_001", 3, {"sdk_spend 7 gem shop 3 pack", "spend_gem_map_3 value=3", "resource_spend gem 3 shop"}},
        {false, "ss_000", 1, {"sdk_spend 7 energy shop 1 pack", "spend_energy_map_3 value=1", "resource_spend energy 1 shop"}},
        {false, "ss_003", 6, {"sdk_spend 7 coin shop 6 pack", "resource_spend coin 6 shop"}},
        {false, "t_01", 2, {"resource_spend  2 shop"}},
        {true, "ss_001", 0, {}},
        {false, "ss_003", -4, {}},
    };
    for (const auto& c : cases) {
        // The hooks keep appending, so lines of the previous row would otherwise count against
        // this one.
        calls.clear();
        if (c.earn)
            GameUtils::LogCurrencyEarn(c.id, "shop", c.amount, "pack");
        else
            GameUtils::LogCurrencySpend(c.id, "shop", c.amount, "pack");
        EXPECT_EQ(calls, c.expected) << (c.earn ? "earn " : "spend ") << c.id << " x" << c.amount;
    }
}

// Before the data layer fills its hooks, reports carry level 0 and island 0 and unset channels are skipped.
TEST(CurrencyAnalyticsUnset, MissingHooksGiveNeutralValuesAndSkipTheirChannels) {
    engine::Runtime rt;
    // No hook is set yet. Calling an empty std::function throws std::bad_function_call, so this
    // holds only if the gem path tests its hooks before use.
    EXPECT_NO_THROW(GameUtils::LogCurrencyEarn("ss_001", "shop", 5, "pack"));
    std::vector<std::string> calls;
    auto& a = CurrencyAnalytics::Get();
    a.logResourceSpend = [&](int lv, const std::string& c, const std::string& d, int n, const std::string& g) {
        calls.push_back("sdk_spend " + std::to_string(lv) + " " + c + " " + d + " " + std::to_string(n) + " " + g);
    };
    a.logEvent = [&](const std::string& name, const std::string& p, int v) {
        calls.push_back(name + " " + p + "=" + std::to_string(v));
    };
    // The energy spend reaches both hooks set above; the gem gain reaches only logEvent, because
    // logResourceEarn is still unset.
    GameUtils::LogCurrencySpend("ss_000", "shop", 5, "pack");
    GameUtils::LogCurrencyEarn("ss_001", "shop", 2, "pack");
    EXPECT_EQ(calls, (std::vector<std::string>{"sdk_spend 0 energy shop 5 pack", "spend_energy_map_0 value=5",
                                               "earn_gem_map_0 value=2"}));
}

}  // namespace
}  // namespace isle::frame
