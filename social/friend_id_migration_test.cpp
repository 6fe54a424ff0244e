// The default friend's id moved from the former one to the current one: the record's lists and
// relationship, the player's own Follows document on isle-cloud in one batch, and the caches.
#include "social/friend_id_migration.h"

#include "social/follow_profiles.h"
#include "social/social_fixture.h"

namespace isle::social {
namespace {
using namespace testing;
const std::string FORMER = frame::Constants::SpecialID::FORMER_FRIEND_ID;

using Migration = SocialFixture;

TEST_F(Migration, TheRecordsListsAndRelationshipMoveAndOnlyARealChangeSaves) {
    // "both ids" expects no save although the list got shorter, since the new id was already there
    // and nothing was inserted. "the former twice" shows that one call replaces the first
    // occurrence and leaves the second.
    struct Case {
        const char* what;
        std::vector<std::string> following;
        std::vector<std::string> expected;
        bool saves;
    } cases[] = {{"neither id", {"A", "B"}, {"A", "B"}, false},
                 {"the former first", {FORMER, "A"}, {FRIEND, "A"}, true},
                 {"both ids", {"A", FRIEND, FORMER}, {"A", FRIEND}, false},
                 {"the former twice", {FORMER, "A", FORMER}, {FRIEND, "A", FORMER}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Data().followingIds = c.following;
        Data().followerIds = {"A"};
        // A relationship under the former id would count as a change by itself, so it is cleared
        // to let the following list alone decide whether a save is due.
        Data().relationships.clear();
        auto* dc = data::DataController::Self();
        dc->shouldSave = dc->shouldSaveMap = false;
        friend_id::UpdateLocalFriendId(FORMER, FRIEND);
        // The forced save is recognised by both flags being raised, which is why both are lowered
        // before the call.
        const bool saved = dc->shouldSave && dc->shouldSaveMap;
        EXPECT_EQ(Data().followingIds, c.expected);
        EXPECT_EQ(Data().followerIds, std::vector<std::string>{"A"});
        EXPECT_EQ(saved, c.saves);
    }
    // The relationship moves unchanged; a later rebuild from the caches takes its place.
    Data().followingIds = {"A"};
    data::RelationshipData kept(FORMER, data::RelationshipType::Mutual);
    // A recognisable value, to show that the stored relationship itself arrives under the new key
    // and not a freshly built one.
    kept.followTime = 42;
    Data().relationships = {{FORMER, kept}};
    friend_id::UpdateLocalFriendId(FORMER, FRIEND);
    ASSERT_EQ(Data().relationships.count(FRIEND), 1u);
    EXPECT_EQ(Data().relationships.count(FORMER), 0u);
    EXPECT_EQ(Data().relationships[FRIEND].followTime, 42);
    EXPECT_EQ(Data().relationships[FRIEND].type, data::RelationshipType::Mutual);
}

TEST_F(Migration, TheOwnFollowsLosesTheFormerFiveKeyEntryKeepsSevenKeyOnesAndTheCachesFollow) {
    const CloudJson sevenKeys = DefaultFriendMap();
    CloudJson formerSeven = sevenKeys;
    formerSeven["userId"] = FORMER;
    auto other = Other("ann");
    hosted::WriteBatch seed;
    // The following array holds the five-key and the seven-key form of the former friend side by
    // side, so the removal can be seen to take one and leave the other. The follower array already
    // has the new entry beside the old.
    seed.Set("Follows", uid,
             CloudJson{{"following", CloudJson::array({friend_id::MigrationMap(FORMER), formerSeven, CloudJson{{"userId", other->uid}}})},
                       {"follower", CloudJson::array({friend_id::MigrationMap(FORMER), friend_id::MigrationMap(FRIEND)})}});
    auto write = rt->Get<hosted::CloudServices>().Documents().Commit(std::move(seed));
    ASSERT_TRUE(Wait(write) && write.IsCompleted());
    Data().followingIds = {FORMER, other->uid};
    Data().followerIds = {FORMER};
    auto formerProfile = std::make_shared<UserProfileData>(DefaultFriendProfile());
    formerProfile->userId = FORMER;
    auto ann = std::make_shared<UserProfileData>(PlaceholderProfile(other->uid));
    // The former friend is put second here. Finding the new one at index 0 afterwards shows that
    // the replacement goes to the front and does not stay in place.
    Manager().cachedFollowingUsers = {ann, formerProfile};
    // This cache lacks the former id although the record's follower list has it, which sets up the
    // last two expectations.
    Manager().cachedFollowerUsers = {ann};
    int updates = 0;
    Manager().OnFollowDataUpdated.Subscribe([&] { ++updates; });

    friend_id::UpdateOldFriendIdToNewId(Manager());
    EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FRIEND, other->uid})) << "the record at once";
    // The event is raised after the commit has completed and the caches were changed, so waiting
    // for it makes both the document and the caches ready to be read below.
    ASSERT_TRUE(Until([&] { return updates > 0; }));
    const auto doc = Doc(uid).fields;
    // The five-key former map is removed, the two other entries keep their order, and the new
    // five-key map is appended by the union.
    EXPECT_EQ(doc["following"], CloudJson::array({formerSeven, CloudJson{{"userId", other->uid}}, friend_id::MigrationMap(FRIEND)}))
        << "the seven-key entry stays: only equal maps go";
    // Both five-key maps are removed before the new one is added, so two entries end up as one and
    // no duplicate is left.
    EXPECT_EQ(doc["follower"], CloudJson::array({friend_id::MigrationMap(FRIEND)}));
    ASSERT_EQ(Manager().cachedFollowingUsers.size(), 2u);
    EXPECT_EQ(Manager().cachedFollowingUsers[0]->userId, FRIEND);
    EXPECT_EQ(Manager().cachedFollowingUsers[0]->username, "Reze");
    EXPECT_EQ(Manager().cachedFollowingUsers[1]->userId, other->uid);
    ASSERT_EQ(Manager().cachedFollowerUsers.size(), 1u) << "a cache without the former id gets no entry";
    EXPECT_EQ(Manager().cachedFollowerUsers[0]->userId, other->uid);
}

