// The cloud service: the game's one gateway to the hosted services. A scene singleton of the first
// scene that lives for the whole process. Its start-up checks the hosted client's dependencies, listens
// to push messaging and to the sign-in state, restores the player of the last run, fetches and
// activates remote configuration, marks tester devices and starts the SDK; it asks for the splash scene
// once, at the fetch's end, at a dependency failure or after a 5-second fallback, whichever is first.
// It also sends every analytics event of the game (firebase_service_analytics.cpp).
//
// Index: start-up · authentication state and sign-out (auth/firebase_service_auth.cpp) · short account
// id (auth/firebase_service_account_id.cpp) · cloud save upload (save/firebase_service_cloud_save.cpp) ·
// cloud data checks (save/firebase_service_cloud_checks.cpp) · remote configuration · analytics events
// (purchases and offers, ads, economy and progress, quests, account and social)
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene_singleton.h"
#include <functional>
#include <memory>
#include "cloud/save/cloud_upload.h"
#include "engine/task.h"
#include "hosted/ads/mediation_platform.h"
#include "hosted/cloud/auth_service.h"
#include "hosted/cloud/document_store.h"
#include "hosted/analytics/analytics_service.h"
#include "hosted/dependency/dependency_check.h"
#include "hosted/push/push_messaging.h"
#include "hosted/remote_config/remote_config_service.h"

namespace isle::sdk {
struct ConfigResponse;
}
namespace isle::data {
struct GameData;
struct MapState;
}


namespace isle::cloud {

struct PurchasedProduct;

class FirebaseServiceController : public engine::SceneSingleton<FirebaseServiceController> {
public:
    static constexpr const char* FIREBASE_CACHE = "firebase_cache_ver";
    static constexpr const char* FIREBASE_USER_HAS_CLOUD_DATA = "firebase_user_has_cloud_data";
    static constexpr const char* USER_MANUALLY_LOGGED_OUT = "USER_MANUALLY_LOGGED_OUT";
    static constexpr const char* FIREBASE_USER_FULLY_AUTHENTICATED = "FIREBASE_USER_FULLY_AUTHENTICATED";
    static constexpr const char* LOG_REMOVE_SHOW_FIRST = "log_remove_show_first";
    static constexpr const char* NEED_SYNC_BUTTON = "need_sync_button";
    static constexpr const char* TEMP_ACCOUNT_ID = "temp_account_id";
    static constexpr const char* ORIGINAL_USER_ACCOUNT_ID = "original_user_account_id";
    static constexpr const char* NOT_LOGGED_IN_USER_ID = "Not_Logged_In_Device";
    static constexpr float SPLASH_FALLBACK_SECONDS = 5;
    static constexpr float FETCH_DELAY_SECONDS = 0.3f;

    // ---- start-up ----
    std::optional<std::string> firebaseUser;  // the signed-in cloud user's id
    bool hasLoadSplash = false;
    bool isFullyAuthenticated = false;
    bool firebaseAuth = false;  // the hosted authentication was taken after the dependency check

    engine::Task AutoLoadSplash(float delay);
    engine::Task InitFirebase();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const hosted::PushMessage& message);
    void Update() override;

    // ---- authentication state and sign-out ----
    // Signed out (no firebaseUser), signed in (firebaseUser only) or fully authenticated (both): only
    // the last may push the save to the cloud. The preference keys above carry the state across runs.
    void AuthStateChanged();
    // Ends the first sign-in decision: fully authenticated from now on and in later runs.
    void CompleteAuthentication();
    // The same without clearing a manual log-out, for tools.
    void ForceCompleteAuthentication();
    // After remote configuration: full authentication comes back from its stored flag.
    void CheckAndRestoreAuthenticationState();
    // The signed-in user's id, or "Not_Logged_In_Device".
    std::string UserId() const;
    bool IsFullyAuthenticated() const { return firebaseUser.has_value() && isFullyAuthenticated; }
    // "User: <id or null>, isFullyAuthenticated: True|False, FIREBASE_USER_FULLY_AUTHENTICATED: <n>".
    std::string GetAuthenticationStatus() const;
    // A provider's log-out: signed out now, and the persisted user signed out at the next start.
    void SignOutAuth();
    // Forgets every sign-in and sync state of this device.
    void ClearAllFirebaseState();

