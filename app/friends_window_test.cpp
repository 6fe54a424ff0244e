// The friends window and the player search in the started game: a returning player who has met the
// whale opens the window from the HUD's friends button; its lists, buttons and toasts follow the follow
// manager, the search follows the isle-cloud lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/social_peer.h"
#include "app/started_island.h"
#include "backend/cloud/cloud_server.h"
#include "engine/main_thread_queue.h"
#include "app/startup.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "social/follow_controller.h"
#include "social/follow_listener.h"
#include "social/friends/friend_icon.h"
#include "social/friends/friend_ui.h"
#include "social/search/search_popup.h"
#include "engine/link_opener.h"
#include "ui/popup/notify.h"
#include "ui/settings/settings_services.h"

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
    FollowController& Follow() { return *FollowController::Registered(); }
    // Players the device knows it follows (or is followed by), as the live listener leaves them.
    static std::vector<social::ProfilePtr> Players(int count, const std::string& prefix, bool social = true) {
        std::vector<social::ProfilePtr> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(std::make_shared<ui::UserProfileData>(prefix + std::to_string(i), prefix + std::to_string(i), 4,
                                                                "2", 0, "ACC00" + std::to_string(i % 10), 3, 1, social));
        return out;
    }
    std::string Toast() {
        auto* n = ui::Notify::Instance();
        return n && n->gameObject().activeInHierarchy() && n->conten ? n->conten->text : std::string();
    }
    engine::GameObject* Row(const char* tab, int i) {
        return List(tab).gameObject().Find("Rows/Row" + std::to_string(i));
    }
    void Open() {
        Window().Show();
        rt->StepFor(0.5f);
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

// A rebuilt list of n scrolls through n positions for 0 or 1 entries and max(1, n - 3) above; a single
// add or remove leaves the count at the number of entries.
TEST_F(FriendsWindow, AListScrollsThroughItsRowsFourAtATime) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {4, 1}, {5, 2}, {10, 7}};
    for (const auto& [entries, positions] : cases) {
        SCOPED_TRACE(entries);
        Follow().cachedFollowingUsers = Players(entries - 1, "p");
        Open();
        auto& list = List("Following");
        EXPECT_EQ(list.GetItemCount(), entries);
        EXPECT_EQ(list.TotalCount(), positions);
        if (entries > 1) {
            list.RemoveItem("p1");
            EXPECT_EQ(list.TotalCount(), entries - 1);
        }
        Window().Close();
        rt->StepFor(0.6f);
    }
}

// The player whose island is being visited shows only the visiting mark in either list, and a visit
// asked of that player is refused with its toast; the social tab still shows the player's own id.
TEST_F(FriendsWindow, TheVisitedPlayerShowsTheVisitingMarkAndIsNotVisitedAgain) {
    auto players = Players(2, "v");
    Follow().cachedFollowingUsers = players;
    Follow().cachedFollowerUsers = {players[0]};
    Follow().isVisitorMode = true;
    Follow().visitedUserId = "v1";
    Open();
    engine::GameObject* visited = Row("Following", 1);
    engine::GameObject* other = Row("Following", 2);
    EXPECT_TRUE(Shows(visited, "Visiting"));
    for (const char* part : {"BtnVisit", "BtnFollow", "BtnUnfollow"}) EXPECT_FALSE(Shows(visited, part)) << part;
    EXPECT_TRUE(Shows(other, "BtnVisit"));
    EXPECT_FALSE(Shows(other, "Visiting"));
    visited->GetComponent<social::FriendElementController>()->OnVisitButtonClick();
    rt->StepFor(0.2f);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("already_visiting_this_friend"));
    EXPECT_FALSE(Window().globalLoadingIndicator->activeSelf());
    Window().Tab(1);
    rt->StepFor(0.2f);
    EXPECT_TRUE(Shows(Row("Follower", 1), "Visiting"));
    EXPECT_FALSE(Shows(Row("Follower", 1), "BtnFollow"));
    Follow().isVisitorMode = false;
}

// A follow notice raises the HUD's red dot and the settings area's; with the window open it is read at
// once and the dot stays off.
TEST_F(FriendsWindow, ANoticeWithTheWindowOpenLeavesTheRedDotOff) {
    auto* icon = rt->FindObjectOfType<social::FriendIcon>();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->notiFriend.get(), nullptr);
    auto& settings = ui::SettingsServices::Get();
    std::vector<bool> heard;
    settings.OnNotificationStateChanged.Subscribe([&](bool on) { heard.push_back(on); });
    social::FollowListener::AddNotification(Follow(), {"n1", "Nia", true});
    EXPECT_TRUE(icon->notiFriend->activeInHierarchy());
    EXPECT_TRUE(settings.FriendIconHasNotification());
    Open();  // opening reads the notices
    EXPECT_FALSE(icon->notiFriend->activeInHierarchy());
    EXPECT_FALSE(Follow().hasUnreadFollowChanges);
    social::FollowListener::AddNotification(Follow(), {"n2", "Noa", true});
    EXPECT_FALSE(icon->notiFriend->activeInHierarchy());
    EXPECT_FALSE(Follow().hasUnreadFollowChanges);
    EXPECT_FALSE(settings.FriendIconHasNotification());
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(heard.front());
}

