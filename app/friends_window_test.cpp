// The friends window and the player search in the started game: a returning player who has met the
// whale opens the window from the HUD's friends button; its lists, buttons and toasts follow the follow
// manager, the search follows the isle-cloud lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "frame/game_utils.h"
#include "social/follow_controller.h"
#include "social/friends/friend_icon.h"
#include "social/friends/friend_ui.h"
#include "social/search/search_popup.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;
using social::FollowController;
using social::FriendScrollView;
using social::FriendUI;

struct FriendsWindow : testing::Test {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        data = fs::temp_directory_path() / ("isle-friends-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, {.socialUnlocked = true}));
        rt = StartToIsland(data);
        ASSERT_NE(FollowController::Registered(), nullptr);
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Plays the lines as a player; what the script printed.
    std::string Play(const std::string& lines, int seconds = 30) {
        std::string error;
        auto script = TapScript::Parse(lines, error);
        EXPECT_NE(script, nullptr) << error;
        return script ? RunScriptToEnd(*rt, *script, seconds) : std::string();
    }
    FriendUI& Window() { return *FriendUI::Instance(); }
    FriendScrollView& List(const char* tab) {
        return *Window().gameObject().Find(std::string("Popup/") + tab + "/List")->GetComponent<FriendScrollView>();
    }
    static bool Shows(engine::GameObject* row, const char* part) {
        auto* go = row ? row->Find(part) : nullptr;
        return go && go->activeInHierarchy();
    }
};

// With nobody followed the list still holds the default friend, with only its visit button; in edit
// mode no button at all, and its unfollow refused.
TEST_F(FriendsWindow, TheDefaultFriendAloneShowsOnlyAVisitButton) {
    const std::string out = Play("tap friendIcon\nseconds 1\nwait-text UI/FriendUI/Popup/Following/Title Following\n");
    auto& list = List("Following");
    ASSERT_EQ(list.GetItemCount(), 1) << out;
    EXPECT_EQ(list.GetItem(0)->userProfile->userId, frame::Constants::SpecialID::FRIEND_ID);
    EXPECT_EQ(list.TotalCount(), 1);
    auto* row = list.gameObject().Find("Rows/Row0");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Shows(row, "BtnVisit"));
    EXPECT_FALSE(Shows(row, "BtnFollow"));
    EXPECT_FALSE(Shows(row, "BtnUnfollow"));
    EXPECT_FALSE(Shows(row, "Visiting"));
    Play("tap UI/FriendUI/Popup/Following/BtnEdit\nseconds 0.5\n");
    for (const char* part : {"BtnVisit", "BtnFollow", "BtnUnfollow", "Visiting"}) EXPECT_FALSE(Shows(row, part)) << part;
}

}  // namespace
}  // namespace isle::app
