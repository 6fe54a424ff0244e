// The follow lists kept in step with the own Follows document: the start-up read and merge, the new
// format's rewrite and the social unlock's document, against the embedded isle-cloud.
#include <gtest/gtest.h>

#include "social/follow_profiles.h"
#include "social/social_fixture.h"

namespace isle::social {
namespace {
using data::RelationshipType;
using hosted::FieldTransform;
using testing::FRIEND;

struct FollowSync : testing::SocialFixture {
    void SetUp() override {
        SocialFixture::SetUp();
        // This runs after the base SetUp, so the flag lands on the record that the rest of the
        // test works with.
        Data().hasUnlockedSocial = true;
    }
    // The own document as another device of the player would have left it.
    void Own(CloudJson fields) {
        // Set replaces the whole document, so a field that a test leaves out is gone from the
        // cloud. The "no arrays" case below depends on that, because the arrays of the case before
        // it must not linger.
        hosted::WriteBatch b;
        b.Set("Follows", uid, std::move(fields));
        auto r = rt->Get<hosted::CloudServices>().Documents().Commit(std::move(b));
        // A failed ASSERT in a helper returns from the helper alone. The failure is recorded, but
        // the calling test runs on with whatever document was there before.
        ASSERT_TRUE(Wait(r) && r.IsCompleted()) << r.Error().message << r.Error().inner;
    }
    std::string Read() {
        return AnswerNothing([&](auto ok, auto fail) { Cloud().ReadFollowDataFromCloudIfNeeded(ok, fail); });
    }
    std::string Sync() {
        return AnswerNothing([&](auto ok, auto fail) { Cloud().SyncFollowDataWithNewFormat(ok, fail); });
    }
    // Without a name the map carries no username key at all, rather than an empty one, which makes
    // the reader fall back to "User_" plus the id, as entry b shows in the first test.
    static CloudJson M(const std::string& id, const std::string& name = "") {
        CloudJson m{{"userId", id}, {"level", 4}};
        if (!name.empty()) m["username"] = name;
        return m;
    }
    // at() throws on an id without a relationship, so a missing entry fails the test instead of
    // being created with a default type by operator[].
    RelationshipType Rel(const std::string& id) { return Data().relationships.at(id).type; }
};

TEST_F(FollowSync, TheStartUpReadMergesMapsAndCachesTheirProfiles) {
    // The last follower has no userId, so the merge has to skip it and two of the three entries
    // remain.
    Own({{"following", {M("a", "Ann"), M(FRIEND, "Reze"), M("b")}}, {"follower", {M("b"), M("c", "Cy"), CloudJson{{"username", "no id"}}}}});
    // "old" exists locally but not in the cloud. A cloud list with entries replaces the local one,
    // so this id must be gone after the read, and the friend moves ahead of "a".
    Data().followingIds = {FRIEND, "old"};
    EXPECT_EQ(Read(), "ok");
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, "a", "b"}));
    EXPECT_EQ(Data().followerIds, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(Rel("a"), RelationshipType::Following);
    EXPECT_EQ(Rel(FRIEND), RelationshipType::Following) << "the friend is not among these followers";
    // b stands in both cloud arrays and becomes Mutual, while a and c stand in one each and get
    // the type of that side.
    EXPECT_EQ(Rel("b"), RelationshipType::Mutual);
    EXPECT_EQ(Rel("c"), RelationshipType::Follower);
    ASSERT_NE(Manager().GetUserProfileFromGeneralCache("b"), nullptr);
    EXPECT_EQ(Manager().GetUserProfileFromGeneralCache("b")->username, "User_b");
    EXPECT_EQ(Manager().cachedFollowerUsers[1]->username, "Cy") << "the caches were rebuilt from the merged lists";
    // The two pointers are compared, not the contents: a list cache and the general cache share
    // one profile object. Index 1 is "a" because the merged order is friend, a, b.
    EXPECT_EQ(Manager().cachedFollowingUsers[1], Manager().GetUserProfileFromGeneralCache("a"));
}

TEST_F(FollowSync, EmptyOldFormatAndUnreadableArrays) {
    struct Case {
        const char* trace;
        CloudJson doc;
        std::vector<std::string> following, followers;
        bool cachesProfiles;
    };
    const std::vector<std::string> localFollowing{FRIEND, "l1"}, localFollowers{FRIEND, "l2"};
    // An empty or missing array keeps the local list, and an array with entries replaces it. In
    // the old format {t1, friend, ""} becomes {friend, t1}: the empty id goes and the friend moves
    // up. Where the friend is absent from the array, as in {y, x}, it is not added. Plain ids
    // bring no profile, so the old format leaves the general cache empty.
    const Case cases[] = {
        {"empty following, followers replace", {{"following", CloudJson::array()}, {"follower", {M("x")}}}, localFollowing, {"x"}, true},
        {"old format", {{"following", {"t1", FRIEND, ""}}, {"follower", {"t2"}}}, {FRIEND, "t1"}, {"t2"}, false},
        {"unreadable following stops the merge", {{"following", 5}, {"follower", {M("x")}}}, localFollowing, localFollowers, false},
        {"new maps beside old ids", {{"following", {"y", M("x")}}}, {"y", "x"}, localFollowers, true},
        {"no arrays", CloudJson::object(), localFollowing, localFollowers, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // The cache is emptied for each case, since the last expectation asks whether this very
        // read has put a profile there.
        Manager().generalUserCache.clear();
        Data().followingIds = localFollowing;
        Data().followerIds = localFollowers;
        Own(c.doc);
        EXPECT_EQ(Read(), "ok") << "the read succeeds whatever the merge met";
        EXPECT_EQ(Data().followingIds, c.following);
        EXPECT_EQ(Data().followerIds, c.followers);
        EXPECT_EQ(!Manager().generalUserCache.empty(), c.cachesProfiles);
    }
}

TEST_F(FollowSync, TwoEmptyCloudListsKeepTheLocalOnesAndStillRebuild) {
    auto& dc = *data::DataController::Self();
    Data().followingIds = {FRIEND, "a"};
    Data().followerIds = {"a", "c"};
    // With the relationships cleared, the types checked below can come from nothing but a rebuild
    // out of the two lists.
    Data().relationships.clear();
    dc.shouldSave = false;
    dc.MergeFollowLists({}, {});
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, "a"}));
    EXPECT_EQ(Data().followerIds, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Rel("a"), RelationshipType::Mutual);
    EXPECT_EQ(Rel("c"), RelationshipType::Follower);
    // The merge asks for a save even though both id lists are unchanged, because the relationships
    // were rebuilt.
    EXPECT_TRUE(dc.shouldSave);
}