    // ---- short account id ----
    // Empty for an empty uid or when it cannot be made (logged).
    std::string GenerateAccountIdFromFirebaseUid(const std::string& firebaseUid) const;
    // The signed-in player's id into the save, or into "temp_account_id" while there is no save yet.
    void GenerateAccountIdIfNeeded();

    // ---- cloud save upload ----
    // Main/{uid}: the record without its islands; Map_<id>/{uid}: one island each.
    static constexpr const char* MAIN_COLLECTION = "Main";
    static constexpr const char* MAP_COLLECTION_PREFIX = "Map_";
    static constexpr int MAX_UPLOAD_ATTEMPTS = 3;
    // Uploads the record and every island (`pushAllMap`) or the island being played. An automatic
    // upload (`isUserAction` false) waits for the island's load. Nothing is uploaded while a choice
    // between this device's save and the cloud's is pending, or while visiting. One upload runs at a
    // time: one asked for meanwhile is merged into the next.
    void PostData(bool pushAllMap, bool isUserAction);
    void PostDataAuto(bool pushAllMap) { PostData(pushAllMap, false); }
    void PostDataManual(bool pushAllMap) { PostData(pushAllMap, true); }
    void SyncUserDataBeforePost();
    void SyncCurrentMapDataToGameData();
    // The upload task: Main first, then the islands at once; three attempts, 2 s and 4 s of game time
    // apart. It takes in an upload asked for meanwhile before each attempt, and runs it after its end.
    engine::Task PostDataWithRetry(CloudUpload upload);
    bool IsUploading() const { return uploading_; }

    // ---- cloud data checks ----
    // A cloud record's ranges (level, exp, randIndex, list sizes, mapDataCount, play time).
    bool ValidateRemoteGameData(const data::GameData* remoteData) const;
    // The "data" text of Main/{uid} as a record, when it is one whose lists are all there and in range.
    std::optional<data::GameData> ReadRemoteGameData(const std::string& json) const;
    bool ValidateMapData(data::MapState* map) const { return ValidateMapDataConsistent(map, false); }
    // From the cloud an island's shared cells are cleaned first (first object wins); a local one only
    // checked.
    bool ValidateMapDataConsistent(data::MapState* map, bool isFromCloud) const;
    bool ValidateAndCleanMapDataFromCloud(data::MapState* map) const;
    bool ValidateMapDataPositions(const data::MapState* map) const;
    void CleanDuplicatePositionsInMap(data::MapState* map) const;
    // Island `mapId` with its first bridge open and nothing else.
    std::shared_ptr<data::MapState> CreateFallbackMap(int mapId) const;
    // Islands sorted by id, island 0 present, mapDataCount past the highest id.
    void VerifyAndFixMapDataIntegrity(data::GameData* gameData) const;
    // Developer tools: test mode or tester devices only.
    void TestMapDataConsistency() const;
    void ForceRegenerateMapIntegrity() const;

    // ---- remote configuration ----
    // The tester ids of remote "test_ids" ({"ids": [...]}); empty when it is 4 characters or shorter or
    // unreadable (logged).
    std::vector<std::string> GetPlayTestIds() const;

