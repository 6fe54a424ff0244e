// Follow, unfollow and likes against the embedded isle-cloud, with other players as further clients.
#include <gtest/gtest.h>

#include <algorithm>

#include "social/follow_profiles.h"
#include "social/social_fixture.h"

namespace isle::social {
namespace {
using hosted::FieldTransform;
using testing::FRIEND;

// Each helper runs one cloud operation to its end and turns the answer into text, "ok: ..." or
// "fail: ...", so a test can check the outcome and the wording in one comparison. Operations that
// must overlap are called directly instead.
struct CloudFollows : testing::SocialFixture {
    void SetUp() override {
        // The base fixture is set up first and the player's record is changed afterwards; the name
        // "Mai" set here is what the tests later look for in other players' documents.
        SocialFixture::SetUp();
        Data().username = "Mai";
        Data().level = 12;
        Data().hasUnlockedSocial = true;
    }
    std::string Follow(const std::string& id) {
        return Answer([&](auto ok, auto fail) { Cloud().FollowUser(id, ok, fail); });
    }
    std::string Unfollow(const std::string& id) {
        return Answer([&](auto ok, auto fail) { Cloud().UnfollowUser(id, ok, fail); });
    }
    std::string Like(const std::string& id) {
        return Answer([&](auto ok, auto fail) { Cloud().LikeFarm(id, ok, fail); });
    }
    void CreateOwnDocument() {
        // ASSERT_EQ needs a function that returns nothing, and a failure leaves only this helper,
        // not the test that called it.
        ASSERT_EQ(AnswerNothing([&](auto ok, auto fail) { Cloud().CreateFollowsDocumentForUser(ok, fail); }), "ok");
    }
    std::vector<std::string> UserIds(const std::string& doc, const char* field) {
        std::vector<std::string> ids;
        // Reads both formats of a follow array: a map gives its "userId", or "?" when it has none,
        // and a bare text is the id itself. A missing field gives an empty list.
        for (const auto& e : Doc(doc).fields.value(field, CloudJson::array()))
            ids.push_back(e.is_object() ? e.value("userId", std::string("?")) : e.get<std::string>());
        return ids;
    }
};

TEST_F(CloudFollows, AFollowOfAPlayerWithoutADocumentCreatesBothDocuments) {
    auto other = Other("kim");
    Know(other->uid, "Kim");
    EXPECT_EQ(Follow(other->uid), "ok: Đã follow user " + other->uid + " thành công");
    const auto theirs = Doc(other->uid);
    ASSERT_TRUE(theirs.exists);
    // The single field shows that a follow creates the other document with the follower entry
    // alone, without a like counter or further lists.
    EXPECT_EQ(theirs.fields.size(), 1u) << theirs.fields.dump();
    ASSERT_EQ(theirs.fields["follower"].size(), 1u);
    const auto& mine = theirs.fields["follower"][0];
    EXPECT_EQ(mine.size(), 8u);
    EXPECT_EQ(mine["userId"], uid);
    EXPECT_EQ(mine["username"], "Mai");
    const auto own = Doc(uid);
    EXPECT_EQ(own.fields.size(), 1u) << own.fields.dump();
    EXPECT_EQ(UserIds(uid, "following"), (std::vector<std::string>{other->uid}));
    // The local side is checked in all three places that must agree after a follow: the id list,
    // the relationship and the cached profile with the name made known at the start.
    EXPECT_EQ(Data().followingIds.back(), other->uid);
    EXPECT_EQ(Data().relationships.at(other->uid).type, data::RelationshipType::Following);
    EXPECT_EQ(Manager().cachedFollowingUsers.back()->username, "Kim");

    // A repeated follow, an empty id and the own id each have their own refusal, so the texts tell
    // which check answered.
    EXPECT_EQ(Follow(other->uid), "fail: Đã follow user này rồi");
    EXPECT_EQ(Follow(""), "fail: Target user ID không được để trống");
    EXPECT_EQ(Follow(uid), "fail: Không thể follow chính mình");
}

TEST_F(CloudFollows, AFollowOfALikedPlayerRecordsTheLikeInTheSameWrite) {
    auto other = Other("kim");
    Know(other->uid, "Kim");
    // The like exists on the device only, so its presence in the cloud afterwards can come from
    // nothing but the follow.
    Manager().UpdateUserLikeStatus(other->uid, true);
    EXPECT_EQ(Follow(other->uid).substr(0, 3), "ok:");
    EXPECT_EQ(Doc(uid).fields["likedUsers"], CloudJson::array({other->uid}));
}

TEST_F(CloudFollows, WhileVisitingAFollowTheVisitedDataAlreadyListsWritesNothing) {
    auto other = Other("kim");
    Manager().isVisitorMode = true;  // the own lists are the cache's, not the visited data's
    Data().followingIds.push_back(other->uid);
    // The answer is a success although nothing was done; the two missing documents below are the
    // proof that no write went out.
    EXPECT_EQ(Follow(other->uid), "ok: User " + other->uid + " is already being followed");
    EXPECT_FALSE(Doc(uid).exists);
    EXPECT_FALSE(Doc(other->uid).exists);
}

TEST_F(CloudFollows, AFailedFollowCommitIsUndone) {
    // isle-cloud refuses the id, and with it the whole batch.
    const std::string bad = "no such/id";
    // rfind with position 0 is a test for the beginning of the text, so whatever the service adds
    // after the status does not matter.
    EXPECT_EQ(Follow(bad).rfind("fail: Không thể follow user: isle-cloud answered 400", 0), 0u);
    // A refused commit must leave no trace on the device either: neither an id in the list nor a
    // relationship.
    EXPECT_EQ(std::count(Data().followingIds.begin(), Data().followingIds.end(), bad), 0);
    EXPECT_EQ(Data().relationships.count(bad), 0u);
    EXPECT_FALSE(Doc(uid).exists);
}

TEST_F(CloudFollows, AnUnfollowTakesOnlyThePlayersEntriesAndKeepsWhatOthersAddMeanwhile) {
    auto kim = Other("kim");
    auto lee = Other("lee");
    auto ann = Other("ann");
    CreateOwnDocument();
    Know(kim->uid, "Kim");
    ASSERT_EQ(Follow(kim->uid).substr(0, 3), "ok:");
    // Kim's followers: Lee, the player twice (an older map beside the current one), Lee's old-format id.
    CloudJson stale = Cloud().GetCurrentUserProfileForFirestore();
    // The changed level makes this map differ from the current one. Union leaves out equal
    // elements, so an identical map would not have given the player a second entry.
    stale["level"] = 2;
    ASSERT_TRUE(lee->Commit([&] {
        hosted::WriteBatch b;
        b.Merge("Follows", kim->uid, {}, {FieldTransform::Union("follower", CloudJson::array({lee->Map("Lee")}))});
        return b;
    }()));
    ASSERT_TRUE(kim->Commit([&] {
        hosted::WriteBatch b;
        b.Merge("Follows", kim->uid, {}, {FieldTransform::Union("follower", CloudJson::array({lee->uid}))});
        return b;
    }()));
    // The player's stale map lands through its own client.
    ASSERT_TRUE([&] {
        hosted::WriteBatch b;
        b.Merge("Follows", kim->uid, {}, {FieldTransform::Union("follower", CloudJson::array({stale}))});
        auto r = rt->Get<hosted::CloudServices>().Documents().Commit(std::move(b));
        return Wait(r) && r.IsCompleted();
    }());
    // The four are the player's current map, Lee's map, Lee's bare id and the player's stale map.
    ASSERT_EQ(UserIds(kim->uid, "follower").size(), 4u);

    std::optional<std::string> out;
    // Called directly and not through Unfollow, which would wait for the answer and leave no room
    // for Ann's commit. The callbacks write to a local by reference, so the test waits for `out`
    // before going on.
    Cloud().UnfollowUser(kim->uid, [&](const std::string& t) { out = t; }, [&](const std::string& t) { out = "fail: " + t; });
    // Ann follows Kim while the unfollow is on its way.
    EXPECT_TRUE(ann->Commit([&] {
        hosted::WriteBatch b;
        b.Merge("Follows", kim->uid, {}, {FieldTransform::Union("follower", CloudJson::array({ann->Map("Ann")}))});
        return b;
    }()));
    ASSERT_TRUE(Until([&] { return out.has_value(); }));
    EXPECT_EQ(*out, "Đã unfollow user " + kim->uid);
    // Both of the player's maps are gone although their levels differ, so the removal goes by user
    // id and not by equal maps. Lee's two entries and Ann's late one are kept in their order.
    EXPECT_EQ(UserIds(kim->uid, "follower"), (std::vector<std::string>{lee->uid, lee->uid, ann->uid}));
    // The built-in friend stays in the own list: it came with the document made by
    // CreateOwnDocument, and the unfollow takes out Kim's id only.
    EXPECT_EQ(UserIds(uid, "following"), (std::vector<std::string>{FRIEND}));
    EXPECT_EQ(std::count(Data().followingIds.begin(), Data().followingIds.end(), kim->uid), 0);
    EXPECT_EQ(Unfollow(kim->uid), "fail: Chưa follow user này");
}

TEST_F(CloudFollows, AnUnfollowWithoutTheOwnDocumentFailsWholeAndListsTheTargetAgainAtTheEnd) {
    auto kim = Other("kim");
    Data().followingIds = {FRIEND, kim->uid, "u_later"};
    // Kim's document lists the player, so that half of the unfollow would have something to
    // remove. What is missing is the player's own document, and that alone must stop the batch.
    ASSERT_TRUE(kim->Commit([&] {
        hosted::WriteBatch b;
        b.Merge("Follows", kim->uid, {{"likes", 0}},
                {FieldTransform::Union("follower", CloudJson::array({Cloud().GetCurrentUserProfileForFirestore()}))});
        return b;
    }()));
    const auto before = Doc(kim->uid);
    EXPECT_EQ(Unfollow(kim->uid).rfind("fail: Không thể unfollow user: isle-cloud answered 404", 0), 0u);
    EXPECT_EQ(Doc(kim->uid).version, before.version) << "the target's document is untouched";
    // The target is taken out before the commit and appended again after the failure. It therefore
    // moves from the middle to the end: {friend, kim, u_later} becomes {friend, u_later, kim}.
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, "u_later", kim->uid}));
    EXPECT_EQ(Data().relationships.at(kim->uid).type, data::RelationshipType::Following);
}

