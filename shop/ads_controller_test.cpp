// The player class and the ad hub: the class rule's bounds, a placement's quota and cooldown over the
// UTC day, the readouts, the counts' file in its binary form, the merge with the class's placements,
// the watch milestones and the sound around a rewarded show.
#include "shop/ads_controller.h"

#include <gtest/gtest.h>

#include "data/data_install.h"
#include "data/wrappers/data_wrapper_fixture.h"
#include "engine/files.h"
#include "sdk/ads/stand_in_ad_network.h"
#include "shop/nrbf_string.h"
#include "shop/player_classify_controller.h"

namespace isle::shop {
namespace {

TEST(PlayerClass, TheBoundsAreStrict) {
    const data::PlayerClassifyData table;  // levels {5, 10}, money {5, 20, 50}
    struct Case {
        float spend;
        int level, want;
    };
    // A bound belongs to the lower class: level 5 gives 0 and 6 gives 1, spending 5 gives 3 and
    // 5.01 gives 4. Spending goes before level, so 0.99 at level 30 gives 3 and not 2.
    const Case cases[] = {{0, 5, 0}, {0, 6, 1}, {0, 10, 1}, {0, 11, 2}, {0.99f, 30, 3}, {5, 1, 3},
                          {5.01f, 1, 4}, {20, 1, 4}, {20.01f, 1, 5}, {50.01f, 1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(data::ClassifyPlayer(table, c.spend, c.level), c.want) << c.spend << " / " << c.level;
}

// The hub beside a container whose class table gives class 0 the placements named here.
struct HubFixture : ::testing::Test {
    // It is 20815 whole days of 86400 seconds, so an offset added to it is simply the second of
    // that UTC day.
    static constexpr int64_t MIDNIGHT = 1'798'416'000;  // a UTC midnight
    engine::Runtime rt;
    data::testing::BusRecorder bus;
    AdsController* hub = nullptr;
    sdk::StandInAdNetwork* network = nullptr;

    void SetUp() override {
        rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_0");
    }
    void Start(const std::string& settings) {
        std::string classes;
        // All seven classes get the same settings, so the result does not hang on which class the
        // player falls into.
        for (int i = 0; i < 7; ++i) classes += std::string(i ? "," : "") + "{\"adsSettings\":[" + settings + "]}";
        rt.assets().Set("player_classify_data", "{\"adsSettingsCollection\":[" + classes + "]}");
        auto* go = engine::GameObject::Create("AdsController");
        // The network is created before the hub is added, since the hub looks for providers among
        // its children when it registers.
        network = engine::GameObject::Create("network", go)->AddComponent<sdk::StandInAdNetwork>();
        hub = go->AddComponent<AdsController>();
        auto* c = engine::GameObject::Create("Managers")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{std::make_shared<frame::MessageManager>()}}, {{std::make_shared<PlayerClassifyController>()}}};
        rt.StepFor(0.1f);
        ASSERT_TRUE(c->HasInit());
        // Only now can the recorder subscribe, because the message manager is found through the
        // initialized container.
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnWatchAds, &bus);
    }
    void At(int64_t t) { frame::TimeManager::State().unixTimeNow = t; }
    std::string File() const { return engine::ReadFile(hub->dataPath).value_or(""); }
};

TEST_F(HubFixture, AQuotaOfTwoWithATenMinuteCooldownOverTheDay) {
    At(MIDNIGHT + 3600);
    // Counts left in the file by an earlier run would otherwise be loaded and use up the quota.
    engine::RemoveFile(rt.files().root() / AdsController::FILE_NAME);
    Start(R"({"adsName":"energy","adsQuota":2,"adsCooldown":600})");
    EXPECT_TRUE(hub->CanShowAds("energy"));
    hub->OnWatchAdsCompleted("energy");
    EXPECT_EQ(bus.Take().back(), "39");
    // One second short of the cooldown: 600 - 599 leaves 1 second, and the minutes readout shows
    // its minimum of 1.
    At(MIDNIGHT + 3600 + 599);
    EXPECT_FALSE(hub->CanShowAds("energy"));
    EXPECT_EQ(hub->GetAdsCooldownSecond("energy"), 1);
    EXPECT_EQ(hub->GetAdsCooldown("energy"), 1);
    At(MIDNIGHT + 3600 + 600);
    EXPECT_TRUE(hub->CanShowAds("energy"));
    EXPECT_EQ(hub->GetAdsCooldownSecond("energy"), 0);
    hub->OnWatchAdsCompleted("energy");
    // The last second of the day. The second ad's cooldown ended long before, so only the quota of
    // two can refuse here.
    At(MIDNIGHT + 86399);
    EXPECT_FALSE(hub->CanShowAds("energy")) << "the quota holds for the rest of the UTC day";
    EXPECT_EQ(hub->GetAdsCount("energy"), 2);
    EXPECT_EQ(rt.prefs().GetInt(AdsController::ADS_WATCHED_TODAY, 0), 2);
}

TEST_F(HubFixture, ACountAtOneMinuteToMidnightNoLongerBlocksAtMidnight) {
    At(MIDNIGHT - 60);
    engine::RemoveFile(rt.files().root() / AdsController::FILE_NAME);
    Start(R"({"adsName":"energy","adsQuota":1,"adsCooldown":1800})");
    hub->OnWatchAdsCompleted("energy");
    EXPECT_FALSE(hub->CanShowAds("energy"));
    // The cooldown alone would last until 00:29, so the true result below comes from the day
    // change.
    At(MIDNIGHT);
    EXPECT_TRUE(hub->CanShowAds("energy"));
    // GetAdsCount does not look at the day itself; it reads 0 because CanShowAds has just cleared
    // the entry.
    EXPECT_EQ(hub->GetAdsCount("energy"), 0);
}

TEST_F(HubFixture, TheClocksNewDayClearsEveryCountAndAGoneHubNoLongerListens) {
    At(MIDNIGHT + 100);
    Start(R"({"adsName":"energy","adsQuota":1,"adsCooldown":1800})");
    hub->OnWatchAdsCompleted("energy");
    // The clock stays within the same UTC day, so it is the hub's OnNewDay that clears the count,
    // not the day test in CanShowAds.
    frame::TimeManager::State().onNewDay.Invoke();
    EXPECT_EQ(hub->GetAdsCount("energy"), 0);
    EXPECT_TRUE(hub->CanShowAds("energy"));
    const size_t listeners = frame::TimeManager::State().onNewDay.Count();
    engine::GameObject::Destroy(&hub->gameObject());
    // A step runs between the destroy and the count of listeners, so that the hub's OnDestroy has
    // had its turn.
    rt.StepFor(0.05f);
    EXPECT_EQ(frame::TimeManager::State().onNewDay.Count(), listeners - 1);
}

TEST_F(HubFixture, TheCountsAreOneStringOfTheBinaryFormatAndTrailingBytesAreNotRead) {
    At(MIDNIGHT);
    engine::RemoveFile(rt.files().root() / AdsController::FILE_NAME);
    Start(R"({"adsName":"energy","adsQuota":3,"adsCooldown":0})");
    hub->OnWatchAdsCompleted("energy");
    const std::string json = R"({"adsCollection":[{"adsName":"energy","adsCount":1,"adsTimeStamp":1798416000.0}]})";
    // The length is given because the literal holds zero bytes; without it the string would end at
    // the first one.
    std::string want("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00", 22);
    // One length byte is enough for this JSON of 81 characters, since a byte of the length carries
    // seven bits and so reaches 127.
    want += static_cast<char>(json.size());
    want += json + "\x0b";
    EXPECT_EQ(File(), want);

    EXPECT_EQ(ReadNrbfString(want + "old bytes of a longer list"), json);
    std::string why;
    // Without its last byte the message has no end mark, and the reader refuses it even though the
    // string itself is whole.
    EXPECT_FALSE(ReadNrbfString(want.substr(0, want.size() - 1), &why));
    EXPECT_EQ(why, "no message end after the string");
    EXPECT_EQ(ReadNrbfString(WriteNrbfString(std::string(300, 'x'))), std::string(300, 'x'));  // a two-byte length
}

TEST_F(HubFixture, ASavedListShorterThanTheClassGainsItsPlacementsAndKeepsItsCounts) {
    At(MIDNIGHT + 10);
    const auto path = rt.files().root() / AdsController::FILE_NAME;
    // Written before Start, so the hub's first load finds one saved placement against the class's
    // two and has to merge.
    engine::WriteFileAtomic(path, WriteNrbfString(R"({"adsCollection":[{"adsName":"relax","adsCount":2,"adsTimeStamp":1798416005}]})"));
    Start(R"({"adsName":"energy","adsQuota":3,"adsCooldown":0},{"adsName":"relax","adsQuota":3,"adsCooldown":0})");
    ASSERT_EQ(hub->adsDataCollection.adsCollection.size(), 2u);
    // The merged list follows the class's order, so the new placement comes first with a count of
    // 0 and the saved one keeps its 2.
    EXPECT_EQ(hub->adsDataCollection.adsCollection[0].adsName, "energy");
    EXPECT_EQ(hub->GetAdsCount("relax"), 2);
}

TEST_F(HubFixture, ALongerSavedListStaysAndAnUnreadableFileStartsAgain) {
    At(MIDNIGHT + 10);
    const auto path = rt.files().root() / AdsController::FILE_NAME;
    engine::WriteFileAtomic(path, WriteNrbfString(R"({"adsCollection":[{"adsName":"a","adsCount":1},{"adsName":"b","adsCount":1}]})"));
    Start(R"({"adsName":"energy","adsQuota":3,"adsCooldown":0})");
    // Two saved entries are not fewer than the class's one, so there is no merge and the class's
    // placement has no entry; its count then reads 0.
    EXPECT_EQ(hub->adsDataCollection.adsCollection.size(), 2u);
    EXPECT_EQ(hub->GetAdsCount("energy"), 0);

    engine::WriteFileAtomic(path, "not the binary form");
    hub->LoadAdsData();
    ASSERT_EQ(hub->adsDataCollection.adsCollection.size(), 1u);
    EXPECT_EQ(hub->adsDataCollection.adsCollection[0].adsName, "energy");
    EXPECT_TRUE(ReadNrbfString(File()).has_value()) << "the fresh list is written at once";
}

TEST_F(HubFixture, MilestonesAtTheirTotalsAndARewardedShowThroughTheReadyProvider) {
    At(MIDNIGHT);
    Start(R"({"adsName":"energy","adsQuota":99,"adsCooldown":0})");
    std::vector<std::string> logged;
    AdsMilestoneLinks::Get().LogWatchAds = [&](int total, const std::string& type) { logged.push_back(type + " " + std::to_string(total)); };
    AdsMilestoneLinks::Get().LogWatchTotalAds = [&](int total) { logged.push_back("total " + std::to_string(total)); };
    EXPECT_FALSE(hub->IsRewardVideoAdsReady());
    int rewards = 0, closes = 0;
    // This call must leave no trace: had it raised a total, the milestones checked below would
    // come one show too early.
    hub->ShowVideoReward([&] { ++rewards; }, [&] { ++closes; });
    EXPECT_EQ(closes, 0) << "no provider ready: nothing runs";
    for (int i = 0; i < 12; ++i) {
        network->LoadRewardedVideo();
        ASSERT_TRUE(hub->IsRewardVideoAdsReady());
        hub->ShowVideoReward([&] { ++rewards; }, [&] { ++closes; });
    }
    for (int i = 0; i < 3; ++i) {
        network->LoadInterstitial();
        hub->ShowInterstitial({}, {});
    }
    EXPECT_EQ(rewards, 12);
    EXPECT_EQ(closes, 12);
    // The tenth rewarded ad reaches two milestones, its own first and then the overall one. Twelve
    // rewarded and three interstitial ads make the 15.
    EXPECT_EQ(logged, (std::vector<std::string>{"reward 3", "reward 5", "reward 7", "reward 10", "total 10", "reward 12",
                                                "inter 3", "total 15"}));
    int failed = 0;
    // The three loaded interstitials are used up, so no provider is ready and the failure callback
    // runs.
    hub->ShowInterstitial({}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace isle::shop
