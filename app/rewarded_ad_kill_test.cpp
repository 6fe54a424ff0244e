// A rewarded ad's reward is on disk as soon as it is paid: each granting ad of the shipped scripts is
// watched by taps, and the data folder is taken as a kill leaves it right after the ad's reward line and
// at the script's end; the game started twice on each has the reward once.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/island_game.h"
#include "app/killed_copy.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "shop/ads_relax.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

TEST(RewardedAdKill, TheRewardOfAnAdIsThereOnceAfterAKillRightAfterItsRewardLine) {
    struct Ad {
        const char* what;
        const char* script;
        const char* prefsCount;  // a step the ad moves on, kept in preferences (none: "")
    };
    const Ad ads[] = {{"the energy panel's ad", "watch_energy_ad.tap", ""},
                      {"the ads relax ladder's first reward", "watch_relax_ad.tap", shop::AdsRelaxController::COUNT_KEY}};
    for (const Ad& ad : ads) {
        SCOPED_TRACE(ad.what);
        IslandGame game("ad-kill");
        const int before = data::DataWrapperItem::Energy();
        std::vector<std::pair<std::string, fs::path>> killed;
        {
            engine::LogCapture log;
            auto script = ShippedScript(ad.script);
            ASSERT_TRUE(script);
            bool done = false, rewarded = false;
            ASSERT_TRUE(StepUntil(
                *game.rt,
                [&] {
                    if (!done) done = script->Step(*game.rt);
                    if (!rewarded && log.Contains("rewarded reward received")) {
                        rewarded = true;
                        killed.emplace_back("right after the reward line", KilledCopy(game.data, "ad-kill-reward"));
                    }
                    return done;
                },
                "the ad's script", 90));
            ASSERT_TRUE(rewarded);
        }
        const int gained = data::DataWrapperItem::Energy() - before;
        ASSERT_GT(gained, 0) << "the ad paid energy";
        killed.emplace_back("the script's end", KilledCopy(game.data, "ad-kill-end"));
        game.rt.reset();
        for (const auto& [moment, folder] : killed) {
            SCOPED_TRACE(moment);
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start);
                auto rt = StartToIsland(folder);
                // The clock goes on between the starts: energy may come back by itself, never a second reward.
                const int now = data::DataWrapperItem::Energy() - before;
                EXPECT_GE(now, gained);
                EXPECT_LT(now, 2 * gained);
                if (*ad.prefsCount) { EXPECT_EQ(rt->prefs().GetInt(ad.prefsCount), 1); }
                rt->Pause(true);
            }
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
}

}  // namespace
}  // namespace isle::app