TEST_F(CloudFollows, AnUnfollowOfAPlayerWithoutADocumentChangesOnlyTheOwn) {
    // The own document has to exist here, since an unfollow without it fails as a whole.
    CreateOwnDocument();
    // Followed before the other player's account went away with its document.
    auto kim = Other("kim");
    Know(kim->uid, "Kim");
    Data().followingIds.push_back(kim->uid);
    EXPECT_EQ(Unfollow(kim->uid), "ok: Đã unfollow user " + kim->uid);
    // The unfollow succeeds without the target's document and must not create one on the way.
    EXPECT_FALSE(Doc(kim->uid).exists);
}

TEST_F(CloudFollows, LikesPrependTheNewestOfFiveAndCount) {
    auto kim = Other("kim");
    CloudJson five = CloudJson::array();
    // The list runs from old1 to old5 with the newest place in front. One more like makes it
    // player, old1, old2, old3, old4, which is why the last entry checked below is old4 and old5
    // has dropped out.
    for (int i = 1; i <= 5; ++i) five.push_back({{"userId", "old" + std::to_string(i)}, {"username", "O"}, {"timestamp", i}});
    ASSERT_TRUE(kim->Commit([&] {
        hosted::WriteBatch b;
        b.Set("Follows", kim->uid, {{"likes", 5}, {"recentLikes", five}});
        return b;
    }()));
    Know(kim->uid, "Kim");
    EXPECT_EQ(Like(kim->uid), "ok: Đã like farm của user " + kim->uid);
    const auto theirs = Doc(kim->uid).fields;
    EXPECT_EQ(theirs["likes"], 6);
    ASSERT_EQ(theirs["recentLikes"].size(), 5u);
    EXPECT_EQ(theirs["recentLikes"][0]["userId"], uid);
    EXPECT_EQ(theirs["recentLikes"][0]["username"], "Mai");
    EXPECT_EQ(theirs["recentLikes"][4]["userId"], "old4");
    EXPECT_EQ(Doc(uid).fields["likedUsers"], CloudJson::array({kim->uid}));
    EXPECT_TRUE(Manager().IsLikingFarm(kim->uid));

    // The device forgets the like; isle-cloud does not take a second one.
    Manager().ClearLikeData();
    // LikeFarm does not look at the local like status, so the refusal comes from the service. The
    // counter, still 6, shows that the prepend and the increment were refused together with it.
    EXPECT_EQ(Like(kim->uid).rfind("fail: Không thể like farm: isle-cloud answered 403", 0), 0u);
    EXPECT_EQ(Doc(kim->uid).fields["likes"], 6);
}

