// The follow manager's caches, their copies in the save and the preference store, and its listener
// start, in a game wired as the start-up wires it.
#include <gtest/gtest.h>

#include "social/follow_profiles.h"
#include "social/social_fixture.h"
#include "social/social_links.h"

namespace isle::social {
namespace {
using testing::FRIEND;

// The lists go into the save first and the caches are rebuilt from them on request, so these tests
// check the manager's caches against the save in both directions.
struct FollowCaches : testing::SocialFixture {
    // Changes the save's two id lists and nothing else. The manager's caches keep their old
    // content until InitializeFollowCache is called.
    void Lists(std::vector<std::string> following, std::vector<std::string> followers) {
        Data().followingIds = std::move(following);
        Data().followerIds = std::move(followers);
    }
    // Reduces a list to its ids in order, so a comparison covers order and duplicates but not
    // which object stands there. Entries must not be null.
    static std::vector<std::string> Ids(const std::vector<ProfilePtr>& list) {
        std::vector<std::string> ids;
        for (auto& p : list) ids.push_back(p->userId);
        return ids;
    }
};

TEST_F(FollowCaches, LookupOrderPlaceholdersAndUpdates) {
    auto& f = Manager();
    EXPECT_EQ(f.GetUserProfileFromCache(""), nullptr);
    auto a = f.GetUserProfileFromCache("stranger1");
    auto b = f.GetUserProfileFromCache("stranger1");
    EXPECT_NE(a, b) << "each ask makes its own placeholder";
    // A placeholder's name is "User_" and the first six characters of the id, so "stranger1" gives
    // "User_strang".
    EXPECT_EQ(a->username, "User_strang");
    EXPECT_EQ(f.GetUserProfileFromGeneralCache("stranger1"), nullptr) << "placeholders are never stored";

    // The 3 is the story progress that must survive the update below.
    Know("u_bo", "Bo", 3);
    Lists({FRIEND, "u_bo"}, {FRIEND});
    f.InitializeFollowCache();
    // Holds the list's own object, not a copy of its fields. Seeing the new name through this
    // pointer shows that the entry is changed in place and not replaced.
    auto listed = f.cachedFollowingUsers[1];
    auto newer = std::make_shared<UserProfileData>("u_bo", "Bobby", 9, "4", 7, "NEW", 12, 8, true);
    f.UpdateUserProfileInCache(newer);
    EXPECT_EQ(listed->username, "Bobby");
    EXPECT_EQ(listed->storyProgress, 3) << "the list entry keeps its story progress";
    // The general cache takes the new object itself, so from here u_bo has two objects, and a
    // lookup by id finds the older one with the new name.
    EXPECT_EQ(f.GetUserProfileFromGeneralCache("u_bo"), newer);
    EXPECT_EQ(f.GetUserProfileFromCache("u_bo"), listed) << "the following cache comes first";
}

TEST_F(FollowCaches, RebuildGivesOneObjectToAPlayerInBothAndTheSaveGetsTheFriendFirst) {
    auto& f = Manager();
    Know("u_both", "Both");
    // The friend stands last in both lists so that its move to the front of the save can be seen.
    // The others keep their order.
    Lists({"u_only", "u_both", FRIEND}, {"u_both", "u_fan", FRIEND});
    f.InitializeFollowCache();
    EXPECT_TRUE(f.IsCacheValid());
    // Compares pointers: index 1 of the following and index 0 of the followers are both u_both.
    // Sharing the object is what lets one like update show in both lists.
    EXPECT_EQ(f.cachedFollowingUsers[1], f.cachedFollowerUsers[0]);
    f.UpdateUserLikesOnly("u_both", 42);
    EXPECT_EQ(f.cachedFollowerUsers[0]->likes, 42);

    f.UpdateLocalGameDataFromCache();
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, "u_only", "u_both"}));
    EXPECT_EQ(Data().followerIds, (std::vector<std::string>{FRIEND, "u_both", "u_fan"}));
    using data::RelationshipType;
    // The type follows from membership: in both lists gives Mutual, in the following alone
    // Following, in the followers alone Follower.
    EXPECT_EQ(Data().relationships.at("u_both").type, RelationshipType::Mutual);
    EXPECT_EQ(Data().relationships.at(FRIEND).type, RelationshipType::Mutual);
    EXPECT_EQ(Data().relationships.at("u_only").type, RelationshipType::Following);
    EXPECT_EQ(Data().relationships.at("u_fan").type, RelationshipType::Follower);
}

