// A store purchase is forgotten by the store only once the player file holds its grant: while a tutorial's
// snapshot is what the save writes, and when the save fails. The data folder as a kill leaves it is a copy
// taken at that moment, started on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/island_game.h"
#include "app/killed_copy.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "quests/tutorial/tutorial_controller.h"
#include "shop/iap_purchase_road.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;
constexpr int GEM_1 = 80;  // the shipped "gem_1" pack's gems
constexpr const char* GEM_1_PRODUCT = "isle.tier_1";

// A returning player's save with one of its options set.
ReturningSaveOptions With(bool ReturningSaveOptions::*option, bool value) {
    ReturningSaveOptions save;
    save.*option = value;
    return save;
}

size_t Pending() { return shop::IAPPurchaseRoad::Get().store()->PendingPurchases().size(); }
int Bought(const std::string& pack) {
    const auto& list = data::DataController::Self()->gameData->iapPackBought;
    return static_cast<int>(std::count(list.begin(), list.end(), pack));
}

TEST(PurchaseSave, APurchaseGrantedWhileATutorialRunsIsOnDiskBeforeTheStoreForgetsIt) {
    const fs::path data = TestFolder("tutorial-grant");
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data, With(&ReturningSaveOptions::landingTutorialsDone, false)));
    int before = 0;
    {
        auto rt = StartToIsland(data);
        before = data::DataWrapperItem::Gem();
        rt->Pause(true);
    }
    ASSERT_TRUE(AddStorePurchase(data, GEM_1_PRODUCT, "gem_1", "tutorial-1"));

    fs::path killed;
    {
        auto rt = StartToIsland(data);
        // The first quest's tutorial runs again; its snapshot is what a forced save writes.
        ASSERT_TRUE(StepUntil(
            *rt,
            [] {
                auto* tutorials = quests::TutorialController::Instance();
                return tutorials && !tutorials->ActiveTutorial.empty() &&
                       !data::DataController::Self()->gameDataBackUp.empty();
            },
            "the first quest's tutorial", 20));
        ASSERT_TRUE(ClaimIfShown(*rt)) << "the held purchase comes back as its reward popup";
        ASSERT_FALSE(quests::TutorialController::Instance()->ActiveTutorial.empty()) << "granted while it runs";
        EXPECT_EQ(data::DataWrapperItem::Gem(), before + GEM_1);
        EXPECT_EQ(Pending(), 0u) << "consumed: the file holds the grant";
        killed = KilledCopy(data, "tutorial-grant-killed");
    }
    // Started twice on what the kill left: the tutorial starts over, the gems stay, paid once.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto rt = StartToIsland(killed);
        EXPECT_FALSE(ClaimIfShown(*rt)) << "nothing is granted again";
        EXPECT_EQ(data::DataWrapperItem::Gem(), before + GEM_1);
        EXPECT_EQ(Bought("gem_1"), 1);
        EXPECT_EQ(Pending(), 0u);
        rt->Pause(true);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::remove_all(killed, ec);
}

TEST(PurchaseSave, ASaveThatDoesNotWriteTheGrantLeavesThePurchasePendingAndItIsPaidOnce) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> fail, mend;
    };
    const Case cases[] = {
        {"the player file cannot be written: its backup copy has a folder in its place",
         [](const fs::path& data) {
             fs::remove(data / data::DataController::fileBackupName);
             fs::create_directory(data / data::DataController::fileBackupName);
         },
         [](const fs::path& data) { fs::remove_all(data / data::DataController::fileBackupName); }},
        {"the record fails its validation",
         [](const fs::path&) { data::DataController::Self()->gameData->exp = -1; },
         [](const fs::path&) { data::DataController::Self()->gameData->exp = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = TestFolder("failed-grant-save");
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data));
        int before = 0;
        fs::path killed;
        {
            auto rt = StartToIsland(data);
            before = data::DataWrapperItem::Gem();
            c.fail(data);
            engine::LogCapture log;
            auto script = ShippedScript("buy_gem_1_in_gem_shop.tap");
            ASSERT_TRUE(script);
            const std::string out = RunScriptToEnd(*rt, *script, 60);
            EXPECT_EQ(data::DataWrapperItem::Gem(), before + GEM_1) << out;
            EXPECT_EQ(Pending(), 1u) << "the store keeps what no file holds";
            EXPECT_TRUE(log.Contains("the save did not write it"));
            // A kill now: the next start pays the pack from the store, once.
            killed = KilledCopy(data, "failed-grant-save-killed");
            c.mend(data);
            c.mend(killed);
            // Played on, the next save holds the grant.
            rt->Pause(true);
        }
        for (const fs::path& folder : {killed, data}) {
            SCOPED_TRACE(folder.filename().string());
            for (int start = 0; start < 2; ++start) {
                auto rt = StartToIsland(folder);
                ClaimIfShown(*rt);
                EXPECT_EQ(data::DataWrapperItem::Gem(), before + GEM_1);
                EXPECT_EQ(Bought("gem_1"), 1);
                EXPECT_EQ(Pending(), 0u);
                rt->Pause(true);
            }
        }
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(killed, ec);
    }
}

}  // namespace
}  // namespace isle::app