TEST_F(CloudFollows, LikesOfFarmsWithoutRecentLikesWithoutADocumentAndNotCached) {
    auto kim = Other("kim");
    auto lee = Other("lee");
    ASSERT_TRUE(kim->Commit([&] {
        hosted::WriteBatch b;
        // The document starts without a counter and with a text where the list belongs. The like
        // is expected to count from nothing to 1 and to replace the text with a list of one entry.
        b.Set("Follows", kim->uid, {{"recentLikes", "not a list"}});
        return b;
    }()));
    Know(kim->uid, "Kim");
    Know(lee->uid, "Lee");
    EXPECT_EQ(Like(kim->uid).substr(0, 3), "ok:");
    EXPECT_EQ(Doc(kim->uid).fields["likes"], 1);
    ASSERT_EQ(Doc(kim->uid).fields["recentLikes"].size(), 1u);
    EXPECT_EQ(Doc(kim->uid).fields["recentLikes"][0]["userId"], uid);

    // Lee is known to the cache but has no document, so the request gets as far as the service and
    // is refused there by the update.
    EXPECT_EQ(Like(lee->uid).rfind("fail: Không thể like farm: isle-cloud answered 404", 0), 0u);
    EXPECT_FALSE(Doc(lee->uid).exists);
    EXPECT_EQ(Doc(uid).fields["likedUsers"], CloudJson::array({kim->uid})) << "nothing of the failed like is written";

    // These three are answered on the device. The unknown id passes the checks in LikeFarm and
    // stops in the task at the cache lookup.
    EXPECT_EQ(Like("u_nobody_knows"), "fail: Target user not found in cache");
    EXPECT_EQ(Like(uid), "fail: Không thể like farm của chính mình");
    EXPECT_EQ(Like(""), "fail: Target user ID không hợp lệ");
}

