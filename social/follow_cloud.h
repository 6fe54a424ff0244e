// The cloud service's social operations over the Follows documents: the profile maps, the document's
// writers, follow and unfollow, likes, and the sync of the follow lists with the player's own document.
// One per runtime. Multi-step work is a resumable task on the manager container's persistent host that
// looks once a frame whether its read or commit has finished; a change that touches two players'
// documents is one batch.
//
// Index: who is signed in · profile maps and the document (follow_cloud_documents.cpp) · follow and
// unfollow (follow_cloud_follow.cpp) · likes (follow_cloud_likes.cpp) · sync and merge
// (follow_cloud_sync.cpp)
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/task.h"
#include "hosted/cloud/document_store.h"
#include "ui/user_profile_data.h"

namespace isle::social {

using hosted::CloudJson;

class FollowCloud {
public:
    using Text = std::function<void(const std::string&)>;
    using Nothing = std::function<void()>;
    static constexpr const char* COLLECTION = "Follows";
    static constexpr size_t RECENT_LIKES_KEPT = 5;

    static FollowCloud& Get() { return engine::Runtime::Current().Get<FollowCloud>(); }

    // ---- who is signed in -------------------------------------------------------------------------
    // The signed-in cloud user's id; none when nobody is signed in or isle-cloud is not connected.
    static std::optional<std::string> SignedInUserId();
    static bool IsFullyAuthenticated();
    // The connected document store, or null.
    static hosted::IDocumentStore* Store();

    // ---- profile maps and the document ------------------------------------------------------------
    CloudJson GetTargetUserProfileForFirestore(const std::string& targetUserId) const;
    void GetTargetUserProfileForFirestoreAsync(const std::string& targetUserId,
                                               const std::function<void(const CloudJson&)>& callback) const;
    CloudJson GetCurrentUserProfileForFirestore() const;
    // Adds what is missing of the player's lists to the own document; nothing else is awaited.
    void CreateInitialFollowsDocument();
    void ForceUpdateFollowsDocument(Nothing success, Text failure);
    void EnsureFollowsDocumentExists(Nothing success, Text failure);
    // The social unlock's document: the default friend in both arrays, the like fields where missing.
    void CreateFollowsDocumentForUser(Nothing success, Text failure);
    engine::Task HandleCreateFollowsDocumentTask(hosted::CloudResult<hosted::Done> write, Nothing success, Text failure);

    // ---- follow and unfollow ----------------------------------------------------------------------
    void FollowUser(const std::string& targetUserId, Text success, Text failure);
    void UnfollowUser(const std::string& targetUserId, Text success, Text failure);
    // Adds to `batch` the removal of every entry of `userIdToRemove` from that document's array, done by
    // the store at commit time, so nothing is read first and other entries stay; a missing document is
    // left missing.
    static void RemoveUserFromArrayByUserId(const std::string& documentId, const std::string& arrayField,
                                            const std::string& userIdToRemove, hosted::WriteBatch& batch);
    void PerformLikeOrFollowAction(const std::string& targetUserId, const std::string& action, Text success,
                                   Text failure);

    // ---- likes ------------------------------------------------------------------------------------
    void LikeFarm(const std::string& targetUserId, Text success, Text failure);
    bool IsLikingFarm(const std::string& targetUserId) const;
    void LoadUserLikesForProfile(const std::string& userId, std::function<void(int)> success, Text failure);

    // ---- sync and merge ---------------------------------------------------------------------------
    void ReadFollowDataFromCloudIfNeeded(Nothing success, Text failure);
    void MergeCloudFollowDataWithLocal(const hosted::DocumentSnapshot& snapshot);
    void SyncFollowDataWithNewFormat(Nothing success, Text failure);
    void SyncFollowDataWithCloud(Nothing success, Text failure);
    void GetFollowingUsers(std::function<void(const std::vector<ui::UserProfileData>&)> success, Text failure);
    void GetFollowerUsers(std::function<void(const std::vector<ui::UserProfileData>&)> success, Text failure);
    bool IsFollowingUser(const std::string& targetUserId) const;
    bool IsFollowedByUser(const std::string& targetUserId) const;
    bool IsMutualFollow(const std::string& targetUserId) const;

    // The version of the own document the follower cache was last read from; none until a read.
    std::optional<int64_t> followerCacheVersion;

private:
    engine::Task FollowTask(std::string targetUserId, Text success, Text failure);
    engine::Task UnfollowTask(std::string targetUserId, Text success, Text failure);
    engine::Task LikeAndFollowTask(std::string targetUserId, Text success, Text failure);
    engine::Task LikeTask(std::string targetUserId, Text success, Text failure);
    void GetListUsers(const char* field, std::function<void(const std::vector<ui::UserProfileData>&)> success,
                      Text failure);
};

// Runs `task` on the manager container's persistent host; false (logged) when there is none.
bool StartSocialTask(engine::Task task, const char* who);

}  // namespace isle::social