TEST_F(Migration, TheLocalOnlyReplacementIgnoresEqualOrEmptyIdsAndSignedOutTheCloudStaysAsItWas) {
    Data().followingIds = {FORMER, "A"};
    // Three pairs for the three early returns: equal ids, an empty old id and an empty new id. For
    // the first pair the list must not even be reordered.
    for (auto [from, to] : {std::pair{FORMER, FORMER}, {std::string(), FRIEND}, {FORMER, std::string()}}) {
        friend_id::ReplaceFriendIdInLocalOnly(Manager(), from, to);
        EXPECT_EQ(Data().followingIds, (std::vector<std::string>{FORMER, "A"}));
    }
    auto formerProfile = std::make_shared<UserProfileData>(DefaultFriendProfile());
    formerProfile->userId = FORMER;
    Manager().cachedFollowingUsers = {formerProfile};
    // This path edits the record and the caches in the same call, so the expectations follow
    // without any waiting.
    friend_id::ReplaceFriendIdInLocalOnly(Manager(), FORMER, FRIEND);
    EXPECT_EQ(Data().followingIds, std::vector<std::string>{FRIEND});
    EXPECT_EQ(Manager().cachedFollowingUsers.at(0)->userId, FRIEND);
    EXPECT_FALSE(Doc(uid).exists) << "nothing written to the cloud";

    Boot("");
    // The player is signed out now. The record is still expected to move, since that half does not
    // depend on an account, and only the cloud step gives up with the warning checked below.
    Data().followingIds = {FORMER};
    friend_id::UpdateOldFriendIdToNewId(Manager());
    EXPECT_EQ(Data().followingIds, std::vector<std::string>{FRIEND});
    EXPECT_TRUE(log->Contains("FollowController: Firebase user is null, cannot update Firebase friend ID"));
}

}  // namespace
}  // namespace isle::social
