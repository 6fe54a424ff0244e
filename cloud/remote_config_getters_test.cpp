// The remote-configuration getters as the game reads them (the frame's seam, the design tables'
// source, the ad rewards), on the cloud service started over a scripted remote configuration: shipped
// fallbacks before activation, in test mode and for empty values; remote values once active; the
// booleans and the quest of their own rules; the tester ids.
#include "cloud/firebase_service_controller.h"

#include "cloud/cloud_fixture.h"
#include "data/config/config_source.h"
#include "engine/log.h"
#include "panels/panel_links.h"

namespace isle::cloud {
namespace {

using Text = std::function<std::optional<std::string>()>;

struct Getters : CloudFixture {
    // The server's values go in before Start, since the fetch takes them from there. The default
    // second leaves room for the 0.3 s delay, the fetch and the activation; a shorter run could
    // end with the getters still on their fallbacks.
    void StartWith(std::map<std::string, std::string> server, float seconds = 1) {
        Make();
        config->server = std::move(server);
        Start();
        Run(seconds);
    }
    // The getters sit on the frame's class, while GetPlayTestIds is asked of the cloud service
    // itself through Cloud().
    frame::FirebaseServiceController& Seam() { return frame::FirebaseServiceController::Get(); }
    // Expected fallbacks are read from the same shipped assets as the getters use, so editing a
    // table's contents does not break these tests.
    std::optional<std::string> Asset(const std::string& key) { return rt->assets().Get(key); }
};

// One getter that returns text, with its remote key and its fallback. Just one of the two fallback
// fields is set in a row; the other is null.
struct TextRow {
    const char* key;
    const char* fallbackAsset;  // null: the fixed fallback below
    const char* fixedFallback;
    std::function<std::optional<std::string>()> read;
};

// The rows capture the two small lambdas by copy, because they outlive this function; a capture by
// reference would dangle. The seam and the source are looked up at each read, so rows may be built
// before the runtime of a phase is made. One key may have several readers: leader_board_milestone
// serves both the milestones and the rewards.
std::vector<TextRow> TextRows() {
    auto seam = [] { return &frame::FirebaseServiceController::Get(); };
    auto source = [] { return data::ConfigSource::FromCloudService(); };
    return {
        {"ConfigRandomQuest", "Config/ConfigRandomQuest", nullptr, [=] { return source().GetRandomQuestData(); }},
        {"leader_board_milestone", "Config/leader_board_milestone", nullptr, [=] { return source().GetLeaderboardMilestonesData(); }},
        {"leader_board_milestone", "Config/leader_board_milestone", nullptr, [=] { return seam()->GetLeaderboardRewardsData(); }},
        {"ConfigCardCollectionEvent", "Config/ConfigCardCollectionEvent", nullptr, [=] { return seam()->GetCardCollectionEventData(); }},
        {"side_quest_3", "SideQuest/side_quest_3", nullptr, [=] { return source().GetSideQuestData(3); }},
        {"ConfigEventPass", "Config/ConfigEventPass", nullptr, [=] { return seam()->GetEventPassData(); }},
        {"piggy_bank", "piggy_bank", nullptr, [=] { return seam()->GetPiggyBankData(); }},
        {"energy_bank", "energy_bank", nullptr, [=] { return seam()->GetEnergyBankData(); }},
        {"ConfigOrdersBoard", "Config/ConfigOrdersBoard", nullptr, [=] { return source().GetOrderBoardData(); }},
        {"ConfigTradeBoat", "Config/ConfigTradeBoat", nullptr, [=] { return source().GetTradeBoatData(); }},
        {"remote_quest_data", nullptr, "[]", [=] { return source().GetRemoteQuestData(); }},
        {"map_config_3", nullptr, "", [=] { return source().GetRemoteMapConfig(3); }},
        {"player_classify_data", "player_classify_data", nullptr, [=] { return seam()->GetPlayerClassifyData(); }},
        {"ads_relax4", "ads_relax4", nullptr, [=] { return seam()->GetAdsRelaxConfig(4); }},
        {"ConfigChainPack", "Config/ConfigChainPack", nullptr, [=] { return seam()->GetChainPackConfig(); }},
        {"daily_reward", "Config/ConfigDailyReward", nullptr, [=] { return seam()->GetDailyRewardConfig(); }},
        {"level_bundle_data", "level_bundle_data", nullptr, [=] { return seam()->GetLevelBundleDatas(); }},
        {"rate_configs", "rate_configs", nullptr, [=] { return seam()->GetRateConfig(); }},
    };
}

// The same server content is used in three phases, and only the active one may show it. For
// ConfigRandomQuest that means the shipped asset, then the text "remote ConfigRandomQuest", then
// the asset again.
TEST_F(Getters, EveryKeyGivesItsFallbackUntilActiveThenItsRemoteValueUnlessInTestModeOrEmpty) {
    std::map<std::string, std::string> server;
    for (const auto& row : TextRows()) server[row.key] = std::string("remote ") + row.key;
    server["rate_configs"] = "";  // set but empty
    for (const std::string phase : {"before activation", "active", "test mode"}) {
        Make();
        config->server = server;
        if (phase == "before activation") {
            config->fetchOutcome = hosted::FakeRemoteConfig::Outcome::Hang;
            config->active = server;  // held from an earlier run: not used before this run's fetch
        }
        Start();
        Run(1);
        // Test mode is switched on after a complete start, so in that phase the remote values are
        // active and it is the switch alone that hides them.
        ASSERT_EQ(Seam().hasCompleteInitFirebase, phase != "before activation");
        Seam().isTestMode = phase == "test mode";
        for (const auto& row : TextRows()) {
            SCOPED_TRACE(std::string(row.key) + ", " + phase);
            // An empty remote value counts as not set, so rate_configs expects its shipped asset
            // in all three phases.
            const bool remote = phase == "active" && !server[row.key].empty();
            const std::optional<std::string> fallback =
                row.fallbackAsset ? Asset(row.fallbackAsset) : std::optional<std::string>(row.fixedFallback);
            // Without this a missing asset would go unnoticed: the getter and the expectation
            // could both be without a value and compare equal.
            ASSERT_TRUE(fallback.has_value());
            EXPECT_EQ(row.read(), remote ? std::optional<std::string>(server[row.key]) : fallback);
        }
        Fresh();
    }
}

TEST_F(Getters, TablesWithoutARemoteKeyAlwaysReadTheShippedAsset) {
    StartWith({{"ConfigSkyTrader", "x"}, {"iap_packs", "x"}, {"coin_packs", "x"}, {"ConfigEventPassSpring", "x"}});
    // The server offers a value for these names, and activation has finished. Without this check
    // the test would also pass on a service that had simply not activated yet.
    ASSERT_TRUE(Seam().hasCompleteInitFirebase);
    EXPECT_EQ(data::ConfigSource::FromCloudService().GetSkyTraderData(), Asset("Config/ConfigSkyTrader"));
    EXPECT_EQ(Seam().GetIAPConfigData(), Asset("iap_packs"));
    EXPECT_EQ(Seam().GetCoinPackData(), Asset("coin_packs"));
    // The event's name completes the asset path: EventPassSpring is read from
    // Config/ConfigEventPassSpring. A name without an asset gives no value rather than an empty
    // text.
    EXPECT_EQ(Seam().GetEventPassDataByName("EventPassSpring"), Asset("Config/ConfigEventPassSpring"));
    EXPECT_FALSE(Seam().GetEventPassDataByName("NoSuchEvent").has_value());
}

// These getters do not share one idea of true. ShouldEnableEvent takes "1" as on and "true" as
// off, and is on when unset; GetConnection accepts "True"; ShouldEnergyAdsAlwaysShow turns "yes"
// into true. Replacing them with one common parser would change results for values already set
// remotely.
TEST_F(Getters, SwitchesAndTheSignInQuestFollowTheirOwnReadings) {
    struct Case {
        const char* key;
        std::optional<std::string> value;
        std::function<std::string()> read;
        std::string expected;
    };
    auto seam = [] { return &frame::FirebaseServiceController::Get(); };
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    const std::vector<Case> cases = {
        {"should_suggest_login", "0", [&] { return seam()->QuestSuggestLogin(); }, ""},
        {"should_suggest_login", std::nullopt, [&] { return seam()->QuestSuggestLogin(); }, "q_12_3"},
        {"should_suggest_login", "q_5_1", [&] { return seam()->QuestSuggestLogin(); }, "q_5_1"},
        {"should_enable_event", "true", [&] { return b(seam()->ShouldEnableEvent()); }, "false"},
        {"should_enable_event", "1", [&] { return b(seam()->ShouldEnableEvent()); }, "true"},
        {"should_enable_event", std::nullopt, [&] { return b(seam()->ShouldEnableEvent()); }, "true"},
        {"should_show_notice", "0", [&] { return b(seam()->ShouldShowNotice()); }, "false"},
        {"should_energy_ads_always_show", "false", [&] { return b(seam()->ShouldEnergyAdsAlwaysShow()); }, "false"},
        {"should_energy_ads_always_show", "yes", [&] { return b(seam()->ShouldEnergyAdsAlwaysShow()); }, "true"},
        {"enable_social", "on", [&] { return b(seam()->GetEnableSocial()); }, "true"},
        {"connection_enable", "True", [&] { return b(seam()->GetConnection()); }, "true"},
        {"connection_enable", "maybe", [&] { return b(seam()->GetConnection()); }, "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.value_or("<unset>"));
        std::map<std::string, std::string> server;
        // A case without a value leaves the key off the server altogether, which is not the same
        // as sending an empty text.
        if (c.value) server[c.key] = *c.value;
        engine::LogCapture log;
        StartWith(server);
        ASSERT_TRUE(Seam().hasCompleteInitFirebase);
        EXPECT_EQ(c.read(), c.expected);
        // The second read must give the same answer and no second log line; the count below would
        // be 2 for "maybe" if each read logged.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count("is neither true nor false"), c.value == "maybe" ? 1u : 0u) << "one line naming the key";
        Fresh();
    }
}

// The fetch hangs while values from an earlier run are active, which separates two kinds of
// switch. GetEnableSocial and GetConnection read the active values at once. The others wait for
// this run's activation, so the active "false" and "0" are ignored and their defaults, true and
// q_12_3, come back.
TEST_F(Getters, BeforeActivationTheSwitchesTakeTheirDefaultsButTheRawBooleansReadWhatIsActive) {
    Make();
    config->fetchOutcome = hosted::FakeRemoteConfig::Outcome::Hang;
    config->active = {{"enable_social", "true"}, {"should_energy_ads_always_show", "false"}, {"should_suggest_login", "0"}};
    Start();
    Run(1);
    auto& seam = Seam();
    EXPECT_TRUE(seam.GetEnableSocial());
    EXPECT_FALSE(seam.GetConnection()) << "unset reads false";
    EXPECT_TRUE(seam.ShouldEnergyAdsAlwaysShow());
    EXPECT_EQ(seam.QuestSuggestLogin(), "q_12_3");
    EXPECT_TRUE(seam.ShouldEnableEvent());
}

// Three kinds of empty result are told apart by the log. A text of at most four characters, such
// as {}, is not parsed; an object without ids is valid and silent; broken JSON, or ids that is not
// an array, is logged. None of them may stop the start-up.
TEST_F(Getters, TesterIdsAreReadOnlyFromALongEnoughWellFormedList) {
    struct Case {
        std::string text;
        std::vector<std::string> ids;
        bool logged;
    } cases[] = {
        {"{}", {}, false},
        {"", {}, false},
        {R"({"ids": "d-1"})", {}, true},
        {"[not json", {}, true},
        {R"({"other": 1})", {}, false},
        {R"({"ids": ["d-1", "d-2"]})", {"d-1", "d-2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture opens before the start, so it also holds what start-up logs. The check
        // therefore asks whether a line is there, not how many there are.
        engine::LogCapture log;
        StartWith({{"test_ids", c.text}});
        EXPECT_EQ(Cloud()->GetPlayTestIds(), c.ids);
        EXPECT_EQ(log.Contains("GetPlayTestIds"), c.logged);
        Fresh();
    }
}

TEST_F(Getters, AdRewardsAndTheRevenueShareReadTheActiveTable) {
    StartWith({{"ads_reward", R"([{"adsName":"free_buy_energy","stringValue":"ss_000","intValue":25}])"},
               {"inapp_processed_percent", R"({"processedPercent": 1})"}});
    const auto reward = panels::GetAdsReward("free_buy_energy");
    EXPECT_EQ(reward.intValue, 25);
    // A place that the table does not list still gets a reward the caller can use: its own name
    // and an amount of 1. Callers cannot tell from the amount alone that the entry was absent.
    const auto missing = panels::GetAdsReward("no_such_place");
    EXPECT_EQ(missing.adsName, "no_such_place");
    EXPECT_EQ(missing.stringValue, "");
    EXPECT_EQ(missing.intValue, 1);
    // The share arrives as the whole number 1 inside a JSON object and must come out as the float
    // 1.0.
    EXPECT_FLOAT_EQ(Seam().GetInAppProcessedPercen(), 1.0f);
}

}  // namespace
}  // namespace isle::cloud