    // ---- analytics: purchases and offers ----
    void LogInAppPurchase(const PurchasedProduct& product, const std::string& packName, const std::string& location);
    void LogFirstIAP(const std::string& source, int level);
    void LogIAP(const std::string& source, double price);
    void LogShowIAPPopup(const std::string& source);
    void LogClickIAPButton(const std::string& source);
    void LogPiggyBank(const std::string& level);
    void TrackBuyPiggyBank(int level);
    void LogSaleGem(const std::string& source, const std::string& action);
    void LogSaleGemBuySuccess(const std::string& source, const std::string& packId);
    void LogSaleEnergy(const std::string& source, const std::string& action);
    void LogFlashSale(const std::string& action);
    void LogSupply(const std::string& action);
    void LogRemoveAdsFull(const std::string& value, bool firstShow);
    void LogAdRemoveAdFull(const std::string& value);
    void LogFirstAdsFull(const std::string& value);
    void LogDailyReward(int dayIndex);
    void LogAdsRelax(int rewardIndex, int level, int playerClass);
    // ---- ads ----
    void LogShowInter();
    void LogWatchCompleteInter();
    void LogShowReward();
    void LogAdsShow(const std::string& source);
    void LogAdsClick(const std::string& source);
    void LogAdsView(const std::string& source, const std::string& group);
    void LogWatchCompleteReward(const std::string& adsName);
    void LogAdsFullShow(const std::string& source);
    void LogWatchAds(int amount, const std::string& adType);
    void LogWatchAdsAmount(int amount, const hosted::MediationAdInfo& impression, double totalRevenue);
    // ---- economy and progress ----
    void LogEarnResource(const std::string& resourceType, int amount, const std::string& source);
    void LogSpendResource(const std::string& resourceType, int amount, const std::string& source);
    void LogFarmAnItem(const std::string& itemId, int energyUsed);
    void LogSpendEnergy(int spent, int remaining);
    void LogRefillEnergy(const std::string& method);
    void LogLevelUp(int level, int playSeconds);
    void LogReachUserLevel(int level);
    void LogIslandPlayTime(int islandId, int playSeconds);
    void LogJoinMap(int islandId, int playTime);
    void LogUnlockIsland(int islandId);
    void LogUnlockProperty(const std::string& propertyId);
    void LogOpenChest(const std::string& chestId, const std::string& itemId, int quantity, const std::string& level,
                      const std::string& zone);
    void LogBomb(const std::string& id, const std::string& source);
    void LogTradeBoat(const std::string& source);
    void LogFishingStart();
    void LogFishingComplete(const std::string& fishId);
    void LogFishingMiss();
    void TrackPirateWheel(const std::string& action);
    void LogAssetBundle(const std::string& source, const std::string& state, const std::string& bundleName);
    // ---- quests, tutorial, account and social ----
    void LogQuestStart(const std::string& questId, const std::string& questType);
    void LogQuestComplete(const std::string& questId, const std::string& questType);
    void LogQuest(const std::string& questId, bool isStart);
    void LogDailyQuest(const std::string& questId);
    void LogEventJoinEvent(const std::string& eventName);
    void LogTutorial(const std::string& step);
    void LogInAppRating(const std::string& rating);
    void LogSignIn(const std::string& source);
    void LogDeleteAccount(const std::string& action);
    void TrackLoginTovi(const std::string& responseCode, const std::string& detail);
    void LogRandom(const std::string& source, const std::string& message);
    void LogRandomTester(const std::string& source, const std::string& message);
    void LogRandomUser(const std::string& source, const std::string& message);
    void LogVisitFriend(const std::string& friendUserId, const std::optional<std::string>& friendName);
    void LogExitVisitFriend(const std::optional<std::string>& friendName);
    void LogFollowUser(const std::string& targetUserId, const std::string& action);
    void LogLikeFarm(const std::string& targetUserId, const std::string& action);
    // Beside the table: the per-island currency events, the local notifications' and the ad impression's.
    void LogEvent(const std::string& name, std::vector<hosted::AnalyticsParameter> parameters);

    // ---- credential sign-in, the first decision, the pending choice and manual sync (cloud/signin/) ----
    // The islands a cloud copy is completed with, in this order.
    static constexpr int CLOUD_MAP_IDS[] = {0, 1, 2, 3, 4, 5, 10};
    // A read of the cloud copy that has not ended by then counts as failed.
    static constexpr float CLOUD_READ_TIMEOUT_SECONDS = 15;
    using TextCallback = std::function<void(const std::string&)>;
    using DecisionCallback = std::function<void(const std::string& message, bool isFirstTimeLoggedIn)>;