TEST_F(FollowCaches, TheDefaultFriendStandsFirstOnceAndCountsTowardsTheLimit) {
    auto& f = Manager();
    EXPECT_TRUE(f.IsFollowingUser(FRIEND));
    EXPECT_EQ(Ids(f.GetFollowingUserProfiles()), (std::vector<std::string>{FRIEND}));
    EXPECT_EQ(Ids(f.GetFollowerUserProfiles()), (std::vector<std::string>{FRIEND}));
    std::vector<std::string> ids{"u_a", FRIEND};
    // u_a, the friend and these eighteen make twenty, exactly FOLLOWING_LIMIT.
    for (int i = 0; i < 18; ++i) ids.push_back("u_" + std::to_string(i));
    Lists(ids, {"u_a", FRIEND});
    f.InitializeFollowCache();
    EXPECT_EQ(f.CurrentFollowingCount(), FollowController::FOLLOWING_LIMIT) << "the friend and 19 others";
    auto profiles = f.GetFollowingUserProfiles();
    // The friend is put in front and left out of the cached part. Without that second step it
    // would appear twice and the size would be 21.
    EXPECT_EQ(profiles.size(), 20u);
    EXPECT_EQ(Ids(f.GetFollowerUserProfiles()), (std::vector<std::string>{FRIEND, "u_a"}));
}

TEST_F(FollowCaches, RecordingFollowsAndUnfollows) {
    auto& f = Manager();
    Know("u_bo", "Bo");
    int events = 0;
    std::vector<std::pair<std::string, bool>> changes;
    f.OnFollowDataUpdated.Subscribe([&] { ++events; });
    f.OnFollowStateChanged.Subscribe([&](const std::string& id, bool on) { changes.emplace_back(id, on); });
    f.UpdateCacheAfterFollow("u_bo", true);
    EXPECT_EQ(f.cachedFollowingUsers.back(), f.GetUserProfileFromGeneralCache("u_bo")) << "the known profile itself";
    EXPECT_EQ(events, 1);
    f.UpdateCacheAfterFollow("u_bo", true);
    EXPECT_EQ(events, 1) << "a second follow changes nothing and raises nothing";

    f.UpdateCacheAfterFollow("u_unknown", true);
    EXPECT_EQ(f.cachedFollowingUsers.back()->username, "User_u_unkn");
    EXPECT_TRUE(Until([&] { return log->Contains("FollowController: Failed to get user profile for u_unknown"); }))
        << "the real profile is asked for; without an answer the placeholder stays";
    f.UpdateCacheAfterFollow("u_bo", false);
    // The friend is in neither the cache nor the save's list here: writing the save puts it first
    // only when the cache holds it.
    EXPECT_EQ(Ids(f.cachedFollowingUsers), (std::vector<std::string>{"u_unknown"}));
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{"u_unknown"}));
    // Three changes for four calls, since the repeated follow of u_bo raised neither event.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"u_bo", true}, {"u_unknown", true}, {"u_bo", false}}));
}

TEST_F(FollowCaches, ClearingLeavesTheDefaultFriendAlone) {
    auto& f = Manager();
    Know("u_bo", "Bo");
    Lists({FRIEND, "u_bo"}, {FRIEND, "u_bo"});
    f.InitializeFollowCache();
    // Stores a copy that still names u_bo, so the check after clearing would notice if it were
    // read back.
    f.SaveFollowCacheToPlayerPrefs();
    f.currentUserLikes = 4;
    f.UpdateUserLikeStatus("u_bo", true);
    f.ClearCache();
    // Asserted, because the next lines index the first entry of the list.
    ASSERT_EQ(f.cachedFollowingUsers.size(), 1u);
    EXPECT_EQ(f.cachedFollowingUsers[0], f.cachedFollowerUsers[0]);
    EXPECT_EQ(f.cachedFollowingUsers[0]->userId, FRIEND);
    EXPECT_FALSE(f.IsFollowingUser("u_bo")) << "the preference copy is not read back over a friend entry";
    EXPECT_EQ(f.generalUserCache.size(), 0u);
    EXPECT_EQ(f.currentUserLikes, 0);
    EXPECT_FALSE(f.IsLikingFarm("u_bo"));
    // The friend entry alone does not make the cache valid: clearing takes back isDataLoaded
    // although the lists are not empty.
    EXPECT_FALSE(f.IsCacheValid());
    EXPECT_TRUE(f.isFirstTimeLoad);
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND}));
    EXPECT_EQ(Data().followerIds, (std::vector<std::string>{FRIEND}));
    EXPECT_EQ(Data().relationships.at(FRIEND).type, data::RelationshipType::Mutual);
}

TEST_F(FollowCaches, ThePreferenceCopyIsReadOnlyIntoAnEmptyCache) {
    auto& f = Manager();
    Know("u_bo", "Bo");
    Lists({FRIEND, "u_bo"}, {"u_bo"});
    f.InitializeFollowCache();
    f.SaveFollowCacheToPlayerPrefs();
    const std::string stored = rt->prefs().GetString(FollowController::FOLLOWER_CACHE_KEY);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the later fields open.
    EXPECT_EQ(stored.rfind(R"({"users":[{"userId":"u_bo","username":"Bo","level":5,)", 0), 0u) << stored;

    // Emptied directly, since ClearCache would leave the friend in place and a filled cache stops
    // the preference copy from being read.
    f.cachedFollowingUsers.clear();
    f.cachedFollowerUsers.clear();
    EXPECT_TRUE(f.IsFollowingUser("u_bo"));
    EXPECT_EQ(Ids(f.GetFollowerFromCache()), (std::vector<std::string>{"u_bo"}));

    f.cachedFollowingUsers = {std::make_shared<UserProfileData>(PlaceholderProfile("u_other"))};
    EXPECT_FALSE(f.IsFollowingUser("u_bo")) << "a filled cache is not replaced";

    f.cachedFollowingUsers.clear();
    // Unreadable text ends in a log line and the answer "not following"; the caller sees no
    // exception.
    rt->prefs().SetString(FollowController::FOLLOWING_CACHE_KEY, "{not json");
    EXPECT_FALSE(f.IsFollowingUser("u_bo"));
    EXPECT_TRUE(log->Contains("FollowController: Failed to load follow cache from PlayerPrefs: "));
}

