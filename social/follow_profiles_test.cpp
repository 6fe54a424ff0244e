// The profile record's forms and the maps each writer puts into a Follows document.
#include <gtest/gtest.h>

#include "data/save/game_data.h"
#include "engine/json_record.h"
#include "frame/constants.h"
#include "social/follow_profiles.h"

namespace isle::social {
namespace {

// Checks the maps built for Follows documents, the placeholder and default profiles, the JSON form
// of a profile list, and the two profile readers. The map and reader tests run tables of cases
// through one loop, with a trace naming the case that failed. This helper collects a map's keys in
// iteration order, so the map test can compare the order of keys as well as their values. The
// tests work on local values alone and share no fixture.
std::vector<std::string> Keys(const CloudJson& m) {
    std::vector<std::string> keys;
    for (auto it = m.begin(); it != m.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(ProfileMaps, EachWriterPutsItsKeys) {
    data::GameData me;
    me.username = "Mai";
    me.level = 12;
    me.avatarId = "5";
    me.accountId = "K7Q2ZX";
    me.decorScore = 40;
    me.storyProgress = 6;
    // Has an account id and the social flag set, neither of which may turn up in the target or
    // sync maps. It is also passed together with the friend's id, to show that its values are then
    // ignored.
    const ui::UserProfileData known("u_friendly", "Bo", 7, "3", 9, "ACC", 11, 4, true);
    // Empty name and avatar, to force both replacements in TargetMapOf. The id has eight
    // characters, so the cut to "User_abcdef" can be seen.
    const ui::UserProfileData nameless("abcdefgh", "", 2, "", 0, "", 0, 0, false);
    struct Case {
        const char* trace;
        CloudJson map;
        std::vector<std::string> keys;
        CloudJson expected;
    };
    // The order matters, since the key lists are compared as vectors. The cases with six or eight
    // keys spell out their own lists.
    const std::vector<std::string> seven{"userId", "username", "level", "avatarId", "likes", "decorScore", "storyProgress"};
    // The fallback case uses a three-letter id, so its name keeps the whole id. Running the
    // current player both with a save and with a null pointer covers both sides of each choice in
    // CurrentPlayerMapOf.
    const Case cases[] = {
        {"default friend", DefaultFriendMap(), seven,
         {{"userId", frame::Constants::SpecialID::FRIEND_ID}, {"username", "Reze"}, {"level", 99}, {"avatarId", "2"},
          {"likes", 0}, {"decorScore", 4447}, {"storyProgress", 16}}},
        {"the friend through the target builder", TargetMapOf(frame::Constants::SpecialID::FRIEND_ID, known), seven,
         DefaultFriendMap()},
        {"known target", TargetMapOf("u_friendly", known), seven,
         {{"userId", "u_friendly"}, {"username", "Bo"}, {"level", 7}, {"avatarId", "3"}, {"likes", 9},
          {"decorScore", 11}, {"storyProgress", 4}}},
        {"nameless target", TargetMapOf("abcdefgh", nameless), seven,
         {{"userId", "abcdefgh"}, {"username", "User_abcdef"}, {"level", 2}, {"avatarId", "1"}, {"likes", 0},
          {"decorScore", 0}, {"storyProgress", 0}}},
        {"fallback", FallbackMap("abc"), {"userId", "username", "level", "avatarId", "likes", "decorScore"},
         {{"userId", "abc"}, {"username", "User_abc"}, {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"decorScore", 0}}},
        {"current player", CurrentPlayerMapOf("me", &me),
         {"userId", "username", "level", "avatarId", "likes", "accountId", "decorScore", "storyProgress"},
         {{"userId", "me"}, {"username", "Mai"}, {"level", 12}, {"avatarId", "5"}, {"likes", 0}, {"accountId", "K7Q2ZX"},
          {"decorScore", 40}, {"storyProgress", 6}}},
        {"current player without a save", CurrentPlayerMapOf("me", nullptr),
         {"userId", "username", "level", "avatarId", "likes", "accountId", "decorScore", "storyProgress"},
         {{"userId", "me"}, {"username", "Unknown User"}, {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"accountId", ""},
          {"decorScore", 0}, {"storyProgress", 0}}},
        {"sync", SyncMapOf(known), {"userId", "username", "level", "avatarId", "likes", "decorScore"},
         {{"userId", "u_friendly"}, {"username", "Bo"}, {"level", 7}, {"avatarId", "3"}, {"likes", 9}, {"decorScore", 11}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // A missing, extra or moved key fails here, apart from the comparison of values below.
        EXPECT_EQ(Keys(c.map), c.keys);
        EXPECT_TRUE(hosted::DeepEqual(c.map, c.expected)) << c.map.dump();
    }
}

TEST(ProfileMaps, PlaceholdersAndTheDefaultFriend) {
    // Shorter than six characters, so nothing is cut; the next id has ten and loses its last four.
    EXPECT_EQ(PlaceholderName("abc"), "User_abc");
    EXPECT_EQ(PlaceholderName("abcdefghij"), "User_abcdef");
    EXPECT_EQ(PlaceholderProfile("abcdefghij"), ui::UserProfileData("abcdefghij", "User_abcdef", 1, "1", 0, "", 0, 0, false));
    EXPECT_EQ(DefaultFriendProfile(),
              ui::UserProfileData(frame::Constants::SpecialID::FRIEND_ID, "Reze", 99, "2", 0, "", 4447, 16, true));
}

TEST(ProfileRecord, ListJsonKeepsTheKeyOrderAndReadsBack) {
    ui::UserProfileDataList list;
    list.users.push_back(ui::UserProfileData("u1", "Bo", 3, "4", 5, "ACC", 6, 7, true));
    // Only the first four values are given, so the round trip also covers a record whose other
    // fields hold their defaults.
    list.users.push_back(ui::UserProfileData("u2", "Cy", 1, "1"));
    const std::string text = engine::WriteJson(list);
    // The expected text ends with the comma after the first user. It pins the key order of one
    // complete record and leaves the second user to the read-back comparison.
    const std::string first =
        R"({"users":[{"userId":"u1","username":"Bo","level":3,"avatarId":"4","likes":5,"accountId":"ACC","decorScore":6,"storyProgress":7,"hasUnlockedSocial":true},)";
    EXPECT_EQ(text.substr(0, first.size()), first);
    ui::UserProfileDataList back;
    ASSERT_TRUE(engine::ReadJson(text, back, "test"));
    // Stops the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(back.users.size(), 2u);
    EXPECT_EQ(back.users[0], list.users[0]);
    EXPECT_EQ(back.users[1], list.users[1]);
    // A fresh record starts at level 1, not 0; a document without a level therefore reads as level
    // 1.
    EXPECT_EQ(ui::UserProfileData().level, 1);
}

TEST(ProfileReaders, DocumentFieldsAndFollowMaps) {
    hosted::DocumentSnapshot doc;
    doc.exists = true;
    // Avatar, account id and both scores are left out on purpose, to show that missing fields are
    // no error.
    doc.fields = {{"userId", "u9"}, {"username", "Di"}, {"level", 8}, {"likes", 3}, {"hasUnlockedSocial", true}};
    auto p = ParseUserProfileFromDocument(&doc);
    ASSERT_TRUE(p);
    // The missing avatar stays empty here, whereas ProfileFromFollowMap would fill in "1".
    EXPECT_EQ(*p, ui::UserProfileData("u9", "Di", 8, "", 3, "", 0, 0, true));
    // The strict reader refuses a text as level, even though all other fields are good. In the map
    // reader the same kind of value merely falls back to 1.
    doc.fields["level"] = "eight";
    EXPECT_FALSE(ParseUserProfileFromDocument(&doc)) << "a field of the wrong type gives nothing";
    doc.exists = false;
    EXPECT_FALSE(ParseUserProfileFromDocument(&doc));

    struct Case {
        const char* trace;
        CloudJson map;
        std::optional<ui::UserProfileData> expected;
    };
    // In the case with a level as text, "7" is converted to 7 while the likes "x" become 0, so one
    // bad field does not spoil its neighbours. A null name stays empty, but a missing one gives
    // "User_" and the start of the id.
    const Case cases[] = {
        {"full", {{"userId", "u1"}, {"username", "Bo"}, {"level", 4}, {"avatarId", "2"}, {"likes", 6}, {"decorScore", 5}, {"storyProgress", 3}},
         ui::UserProfileData("u1", "Bo", 4, "2", 6, "", 5, 3, false)},
        {"no username", {{"userId", "abcdefgh"}}, ui::UserProfileData("abcdefgh", "User_abcdef", 1, "1", 0, "", 0, 0, false)},
        {"level as text", {{"userId", "u2"}, {"level", "7"}, {"likes", "x"}}, ui::UserProfileData("u2", "User_u2", 7, "1", 0, "", 0, 0, false)},
        {"level no whole number", {{"userId", "u3"}, {"level", "seven"}}, ui::UserProfileData("u3", "User_u3", 1, "1", 0, "", 0, 0, false)},
        {"null name", {{"userId", "u4"}, {"username", nullptr}}, ui::UserProfileData("u4", "", 1, "1", 0, "", 0, 0, false)},
        {"no userId", {{"username", "Bo"}}, std::nullopt},
        {"empty userId", {{"userId", ""}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // Both sides are optionals: a case expecting nothing passes only if the reader returns
        // nothing, not an empty profile.
        EXPECT_EQ(ProfileFromFollowMap(c.map), c.expected);
    }
}

}  // namespace
}  // namespace isle::social
