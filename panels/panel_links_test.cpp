/*
 * Runs GetAdsReward through a table of remote and shipped lists and compares the intValue it
 * picks. One runtime serves all the cases: the shipped list stays fixed while the loop changes the
 * remote text and its readiness before each call.
 */
#include "panels/panel_links.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "frame/cloud_seams.h"

namespace isle::panels {
namespace {

TEST(GetAdsReward, TakesTheRemoteListWhenUsableElseTheShippedOneAndOneForAnUnlistedPlacement) {
    engine::Runtime rt;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    rt.assets().Set("ads_reward", R"([{"adsName":"reduce_time","intValue":900},{"adsName":"energy","stringValue":"ss_000","intValue":20}])");
    auto& cloud = frame::FirebaseServiceController::Get();
    std::string remote;
    // Captures remote by reference, so the text assigned in the loop is what the next lookup
    // reads.
    cloud.remoteValue = [&](const std::string& key) { return key == "ads_reward" ? remote : std::string(); };

    struct Case { const char* name; bool ready; std::string remote; const char* placement; int value; };
    const Case cases[] = {
        {"shipped before remote configuration", false, R"([{"adsName":"reduce_time","intValue":600}])", "reduce_time", 900},
        {"remote", true, R"([{"adsName":"reduce_time","intValue":600}])", "reduce_time", 600},
        {"remote without the placement", true, R"([{"adsName":"reduce_time","intValue":600}])", "energy", 1},
        {"malformed remote", true, "{not json", "energy", 20},
        {"nowhere", false, "", "cooking_time", 1},
    };
    for (auto& c : cases) {
        // Both flags move together; with them false, the first case must ignore its remote 600 and
        // return the shipped 900.
        cloud.exists = cloud.hasCompleteInitFirebase = c.ready;
        remote = c.remote;
        EXPECT_EQ(GetAdsReward(c.placement).intValue, c.value) << c.name;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}

}  // namespace
}  // namespace isle::panels
