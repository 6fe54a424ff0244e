// The only writer of the cloud copy: PostData checks its guards, brings the record up to date, detaches
// the islands to serialise it, and hands the texts to the upload task, which writes Main/{uid} and then
// the islands in parallel with up to three attempts. One upload runs at a time; one asked for meanwhile
// waits merged with any other, and is taken in before each retry so that no retry writes older data.
#include <exception>
#include <stdexcept>

#include "cloud/firebase_service_controller.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/save_record.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "hosted/cloud/cloud_services.h"
#include "world/map/map_manager.h"

namespace isle::cloud {
namespace {
// Turns the live record into texts and sends them to the player's documents. PostData does all
// reading of the game's state in one go, and PostDataWithRetry works over many frames on its own
// copy of the texts, so play can go on meanwhile. The two share uploading_ and pendingUpload_:
// while the first is set, PostData leaves its texts in the second, and the task picks them up
// before an attempt or after its last one. The account id, device id and save time are not part of
// the copy and are read anew for each attempt.
constexpr const char* CLS = "FirebaseServiceController";
using frame::PlayerPrefController;
std::string Id(int mapId) { return std::to_string(mapId); }

template <class T>
std::string JsonText(const T& record) {
    return data::SaveRecord::JsonText(record);
}

// The islands put back on every way out of PostData, the same vector as before.
struct DetachedMaps {
    // `record` has to stay declared before `kept`: members are initialised in declaration order,
    // and `kept` is moved out of the record that the first member already holds. The shared
    // pointer also keeps the record alive until the islands are back.
    std::shared_ptr<data::GameData> record;
    std::vector<std::shared_ptr<data::MapState>> kept;
    explicit DetachedMaps(std::shared_ptr<data::GameData> r) : record(std::move(r)), kept(std::move(record->maps)) {
        // A vector that was moved from is valid but its content is unspecified, so it is emptied
        // explicitly. The main text then holds an empty list of islands.
        record->maps.clear();
    }
    // Moves the same storage back. Whatever was put into record->maps in the meantime is replaced,
    // so nothing should add islands while this object lives.
    ~DetachedMaps() { record->maps = std::move(kept); }
};

// One write of the current attempt; its fault once it has ended with one.
struct Write {
    hosted::CloudResult<hosted::Done> result;
    // Has meaning once the result has ended; the task waits for that before it asks.
    bool Failed() const { return result.IsFaulted() || result.IsCanceled(); }
    std::string Fault() const {
        if (result.IsCanceled()) return "the write was cancelled";
        const auto& e = result.Error();
        return e.inner.empty() ? e.message : e.message + ": " + e.inner;
    }
};
}  // namespace

// If this fails the error is logged and the upload goes on with the name and avatar the record
// already has.
void FirebaseServiceController::SyncUserDataBeforePost() {
    auto* dc = data::DataController::Self();
    if (!dc || !dc->gameData) return;
    try {
        dc->gameData->username = PlayerPrefController::PreferredUsername();
        dc->gameData->avatarId = std::to_string(PlayerPrefController::AvatarIndex());
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Failed to sync user data before post: ") + e.what());
    }
}

// Makes the record's entry for the current island point to the live object, so that the upload
// carries its present state. It has to run before VerifyAndFixMapDataIntegrity, because an island
// appended at the end may be out of order.
void FirebaseServiceController::SyncCurrentMapDataToGameData() {
    try {
        auto* dc = data::DataController::Self();
        auto current = data::DataWrapperInfo::CurrentMap();
        if (!dc || !dc->gameData || !current) {
            engine::Log::Warn(CLS, "SyncCurrentMapDataToGameData: Cannot sync - gameData.maps or CurrentMap is null");
            return;
        }
        auto& maps = dc->gameData->maps;
        // The entry is looked up by the preference's island id; the first match is replaced and
        // the search stops.
        const int id = PlayerPrefController::CurrentMap();
        for (auto& m : maps)
            if (m && m->id == id) {
                m = current;
                return;
            }
        maps.push_back(current);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("SyncCurrentMapDataToGameData: Failed to sync current map data: ") + e.what());
    }
}

