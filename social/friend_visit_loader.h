// Loading another player's island for a visit: their record, follows and home island read from the
// document store, each checked, the player's own data backed up and the visited record swapped in, then
// the Reset scene. One live listener keeps the visited player's likes and followers current.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/task.h"
#include "hosted/cloud/document_store.h"
#include "ui/user_profile_data.h"

namespace isle::data {
struct GameData;
struct MapState;
}  // namespace isle::data

namespace isle::social {

// The cloud copies' checks, which the cloud save provides; unset, the save controller's own checks of a
// local save stand in (stricter limits, never looser).
struct FriendVisitLinks {
    std::function<bool(const data::GameData&)> ValidateRemoteGameData;
    std::function<bool(data::MapState&)> ValidateMapData;

    static FriendVisitLinks& Get() { return engine::Runtime::Current().Get<FriendVisitLinks>(); }
};

class FriendVisitLoader {
public:
    using Callback = std::function<void(const std::string&)>;
    // A read that has not ended after this much of the engine's real time fails.
    static constexpr float READ_TIMEOUT_SECONDS = 15;
    static constexpr float RESET_DELAY_SECONDS = 0.5f;

    hosted::ListenerRegistration visitedFriendListener;
    std::string listenedUserId;
    // Where the documents are read: isle-cloud's store while connected; a test may put a fake server here.
    std::function<hosted::IDocumentStore*()> documentStore;

    static FriendVisitLoader& Get() { return engine::Runtime::Current().Get<FriendVisitLoader>(); }

    void LoadUserFriendData(const std::string& firebaseUserId, Callback successCallback, Callback failCallback);
    bool IsLoading() const { return loading_; }
    void StartRealTimeListenerForVisitedFriend(const std::string& friendUserId);
    void StopRealTimeListenerForVisitedFriend();
    // The visited player's profile and followers from a read Follows document.
    void ParseAndUpdateFriendFollowsData(const std::string& firebaseUserId, const hosted::DocumentSnapshot& follows,
                                         const data::GameData& remoteGameData);
    void CheckAndUpdateFriendDataInOurFollowsCollection(const std::string& friendUserId,
                                                        const ui::UserProfileData& newFriendProfile);
    // Puts the loaded record in place of the player's and reports through one of the callbacks.
    void ReplaceCurrentDataWithTestData(std::shared_ptr<data::GameData> testGameData, const std::string& firebaseUserId,
                                        bool tookBackup, const Callback& successCallback, const Callback& failCallback);

    // The two profiles the loaded record gives (the visited one with the Follows document's likes).
    static ui::UserProfileData VisitedProfile(const std::string& userId, const data::GameData& record, int likes);
    static ui::UserProfileData CachedProfile(const std::string& userId, const data::GameData& record);
    // The follower maps of a Follows document as profiles; none when "follower" is not a list of maps.
    static std::optional<std::vector<ui::UserProfileData>> FollowerProfiles(const hosted::DocumentSnapshot& follows,
                                                                            bool fromListener);

private:
    engine::Task Load(std::string id, Callback ok, Callback fail);
    engine::Task LoadResetSceneAfterDelay();
    void Fail(const Callback& fail, const std::string& text);
    bool loading_ = false;
};

// Fills the cloud service's friend-data load with this loader.
void InstallFriendVisitLoader();

}  // namespace isle::social