TEST_F(FollowSync, WithoutADocumentTheReadChangesNothingAndTheSyncFails) {
    Data().followingIds = {FRIEND, "a"};
    EXPECT_EQ(Read(), "ok");
    EXPECT_TRUE(log->Contains("No cloud follow data found, using local data only"));
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, "a"}));
    // rfind with start 0 yields 0 exactly when the text begins with this prefix, so whatever
    // follows the 404 is left open. The sync needs an existing document and must not create one,
    // which the next line checks.
    EXPECT_EQ(Sync().rfind("fail: Failed to sync follow data: isle-cloud answered 404", 0), 0u);
    EXPECT_FALSE(Doc(uid).exists);
}

TEST_F(FollowSync, TheSyncWritesSixKeyMapsWithTheFriendFirst) {
    // Neither array names the friend, yet each is expected to hold two entries after the sync,
    // with the friend in front.
    Own({{"following", {"a"}}, {"follower", {"b"}}});
    EXPECT_EQ(Read(), "ok");
    Know("a", "Ann");
    // The ids came in the old format without profiles, so the list caches are rebuilt once Ann's
    // is known. The sync takes the username checked below from there.
    Manager().UpdateCacheFromLocalData();
    EXPECT_EQ(Sync(), "ok");
    const auto doc = Doc(uid).fields;
    ASSERT_EQ(doc["following"].size(), 2u);
    for (const char* field : {"following", "follower"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(doc[field][0], SyncMapOf(DefaultFriendProfile()));
        for (const auto& m : doc[field]) EXPECT_EQ(m.size(), 6u) << m.dump();
    }
    EXPECT_EQ(doc["following"][1]["username"], "Ann");
    EXPECT_EQ(doc["follower"][1]["userId"], "b");
}

TEST_F(FollowSync, AFollowerArrivingBetweenTheReadAndTheSyncSurvives) {
    Own({{"following", {M("a")}}, {"follower", {M("b")}}});
    EXPECT_EQ(Read(), "ok");
    auto kim = Other("kim");
    ASSERT_TRUE(kim->Commit([&] {
        hosted::WriteBatch b;
        // Kim adds herself to the array with a union, which appends at the end. The local caches
        // were filled before this and do not know her, so a sync that wrote its own follower list
        // would drop her.
        b.Merge("Follows", uid, {}, {FieldTransform::Union("follower", CloudJson::array({kim->Map("Kim")}))});
        return b;
    }()));
    EXPECT_EQ(Sync(), "ok");
    const auto doc = Doc(uid).fields;
    EXPECT_EQ(doc["follower"].back(), kim->Map("Kim")) << "the follower array is left to a later sync";
    EXPECT_EQ(doc["following"][0]["userId"], FRIEND) << "the own following list is written";
    // The second read is what brings Kim into the local list. Until then she is in the cloud
    // document alone.
    EXPECT_EQ(Read(), "ok");
    EXPECT_EQ(Data().followerIds.back(), kim->uid);
}

TEST_F(FollowSync, UnlockingSocialKeepsTheAccountsLikesAndFollowers) {
    auto kim = Other("kim");
    // The document has no following array yet. The unlock must add that one, append the friend
    // behind Kim in the follower array and leave the like fields as they are.
    Own({{"likes", 3}, {"follower", {kim->Map("Kim")}}, {"likedUsers", {"z"}}, {"recentLikes", {{{"userId", kim->uid}}}}});
    EXPECT_EQ(AnswerNothing([&](auto ok, auto fail) { Cloud().CreateFollowsDocumentForUser(ok, fail); }), "ok");
    const auto doc = Doc(uid).fields;
    EXPECT_EQ(doc["likes"], 3);
    EXPECT_EQ(doc["follower"], CloudJson::array({kim->Map("Kim"), DefaultFriendMap()}));
    EXPECT_EQ(doc["following"], CloudJson::array({DefaultFriendMap()}));
    EXPECT_EQ(doc["likedUsers"], CloudJson::array({"z"}));
    EXPECT_EQ(doc["recentLikes"].size(), 1u);

    // A new account's document: the friend both ways and empty like fields.
    Boot("newcomer");
    EXPECT_EQ(AnswerNothing([&](auto ok, auto fail) { Cloud().CreateFollowsDocumentForUser(ok, fail); }), "ok");
    const auto fresh = Doc(uid).fields;
    // Nothing was stored for this account, so the like fields come from the defaults: 0 and two
    // empty arrays that exist in the document rather than being absent.
    EXPECT_EQ(fresh["likes"], 0);
    EXPECT_EQ(fresh["follower"], CloudJson::array({DefaultFriendMap()}));
    EXPECT_EQ(fresh["likedUsers"], CloudJson::array());
    EXPECT_EQ(fresh["recentLikes"], CloudJson::array());
}

}  // namespace
}  // namespace isle::social
