// The player's own Follows snapshots as the listener applies them, and the notices they raise; then the
// listener's owner: a sign-out and a sign-in as someone else.
#include "social/follow_listener.h"

#include <gtest/gtest.h>

#include "frame/scene_controller.h"
#include "social/social_fixture.h"

namespace isle::social {
namespace {
using testing::FRIEND;
using Json = hosted::CloudJson;

// Sets up what a follower notice needs, a loaded map and an island scene, and records the like and
// indicator events in the order they fire. Most tests feed snapshots straight to the listener
// through Apply; the last one goes through the cloud connection.
struct FollowListenerTest : testing::SocialFixture {
    std::vector<LikeNotificationData> likeNotices;
    std::vector<bool> indicator;
    void SetUp() override {
        SocialFixture::SetUp();
        Data().hasUnlockedSocial = true;
        auto& f = Manager();
        // Without this CreateNotificationsForChanges returns at once and no follower notice can
        // appear.
        f.SetMapLoaded();
        f.OnLikeNotificationReceived.Subscribe([this](LikeNotificationData n) { likeNotices.push_back(n); });
        f.OnFriendButtonIndicatorChanged.Subscribe([this](bool on) { indicator.push_back(on); });
        OnScene("MAP_0");
    }
    void OnScene(const std::string& name) {
        // Created only when there is none yet, so a test can switch scenes repeatedly on the same
        // controller.
        if (!frame::SceneController::Instance())
            engine::GameObject::Create("Services")->AddComponent<frame::SceneController>();
        frame::SceneController::Instance()->currentSceneName = name;
    }
    // The default score of 0 makes ProfileFromMap look for a score the device already knows.
    static Json Map(const std::string& id, const std::string& name, int decor = 0) {
        return Json{{"userId", id}, {"username", name}, {"level", 2}, {"avatarId", "4"}, {"decorScore", decor}};
    }
    static Json Friend() { return Map(FRIEND, "Reze", 4447); }
    // A snapshot of the player's own document, applied as the listener applies one.
    void Apply(Json fields) {
        hosted::DocumentSnapshot s;
        s.collection = "Follows";
        s.id = uid;
        s.exists = true;
        s.fields = std::move(fields);
        // Goes past OnSnapshot, so the owner and existence checks play no part here; visitor mode
        // is still honoured.
        FollowListener::UpdateCacheFromRealTimeData(Manager(), s);
    }
    // Lets the notices' profile fetches come back.
    void Settle() { Until([] { return false; }, 1.5); }
    static std::vector<std::string> Ids(const std::vector<ProfilePtr>& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p->userId);
        return out;
    }
};

TEST_F(FollowListenerTest, LikesNoticeOnlyARiseFromAboveZeroNamingTheNewestLike) {
    auto& f = Manager();
    // likedUsers is present though empty, which keeps the listener from clearing the like data on
    // every snapshot.
    const Json base = {{"following", {Friend()}}, {"follower", {Friend()}}, {"likedUsers", Json::array()}};
    auto with = [&](int likes, Json recent) {
        Json j = base;
        j["likes"] = likes;
        j["recentLikes"] = std::move(recent);
        return j;
    };
    Apply(with(3, Json::array()));  // the first snapshot only loads
    EXPECT_TRUE(likeNotices.empty());
    EXPECT_EQ(f.currentUserLikes, 3);
    // The rise from 3 to 5 is due a notice. One timestamp is the text "300" and another the number
    // 300; both read as 300, and the tie goes to the entry listed first, u_new.
    Apply(with(5, {{{"userId", "u_old"}, {"username", "Old"}, {"timestamp", 100}},
                   {{"userId", "u_new"}, {"username", "New"}, {"timestamp", "300"}},
                   {{"userId", "u_tie"}, {"username", "Tie"}, {"timestamp", 300}}}));
    ASSERT_EQ(likeNotices.size(), 1u);
    EXPECT_EQ(likeNotices[0].newLikeCount, 5);
    EXPECT_EQ(likeNotices[0].userId, "u_new");
    EXPECT_EQ(likeNotices[0].username, "New");
    Apply(with(2, Json::array()));  // a falling count is stored, silently
    EXPECT_EQ(f.currentUserLikes, 2);
    // A rise from 2 to 4 still raises a notice, with the "unknown" id because recentLikes is
    // empty.
    Apply(with(4, Json::array()));  // no recent like to name
    ASSERT_EQ(likeNotices.size(), 2u);
    EXPECT_EQ(likeNotices[1].userId, "unknown");

    f.ClearLikeData();
    // The same count of 4 as before, but the stored count is now 0, so the rise does not qualify.
    Apply(with(4, Json::array()));  // from 0: the farm's first like raises none
    EXPECT_EQ(likeNotices.size(), 2u);
    Json noLists = base;
    noLists.erase("likedUsers");
    noLists["likes"] = 7;
    Apply(noLists);  // neither likedUsers nor recentLikes: the like data is cleared
    // The 7 was stored first and then reset with the rest of the like data.
    EXPECT_EQ(f.currentUserLikes, 0);
}

TEST_F(FollowListenerTest, OneSnapshotAnnouncesOneNewFollowerNamedByItsProfile) {
    auto& f = Manager();
    auto cara = Other("cara");
    hosted::WriteBatch b;
    // Gives the account a profile whose name differs from the one in the follower list, so the
    // test can tell which of the two the notice used.
    b.Set("Main", cara->uid, {{"data", Json{{"username", "Cara"}, {"level", 3}}.dump()}});
    ASSERT_TRUE(cara->Commit(std::move(b)));
    // The first snapshot sets the baseline; without it the next one would count as the first load
    // and announce nothing.
    Apply({{"following", {Friend()}}, {"follower", {Friend()}}, {"likes", 0}, {"likedUsers", Json::array()}});
    Apply({{"following", {Friend()}},
           {"follower", {Friend(), Map(cara->uid, "cara-in-the-list"), Map("u_gone_missing", "Ghost")}},
           {"likes", 0},
           {"likedUsers", Json::array()}});
    Settle();
    // Two followers are new, but only the first in list order gets a notice.
    ASSERT_EQ(f.pendingNotifications.size(), 1u);
    EXPECT_EQ(f.pendingNotifications[0].userId, cara->uid);
    EXPECT_EQ(f.pendingNotifications[0].username, "Cara");  // fetched, not the list's
    EXPECT_TRUE(f.pendingNotifications[0].isFollowing);
    EXPECT_TRUE(f.hasUnreadFollowChanges);
    EXPECT_EQ(indicator, std::vector<bool>{true});
    // The unannounced follower is cached all the same, so the next snapshot does not treat it as
    // new.
    EXPECT_EQ(Ids(f.cachedFollowerUsers), (std::vector<std::string>{FRIEND, cara->uid, "u_gone_missing"}));

    // Cara leaves and a stranger arrives: one lost and one new follower, the stranger's fetch failing.
    Apply({{"following", {Friend()}},
           {"follower", {Friend(), Map("u_gone_missing", "Ghost"), Map("zz9plural", "Zed")}},
           {"likes", 0},
           {"likedUsers", Json::array()}});
    Settle();
    // One notice from before plus one departure and one arrival.
    ASSERT_EQ(f.pendingNotifications.size(), 3u);
    // Keyed by isFollowing because the two profile fetches may finish in either order.
    std::map<bool, FollowNotificationData> byKind;
    for (size_t i = 1; i < 3; ++i) byKind[f.pendingNotifications[i].isFollowing] = f.pendingNotifications[i];
    EXPECT_EQ(byKind[false].username, "Cara");
    // The failed fetch falls back to "Player" and the first six characters of "zz9plural".
    EXPECT_EQ(byKind[true].username, "Playerzz9plu");

    FollowListener::MarkNotificationsAsRead(f);
    EXPECT_TRUE(f.pendingNotifications.empty());
    EXPECT_FALSE(f.hasUnreadFollowChanges);
    // A second call with nothing pending still fires the indicator, which is why two false events
    // are counted below.
    FollowListener::MarkNotificationsAsRead(f);
    EXPECT_EQ(indicator.back(), false);
    EXPECT_EQ(std::count(indicator.begin(), indicator.end(), false), 2);
}

TEST_F(FollowListenerTest, BothFormatsRepeatsScoresAndWhereNoticesWait) {
    auto& f = Manager();
    Know("u_known", "Known");
    f.GetUserProfileFromGeneralCache("u_known")->decorScore = 33;
    // Bare ids, the older format. The following list drops the repeat and the empty id; the
    // follower list keeps its repeat.
    Apply({{"following", {FRIEND, "u_plain", "u_plain", ""}},
           {"follower", {FRIEND, "u_plain", "u_plain"}},
           {"likes", 0},
           {"likedUsers", Json::array()}});
    EXPECT_EQ(Ids(f.cachedFollowingUsers), (std::vector<std::string>{FRIEND, "u_plain"}));
    EXPECT_EQ(Ids(f.cachedFollowerUsers), (std::vector<std::string>{FRIEND, "u_plain", "u_plain"}));
    // A bare id brings no name, so the profile gets "User_" and the first six characters of
    // "u_plain".
    EXPECT_EQ(f.cachedFollowingUsers[1]->username, "User_u_plai");
    // The same field as maps, with u_known twice: the first entry wins, and its score of 0 is
    // replaced by the known 33.
    Apply({{"following", {Friend(), Map("u_known", "Known", 0), Map("u_known", "Again")}},
           {"follower", {Friend()}},
           {"likes", 0},
           {"likedUsers", Json::array()}});
    ASSERT_EQ(f.cachedFollowingUsers.size(), 2u);
    EXPECT_EQ(f.cachedFollowingUsers[1]->username, "Known");  // the first of a repeated id
    EXPECT_EQ(f.cachedFollowingUsers[1]->decorScore, 33);     // the known score carried over
    // The saved game data follows the cache, with the repeat already removed.
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, "u_known"}));

    // Off the island the lists change and nothing is announced.
    Settle();
    // The snapshot before dropped u_plain from the followers, which raised a notice. Waiting for
    // it and then clearing it means that an empty list below speaks only for the snapshot taken
    // off the island.
    FollowListener::MarkNotificationsAsRead(f);
    OnScene("LOADING");
    Apply({{"following", {Friend()}}, {"follower", {Friend(), Map("u_new", "New")}}, {"likes", 0}, {"likedUsers", Json::array()}});
    Settle();
    EXPECT_TRUE(f.pendingNotifications.empty());
    // The cache takes u_new in without a notice, so returning to the island does not announce it
    // later.
    EXPECT_EQ(Ids(f.cachedFollowerUsers), (std::vector<std::string>{FRIEND, "u_new"}));

    // During a visit a snapshot changes nothing.
    OnScene("MAP_0");
    f.isVisitorMode = true;
    Apply({{"following", {Friend()}}, {"follower", {Friend()}}, {"likes", 9}, {"likedUsers", Json::array()}});
    EXPECT_EQ(Ids(f.cachedFollowerUsers), (std::vector<std::string>{FRIEND, "u_new"}));
    // The 9 likes were ignored too, since the listener returns before reading any field.
    EXPECT_EQ(f.currentUserLikes, 0);
}

