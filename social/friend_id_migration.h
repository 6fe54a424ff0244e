// Moving one player's data from the default friend's former id to its current one: the record's follow
// lists and relationships, the player's own Follows document in one batch, and the follow caches.
// The follow manager's operations; the start-up runs the full migration once, after the first follow
// snapshot of a record that still names the former id.
#pragma once
#include <string>

#include "engine/task.h"
#include "hosted/cloud/document_store.h"

namespace isle::social {

class FollowController;

namespace friend_id {

// The five keys the default friend was once stored with in the follow arrays.
hosted::CloudJson MigrationMap(const std::string& id);

// FORMER_FRIEND_ID to FRIEND_ID: the record now, then the cloud document and, once it is written, the caches.
void UpdateOldFriendIdToNewId(FollowController& f);
// The record's lists and relationships; saved only when something moved.
void UpdateLocalFriendId(const std::string& oldId, const std::string& newId);
engine::Task UpdateFirebaseFriendIdCoroutine(std::string oldId, std::string newId);
// Each cache's entry of the old id becomes the default friend under the new id; a cache without one
// gets none.
void UpdateCacheAfterFriendIdChange(FollowController& f, const std::string& oldId, const std::string& newId);
void ReplaceFriendIdInLocalOnly(FollowController& f, const std::string& oldId, const std::string& newId);
// Whether the record or a cache still names the former id.
bool NamesFormerFriendId(const FollowController& f);
// The start-up's trigger: after the first follow snapshot of the run, the full migration when needed.
void InstallFriendIdMigration(FollowController& f);

}  // namespace friend_id
}  // namespace isle::social