TEST_F(FollowCaches, DisplayNameOfTheVisitedPlayer) {
    auto& f = Manager();
    struct Case {
        const char* trace;
        ProfilePtr profile;
        std::string name;
    };
    // A profile without a name is shown as "Player" and up to six characters of its id: "abcdefgh"
    // gives "Playerabcdef", while "ab" is used whole.
    const Case cases[] = {
        {"no profile", nullptr, "Unknown User"},
        {"named", std::make_shared<UserProfileData>("u_bo", "Bo", 1, "1"), "Bo"},
        {"nameless", std::make_shared<UserProfileData>("abcdefgh", "", 1, "1"), "Playerabcdef"},
        {"short nameless", std::make_shared<UserProfileData>("ab", "", 1, "1"), "Playerab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        f.visitedFriendProfile = c.profile;
        EXPECT_EQ(f.GetDisplayName(), c.name);
    }
}

// Signed out at the start, the listener start waits a second at a time and says so every five waits.
struct ListenerStart : testing::SocialFixture {
    // Replaces the base fixture's SetUp without calling it, so the server and the boot are both
    // handled here. The server is needed by the test that signs in later.
    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        server = backend::cloud::StartInProcessCloud(folder.path / "cloud.db",
                                                     std::filesystem::path(ISLE_SOURCE_DIR) / "content" / "cloud", FRIEND);
        Boot("");
    }
};

TEST_F(ListenerStart, RetriesForThirtySecondsThenStopsAndNeverWithoutSocial) {
    Data().hasUnlockedSocial = false;
    Manager().StartRealTimeFollowListener();
    EXPECT_TRUE(log->Contains("FollowController: User has not unlocked social yet, skipping real-time follow listener"));
    // Three seconds would be time for several waits, so a count of 0 shows that the retry chain
    // never began.
    rt->StepFor(3);
    EXPECT_EQ(Manager().firebaseRetryCount, 0) << "no retry without social";

    Data().hasUnlockedSocial = true;
    Manager().StartRealTimeFollowListener();
    // Thirty waits of a second each, with two seconds to spare so that the stop falls within the
    // run.
    for (int i = 0; i < 32; ++i) rt->StepFor(1.0f);
    for (int n : {5, 10, 15, 20, 25, 30})
        EXPECT_TRUE(log->Contains("Firebase user still not ready after " + std::to_string(n) + " retries")) << n;
    EXPECT_FALSE(log->Contains("after 35 retries"));
    EXPECT_EQ(log->Count("FollowController: Firebase user not ready after 30 retries. Stopping retry. User may need to login again."), 1u);
    // The count goes back to 0 when the chain gives up, so a later start does not begin with its
    // retries used up.
    EXPECT_EQ(Manager().firebaseRetryCount, 0);
}

TEST_F(ListenerStart, ASignInWithinTheWaitStartsTheListener) {
    Data().hasUnlockedSocial = true;
    Manager().StartRealTimeFollowListener();
    // Stops halfway through the third wait, with the retry chain still running.
    rt->StepFor(2.5f);
    EXPECT_FALSE(Manager().followListener.Active());
    auto& cloud = rt->Get<hosted::CloudServices>();
    cloud.Connect(*rt, server->Root(), "late");
    // The sign-in's answers arrive without the game's time moving on.
    auto answered = [this](const auto& r) { return testing::Within([&] { return r.Ended(); }, [this] { rt->mainThread().Drain(); }); };
    auto login = cloud.Providers().LogIn("facebook", "");
    // Must hold before the next line reads the token from the result.
    ASSERT_TRUE(answered(login));
    auto user = cloud.Auth().SignInWithCredential({"facebook", login.Result().token, "", ""});
    // An ended sign-in may also have failed, so completion is checked as well.
    ASSERT_TRUE(answered(user) && user.IsCompleted());
    // Brings the total to 3.6 seconds, past the end of the third wait, where the chain finds the
    // user signed in and starts the listener.
    rt->StepFor(1.1f);
    EXPECT_TRUE(Manager().followListener.Active());
    EXPECT_EQ(Manager().firebaseRetryCount, 0);
}

}  // namespace
}  // namespace isle::social