TEST_F(FollowListenerTest, TheListenerBelongsToTheSignedInUserAndMovesWithTheSignIn) {
    auto& f = Manager();
    auto& cloud = rt->Get<hosted::CloudServices>();
    hosted::WriteBatch mine;
    // Written before the listener starts, since a snapshot of a missing document is ignored and
    // would leave isFirstTimeLoad set.
    mine.Set("Follows", uid, {{"following", {Friend()}}, {"follower", {Friend()}}, {"likes", 0}, {"likedUsers", Json::array()}});
    auto made = cloud.Documents().Commit(std::move(mine));
    ASSERT_TRUE(Wait(made) && made.IsCompleted()) << made.Error().message;
    f.StartRealTimeFollowListener();
    ASSERT_TRUE(f.followListener.Active());
    const std::string me = uid;
    // The follow below must come in a later snapshot; if it were part of the first one, it would
    // be loaded without a notice.
    ASSERT_TRUE(Until([&] { return !f.isFirstTimeLoad; })) << "the first snapshot of the player's own document";
    auto fan = Other("fan");
    // Adds the fan to the target's follower array from the fan's own account, leaving the entries
    // already there in place.
    auto follow = [&](const std::string& target) {
        hosted::WriteBatch b;
        b.Merge("Follows", target, {}, {hosted::FieldTransform::Union("follower", Json::array({fan->Map("Fan")}))});
        return fan->Commit(std::move(b));
    };
    ASSERT_TRUE(follow(me));
    ASSERT_TRUE(Until([&] { return Ids(f.cachedFollowerUsers).size() == 2; }));
    ASSERT_TRUE(Until([&] { return !f.pendingNotifications.empty(); }));
    EXPECT_EQ(f.pendingNotifications[0].username, "Player" + fan->uid.substr(0, 6));  // its Main holds nothing

    cloud.Auth().SignOut();
    // Checked without waiting: the sign-out event itself stops the listener.
    EXPECT_FALSE(f.followListener.Active());
    // Signed in as another account: its own document, and the first's follows never reach it.
    hosted::HttpSignInProviders other(rt->Get<engine::HttpClient>(), server->Root(), "someone-else");
    auto otherLogin = other.LogIn("facebook", "");
    ASSERT_TRUE(Wait(otherLogin));
    auto user = cloud.Auth().SignInWithCredential({"facebook", otherLogin.Result().token, "", ""});
    ASSERT_TRUE(Wait(user) && user.IsCompleted());
    const std::string second = user.Result().userId;
    // The rest of the test means something only if the second login is a different account.
    ASSERT_NE(second, me);
    // The test does not start this listener; the sign-in event did.
    ASSERT_TRUE(f.followListener.Active());
    hosted::WriteBatch own;
    own.Set("Follows", second, {{"following", {Friend()}}, {"follower", {Friend()}}, {"likes", 0}, {"likedUsers", Json::array()}});
    auto wrote = cloud.Documents().Commit(std::move(own));
    ASSERT_TRUE(Wait(wrote) && wrote.IsCompleted()) << wrote.Error().message;
    // The sign-out set the flag again, so its clearing shows that the second user's own first
    // snapshot was applied.
    ASSERT_TRUE(Until([&] { return !f.isFirstTimeLoad; }));
    // Taken before the write to the first user's document, to compare with the count after the
    // wait.
    const size_t notices = f.pendingNotifications.size();
    auto late = Other("late");
    hosted::WriteBatch b;
    // Changes the first user's document, which the listener must no longer follow.
    b.Merge("Follows", me, {}, {hosted::FieldTransform::Union("follower", Json::array({late->Map("Late")}))});
    ASSERT_TRUE(late->Commit(std::move(b)));
    Settle();
    for (const auto& p : f.cachedFollowerUsers) EXPECT_NE(p->userId, late->uid);
    for (const auto& id : Data().followerIds) EXPECT_NE(id, late->uid);
    EXPECT_EQ(f.pendingNotifications.size(), notices);
    // The second user's own followers do arrive.
    ASSERT_TRUE(follow(second));
    // Shows the listener is still live, so the quiet above came from following the right document
    // and not from a listener that had stopped.
    EXPECT_TRUE(Until([&] {
        for (const auto& p : f.cachedFollowerUsers)
            if (p->userId == fan->uid) return true;
        return false;
    }));
}

}  // namespace
}  // namespace isle::social