// Signed out, the social tab asks for a sign-in instead of an id; copying leaves the clipboard alone and
// the search does not open.
TEST_F(FriendsWindow, SignedOutTheSocialTabAsksForASignIn) {
    Open();
    Window().Tab(2);
    rt->StepFor(0.2f);
    auto* social = Window().gameObject().Find("Popup/Social")->GetComponent<social::TabInviteFriend>();
    EXPECT_EQ(social->accountId->text, frame::GameUtils::GetTranslateText("log_in_to_get_ID"));
    engine::LinkOpener::Get().SetClipboard("before");
    social->OnClickCopyAccountId();
    rt->StepFor(0.2f);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("log_in_to_get_ID"));
    EXPECT_EQ(engine::LinkOpener::Get().clipboard(), "before");
    social->OnClickAddFriend();
    rt->StepFor(0.2f);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("please_login_to_interact"));
    EXPECT_FALSE(social->searchPopup->gameObject().activeSelf());
}

// The default friend visited from the friends window: her island named on the HUD, her workshop closed to
// the visitor, her card behind her name tag; home brings back the own island with the wood mined just
// before, and no visited file stays behind.
TEST_F(FriendsWindow, VisitTheDefaultFriendFromTheWindowAndComeHome) {
    auto script = ShippedScript("visit_the_default_friend.tap");
    ASSERT_NE(script, nullptr);
    engine::LogCapture log;
    const std::string out = RunScriptToEnd(*rt, *script, 240);
    // The visited island's supply crate left nothing of hers in the player's preferences.
    EXPECT_FALSE(log.Contains("MineralSupply")) << out;
    for (const char* seen : {"read UI/UIPlay/panelTop/friendInfo/textNameFriend \"Reze\"",
                             "toast seen Only the owner can use Workshop.", "read UI/ProfilePanel/Popup/TextName \"Reze\""})
        EXPECT_NE(out.find(seen), std::string::npos) << seen << "\n" << out;
    // Three counts of the wood: before the stone, after it, and at home again.
    std::vector<std::string> wood;
    for (size_t at = out.find("item m_01 "); at != std::string::npos; at = out.find("item m_01 ", at + 1))
        wood.push_back(out.substr(at, out.find('\n', at) - at));
    ASSERT_EQ(wood.size(), 3u) << out;
    EXPECT_NE(wood[0], wood[1]);
    EXPECT_EQ(wood[1], wood[2]);
    EXPECT_FALSE(Follow().isVisitorMode);
    for (const auto& e : fs::recursive_directory_iterator(data))
        EXPECT_TRUE(e.path().filename() != "friend_data.dat" && e.path().filename().string().rfind("FRIEND_MAP_", 0) != 0)
            << e.path();
}

// The same game signed in from the settings, and other players of its isle-cloud as clients of their own.
struct SignedInFriends : FriendsWindow {
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    std::vector<std::unique_ptr<SocialPeer>> peers;

    void SetUp() override {
        FriendsWindow::SetUp();
        Play("tap ButtonArrow\nseconds 0.5\ntap Setting\nseconds 1\ntap UI/SettingPanel/Popup/SignInArea/SignInGG\n"
             "seconds 3\ntap Setting\nseconds 1\nwait-object UI/SettingPanel/Popup/Logout\ntap UI/SettingPanel/Popup/Close\n"
             "seconds 1\n", 60);
    }
    template <class R>
    bool Await(const R& r) {
        return StepUntil(*rt, [&] { queue.Drain(); return r.Ended(); }, "a peer's request", 30) && r.IsCompleted();
    }
    SocialPeer& Peer(const std::string& name, bool social = true) {
        peers.push_back(std::make_unique<SocialPeer>(http, InProcessCloud(*rt)->Root(), data / ("peer-" + name), name));
        SocialPeer& p = *peers.back();
        auto in = p.SignIn();
        EXPECT_TRUE(Await(in));
        EXPECT_TRUE(Await(p.WriteMain(name, 7, "3", social)));
        return p;
    }
    social::SearchPopup& Search() {
        return *Window().gameObject().Find("SearchPopup")->GetComponent<social::SearchPopup>();
    }
    // Types the text into the search as it stands and searches; the toast it left, if any.
    std::string Searched(const std::string& text) {
        auto& s = Search();
        s.searchInputField->SetText(text);
        s.OnSearchButtonClick();
        StepUntil(*rt, [&] { return !s.loadingIndicator->activeSelf(); }, "the search's answer", 30);
        rt->StepFor(0.1f);
        return Toast();
    }
    void OpenSearch() {
        Open();
        Window().Tab(2);
        rt->StepFor(0.2f);
        Window().gameObject().Find("Popup/Social")->GetComponent<social::TabInviteFriend>()->OnClickAddFriend();
        rt->StepFor(0.5f);
    }
    static engine::Vec2 Size(const social::SearchPopup& s) { return s.popup->GetComponent<engine::RectTransform>()->size(); }
};

