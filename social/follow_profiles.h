// The public profile's fixed forms: the default friend's built-in profile, the placeholder of an
// unknown id, the profile maps each writer puts into a Follows document, and the readers of a profile
// from a document or a map.
#pragma once
#include <optional>
#include <string>

#include "hosted/cloud/document_store.h"
#include "ui/user_profile_data.h"

namespace isle::data {
struct GameData;
}

namespace isle::social {

using hosted::CloudJson;

// "User_" followed by the id's first six characters (the whole id when shorter).
std::string PlaceholderName(const std::string& userId);
// The default friend: FRIEND_ID, "Reze", 99, "2", 0 likes, 4447 decorations, story 16, social unlocked.
ui::UserProfileData DefaultFriendProfile();
// What stands for an unknown id: the placeholder name, level 1, avatar "1", zeros.
ui::UserProfileData PlaceholderProfile(const std::string& userId);

// The default friend's map, seven keys.
CloudJson DefaultFriendMap();
// A known target's map, seven keys, with the placeholder name and avatar "1" for missing ones.
CloudJson TargetMapOf(const std::string& targetUserId, const ui::UserProfileData& profile);
// The map of a target nobody knows: six keys, no "storyProgress".
CloudJson FallbackMap(const std::string& targetUserId);
// The player's own entry in other players' follower arrays, eight keys; "likes" is always 0.
CloudJson CurrentPlayerMapOf(const std::string& userId, const data::GameData* data);
// The follow-list sync's map, six keys.
CloudJson SyncMapOf(const ui::UserProfileData& profile);

// A player's profile from the top-level fields of a document; none for a missing document or a field
// of the wrong type (logged).
std::optional<ui::UserProfileData> ParseUserProfileFromDocument(const hosted::DocumentSnapshot* snapshot);
// The merge's reading of one profile map; none for a map without a usable "userId".
std::optional<ui::UserProfileData> ProfileFromFollowMap(const CloudJson& map);

}  // namespace isle::social
