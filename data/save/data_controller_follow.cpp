// The follow lists of the save: the built-in default friend and the merge with the cloud's lists.
#include <algorithm>

#include "data/save/data_controller.h"

namespace isle::data {
namespace {
const char* FriendId() { return frame::Constants::SpecialID::FRIEND_ID; }

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

// A missing id goes to the front of its list, while one already present keeps its place. An
// existing relationship entry is not overwritten, so repeated calls change nothing further.
void DataController::EnsureDefaultFriendInLocalData() {
    if (!gameData) return;
    for (auto* ids : {&gameData->followingIds, &gameData->followerIds})
        if (!Holds(*ids, FriendId())) ids->insert(ids->begin(), FriendId());
    if (!gameData->relationships.count(FriendId()))
        gameData->relationships[FriendId()] = RelationshipData(FriendId(), RelationshipType::Mutual);
}

// A non-empty cloud list replaces the local one outright, while an empty one leaves the local list
// as it is. The relationships are then rebuilt from the two resulting lists, so entries for ids in
// neither list disappear.
void DataController::MergeFollowLists(const std::vector<std::string>& cloudFollowing,
                                      const std::vector<std::string>& cloudFollowers) {
    if (!gameData) return;
    auto take = [](std::vector<std::string>& local, const std::vector<std::string>& cloud) {
        if (cloud.empty()) return;
        local = cloud;
        auto it = std::find(local.begin(), local.end(), FriendId());
        // Moves the friend to the front and keeps the order of the rest: a, b, F, c becomes F, a,
        // b, c.
        if (it != local.end()) std::rotate(local.begin(), it, it + 1);
    };
    take(gameData->followingIds, cloudFollowing);
    take(gameData->followerIds, cloudFollowers);
    auto& rel = gameData->relationships;
    rel.clear();
    for (const auto& id : gameData->followingIds) {
        if (id.empty()) continue;
        rel[id] = RelationshipData(id, Holds(gameData->followerIds, id) ? RelationshipType::Mutual : RelationshipType::Following);
    }
    // Ids entered by the first loop are skipped, or a Mutual entry would drop to Follower.
    for (const auto& id : gameData->followerIds)
        if (!id.empty() && !rel.count(id)) rel[id] = RelationshipData(id, RelationshipType::Follower);
    SaveData(true);
}

}  // namespace isle::data