// Spaces around the text are not part of it; a failed search after a good one keeps the card and its
// player but shrinks the body; closing and reopening shows an empty search.
TEST_F(SignedInFriends, TheSearchTrimsRefusesShortTextsAndKeepsACardOverAFailure) {
    SocialPeer& dee = Peer("Dee");
    OpenSearch();
    auto& s = Search();
    const std::pair<std::string, std::string> refused[] = {
        {"   ", "please_enter_user_id"}, {"  ab  ", "user_id_too_short"}};
    for (const auto& [text, key] : refused) {
        SCOPED_TRACE(text);
        s.searchInputField->SetText(text);
        s.OnSearchButtonClick();
        rt->StepFor(0.1f);
        EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText(key));
        EXPECT_FALSE(s.loadingIndicator->activeSelf());
    }
    EXPECT_EQ(Searched("  zz9  "), frame::GameUtils::GetTranslateText("cant_find_user") + ": zz9");
    EXPECT_FALSE(s.infoFriend->activeSelf());
    Searched(" " + dee.uid + " ");
    ASSERT_NE(s.currentSearchedUser, nullptr);
    EXPECT_EQ(s.textName->text, "Dee");
    EXPECT_TRUE(s.infoFriend->activeSelf());
    EXPECT_EQ(Size(s), social::SearchPopup::RESULT_SIZE);
    EXPECT_EQ(s.searchInputField->text(), "");
    EXPECT_EQ(Searched("QQQQQQ"), frame::GameUtils::GetTranslateText("cant_find_user") + ": QQQQQQ");
    EXPECT_EQ(Size(s), social::SearchPopup::EMPTY_SIZE);
    ASSERT_NE(s.currentSearchedUser, nullptr);
    EXPECT_EQ(s.currentSearchedUser->userId, dee.uid);
    EXPECT_TRUE(s.infoFriend->activeSelf());

    s.Close();
    rt->StepFor(0.6f);
    EXPECT_FALSE(s.gameObject().activeSelf());
    s.Show();
    rt->StepFor(0.5f);
    EXPECT_EQ(s.searchInputField->text(), "");
    EXPECT_FALSE(s.infoFriend->activeSelf());
    EXPECT_EQ(s.currentSearchedUser, nullptr);
    EXPECT_EQ(Size(s), social::SearchPopup::EMPTY_SIZE);
}

// The card's buttons: a player without the social features gets a grey follow that sends nothing; the
// default friend only a visit.
TEST_F(SignedInFriends, TheCardGreysTheFollowOfALockedPlayerAndOffersTheDefaultFriendOnlyAVisit) {
    SocialPeer& eve = Peer("Eve", false);
    OpenSearch();
    auto& s = Search();
    Searched(eve.uid);
    ASSERT_NE(s.currentSearchedUser, nullptr);
    EXPECT_TRUE(s.followButton->gameObject().activeSelf());
    EXPECT_EQ(s.followButton->gameObject().GetComponent<engine::Image>()->materialKey, "gray");
    s.OnFollowButtonClick();
    rt->StepFor(0.2f);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("user_has_not_unlocked_social"));
    rt->StepFor(1.0f);
    auto follows = eve.Read("Follows", eve.uid);
    ASSERT_TRUE(Await(follows));
    EXPECT_TRUE(follows.Result().GetListOfMaps("follower").value_or(std::vector<hosted::CloudJson>{}).empty());
    EXPECT_FALSE(Follow().IsFollowingUser(eve.uid));

    Searched(frame::Constants::SpecialID::FRIEND_ID);
    ASSERT_NE(s.currentSearchedUser, nullptr);
    EXPECT_FALSE(s.followButton->gameObject().activeSelf());
    EXPECT_FALSE(s.unfollowButton->gameObject().activeSelf());
    EXPECT_TRUE(s.visitButton->gameObject().activeSelf());
    EXPECT_FALSE(s.visitingButton->gameObject().activeSelf());
}