// Checks first, then builds all texts, then starts or queues the upload. `isUserAction` lifts just
// the check for a loaded map; every later check holds for the player's own request too. With
// `pushAllMap` the upload carries the islands of the table up to the record's count, otherwise the
// current island alone. A refusal is reported in the log, as there is no return value.
void FirebaseServiceController::PostData(bool pushAllMap, bool isUserAction) {
    auto& prefs = engine::Runtime::Current().prefs();
    if (!isUserAction) {
        // Without a loaded map an automatic push could send a state the player has not reached
        // yet, for instance right after an automatic sign-in.
        auto* map = world::MapManager::Instance();
        if (!map || !map->HasLoadMap) {
            engine::Log::Warn(CLS, std::string("PostData: Blocked auto-push - map not loaded yet (HasLoadMap=") +
                                       (map ? "False" : "") + "). This is likely from automatic sign-in.");
            return;
        }
    }
    if (!firebaseUser || firebaseUser->empty()) {
        engine::Log::Error(CLS, "PostData: firebaseUser or firebaseUser.UserId is null");
        return;
    }
    if (!isFullyAuthenticated) {
        engine::Log::Warn(CLS, "PostData: User not fully authenticated (isFullyAuthenticated=False), skipping data push");
        engine::Log::Warn(CLS, "PostData: firebaseUser=" + *firebaseUser + ", FIREBASE_USER_FULLY_AUTHENTICATED flag=" +
                                   std::to_string(prefs.GetInt(FIREBASE_USER_FULLY_AUTHENTICATED)));
        return;
    }
    // Another device's copy (or one without a device id) waits for the player's choice: this device's
    // save must not replace it before, whoever asks. The chooser clears the flag when it uploads.
    if (prefs.GetInt(NEED_SYNC_BUTTON) == 1) {
        engine::Log::Warn(CLS, std::string("PostData: Sync button flag is set - blocking ") + (isUserAction ? "" : "AUTO ") +
                                   "data push to prevent overwriting cloud data from different device");
        engine::Log::Warn(CLS, "PostData: User should manually sync data through Settings first");
        return;
    }
    if (data::FollowControllerHook::IsVisitorMode()) {
        engine::Log::Warn(CLS, "PostData: Data push blocked - currently in visitor mode to prevent pushing friend's data to cloud");
        return;
    }
    CloudUpload upload;
    try {
        SyncUserDataBeforePost();
        SyncCurrentMapDataToGameData();
        auto* dc = data::DataController::Self();
        auto record = dc ? dc->gameData : nullptr;
        // Must come before the islands are detached, since it sorts and completes the list that is
        // about to be taken out.
        if (record) VerifyAndFixMapDataIntegrity(record.get());
        if (!record) {
            engine::Log::Error(CLS, "PostData: gameData is null");
            return;
        }
        // Lives until the end of the try block. On a throw or an early return its destructor runs
        // first, so the islands are back in the record before the catch block logs.
        DetachedMaps detached(record);
        upload.mainJSON = JsonText(*record);
        if (upload.mainJSON.empty()) {
            engine::Log::Error(CLS, "PostData: Failed to serialize main game data");
            return;
        }
        // The user is fixed together with the texts. The task may run much later, and the data
        // must still go to the player it was read for.
        upload.userId = *firebaseUser;
        upload.randIndex = record->randIndex;
        if (pushAllMap) {
            for (const auto& map : detached.kept) {
                if (!map) continue;
                std::string text = JsonText(*map);
                if (text.empty()) {
                    // No entry is made for this island, so the loop over the ids below tries it
                    // once more through GetMapDataJSON.
                    engine::Log::Warn(CLS, "PostData: Failed to serialize map " + Id(map->id));
                    continue;
                }
                // emplace returns false for an id that is already there. With two versions of one
                // island there is no telling which is right, so the whole upload is dropped
                // instead of sending either.
                if (!upload.mapJSON.emplace(map->id, std::move(text)).second)
                    throw std::runtime_error("island " + Id(map->id) + " is listed twice in gameData.maps");
            }
            // Island ids run up to MaxMap - 1.
            const int last = std::min(data::ConfigWrapperMap::MaxMap() - 1, record->mapDataCount);
            // The range is inclusive. With MaxMap at 6 and a mapDataCount of 3, `last` is min(5,
            // 3) = 3 and ids 0 to 3 are looked at, one more than the count.
            for (int id = 0; id <= last; ++id) {
                // The state in memory wins; an island's stored copy is asked for when memory had
                // none.
                if (upload.mapJSON.count(id)) continue;
                auto text = dc->GetMapDataJSON(id);
                if (!text || text->empty()) {
                    engine::Log::Warn(CLS, "PostData: Skipping map " + Id(id) + " - no valid data available");
                    continue;
                }
                upload.mapJSON.emplace(id, std::move(*text));
            }
        } else {
            auto current = data::DataWrapperInfo::CurrentMap();
            std::string text = current ? JsonText(*current) : std::string();
            if (text.empty()) {
                engine::Log::Error(CLS, "PostData: Failed to serialize current map data");
                return;
            }
            upload.mapJSON.emplace(PlayerPrefController::CurrentMap(), std::move(text));
        }
        // Reached once all texts exist, so a refused or failed call leaves the timer running. An
        // upload that goes on to wait in the queue resets it as well.
        dc->ResetAutoPushTimer();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("PostData: Unexpected error: ") + e.what());
        return;
    }
    if (uploading_) {
        // Written after the running upload, with whatever else waits.
        if (pendingUpload_) pendingUpload_->MergeNewer(std::move(upload));
        else pendingUpload_ = std::move(upload);
        return;
    }
    StartCoroutine(PostDataWithRetry(std::move(upload)));
}

