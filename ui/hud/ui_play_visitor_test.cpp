// The HUD during a visit: the social layout, buttons that follow the visited profile (also a late one),
// greyed buttons, and the like, follow and unfollow actions with their toasts.
#include <set>

#include "data/wrappers/follow_controller_hook.h"
#include "frame/game_utils.h"
#include "ui/hud/ui_play.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Stands in for the follow service with two sets of ids. The links read the members when called,
// so a test can change the visited user, the profile or an error at any time. The answers come
// synchronously, inside the click.
struct Visit : testing::UiFixture {
    bool visiting = true;
    std::string visitedId = "u_42", visitedName = "Mia";
    // The last argument is the flag for the social features. A test that passes false there
    // expects grey buttons.
    std::optional<UserProfileData> profile = UserProfileData("u_42", "", 1, "", 0, "", 0, 0, true);
    std::set<std::string> liked, following;
    std::string likeError, followError, unfollowError;  // empty: the call succeeds

    Visit() {
        data::FollowControllerHook::SetIsVisitorMode([this] { return visiting; });
        auto& f = FollowLinks::Get();
        f.defaultFriendAccountId = "u_default";
        f.GetDisplayName = [this] { return visitedName; };
        f.GetVisitedUserInfo = [this] { return std::make_pair(visitedId, visitedName); };
        f.GetVisitedFriendProfile = [this] { return profile; };
        f.IsLikingFarm = [this](const std::string& id) { return liked.count(id) > 0; };
        f.IsFollowingUser = [this](const std::string& id) { return following.count(id) > 0; };
        f.UpdateCurrentUserLikes = [this](int n) { calls.push_back("likes +" + std::to_string(n)); };
        f.LikeFarm = [this](const std::string& id, FollowLinks::Success ok, FollowLinks::Failure fail) {
            // An error returns before the set is changed, so a failed call leaves the player not
            // liking or not following.
            if (!likeError.empty()) return fail(likeError);
            liked.insert(id);
            ok("liked");
        };
        f.FollowUser = [this](const std::string& id, FollowLinks::Success ok, FollowLinks::Failure fail) {
            if (!followError.empty()) return fail(followError);
            following.insert(id);
            ok("followed");
        };
        f.UnfollowUser = [this](const std::string& id, FollowLinks::Success ok, FollowLinks::Failure fail) {
            if (!unfollowError.empty()) return fail(unfollowError);
            following.erase(id);
            ok("unfollowed");
        };
    }
    // The hook is static and its lambda captures this fixture, so it must be cleared before the
    // fixture is gone.
    ~Visit() override { data::FollowControllerHook::SetIsVisitorMode(nullptr); }
    bool On(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
    std::string Material(const engine::Ref<engine::GameObject>& go) const {
        return go->GetComponent<engine::Image>()->materialKey;
    }
};

// Covers both halves of the visiting layout, then changes the coins to see that the own-island
// part of the HUD is not running.
TEST_F(Visit, TheSocialLayoutReplacesTheOwnIslandControlsAndRunsNothingElse) {
    BuildHud();
    for (auto* go : {&hud->btnMap, &hud->buildIcon, &hud->bag, &hud->expIcon, &hud->friendIcon, &hud->btnAds})
        EXPECT_FALSE(On(*go));
    for (auto* go : {&hud->likeIcon, &hud->whaleButton, &hud->socialButton, &hud->friendInfo}) EXPECT_TRUE(On(*go));
    EXPECT_EQ(hud->textNameFriend->text, "Mia");
    data::DataWrapperItem::SetCoin(500);
    DataChange();
    // Longer than the 1 s wait and the 3 s cap of a coin run, so a running counter would have
    // written its text by now.
    Frames(5);
    EXPECT_EQ(hud->textCoin->text, "");  // no counters, no bus
    EXPECT_TRUE(On(hud->followButton));
    EXPECT_FALSE(On(hud->unfollowButton));
}

TEST_F(Visit, TheDefaultFriendHasNeitherFollowNorUnfollow) {
    visitedId = "u_default";
    // The profile has to carry the same id as the visited user. Otherwise the update would wait
    // for a match, and the follow button would keep its default.
    profile = UserProfileData("u_default", "", 1, "", 0, "", 0, 0, true);
    BuildHud();
    // The layout puts the update off by one frame, and the second frame leaves room for it to have
    // run.
    Frame();
    Frame();
    EXPECT_FALSE(On(hud->followButton));
    EXPECT_FALSE(On(hud->unfollowButton));
}

// Grey is independent of the following state: all three buttons get the material, while the follow
// set still decides that unfollow is the one shown.
TEST_F(Visit, APlayerWithoutSocialFeaturesGetsGreyButtons) {
    profile = UserProfileData("u_42", "", 1, "", 0, "", 0, 0, false);
    following.insert("u_42");
    BuildHud();
    Frame();
    Frame();
    EXPECT_EQ(Material(hud->likeIcon), hud->grayMaterial);
    EXPECT_EQ(Material(hud->followButton), hud->grayMaterial);
    EXPECT_EQ(Material(hud->unfollowButton), hud->grayMaterial);
    EXPECT_FALSE(On(hud->followButton));
    EXPECT_TRUE(On(hud->unfollowButton));
}

TEST_F(Visit, LikingAFarm) {
    BuildHud();
    // Lets the delayed first update pass, so that the later change of the like icon comes from the
    // click.
    Frames(0.1f);
    hud->OnClickLikeButton();
    EXPECT_EQ(ToastText(), frame::GameUtils::GetTranslateText("liked_farm_success"));
    EXPECT_EQ(Count("likes +1"), 1u);
    // The icon is still there right after the click, because the refresh waits two frames. After
    // three frames it is hidden.
    EXPECT_TRUE(On(hud->likeIcon));
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(On(hud->likeIcon));
    // The handler can still be called with the icon hidden. It answers with the other toast, and
    // the like count stays at one.
    hud->OnClickLikeButton();
    EXPECT_EQ(ToastText(), frame::GameUtils::GetTranslateText("already_liked_farm"));
    EXPECT_EQ(Count("likes +1"), 1u);
}

// The rows build on each other and must stay in this order. The two failed follows leave the
// player not following, which the refused unfollow needs. The successful follow then prepares the
// next two rows, and the last one undoes it.
TEST_F(Visit, FollowAndUnfollowWithTheirRefusals) {
    BuildHud();
    Frames(0.1f);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string toast;
    };
    const Case cases[] = {
        {"follow limit", [&] { followError = "FOLLOWING_LIMIT_REACHED"; hud->OnClickFollowButton(); },
         "following_limit_reached"},
        {"other follow error", [&] { followError = "NETWORK"; hud->OnClickFollowButton(); }, "NETWORK"},
        {"unfollow while not following", [&] { hud->OnClickUnfollowButton(); }, "not_following_user"},
        {"follow", [&] { followError.clear(); hud->OnClickFollowButton(); }, frame::GameUtils::GetTranslateText("followed_user_success") + ": Mia!"},
        {"already following", [&] { hud->OnClickFollowButton(); }, "already_following_user"},
        {"unfollow error", [&] { unfollowError = "SERVER_DOWN"; hud->OnClickUnfollowButton(); }, "error: SERVER_DOWN"},
        {"unfollow", [&] { unfollowError.clear(); hud->OnClickUnfollowButton(); }, frame::GameUtils::GetTranslateText("unfollowed_user_success") + ": Mia!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // The finished sentences go through the translation too, which works as long as text that
        // is no key comes back unchanged.
        EXPECT_EQ(ToastText(), frame::GameUtils::GetTranslateText(c.toast));  // the shipped words where a key has some
    }
    EXPECT_TRUE(On(hud->followButton));  // the unfollow refreshed the buttons at once
    EXPECT_FALSE(On(hud->unfollowButton));
}

// The player follows u_42 from the start, but the buttons stay at their default until a profile
// with that id arrives. The swap to unfollow therefore marks the moment the HUD accepts the
// profile.
TEST_F(Visit, ALateProfileUpdatesTheButtonsAtTheFirstCheckAfterItArrives) {
    profile.reset();
    following.insert("u_42");
    BuildHud();
    for (int i = 0; i < 45; ++i) Frame();  // past two rounds of retries
    EXPECT_TRUE(On(hud->followButton));
    EXPECT_FALSE(On(hud->unfollowButton));
    profile = UserProfileData("u_7", "", 1, "", 0, "", 0, 0, true);  // another player's profile: still not ready
    Frame();
    Frame();
    EXPECT_TRUE(On(hud->followButton));
    profile = UserProfileData("u_42", "", 1, "", 0, "", 0, 0, true);
    // The running retry looks at the profile every frame, so two frames are enough wherever in a
    // round it is.
    Frame();
    Frame();
    EXPECT_FALSE(On(hud->followButton));
    EXPECT_TRUE(On(hud->unfollowButton));
}

// VisitedUser gives nothing outside a visit, so the handlers return before any link or toast is
// reached.
TEST_F(Visit, OutsideAVisitTheSocialActionsDoNothing) {
    visiting = false;
    BuildHud();
    hud->OnClickLikeButton();
    hud->OnClickFollowButton();
    hud->OnClickUnfollowButton();
    EXPECT_EQ(ToastText(), "");
    EXPECT_TRUE(liked.empty());
}

}  // namespace
}  // namespace isle::ui