// Following a follower back past the limit says so in its own words, not as a failed follow.
TEST_F(SignedInFriends, AFollowPastTheLimitShowsTheLimitMessage) {
    SocialPeer& fay = Peer("Fay");
    Follow().cachedFollowingUsers = Players(FollowController::FOLLOWING_LIMIT, "f");
    Follow().cachedFollowerUsers = {std::make_shared<ui::UserProfileData>(fay.uid, "Fay", 7, "3", 0, "", 0, 0, true)};
    Open();
    Window().Tab(1);
    rt->StepFor(0.2f);
    engine::GameObject* row = Row("Follower", 1);
    ASSERT_TRUE(Shows(row, "BtnFollow"));
    row->GetComponent<social::FriendElementController>()->OnFollowButtonClick();
    rt->StepFor(0.2f);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("following_limit_reached"));
}

// In edit mode a followed player's unfollow takes the row away, shows the list out of edit mode and
// counts one fewer.
TEST_F(SignedInFriends, AnUnfollowInEditModeRemovesTheRowAndUpdatesTheCount) {
    SocialPeer& gus = Peer("Gus");
    OpenSearch();
    auto& s = Search();
    Searched(gus.uid);
    s.OnFollowButtonClick();
    ASSERT_TRUE(StepUntil(*rt, [&] { return Follow().IsFollowingUser(gus.uid) && !s.loadingIndicator->activeSelf(); },
                          "the follow", 30));
    s.Close();
    rt->StepFor(0.6f);
    Window().Tab(0);
    rt->StepFor(0.2f);
    auto* tab = Window().gameObject().Find("Popup/Following")->GetComponent<social::TabFollowing>();
    const int before = Follow().CurrentFollowingCount();
    EXPECT_EQ(tab->followingCountText->text, std::to_string(before) + "/20");
    ASSERT_EQ(List("Following").GetItemCount(), 2);
    tab->OnEditModeClick();
    rt->StepFor(0.1f);
    engine::GameObject* row = Row("Following", 1);
    ASSERT_TRUE(Shows(row, "BtnUnfollow"));
    EXPECT_FALSE(Shows(Row("Following", 0), "BtnUnfollow"));  // never the default friend
    row->GetComponent<social::FriendElementController>()->OnUnfollowButtonClick();
    ASSERT_TRUE(StepUntil(*rt, [&] { return !Follow().IsFollowingUser(gus.uid); }, "the unfollow", 30));
    rt->StepFor(0.2f);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("unfollowed_user_success") + " Gus");
    EXPECT_EQ(List("Following").GetItemCount(), 1);
    EXPECT_EQ(List("Following").TotalCount(), 1);
    EXPECT_FALSE(List("Following").GetItem(0)->isEditMode);
    EXPECT_EQ(tab->followingCountText->text, std::to_string(before - 1) + "/20");
}

// Signed in, the social tab shows the player's own id, during a visit too, and copies it.
TEST_F(SignedInFriends, TheSocialTabShowsAndCopiesTheOwnIdAlsoWhileVisiting) {
    Follow().isVisitorMode = true;
    Follow().visitedUserId = frame::Constants::SpecialID::FRIEND_ID;
    Open();
    Window().Tab(2);
    rt->StepFor(0.2f);
    auto* social = Window().gameObject().Find("Popup/Social")->GetComponent<social::TabInviteFriend>();
    const std::string own = social->accountId->text;
    EXPECT_EQ(own.size(), 6u) << own;
    EXPECT_EQ(own, data::DataWrapperInfo::GetOriginalUserAccountId());
    social->OnClickCopyAccountId();
    rt->StepFor(0.2f);
    EXPECT_EQ(engine::LinkOpener::Get().clipboard(), own);
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("account_id_copied"));
    Follow().isVisitorMode = false;
}

// The window grows from 0.6 in 0.3 s and shrinks to 0.4 in 0.4 s before it goes; behind the search it
// stays open at 0.4 and grows back when the search closes.
TEST_F(SignedInFriends, TheWindowGrowsInShrinksOutAndStepsBackBehindTheSearch) {
    auto& w = Window();
    w.Show();
    auto scale = [&] { return w.popup->transform().localScale.x; };
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    rt->StepFor(0.35f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    Window().Tab(2);
    rt->StepFor(0.1f);
    Window().gameObject().Find("Popup/Social")->GetComponent<social::TabInviteFriend>()->OnClickAddFriend();
    rt->StepFor(0.45f);
    EXPECT_TRUE(w.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(scale(), 0.4f);
    EXPECT_FLOAT_EQ(Search().popup->transform().localScale.x, 1.0f);
    Search().Close();
    rt->StepFor(0.45f);
    EXPECT_FALSE(Search().gameObject().activeSelf());
    rt->StepFor(0.35f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    w.Close();
    rt->StepFor(0.3f);
    EXPECT_TRUE(w.gameObject().activeSelf());
    rt->StepFor(0.15f);
    EXPECT_FALSE(w.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(scale(), 0.4f);
}

}  // namespace
}  // namespace isle::app
