// The follow, unfollow and like checks, the first failing one deciding, and the relation and like
// questions, on a signed-in game against isle-cloud.
#include "social/follow_rules.h"

#include <gtest/gtest.h>

#include "frame/game_utils.h"
#include "social/social_fixture.h"

namespace isle::social {
namespace {
using testing::FRIEND;

// Runs the rules on a signed-in game and compares the text each one answers with. Ask passes a
// rule two callbacks that fill the same variable, waits for an answer and marks a success with
// "cloud: ok", so refusals and cloud results can be told apart. Following prepares a list of
// followed players in the save and builds the cache from it. Tests set the save, the caches or the
// visitor state first and ask afterwards, because the rules read them at the moment of the call.
struct FollowRulesTest : testing::SocialFixture {
    // What the rule answered, or "cloud: ..." when it reached the cloud operation.
    template <class Rule>
    std::string Ask(Rule rule, const std::string& target) {
        std::optional<std::string> out;
        rule(Manager(), target, [&out](const std::string& t) { out = "cloud: ok " + t; },
             [&out](const std::string& t) { out = t; });
        // A rule that calls neither callback in time shows up as this text and fails the
        // comparison instead of hanging the test.
        if (!Until([&] { return out.has_value(); })) return "no answer";
        return *out;
    }
    void Following(int others) {
        std::vector<std::string> ids{FRIEND};
        // Counts from 1 to others, so Following(19) adds u_1 to u_19 and the list holds 20 ids
        // with the friend.
        for (int i = 1; i < others + 1; ++i) {
            ids.push_back("u_" + std::to_string(i));
            Know(ids.back(), "P" + std::to_string(i));
        }
        Data().followingIds = ids;
        // Has to come after the ids are stored; a cache built earlier would still show the
        // previous list.
        Manager().InitializeFollowCache();
    }
};

TEST_F(FollowRulesTest, TheFirstFailingCheckDecides) {
    const std::string please = frame::GameUtils::GetTranslateText("please_login_to_interact");
    Data().hasUnlockedSocial = true;
    Know("u_met", "Met");
    // An empty like text marks a case in which no rule refuses. Only the default friend has one,
    // since following the friend is refused but liking is not.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string target, follow, like;
    } cases[] = {
        {"own id", [] {}, uid, "cannot_follow_yourself", "cannot_like_own_farm"},
        {"empty id", [] {}, "", "invalid_target_user_id", "invalid_target_user_id"},
        {"the default friend", [] {}, FRIEND, "cannot_follow_default_friend", ""},
        {"never met", [] {}, "u_stranger", "user_has_not_unlocked_social", "user_has_not_unlocked_social"},
        {"locked outside a visit", [this] { Data().hasUnlockedSocial = false; }, "", "your_need_unlock_social_first",
         "your_need_unlock_social_first"},
    };
    // The last case combines an empty target with a locked player: the answer names the lock,
    // which shows that it is checked before the target.
    for (const auto& c : cases) {
        // Set afresh for each case, so that a case which locks the player cannot affect another.
        Data().hasUnlockedSocial = true;
        c.arrange();
        EXPECT_EQ(Ask(FollowRules::FollowUser, c.target), c.follow) << c.what;
        // The refusal keys of LikeFarm all contain an underscore, so an answer without one did not
        // come from those checks.
        const std::string like = Ask(FollowRules::LikeFarm, c.target);
        // No rule refuses: the like reached the cloud, whatever the cloud answered.
        if (c.like.empty()) EXPECT_EQ(like.find('_'), std::string::npos) << c.what << ": " << like;
        else EXPECT_EQ(like, c.like) << c.what;
    }
    // Signed out, before anything else: even the default friend.
    Data().hasUnlockedSocial = true;
    rt->Get<hosted::CloudServices>().Auth().SignOut();
    EXPECT_EQ(Ask(FollowRules::FollowUser, FRIEND), please);
    EXPECT_EQ(Ask(FollowRules::UnfollowUser, FRIEND), please);
    EXPECT_EQ(Ask(FollowRules::LikeFarm, FRIEND), please);
}

TEST_F(FollowRulesTest, DuringAVisitThePlayersOwnBackupDecidesTheLock) {
    auto& f = Manager();
    f.isVisitorMode = true;
    auto* dc = data::DataController::Self();
    // Memory and backup disagree on purpose, so the answer shows which of the two was read.
    Data().hasUnlockedSocial = true;  // the visited friend's data in memory
    dc->gameDataBackUp = R"({"level": 4, "hasUnlockedSocial": false})";
    EXPECT_EQ(FollowRules::CheckCurrentUserSocialUnlock(f), "user_has_not_unlocked_social");
    // A backup that cannot be parsed counts as locked; the rule does not turn to the unlocked data
    // in memory.
    dc->gameDataBackUp = "{not json";
    EXPECT_EQ(FollowRules::CheckCurrentUserSocialUnlock(f), "user_has_not_unlocked_social");
    dc->gameDataBackUp = R"({"hasUnlockedSocial": true})";
    EXPECT_EQ(FollowRules::CheckCurrentUserSocialUnlock(f), "");
    // Without a backup the data in memory decides.
    dc->gameDataBackUp.clear();
    // Nothing but the emptied backup has changed, and the flag in memory is still true.
    EXPECT_EQ(FollowRules::CheckCurrentUserSocialUnlock(f), "");
    Data().hasUnlockedSocial = false;
    EXPECT_EQ(FollowRules::CheckCurrentUserSocialUnlock(f), "user_has_not_unlocked_social");
    // The visited player counts as met.
    f.visitedUserId = "u_host";
    // Placed only in the visited profile, not in a cache, so the yes for u_host has to come from
    // there. The other id matches no source and is refused.
    f.visitedFriendProfile = std::make_shared<UserProfileData>("u_host", "Host", 3, "2", 0, "", 0, 0, true);
    EXPECT_TRUE(FollowRules::HasUserUnlockedSocial(f, "u_host"));
    EXPECT_FALSE(FollowRules::HasUserUnlockedSocial(f, "u_other"));
}

TEST_F(FollowRulesTest, TheFollowingLimitCountsTheDefaultFriendAndAFollowedTargetIsNamedFirst) {
    Data().hasUnlockedSocial = true;
    Know("u_new", "New");
    Following(19);  // with the default friend: 20
    // A list of 20 is refused and, further down, one of 19 is not, which places the limit at
    // exactly 20 with the friend included.
    EXPECT_EQ(Ask(FollowRules::FollowUser, "u_new"), "following_limit_reached");
    // The list is still full, but u_3 is in it, and that check comes before the limit.
    EXPECT_EQ(Ask(FollowRules::FollowUser, "u_3"), "already_following_user");
    Following(18);
    // Rules out only the limit as the reason; what the cloud makes of the request is left open.
    EXPECT_NE(Ask(FollowRules::FollowUser, "u_new"), "following_limit_reached");
}

TEST_F(FollowRulesTest, UnfollowAsksTheSaveOutsideAVisitAndTheCacheDuringOne) {
    Data().hasUnlockedSocial = true;
    auto& f = Manager();
    Know("u_cached", "Cached");
    Data().followingIds = {FRIEND, "u_cached"};
    f.InitializeFollowCache();
    Data().followingIds = {FRIEND, "u_saved"};  // the save moved on; the cache still holds the other
    EXPECT_EQ(Ask(FollowRules::UnfollowUser, FRIEND), "cannot_unfollow_default_friend");
    // Still in the cache but gone from the save: outside a visit the save decides, so the answer
    // is a refusal.
    EXPECT_EQ(Ask(FollowRules::UnfollowUser, "u_cached"), "not_following_user_yet");
    // An empty id gets no key of its own and is simply not found in the list. The comparison
    // covers the first 22 characters, the full length of the key.
    EXPECT_EQ(Ask(FollowRules::UnfollowUser, "").substr(0, 22), "not_following_user_yet");
    // From here the roles are swapped: u_saved is in the save but not in the cache, and the cache
    // now decides.
    f.isVisitorMode = true;
    Data().hasUnlockedSocial = true;
    EXPECT_EQ(Ask(FollowRules::UnfollowUser, "u_saved"), "not_following_user_yet");
}

TEST_F(FollowRulesTest, ALikeKnownOnlyFromTheCloudIsNoRefusalButIsLiking) {
    Data().hasUnlockedSocial = true;
    auto& f = Manager();
    Know("u_liked", "Liked");
    // Fills only the list and leaves userLikeStatus alone, the one record LikeFarm looks at before
    // it refuses.
    f.likedUsers = {"u_liked"};
    EXPECT_TRUE(FollowRules::IsLikingFarm(f, "u_liked"));
    EXPECT_NE(Ask(FollowRules::LikeFarm, "u_liked"), "already_liked_farm");
    // With the status set as well, the like is stopped before it reaches the cloud.
    f.userLikeStatus["u_liked"] = true;
    EXPECT_EQ(Ask(FollowRules::LikeFarm, "u_liked"), "already_liked_farm");
    EXPECT_FALSE(FollowRules::IsLikingFarm(f, "u_other"));
}

TEST_F(FollowRulesTest, RelationsAndRecentLikes) {
    auto& f = Manager();
    // Asked before this test builds any cache: the friend's relation needs no entry.
    EXPECT_TRUE(FollowRules::IsMutualFollow(f, FRIEND));
    EXPECT_TRUE(FollowRules::IsFollowedByUser(f, FRIEND));
    Know("u_fan", "Fan");
    Data().followerIds = {FRIEND, "u_fan"};
    f.InitializeFollowCache();
    EXPECT_TRUE(FollowRules::IsFollowedByUser(f, "u_fan"));
    // The fan follows the player but not the other way round, and mutual needs both.
    EXPECT_FALSE(FollowRules::IsMutualFollow(f, "u_fan"));

    EXPECT_TRUE(FollowRules::GetRecentLikes(f).empty());
    // Two pairs of equal times in mixed order: a plain sort could swap b with d or a with c, while
    // the stable one must give "bdac".
    f.recentLikes = {{"a", "A", "", 10}, {"b", "B", "", 30}, {"c", "C", "", 10}, {"d", "D", "", 30}};
    std::string order;
    for (const auto& like : FollowRules::GetRecentLikes(f)) order += like.userId;
    EXPECT_EQ(order, "bdac");
    f.currentUserLikes = 6;
    EXPECT_EQ(FollowRules::GetCurrentFarmLikes(f), 6);
}

}  // namespace
}  // namespace isle::social