    void SignInWithFBToken(const std::string& token, TextCallback successCallback, TextCallback failCallback);
    void SignInWithGoogle(const std::string& googleIdToken, TextCallback successCallback, TextCallback failCallback);
    void SignInWithAppleId(const std::string& identityToken, const std::string& authorizationCode,
                           const std::string& rawNonce, TextCallback successCallback, TextCallback failCallback);
    void SaveDataToDatabase(DecisionCallback successCallback, TextCallback failCallback);
    void SaveErrorData(const std::string& error);
    void CheckDeviceIdForSyncButton();
    bool ShouldShowSyncButton() const;
    void ClearSyncButtonFlag();
    void ManualDataSync();
    void LoadMapCloudForChoicePanel(std::shared_ptr<data::GameData> cloudGameData);
    void LoadMapCloudForManualSync(std::shared_ptr<data::GameData> cloudGameData);
    engine::Task LoadMapCloudOptimizedForChoicePanel(std::shared_ptr<data::GameData> cloudGameData);
    engine::Task LoadMapCloudOptimizedForManualSync(std::shared_ptr<data::GameData> cloudGameData);
    // Puts the island (or a fallback) into the record; false when the read faulted or never ended.
    engine::Task LoadSingleMapFromCloudForChoicePanel(std::shared_ptr<data::GameData> cloudGameData, int mapId,
                                                      std::shared_ptr<bool> loaded);
    engine::Task LoadSingleMapFromCloudForManualSync(std::shared_ptr<data::GameData> cloudGameData, int mapId,
                                                     std::shared_ptr<bool> loaded);
    bool manualSyncRunning = false;

    // ---- account deletion (deletion/firebase_service_delete_account.cpp) ----
    // Refused while visiting; a second press while one runs is ignored.
    void DeleteAccount();
    // Out of the others' follow lists, then 2 s later Main, every island and Follows deleted at once;
    // the device is wiped only once all have ended.
    engine::Task DeleteAccountWithCleanup();
    // Nothing changes on the device unless the Main deletion succeeded.
    void ReloadAfterDeleteAcc(const hosted::CloudResult<hosted::Done>& deleteTask);
    bool IsDeletingAccount() const { return deletingAccount_; }

    // ---- developer save loaders (dev_loaders/firebase_service_test_loaders.cpp) ----
    // Another player's Main and every island, read at once, swapped onto this device; tester devices only.
    void LoadUserDataForTest(const std::string& firebaseUserId, TextCallback successCallback, TextCallback failCallback);
    void LoadAllMapsForTest(std::shared_ptr<data::GameData> cloudGameData, const std::string& firebaseUserId,
                            TextCallback successCallback, TextCallback failCallback);
    void LoadSingleMapForTest(std::shared_ptr<data::GameData> cloudGameData, int mapId, const std::string& firebaseUserId,
                              std::function<void(int)> successCallback, TextCallback failCallback);

protected:
    void OnRegistration() override;
    void OnDestroy() override;

private:
    void LoadSplash();
    void OnDependencyAnswer(hosted::DependencyStatus status);
    void RestoreAtStartUp();
    void OnFetchCompleted(hosted::FetchStatus status, const std::string& error);
    void OnActivated();
    void OnSdkConfig(const sdk::ConfigResponse& response);
    void SignInWithCredential(const hosted::Credential& credential, const std::string& source, TextCallback success,
                              TextCallback fail);
    void OnMainRead(const hosted::DocumentSnapshot& doc, const DecisionCallback& success, const TextCallback& fail);
    engine::Task LoadMapCloud(std::shared_ptr<data::GameData> cloudGameData, bool forChoice);
    engine::Task LoadSingleMap(std::shared_ptr<data::GameData> cloudGameData, int mapId, bool forChoice,
                               std::shared_ptr<bool> loaded);
    bool Tester() const;
    void StartRealTimeFollowListener();
    // The common tail of the sign-outs: the save's account id, the follow caches, the store on disk.
    void ForgetAccount();
    // The common pair: "level" and "island" as texts.
    static std::vector<hosted::AnalyticsParameter> Common();

    bool fetchDone_ = false;
    bool uploading_ = false;
    bool deletingAccount_ = false;
    std::optional<CloudUpload> pendingUpload_;  // asked for while an upload runs
    engine::EventToken tokenSub_ = 0, messageSub_ = 0;
};

}  // namespace isle::cloud
