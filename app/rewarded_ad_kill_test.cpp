// A rewarded ad's reward is on disk as soon as it is paid: each granting ad of the shipped scripts is
// watched by taps, and the data folder is taken as a kill leaves it right after the ad's reward line and
// at the script's end; the game started twice on each has the reward once.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/island_game.h"
#include "app/killed_copy.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "events/pirate_wheel.h"
#include "shop/ads_relax.h"
#include "shop/chain_pack.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// What the player owns of the items a spin of the wheel may pay.
int WheelPrizesOwned() {
    int owned = 0;
    std::set<std::string> ids;
    if (const auto table = events::PirateWheelTable::Load())
        for (const auto& r : table->rewards) ids.insert(r.id);
    for (const auto& id : ids) owned += data::DataWrapperItem::GetItem(id);
    return owned;
}

TEST(RewardedAdKill, TheRewardOfAnAdIsThereOnceAfterAKillRightAfterItsRewardLine) {
    struct Ad {
        const char* what;
        const char* script;
        ReturningSaveOptions save;
        int (*owned)();          // what the ad pays into
        const char* prefsCount;  // a step the ad moves on, kept in preferences (none: "")
        void (*before)() = nullptr;  // where the player stands when the script starts
    };
    const Ad ads[] = {{"the energy panel's ad", "watch_energy_ad.tap", {}, &data::DataWrapperItem::Energy, ""},
                      {"the ads relax ladder's first reward", "watch_relax_ad.tap", {}, &data::DataWrapperItem::Energy,
                       shop::AdsRelaxController::COUNT_KEY},
                      {"the chain pack's ad step, before its reward popup's tap", "watch_chain_pack_ad.tap", {},
                       &data::DataWrapperItem::Energy, shop::ChainPackWindow::COUNT_KEY},
                      {"the pirate wheel's ad spin, before the wheel stops", "spin_pirate_wheel_ad.tap",
                       {.secondIslandOpen = true}, &WheelPrizesOwned, ""},
                      {"the HUD's energy ad button", "watch_hud_energy_ad.tap", {}, &data::DataWrapperItem::Energy, "",
                       [] { data::DataWrapperItem::SetEnergy(10); }}};
    for (const Ad& ad : ads) {
        SCOPED_TRACE(ad.what);
        IslandGame game("ad-kill", ad.save);
        if (ad.before) ad.before();
        const int before = ad.owned();
        int countAtReward = -1;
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
                "the ad's script", 120));
            ASSERT_TRUE(rewarded);
            EXPECT_FALSE(script->failed());
        }
        const int gained = ad.owned() - before;
        ASSERT_GT(gained, 0) << "the ad paid";
        if (*ad.prefsCount) countAtReward = game.rt->prefs().GetInt(ad.prefsCount);
        killed.emplace_back("the script's end", KilledCopy(game.data, "ad-kill-end"));
        game.rt.reset();
        for (const auto& [moment, folder] : killed) {
            SCOPED_TRACE(moment);
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start);
                auto rt = StartToIsland(folder);
                // The clock goes on between the starts: energy may come back by itself, never a second reward.
                const int now = ad.owned() - before;
                EXPECT_GE(now, gained);
                EXPECT_LT(now, 2 * gained);
                if (*ad.prefsCount) { EXPECT_EQ(rt->prefs().GetInt(ad.prefsCount), countAtReward); }
                rt->Pause(true);
            }
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
}

}  // namespace
}  // namespace isle::app
