// The SDK facade on the started cloud service: server time from the SDK's ticks, the language code of
// a locale's name, gift codes checked before any request, the task log's level, and the scene property
// sent for every scene loaded.
#include "cloud/tovi_controller.h"

#include "cloud/cloud_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/core/date_time.h"

namespace isle::cloud {
namespace {

// Two of the checks call static conversions that need no running service. The others drive the
// facade on a started service and read its effects where they land: the web request count, the
// analytics queue and the user's pending parameters. SetUp has a fixed order: the fetch outcome is
// set once Make has supplied the config, and before Start can use it.
struct Facade : CloudFixture {
    void SetUp() override {
        Make();
        config->fetchOutcome = hosted::FakeRemoteConfig::Outcome::Hang;  // the first scene stays
        Start();
        Run(0.5f);
    }
    ToviController& Tovi() { return *ToviController::Instance(); }
    std::string PendingProperty(const char* name) {
        auto& queue = sdk::UserStatics::Current().queueParams;
        auto it = queue.find(name);
        return it == queue.end() || !it->second.is_string() ? std::string("<none>") : it->second.get<std::string>();
    }
};

TEST(ServerTime, TicksSinceYearOneBecomeWholeSecondsSince1970TruncatedTowardZero) {
    const int64_t epoch = sdk::UNIX_EPOCH_TICKS, second = sdk::TICKS_PER_SECOND;
    struct Case {
        // Division drops the fraction on both sides of the epoch: one tick before it still gives
        // 0, and only a whole second before it gives -1. The last case lies above the signed
        // 32-bit maximum of 2,147,483,647.
        int64_t ticks, seconds;
    } cases[] = {{epoch, 0}, {epoch + second - 1, 0}, {epoch + second, 1}, {epoch - 1, 0}, {epoch - second, -1},
                 {epoch + 4'102'444'800 * second, 4'102'444'800}};  // 2100: past a 32-bit second count
    for (const auto& c : cases) EXPECT_EQ(ToviController::UnixSecondsFromTicks(c.ticks), c.seconds) << c.ticks;
}

TEST(Language, IsTheTextInTheLastParenthesesOrTheWholeName) {
    EXPECT_EQ(frame::ToviController::LangOf("English (en)"), "en");
    // With two groups, taking the first one would give "Simplified".
    EXPECT_EQ(frame::ToviController::LangOf("Chinese (Simplified) (zh-Hans)"), "zh-Hans");
    EXPECT_EQ(frame::ToviController::LangOf("Tiếng Việt"), "Tiếng Việt");
}

TEST_F(Facade, ABlankGiftCodeIsRefusedWithoutARequest) {
    // The count is compared with its own earlier value because start-up may have sent requests
    // already.
    const size_t before = web->Count();
    std::string error;
    bool succeeded = false;
    Tovi().RedeemGiftCode("   ", [&](const ui::GiftPack&) { succeeded = true; }, [&](const std::string& e) { error = e; });
    // Time passes before the checks so that a delayed callback or request would show up too.
    Run(0.2f);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(error, "giftCode is blank!!");
    EXPECT_EQ(web->Count(), before);
}

TEST_F(Facade, TheTaskLogCarriesThePlayersLevelAsTargetAndAsSubGroup) {
    auto player = std::make_shared<data::GameData>();
    player->level = 9;
    data::DataWrapperInfo info;
    info.Initialize(player);
    // Empties the queue of whatever start-up logged, so the size of 1 below counts TrackTask's
    // event alone.
    sdk::AnalyticsStatics::Current().Queue()->Take();
    // No level is passed in, so both "9" values have to come from the player bound above. The
    // status 1 must come out as the text "candone".
    Tovi().TrackTask("q_0_3", 1, "main");
    auto taken = sdk::AnalyticsStatics::Current().Queue()->Take();
    ASSERT_EQ(taken.size(), 1u);
    const auto& e = taken[0].item;
    EXPECT_EQ(e.eventName, "task_quest_log");
    EXPECT_EQ(e.Find("targetLevel")->value, "9");
    EXPECT_EQ(e.Find("subGroup")->value, "9");
    EXPECT_EQ(e.Find("taskName")->value, "q_0_3");
    EXPECT_EQ(e.Find("status")->value, "candone");
}

TEST_F(Facade, EverySceneLoadedSendsItsNameAsTheSceneProperty) {
    EXPECT_EQ(PendingProperty("scene"), "Boot") << "the active scene when the facade starts";
    // The builder is registered before the load and may be empty, since only the scene's name
    // matters here.
    rt->scenes().RegisterBuilder("MAP_2", [](engine::Scene&) {});
    rt->scenes().LoadScene("MAP_2", engine::LoadSceneMode::Additive);
    Run(0.1f);
    EXPECT_EQ(PendingProperty("scene"), "MAP_2");
}

}  // namespace
}  // namespace isle::cloud