// The outer loop handles one upload per pass, the inner one its attempts. `upload` is taken by
// value because a coroutine keeps its parameters in its own frame; a reference could dangle after
// the first wait.
engine::Task FirebaseServiceController::PostDataWithRetry(CloudUpload upload) {
    uploading_ = true;
    auto& rt = engine::Runtime::Current();
    while (true) {
        int currentRetry = 0;
        bool operationSuccess = false;
        std::string operationException;
        while (currentRetry < MAX_UPLOAD_ATTEMPTS) {
            // A later call's data goes out in place of this one's older texts.
            if (pendingUpload_) {
                // If attempt 1 failed with islands 0 and 1 and a later call brought island 1,
                // attempt 2 sends the new main text, the old island 0 and the new island 1. Texts
                // for another user replace everything.
                upload.MergeNewer(std::move(*pendingUpload_));
                pendingUpload_.reset();
            }
            const std::string attempt = std::to_string(currentRetry + 1);
            bool failed = false;
            auto& cloud = rt.Get<hosted::CloudServices>();
            std::string accountId;
            auto* dc = data::DataController::Self();
            if (dc && dc->gameData) accountId = dc->gameData->accountId;
            // A new id is written into the local record and preferences, so it is made just when
            // the signed-in player is still the one this upload belongs to.
            if (accountId.empty() && firebaseUser && *firebaseUser == upload.userId) {
                accountId = GenerateAccountIdFromFirebaseUid(upload.userId);
                if (!accountId.empty()) {
                    if (dc && dc->gameData) dc->gameData->accountId = accountId;
                    PlayerPrefController::SetOriginalUserAccountId(accountId);
                    rt.prefs().Save();
                }
            }
            if (!cloud.Connected()) {
                // Counts as a failed attempt like any other, so the connection has the waiting
                // time to come back.
                operationException = "the document store is not connected";
                engine::Log::Error(CLS, "PostData: Main data save failed (attempt " + attempt + "): " + operationException);
                failed = true;
            } else {
                hosted::WriteBatch main;
                hosted::CloudJson fields = hosted::CloudJson::object();
                fields["data"] = upload.mainJSON;
                fields["randIndex"] = static_cast<double>(upload.randIndex);
                fields["deviceId"] = rt.device().deviceUniqueIdentifier;
                // Taken at the attempt, not when the texts were made; 0 stands for a clock that
                // has not been initialised.
                fields["lastSaveTime"] = frame::TimeManager::HasInit() ? frame::TimeManager::UnixTimeNow() : int64_t{0};
                fields["accountId"] = accountId;
                main.Set(MAIN_COLLECTION, upload.userId, std::move(fields));
                Write mainWrite{cloud.Documents().Commit(std::move(main))};
                // The lambda refers to a local of the coroutine, which stays alive in its frame
                // while the task is suspended.
                co_await engine::WaitUntil{[&mainWrite] { return mainWrite.result.Ended(); }};
                if (mainWrite.Failed()) {
                    // A cancelled write was never sent: the cloud does not hold this save.
                    operationException = mainWrite.Fault();
                    engine::Log::Error(CLS, "PostData: Main data save failed (attempt " + attempt + "): " + operationException);
                    failed = true;
                }
            }
            // Islands follow only after the main document was written. A failed main write leaves
            // the island documents as they were.
            if (!failed) {
                std::vector<Write> writes;
                try {
                    for (const auto& [id, text] : upload.mapJSON) {
                        // One batch per island, so a fault on one does not undo or hold up the
                        // others. A retry nevertheless sends the main document and all islands
                        // again.
                        hosted::WriteBatch island;
                        island.Set(MAP_COLLECTION_PREFIX + Id(id), upload.userId, hosted::CloudJson{{"data", text}});
                        writes.push_back(Write{rt.Get<hosted::CloudServices>().Documents().Commit(std::move(island))});
                    }
                } catch (const std::exception& e) {
                    engine::Log::Error(CLS, "PostData: Exception during map data save (attempt " + attempt + "): " + e.what());
                    operationException = e.what();
                    failed = true;
                }
                // Also runs after an exception above, so writes already begun end before a retry
                // sends the same documents again. With no writes it is fulfilled at once.
                co_await engine::WaitUntil{[&writes] {
                    for (const auto& w : writes)
                        if (!w.result.Ended()) return false;
                    return true;
                }};
                std::vector<std::string> faults;
                for (const auto& w : writes)
                    if (w.Failed()) faults.push_back(w.Fault());
                if (!faults.empty()) {
                    engine::Log::Error(CLS, "PostData: " + std::to_string(faults.size()) + " map data saves failed (attempt " +
                                                attempt + ")");
                    for (const auto& f : faults) engine::Log::Error(CLS, "PostData: Failed task exception: " + f);
                    // Every fault is logged, but the first one stands for the attempt in the final
                    // message.
                    operationException = faults.front();
                    failed = true;
                }
            }
            if (!failed) {
                operationSuccess = true;
                break;
            }
            ++currentRetry;
            // The pause grows by two seconds per failure: with three attempts, 2 s after the first
            // and 4 s after the second. After the last there is nothing to wait for.
            if (currentRetry < MAX_UPLOAD_ATTEMPTS) co_await engine::WaitSeconds{static_cast<float>(currentRetry * 2)};
        }
        if (operationSuccess) {
            // PostData refuses while this flag is 1, so a 1 found here was set after the upload
            // had passed that check. The flag is cleared even when there is no message bus to
            // announce it.
            if (rt.prefs().GetInt(NEED_SYNC_BUTTON) == 1) {
                rt.prefs().SetInt(NEED_SYNC_BUTTON, 0);
                if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
                    bus->SendMessage(frame::Message(frame::QenMessageType::OnSyncButtonStatusChanged));
            }
        } else {
            engine::Log::Error(CLS, "PostData: All " + std::to_string(MAX_UPLOAD_ATTEMPTS) +
                                        " attempts failed. Last error: " + operationException);
            if (!operationException.empty()) LogRandom("PostData_Failed", operationException);
        }
        // There is no co_await between this check and the clearing of uploading_, so the task is
        // not suspended with the decision made but the flag still set. Uploads queued by a
        // receiver of the message above are seen here.
        if (!pendingUpload_) break;
        // The next upload: after a failure it carries this one's islands too, its own texts winning.
        CloudUpload next = std::move(*pendingUpload_);
        pendingUpload_.reset();
        if (!operationSuccess) {
            // If islands 0, 1 and 2 failed and the next upload has island 2 alone, the next pass
            // sends 0 and 1 from the old texts and 2 from the new, with a full set of attempts.
            // After a success the old texts are already in the cloud and are dropped.
            upload.MergeNewer(std::move(next));
        } else {
            upload = std::move(next);
        }
    }
    uploading_ = false;
}

}  // namespace isle::cloud