TEST_F(CloudFollows, TwentyPlayersLikeOneFarmAtOnce) {
    auto farm = Other("farm");
    ASSERT_TRUE(farm->Commit([&] {
        hosted::WriteBatch b;
        b.Set("Follows", farm->uid, {{"likes", 0}});
        return b;
    }()));
    std::vector<std::unique_ptr<testing::OtherPlayer>> likers;
    // Nineteen other players and the player of the fixture make the twenty likes.
    for (int i = 0; i < 19; ++i) likers.push_back(Other("liker" + std::to_string(i)));
    std::vector<hosted::CloudResult<hosted::Done>> pending;
    // The commits are all issued before any of them is waited for. Each uses the same prepend,
    // increment and union as LikeTask, so the shared counter meets writers that know nothing of
    // each other.
    for (size_t i = 0; i < likers.size(); ++i) {
        hosted::WriteBatch b;
        b.Update("Follows", farm->uid, {},
                 {FieldTransform::Prepend("recentLikes", {{"userId", likers[i]->uid}, {"username", "L"}, {"timestamp", int(i)}}, 5),
                  FieldTransform::Increment("likes", 1)});
        b.Merge("Follows", likers[i]->uid, {}, {FieldTransform::Union("likedUsers", CloudJson::array({farm->uid}))});
        pending.push_back(likers[i]->store->Commit(std::move(b)));
    }
    Know(farm->uid, "Farm");
    std::optional<std::string> mine;
    Cloud().LikeFarm(farm->uid, [&](const std::string& t) { mine = t; }, [&](const std::string& t) { mine = "fail: " + t; });
    // Each result is waited for through the client that issued it.
    for (size_t i = 0; i < likers.size(); ++i) EXPECT_TRUE(likers[i]->Wait(pending[i]) && pending[i].IsCompleted()) << i;
    ASSERT_TRUE(Until([&] { return mine.has_value(); }));
    EXPECT_EQ(mine->rfind("Đã like farm", 0), 0u) << *mine;
    const auto fields = Doc(farm->uid).fields;
    // Starting from 0, a total of 20 means that no increment was lost. Which five likes remain
    // depends on the order of the commits, so only their number is checked.
    EXPECT_EQ(fields["likes"], 20);
    EXPECT_EQ(fields["recentLikes"].size(), 5u);
}

}  // namespace
}  // namespace isle::social
