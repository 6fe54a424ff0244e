// The developer tool's load of any player's cloud save by user id: the record, every island at once,
// and the swap onto this device. Tester devices only.
#include <algorithm>
#include <memory>

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"
#include "data/save/save_record.h"
#include "engine/log.h"
#include "frame/dev/tester_gate.h"
#include "frame/utils.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::cloud {
namespace {
// Fetches a player's main record, then one document per island, and hands the assembled record to
// a linked function that swaps it in. Control passes through callbacks: LoadUserDataForTest checks
// the record, LoadAllMapsForTest starts the island reads and counts their answers, and
// LoadSingleMapForTest adds each good island to the shared record. The last answer triggers the
// swap, so one missing or bad island does not stop the load, but having none does. If the
// controller is gone when a read ends, the chain stops there without calling either callback.
constexpr const char* CLS = "FirebaseServiceController";
using Snapshot = hosted::CloudResult<hosted::DocumentSnapshot>;

// Callers may leave a callback empty; the answer is then dropped.
void Answer(const FirebaseServiceController::TextCallback& callback, const std::string& text) {
    if (callback) callback(text);
}

// For reads that did not complete. A cancelled read gets a fixed text, and the stored error is
// used otherwise.
std::string FaultOf(const Snapshot& r) {
    return r.IsCanceled() ? std::string("the read was cancelled") : r.Error().message;
}

// "{0}" and "{1}" filled in.
std::string Fill(std::string text, const std::string& a, const std::string& b = "") {
    // Replaces the first occurrence of each mark. "Failed to load map {0}: {1}" with "2" and
    // "timeout" becomes "Failed to load map 2: timeout".
    for (auto [mark, value] : {std::pair{std::string("{0}"), a}, std::pair{std::string("{1}"), b}})
        if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// Null means not connected, and callers must test for it before they read.
hosted::IDocumentStore* Store() {
    auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
    return cloud.Connected() ? &cloud.Documents() : nullptr;
}
}  // namespace

void FirebaseServiceController::LoadUserDataForTest(const std::string& firebaseUserId, TextCallback successCallback,
                                                    TextCallback failCallback) {
    // The gate comes before everything else, so a refused device sends no request at all.
    if (!frame::TesterGate::Check(CLS, "LoadUserDataForTest")) {
        Answer(failCallback, "This device is not a confirmed tester");
        return;
    }
    // An empty id cannot name a document, so it is refused before the store is asked.
    if (firebaseUserId.empty()) {
        Answer(failCallback, "Firebase User ID cannot be empty.");
        return;
    }
    auto* store = Store();
    if (!store) {
        Answer(failCallback, "Can't connect to database: the document store is not connected");
        return;
    }
    // The read may end after this call has returned, so the callback holds a Ref and checks it
    // instead of relying on a bare this.
    engine::Ref<FirebaseServiceController> self(this);
    store->Get(MAIN_COLLECTION, firebaseUserId)
        .WhenEnded([self, firebaseUserId, successCallback, failCallback](const Snapshot& read) {
            auto* cloud = self.get();
            if (!cloud) return;
            // Exceptions from parsing, validating or starting the island reads become a fail
            // answer here instead of escaping into the store's callback.
            try {
                if (!read.IsCompleted()) {
                    engine::Log::Error(CLS, Fill("LoadUserDataForTest: Database operation failed: {0}", FaultOf(read)));
                    Answer(failCallback, "Can't connect to database: " + FaultOf(read));
                    return;
                }
                const auto& doc = read.Result();
                // A missing document is still a completed read, so it needs its own test after the
                // one above.
                if (!doc.exists) {
                    engine::Log::Warn(CLS, "LoadUserDataForTest: User with Firebase ID " + firebaseUserId +
                                               " does not exist in database");
                    Answer(failCallback, "User with Firebase ID " + firebaseUserId + " does not exist in database");
                    return;
                }
                // The whole record is stored as text in the "data" field; a missing field and an
                // empty one are treated alike.
                const std::string text = doc.GetString("data").value_or("");
                if (text.empty()) {
                    Answer(failCallback, "Remote data is empty or corrupted");
                    return;
                }
                // Shared, because each island callback adds to this same record after this
                // function has returned.
                auto record = std::make_shared<data::GameData>();
                std::string error;
                if (!data::SaveRecord::Parse(text, *record, &error)) {
                    Answer(failCallback, "Failed to load remote data: " + error);
                    return;
                }
                // Runs before the island reads start, so a bad record costs only one request.
                if (!cloud->ValidateRemoteGameData(record.get())) {
                    Answer(failCallback, "Remote data validation failed");
                    return;
                }
                record->maps.clear();  // the islands come from their own documents
                cloud->LoadAllMapsForTest(record, firebaseUserId, successCallback, failCallback);
            } catch (const std::exception& e) {
                Answer(failCallback, std::string("Unexpected error: ") + e.what());
            }
        });
}

void FirebaseServiceController::LoadAllMapsForTest(std::shared_ptr<data::GameData> cloudGameData,
                                                   const std::string& firebaseUserId, TextCallback successCallback,
                                                   TextCallback failCallback) {
    if (!cloudGameData) {
        engine::Log::Error(CLS, "LoadAllMapsForTest: cloudGameData is null");
        Answer(failCallback, "Cloud game data is null");
        return;
    }
    if (firebaseUserId.empty()) {
        engine::Log::Error(CLS, "LoadAllMapsForTest: firebaseUserId is null or empty");
        Answer(failCallback, "Firebase User ID is null or empty");
        return;
    }
    // Kept on the heap through a shared pointer, since the island callbacks use the counts after
    // LoadAllMapsForTest returns.
    struct Counters {
        int mapsToLoad = 0, mapsLoaded = 0, mapsFailed = 0;
    };
    auto counters = std::make_shared<Counters>();
    // The total is fixed before the first read starts. A read that fails at once, inside the loop
    // below, then cannot make the count look complete too early.
    counters->mapsToLoad = data::ConfigWrapperMap::MaxMap();
    engine::Ref<FirebaseServiceController> self(this);
    auto ended = [self, counters, cloudGameData, firebaseUserId, successCallback, failCallback] {
        // Only the last answer gets past this line. With 4 islands, 2 loaded and 1 failed gives 3,
        // so it returns; the fourth answer makes 4 and the load goes on.
        if (counters->mapsLoaded + counters->mapsFailed != counters->mapsToLoad) return;
        if (counters->mapsLoaded == 0) {
            Answer(failCallback, "Failed to load any maps for user " + firebaseUserId);
            return;
        }
        auto& maps = cloudGameData->maps;
        // Islands were added in the order their reads ended, so they are put back in id order
        // before the swap.
        std::sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
        auto& swap = DevLoaderLinks::Get().ReplaceCurrentDataWithTestData;
        if (!swap) {
            Answer(failCallback, "Failed to replace current data with test data: no loader");
            return;
        }
        // Both callbacks are passed on: from here the linked function is the one to report the
        // outcome.
        swap(cloudGameData, firebaseUserId, successCallback, failCallback);
    };
    // With no island to read, nothing would ever call ended, so the failure has to be answered
    // here.
    if (counters->mapsToLoad <= 0) {
        Answer(failCallback, "Failed to load any maps for user " + firebaseUserId);
        return;
    }
    for (int id = 0; id < counters->mapsToLoad; ++id)
        LoadSingleMapForTest(
            cloudGameData, id, firebaseUserId,
            [counters, ended](int) {
                // Count first, then check: ended compares the totals, so the last answer must
                // already be included.
                ++counters->mapsLoaded;
                ended();
            },
            [counters, ended, id](const std::string& error) {
                // A failed island still counts towards the end. Its error is logged here and not
                // sent to the tool's user.
                ++counters->mapsFailed;
                engine::Log::Warn(CLS, Fill("LoadAllMapsForTest: Failed to load map {0}: {1}", std::to_string(id), error));
                ended();
            });
}

// Reads one island, and reports either its id or an error text. The caller's count depends on that
// report, so any new early return here must call failCallback too, or the load would not finish.
void FirebaseServiceController::LoadSingleMapForTest(std::shared_ptr<data::GameData> cloudGameData, int mapId,
                                                     const std::string& firebaseUserId,
                                                     std::function<void(int)> successCallback, TextCallback failCallback) {
    const std::string id = std::to_string(mapId);
    auto* store = Store();
    // This failure is answered before the function returns, while the caller's loop is still
    // running.
    if (!store) {
        const std::string text = Fill("Exception starting map {0} load: {1}", id, "the document store is not connected");
        engine::Log::Error(CLS, "LoadSingleMapForTest: " + text);
        Answer(failCallback, text);
        return;
    }
    engine::Ref<FirebaseServiceController> self(this);
    store->Get(MAP_COLLECTION_PREFIX + id, firebaseUserId)
        .WhenEnded([self, cloudGameData, mapId, id, firebaseUserId, successCallback, failCallback](const Snapshot& read) {
            auto* cloud = self.get();
            if (!cloud) return;
            if (!read.IsCompleted()) {
                const std::string text = Fill("Failed to load map {0}: {1}", id, FaultOf(read));
                engine::Log::Warn(CLS, "LoadSingleMapForTest: " + text);
                Answer(failCallback, text);
                return;
            }
            // An island without a document for this user is reported as a failure, though the read
            // itself completed.
            if (!read.Result().exists) {
                Answer(failCallback, Fill("Map {0} does not exist for user {1}", id, firebaseUserId));
                return;
            }
            const std::string text = read.Result().GetString("data").value_or("");
            if (text.empty()) {
                engine::Log::Warn(CLS, "LoadSingleMapForTest: Empty map data for map " + id);
                Answer(failCallback, "Empty map data for map " + id);
                return;
            }
            try {
                auto map = std::make_shared<data::MapState>();
                std::string error;
                if (!data::SaveRecord::Parse(text, *map, &error)) {
                    engine::Log::Error(CLS, Fill("LoadSingleMapForTest: Error parsing map {0} data: {1}", id, error));
                    Answer(failCallback, Fill("Error parsing map {0} data: {1}", id, error));
                    return;
                }
                // The id inside the text must match the collection it came from: a document in the
                // collection for island 2 whose text says 1 is refused. ValidateMapData is asked
                // only once the ids agree.
                if (map->id != mapId || !cloud->ValidateMapData(map.get())) {
                    engine::Log::Warn(CLS, "LoadSingleMapForTest: Invalid map data for map " + id + ", skipping");
                    Answer(failCallback, "Invalid map data for map " + id);
                    return;
                }
                // Added before success is reported, because that report may be the last one and
                // start the swap with the record as it stands.
                cloudGameData->maps.push_back(std::move(map));
                if (successCallback) successCallback(mapId);
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, Fill("LoadSingleMapForTest: Unexpected error processing map {0}: {1}", id, e.what()));
                Answer(failCallback, Fill("Unexpected error processing map {0}: {1}", id, e.what()));
            }
        });
}

}  // namespace isle::cloud
