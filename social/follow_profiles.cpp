// The profile forms shared by the caches and the Follows documents' writers and readers.
#include "social/follow_profiles.h"

#include <charconv>
#include <limits>

#include "data/save/game_data.h"
#include "engine/log.h"
#include "frame/constants.h"

namespace isle::social {
namespace {
// Turns player profiles into JSON maps for storage and back into records. The builders add their
// keys one by one in a fixed order, and the two that take a target id hand over to
// DefaultFriendMap when the id is the default friend's, so the friend's entry does not depend on
// what the caller holds. The two readers differ in strictness: ParseUserProfileFromDocument gives
// up on the first field of a wrong type, while ProfileFromFollowMap converts or replaces bad
// fields and insists only on a usable id. Nothing here keeps state between calls.
std::string FriendId() { return frame::Constants::SpecialID::FRIEND_ID; }

// A stored value as the merge reads it: its text, none for null.
std::string TextOf(const CloudJson& v) {
    // Strings must leave before dump(), which would wrap them in quotes: u1 would come back as
    // "u1" with the quote marks inside the text.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

// A whole number from the value's text; `fallback` when it is none that fits.
int WholeOf(const CloudJson& v, int fallback) {
    // Going through the text makes the number 7 and the string "7" read alike.
    const std::string text = TextOf(v);
    int out = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up, so "7x" and 7.5 give the fallback, as do an empty text and a
    // number too large for int.
    if (ec != std::errc{} || ptr != end || text.empty()) return fallback;
    return out;
}
}  // namespace

// substr stops at the end of a short id, so "abc" gives "User_abc" and an empty id gives just
// "User_".
std::string PlaceholderName(const std::string& userId) { return "User_" + userId.substr(0, 6); }

ui::UserProfileData DefaultFriendProfile() {
    // These values are written out again in DefaultFriendMap; a change here needs the same change
    // there, or the record and the map of the friend disagree.
    return ui::UserProfileData(FriendId(), "Reze", 99, "2", 0, "", 4447, 16, true);
}

ui::UserProfileData PlaceholderProfile(const std::string& userId) {
    // The closing false leaves social locked, so a placeholder found in a cache makes
    // HasUserUnlockedSocial answer no.
    return ui::UserProfileData(userId, PlaceholderName(userId), 1, "1", 0, "", 0, 0, false);
}

CloudJson DefaultFriendMap() {
    CloudJson m = CloudJson::object();
    m["userId"] = FriendId();
    m["username"] = "Reze";
    m["level"] = 99;
    m["avatarId"] = "2";
    m["likes"] = 0;
    m["decorScore"] = 4447;
    m["storyProgress"] = 16;
    return m;
}

CloudJson TargetMapOf(const std::string& targetUserId, const ui::UserProfileData& p) {
    // For the friend the passed profile is ignored altogether, even when it carries other values.
    if (targetUserId == FriendId()) return DefaultFriendMap();
    CloudJson m = CloudJson::object();
    m["userId"] = targetUserId;
    m["username"] = p.username.empty() ? PlaceholderName(targetUserId) : p.username;
    m["level"] = p.level;
    m["avatarId"] = p.avatarId.empty() ? std::string("1") : p.avatarId;
    m["likes"] = p.likes;
    m["decorScore"] = p.decorScore;
    m["storyProgress"] = p.storyProgress;
    return m;
}

CloudJson FallbackMap(const std::string& targetUserId) {
    if (targetUserId == FriendId()) return DefaultFriendMap();
    CloudJson m = CloudJson::object();
    m["userId"] = targetUserId;
    m["username"] = PlaceholderName(targetUserId);
    m["level"] = 1;
    m["avatarId"] = "1";
    m["likes"] = 0;
    // "storyProgress" is left out after this key; ProfileFromFollowMap reads a missing one as 0.
    m["decorScore"] = 0;
    return m;
}

CloudJson CurrentPlayerMapOf(const std::string& userId, const data::GameData* d) {
    CloudJson m = CloudJson::object();
    m["userId"] = userId;
    // The save may be null, so each value tests the pointer itself. An empty name in an existing
    // save is treated like no save at all.
    m["username"] = d && !d->username.empty() ? d->username : std::string("Unknown User");
    m["level"] = d ? d->level : 1;
    m["avatarId"] = d && !d->avatarId.empty() ? d->avatarId : std::string("1");
    m["likes"] = 0;
    // The key is written even when there is no account id, with an empty text as its value, so the
    // map keeps its eight keys.
    m["accountId"] = d ? d->accountId : std::string();
    m["decorScore"] = d ? d->decorScore : 0;
    m["storyProgress"] = d ? d->storyProgress : 0;
    return m;
}

CloudJson SyncMapOf(const ui::UserProfileData& p) {
    CloudJson m = CloudJson::object();
    m["userId"] = p.userId;
    // Copied as it stands: unlike TargetMapOf, an empty name or avatar is not replaced here.
    m["username"] = p.username;
    m["level"] = p.level;
    m["avatarId"] = p.avatarId;
    m["likes"] = p.likes;
    m["decorScore"] = p.decorScore;
    return m;
}

std::optional<ui::UserProfileData> ParseUserProfileFromDocument(const hosted::DocumentSnapshot* snapshot) {
    if (!snapshot || !snapshot->exists) return std::nullopt;
    ui::UserProfileData p;
    const auto& f = snapshot->fields;
    // The three helpers return false only for a present field of the wrong type. A missing key
    // counts as success and leaves the record's default; a key holding null is present, so it
    // fails.
    auto text = [&](const char* key, std::string& out) {
        if (!f.contains(key)) return true;
        if (!f[key].is_string()) return false;
        out = f[key].get<std::string>();
        return true;
    };
    auto whole = [&](const char* key, int& out) {
        if (!f.contains(key)) return true;
        if (!f[key].is_number_integer()) return false;
        // Read at 64 bits and range-checked before narrowing, so 3000000000 is refused instead of
        // being cut to some other int.
        const auto v = f[key].get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        if (!f.contains(key)) return true;
        if (!f[key].is_boolean()) return false;
        out = f[key].get<bool>();
        return true;
    };
    // The chain stops at the first failing field and remembers its key for the log. Fields read
    // before it are dropped with the record, so callers never get a half-filled profile.
    const char* bad = nullptr;
    if (!text("userId", p.userId)) bad = "userId";
    else if (!text("username", p.username)) bad = "username";
    else if (!whole("level", p.level)) bad = "level";
    else if (!text("avatarId", p.avatarId)) bad = "avatarId";
    else if (!whole("likes", p.likes)) bad = "likes";
    else if (!text("accountId", p.accountId)) bad = "accountId";
    else if (!whole("decorScore", p.decorScore)) bad = "decorScore";
    else if (!whole("storyProgress", p.storyProgress)) bad = "storyProgress";
    else if (!flag("hasUnlockedSocial", p.hasUnlockedSocial)) bad = "hasUnlockedSocial";
    if (bad) {
        engine::Log::Error("FirebaseServiceController",
                           std::string("FirebaseServiceController: Error parsing user profile from document: \"") + bad +
                               "\" is not of its type");
        return std::nullopt;
    }
    return p;
}

std::optional<ui::UserProfileData> ProfileFromFollowMap(const CloudJson& map) {
    if (!map.is_object() || !map.contains("userId")) return std::nullopt;
    // The id may be stored as a number: 123 becomes "123". Null becomes an empty text and is
    // refused below.
    const std::string id = TextOf(map["userId"]);
    if (id.empty()) return std::nullopt;
    ui::UserProfileData p;
    p.userId = id;
    // Only a missing key gets the placeholder; a name stored as null stays empty.
    p.username = map.contains("username") ? TextOf(map["username"]) : PlaceholderName(id);
    // A level of "7" gives 7, while "seven" gives 1, the same as no level. Account id and the
    // social flag are not read from the map and keep their defaults.
    p.level = map.contains("level") ? WholeOf(map["level"], 1) : 1;
    p.avatarId = map.contains("avatarId") ? TextOf(map["avatarId"]) : std::string("1");
    p.likes = map.contains("likes") ? WholeOf(map["likes"], 0) : 0;
    p.decorScore = map.contains("decorScore") ? WholeOf(map["decorScore"], 0) : 0;
    p.storyProgress = map.contains("storyProgress") ? WholeOf(map["storyProgress"], 0) : 0;
    return p;
}

}  // namespace isle::social
