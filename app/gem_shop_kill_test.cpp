// A purchase survives the game being killed: the real `isle` buys "gem_1" through its embedded store
// and is killed at a chosen moment of the road; the next start ends with the pack granted and recorded
// once and nothing left pending in the store.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/popup/popup_gift.h"
#include "shop/iap_purchase_road.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// Runs the shipped purchase script in a real process and kills it once its output (its log included)
// has shown `moment`; true when the moment came (the process is gone either way). In real time the
// frames come 1/60 s apart, so the kill lands within the frame of the line.
bool RunAndKillAt(const fs::path& data, const std::string& moment, bool realTime) {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string script = (fs::path(ISLE_APP_SOURCE) / "scripts" / "buy_gem_1_in_gem_shop.tap").string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        execl(ISLE_EXE, ISLE_EXE, "--seconds", "90", realTime ? "--verbose" : "--no-sleep", "--accept-privacy", "--data",
              data.c_str(), "--tap-script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    bool reached = false;
    char line[4096];
    while (in && fgets(line, sizeof line, in)) {
        if (std::string(line).find(moment) == std::string::npos) continue;
        kill(pid, SIGKILL);
        reached = true;
        break;
    }
    if (!reached) kill(pid, SIGKILL);
    if (in) fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return reached;
}

TEST(GemShopKill, APurchaseKilledAtAnyMomentIsGrantedAndRecordedOnceAtTheNextStart) {
#ifndef ISLE_DEVELOPER_BUILD
    GTEST_SKIP() << "isle plays tap scripts in developer builds only";
#endif
    // The lines of the run as it plays them: the store's confirmation, three frames before the popup
    // opens; the popup open and unclaimed; the claim's gems arriving (the save races the kill); the
    // shop's close after the saved grant.
    struct Moment {
        const char* line;
        bool realTime;
    };
    const Moment moments[] = {{"IAPPurchaseRoad: the store confirmed purchase", true},
                              {"isle: tap PopupGift", false},
                              {"isle: bus 1 ss_001 80", false},
                              {"isle: tap CloseShop", false}};
    for (const auto& [moment, realTime] : moments) {
        SCOPED_TRACE(moment);
        const fs::path data = fs::temp_directory_path() / ("isle-gem-kill-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data));
        int before = 0;
        {
            auto rt = StartToIsland(data);
            before = data::DataWrapperItem::Gem();
            rt->Pause(true);
        }
        ASSERT_TRUE(RunAndKillAt(data, moment, realTime));
        auto rt = StartToIsland(data);
        // A purchase the store still holds comes back as the reward popup on the island.
        rt->StepFor(2.0f);
        auto popups = rt->FindAll<frame::PopupGift>(true);
        if (!popups.empty() && popups.front()->IsOpen()) {
            std::string error;
            auto claim = TapScript::Parse("seconds 1\ntap PopupGift\nseconds 1\n", error);
            ASSERT_TRUE(claim && RunScript(*rt, *claim, 20));
        }
        const auto& player = *data::DataController::Self()->gameData;
        EXPECT_EQ(std::count(player.iapPackBought.begin(), player.iapPackBought.end(), "gem_1"), 1);
        EXPECT_EQ(player.iapTransactionIds.size(), 1u);
        EXPECT_EQ(data::DataWrapperItem::Gem(), before + 80);
        EXPECT_TRUE(shop::IAPPurchaseRoad::Get().store()->PendingPurchases().empty());
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
}

}  // namespace
}  // namespace isle::app
