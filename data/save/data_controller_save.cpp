// Writing the save files: the save check, the background and synchronous island writes, the rewrite
// after a cloud copy was chosen, and the tutorial snapshot. Nothing here writes while visiting.
#include <algorithm>

#include "engine/bounded_json.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/save_file.h"
#include "data/save/save_record.h"
#include "data/save/snapshot_carry.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_map.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
using frame::PlayerPrefController;
std::string Id(int mapId) { return std::to_string(mapId); }

template <class T>
std::string JsonText(const T& record) {
    // An empty result stands for failure, which is logged here; callers test for the empty text
    // before writing.
    std::string error;
    std::string text = SaveRecord::JsonText(record, &error);
    if (text.empty()) engine::Log::Error(CLS, error);
    return text;
}

// The island a pending snapshot was taken from; none when the text is unreadable.
std::optional<int> SnapshotMapId(const std::string& json) {
    // With false as the second argument a syntax error comes back as a discarded value, which the
    // next line turns into no id.
    auto j = engine::ParseJsonText<nlohmann::ordered_json>(json, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("id");
    if (it == j.end()) return 0;  // a record without the key has the default id
    if (!it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

IslandWriter::Request IslandRequest(int mapId, std::string json) {
    IslandWriter::Request r;
    r.mapId = mapId;
    r.file = DataController::SavePath(SaveFile::MapFileName(mapId));
    r.backup = DataController::SavePath(SaveFile::MapBackupFileName(mapId));
    r.json = std::move(json);
    return r;
}

}  // namespace

void DataController::WaitForIslandWrites() { islandWriter_.Flush(); }

// The player-file step: backup copy (only of a file that holds the live player), scramble, write,
// restore on failure.
DataController::PlayerWrite DataController::WritePlayerText(const std::string& json, bool copyBackup, const char* what) {
    const std::string w = what;
    const auto mainPath = SavePath(fileName);
    const auto backupPath = SavePath(fileBackupName);
    const bool copy = copyBackup && playerFileTrusted_;
    std::string error;
    switch (SaveRecord::WriteText(mainPath, copy ? std::optional(backupPath) : std::nullopt, json, &error)) {
        case RecordWrite::Written:
            // From now on the file holds the live player, so the next save that asks for a backup
            // copies this file over it first.
            playerFileTrusted_ = true;
            return PlayerWrite::Written;
        case RecordWrite::NoText:
            engine::Log::Error(CLS, w + ": Failed to encrypt data");
            return PlayerWrite::NoText;
        case RecordWrite::BackupFailed:
            // data.dat itself is untouched; copying the older backup back would lose the last save.
            engine::Log::Error(CLS, w + ": Error saving data: " + error);
            return PlayerWrite::Failed;
        case RecordWrite::WriteFailed: break;
    }
    engine::Log::Error(CLS, w + ": Error saving data: " + error);
    // Puts the last backup in place of a file whose write failed. The result stays Failed even if
    // this copy succeeds, since the new text is not on disk.
    if (engine::FileExists(backupPath) && !engine::CopyFileAtomic(backupPath, mainPath, &error))
        engine::Log::Error(CLS, w + ": Failed to restore from backup: " + error);
    return PlayerWrite::Failed;
}

// Returns true only when the player file was written; the island is merely queued, so its outcome
// is not part of the answer. The early exits leave LocalDataTimeStamp alone, so the delay saver
// asks again on the next frame instead of after a new interval.
bool DataController::CheckSaveData(bool force) {
    if (!shouldSave) return false;
    if (OwnWritesRefused()) {
        engine::Log::Warn(CLS, "CheckSaveData blocked - currently in visitor mode to prevent "
                               "overwriting friend's data");
        // The request is dropped, not postponed: after the visit something has to set the flags
        // again before a check writes.
        shouldSave = shouldSaveMap = false;
        return false;
    }
    // Once backUpEnded_ is set, a forced check discards both snapshots first and so writes the
    // live record. Without this the old snapshot would be written over newer progress.
    if (force && backUpEnded_) ClearDataBackUp();
    if (!gameDataBackUp.empty() && !force) return false;  // the snapshot waits for a forced check
    if (!gameData) return false;

    SyncUserDataBeforeSave();
    const auto now = static_cast<int>(frame::TimeManager::UnixTimeNow());
    // Books the time since the last check and moves the start to now. With a start of 1000 and a
    // now of 1060 it adds 60, and a check at 1090 adds only 30 more. A start of zero, or one ahead
    // of the clock, adds nothing.
    if (gameData->currentLevelStartTime > 0 && gameData->currentLevelStartTime < now)
        gameData->currentLevelPlayTime += now - gameData->currentLevelStartTime;
    gameData->currentLevelStartTime = now;

    LoadOnlyNeededMaps();
    FixMapDataCount(gameData.get());
    TrimFollowLists(gameData.get());
    // Validation has to come before the islands are moved out below, so that it sees the record
    // together with its maps.
    if (!ValidateGameData(gameData.get())) {
        engine::Log::Error(CLS, "CheckSaveData: Game data validation failed, skipping save");
        shouldSave = shouldSaveMap = false;
        return false;
    }

    // Islands have files of their own, so the player text is made with an empty list. They are
    // moved rather than copied, and every path from here on must call putBack, or the running game
    // would lose its islands.
    auto maps = std::move(gameData->maps);
    gameData->maps.clear();
    const auto putBack = [&] { gameData->maps = std::move(maps); };
    std::string text;
    // A forced check during a snapshot writes the snapshot text, not the live record, so progress
    // made since it was taken stays out of the file.
    if (!gameDataBackUp.empty()) {
        text = gameDataBackUp;
    } else {
        text = JsonText(*gameData);
        if (text.empty()) {
            engine::Log::Error(CLS, "CheckSaveData: Failed to serialize game data");
            putBack();
            shouldSave = shouldSaveMap = false;
            return false;
        }
    }
    // The snapshot serves one write. Later checks are no longer held back by it and write the live
    // record.
    gameDataBackUp.clear();
    const PlayerWrite written = WritePlayerText(text, true, "CheckSaveData");
    // Only NoText ends the check here. After Failed the island is still queued below, and the
    // failure shows in the return value.
    if (written == PlayerWrite::NoText) {
        putBack();
        shouldSave = shouldSaveMap = false;
        return false;
    }

    // The islands must be back before the island step, which looks up the current one in gameData.
    putBack();
    if (shouldSaveMap) {
        // The island being played books its session so far, as the level's play time is booked above;
        // otherwise its file keeps the time of its last pause or travel.
        DataWrapperMap::UpdateIslandPlayTime(PlayerPrefController::CurrentMap());
        SaveMap(PlayerPrefController::CurrentMap());
    }
    shouldSave = shouldSaveMap = false;
    // Restarts the delay saver's interval, for forced checks as well as timed ones.
    if (auto* saver = dataSaver.get())
        saver->LocalDataTimeStamp = static_cast<float>(engine::Runtime::Current().time().time);
    // Comes last, so the local player file has been dealt with before an upload starts.
    if (enableAutoPush && ShouldAutoPushToCloud()) AutoPushToCloud();
    return written == PlayerWrite::Written;
}

// The ordinary background save of one island: it may use up a pending island snapshot and lets the
// old file become the backup. It returns before the file is written; WaitForIslandWrites waits for
// that.
void DataController::SaveMap(int mapId) {
    if (OwnWritesRefused()) {
        engine::Log::Warn(CLS, "SaveMap blocked for map " + Id(mapId) +
                                   " - currently in visitor mode to prevent overwriting friend's data");
        return;
    }
    RequestIslandWrite(mapId, false);
}

// Validates the island and turns it into text on the calling thread, then queues the text. Later
// changes to the live island therefore do not reach this request. With forReplacement the live
// record is written even if a snapshot is pending, and that snapshot stays where it is.
void DataController::RequestIslandWrite(int mapId, bool forReplacement) {
    auto map = FindMap(mapId, true);
    if (!map) {
        engine::Log::Warn(CLS, "SaveMap: Map " + Id(mapId) + " not found in gameData.maps");
        return;
    }
    if (!ValidateMapDataForSave(map.get())) {
        engine::Log::Error(CLS, "SaveMap: Map " + Id(mapId) + " validation failed, skipping save");
        return;
    }
    // Must run before the record is turned into text, so that the synced achievement list is part
    // of what is written.
    AchievementCounters::SyncAchievementListFromDict(map.get());

    std::string text;
    if (!mapDataBackUp.empty() && !forReplacement) {
        // A snapshot goes only into the island it was taken from; for another island it stays pending.
        const auto snapshotId = SnapshotMapId(mapDataBackUp);
        if (!snapshotId) {
            engine::Log::Error(CLS, "SaveMap: the pending island snapshot is unreadable, dropping it");
            mapDataBackUp.clear();
        } else if (*snapshotId == mapId) {
            text = std::move(mapDataBackUp);
            // A moved-from string has no guaranteed content, so it is cleared explicitly; leftover
            // text would count as a pending snapshot on the next request.
            mapDataBackUp.clear();
        }
    }
    // Reached without text when no snapshot is pending, when it was unreadable, when it belongs to
    // another island, or when this is a replacement.
    if (text.empty()) text = JsonText(*map);
    if (text.empty()) {
        engine::Log::Error(CLS, "SaveMap: Failed to serialize map " + Id(mapId));
        return;
    }
    auto request = IslandRequest(mapId, std::move(text));
    // The old local island must not become the cloud island's backup.
    request.copyBackup = !forReplacement;
    islandWriter_.Enqueue(std::move(request));
}

// Writes the given record on the calling thread, so the attempt is over when the call returns. It
// makes no visitor check of its own; ForceSaveCurrentMap does that before calling.
void DataController::SaveMapImmediate(int mapId, const std::shared_ptr<MapState>& map) {
    if (!map) return;
    std::string text = JsonText(*map);
    if (text.empty()) {
        engine::Log::Error(CLS, "SaveMapImmediate: Failed to serialize map " + Id(mapId));
        return;
    }
    islandWriter_.Flush();  // earlier requests reach the file first
    // Taken only after Flush has returned. The writer thread needs this lock to finish its queue,
    // so holding it while waiting would deadlock.
    std::lock_guard lock(IslandWriter::threadLockHolder());
    islandWriter_.WriteIsland(IslandRequest(mapId, std::move(text)), "SaveMapImmediate", true);
}

// Saves the island being played without the queue. Unlike SaveMap it ignores a pending island
// snapshot and writes the live record.
void DataController::ForceSaveCurrentMap() {
    if (OwnWritesRefused() || !gameData) return;
    auto map = FindMap(PlayerPrefController::CurrentMap(), false);
    if (!map) return;
    AchievementCounters::SyncAchievementListFromDict(map.get());
    SaveMapImmediate(map->id, map);
}

// Differs from ForceSaveCurrentMap in two ways: the achievement list is not synced first, and
// after a failed write the backup is not copied back over the file.
void DataController::ForceSaveMapToFile(int mapId) {
    if (OwnWritesRefused() || !gameData) return;
    auto map = FindMap(mapId, false);
    if (!map) {
        engine::Log::Warn(CLS, "ForceSaveMapToFile: Map " + Id(mapId) + " not found in memory");
        return;
    }
    std::string text = JsonText(*map);
    if (text.empty()) {
        engine::Log::Error(CLS, "ForceSaveMapToFile: Failed to serialize map " + Id(mapId));
        return;
    }
    // Older queued texts for this island must land first, or the writer would later put them over
    // this newer one. The lock follows the flush because the writer needs it to empty the queue.
    islandWriter_.Flush();
    std::lock_guard lock(IslandWriter::threadLockHolder());
    islandWriter_.WriteIsland(IslandRequest(mapId, std::move(text)), "ForceSaveMapToFile", false);
}

void DataController::ForceSaveAllMapDataToFiles() {
    if (!gameData || gameData->maps.empty()) {
        engine::Log::Error(CLS, "ForceSaveAllMapDataToFiles: gameData or maps is null");
        return;
    }
    const auto maps = gameData->maps;  // a copy: the list may not change under the loop
    for (const auto& map : maps) {
        if (!map) continue;
        // The catch sits inside the loop so that an exception from one island does not keep the
        // others from being written.
        try {
            ForceSaveMapToFile(map->id);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, "ForceSaveAllMapDataToFiles: Failed to save map " + Id(map->id) + ": " + e.what());
        }
    }
}

// Replaces the whole save in a fixed order: the player file, then the deletions, then the queued
// islands. A failure in the first step returns with nothing deleted and shouldSave set, so a later
// check tries again.
void DataController::SaveAllData() {
    if (OwnWritesRefused()) {
        engine::Log::Warn(CLS, "SaveAllData blocked - currently in visitor mode to prevent "
                               "overwriting friend's data");
        return;
    }
    if (!gameData) {
        engine::Log::Error(CLS, "SaveAllData: there is no game data to save");
        return;
    }
    auto& maps = gameData->maps;
    // Null entries go first because the loops below read the id of each entry without testing it.
    maps.erase(std::remove(maps.begin(), maps.end(), nullptr), maps.end());

    // The new player file is written before anything is deleted, so there is always a player file.
    auto islands = std::move(maps);
    maps.clear();
    std::string text = JsonText(*gameData);
    // Put back before the text is checked, so the failure exit also leaves the islands in memory.
    maps = std::move(islands);
    if (text.empty()) {
        engine::Log::Error(CLS, "SaveAllData: Failed to serialize game data, nothing deleted");
        shouldSave = true;
        return;
    }
    // No backup copy here: the old player must not become the backup of the one replacing it.
    if (WritePlayerText(text, false, "SaveAllData") != PlayerWrite::Written) {
        engine::Log::Error(CLS, "SaveAllData: the player file was not written, nothing deleted");
        shouldSave = true;
        return;
    }

    // Every other save file goes; the islands to be rewritten keep their file until the writer replaces it.
    std::vector<int> kept;
    // An island that fails validation is not kept, since RequestIslandWrite would refuse it by the
    // same test and its old file would never be replaced.
    for (const auto& m : maps)
        if (ValidateMapDataForSave(m.get())) kept.push_back(m->id);
    const auto root = engine::Runtime::Current().files().root();
    for (const auto& file : engine::ListFiles(root)) {
        const std::string n = file.filename().string();
        bool remove = n == fileBackupName || n == FRIEND_DATA_FILE ||
                      (n.rfind(FRIEND_MAP_FILE_PREFIX, 0) == 0 && n.ends_with(".dat"));
        // With islands 0 and 2 kept, MAP_0.dat and MAP_2.dat stay, while MAP_3.dat and
        // MAP_0_backup.dat go. Names that match no pattern, such as the player file, are left
        // alone.
        if (!remove && n.rfind("MAP_", 0) == 0 && n.ends_with(".dat")) {
            // Backups go even for kept islands. The writer copies a backup over the island file
            // after a failed write, which would bring the replaced island back.
            remove = n.ends_with("_backup.dat");
            if (!remove) {
                const bool rewritten = std::any_of(kept.begin(), kept.end(),
                                                   [&](int id) { return n == SaveFile::MapFileName(id); });
                remove = !rewritten;
            }
        }
        if (remove && !engine::RemoveFile(file)) engine::Log::Error(CLS, "SaveAllData: cannot delete " + n);
    }
    // The next check writes the player again and first copies the new player file to a fresh
    // backup, in place of the one just deleted.
    shouldSave = true;

    if (maps.empty()) {
        engine::Log::Error(CLS, "SaveAllData: the game data has no islands");
        return;
    }
    // The ids are collected first, so the queueing loop holds no iterator into maps while
    // RequestIslandWrite works on gameData.
    std::vector<int> ids;
    for (const auto& m : maps) ids.push_back(m->id);
    for (int id : ids) RequestIslandWrite(id, true);
}

// Keeps the current island and the player as texts in memory; nothing is written here. While the
// player text is pending, timed checks do nothing and a forced one writes it. Clearing
// backUpEnded_ keeps that forced check from discarding the new snapshot.
void DataController::SaveBackUp() {
    backUpEnded_ = false;
    if (auto map = DataWrapperInfo::CurrentMap()) mapDataBackUp = JsonText(*map);
    if (!gameData) return;
    // The islands are taken out for the serialization, so the snapshot has the same form as the
    // player file it may be written to.
    auto maps = std::move(gameData->maps);
    gameData->maps.clear();
    gameDataBackUp = JsonText(*gameData);
    gameData->maps = std::move(maps);
}

void DataController::ClearDataBackUp() {
    backUpEnded_ = false;
    gameDataBackUp.clear();
    mapDataBackUp.clear();
}

// Records the live player before a change, for CarryIntoSnapshot to compare with afterwards. No
// value means there is no snapshot to update or no game data; a JSON null means the record could
// not be read back, which CarryIntoSnapshot rejects.
std::optional<nlohmann::ordered_json> DataController::SnapshotMark() const {
    if (gameDataBackUp.empty() || !gameData) return std::nullopt;
    // Although the method is const, the islands behind the pointer are moved out for a moment, so
    // nothing else may use gameData until they are back.
    auto maps = std::move(gameData->maps);
    gameData->maps.clear();
    const std::string text = JsonText(*gameData);
    gameData->maps = std::move(maps);
    auto j = engine::ParseJsonText<nlohmann::ordered_json>(text, false);
    if (j.is_discarded() || !j.is_object()) return nlohmann::ordered_json();
    return j;
}

// Brings a change of the live player into the pending snapshot, which would otherwise be written
// without it. The order is SnapshotMark, then the change, then this call with the mark. True means
// the next player write will include the change.
bool DataController::CarryIntoSnapshot(const std::optional<nlohmann::ordered_json>& mark) {
    // Without a mark there is nothing to compare. That is fine while no snapshot is pending, but
    // one taken since the mark cannot be updated, so the answer is false.
    if (!mark) return gameDataBackUp.empty();
    if (gameDataBackUp.empty()) return true;  // dropped meanwhile: the live record is what is written
    const auto after = SnapshotMark();
    auto copy = engine::ParseJsonText<nlohmann::ordered_json>(gameDataBackUp, false);
    if (!mark->is_object() || !after || !after->is_object() || copy.is_discarded() || !copy.is_object()) {
        engine::Log::Error(CLS, "the tutorial snapshot cannot take the change: a record is unreadable");
        return false;
    }
    CarryChange(copy, *mark, *after);
    // The changed text must parse as a GameData before it replaces the snapshot. If it does not,
    // the previous snapshot stays in place and the caller gets false.
    GameData check;
    std::string error;
    std::string text = copy.dump();
    if (!SaveRecord::Parse(text, check, &error)) {
        engine::Log::Error(CLS, "the tutorial snapshot cannot take the change: " + error);
        return false;
    }
    gameDataBackUp = JsonText(check);
    return !gameDataBackUp.empty();
}

void DataController::SyncUserDataBeforeSave() {
    if (!gameData) return;
    // An exception here is logged and the save goes on; a field not yet assigned keeps its earlier
    // value.
    try {
        gameData->username = PlayerPrefController::PreferredUsername();
        gameData->avatarId = std::to_string(PlayerPrefController::AvatarIndex());
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Failed to sync user data before save: ") + e.what());
    }
}

// ---- automatic upload ---------------------------------------------------------------------------

bool DataController::ShouldAutoPushToCloud() const {
    auto& links = DataLinks::Get();
    if (!frame::FirebaseServiceController::Get().exists) return false;
    // The hook is tested before the call because calling an empty std::function throws. An unset
    // hook counts as not signed in.
    if (!links.isFullyAuthenticated || !links.isFullyAuthenticated()) return false;
    if (OwnWritesRefused()) return false;
    const auto now = static_cast<float>(engine::Runtime::Current().time().time);
    return now - lastAutoPushTime >= autoPushIntervalSeconds;
}

void DataController::AutoPushToCloud() {
    // Stamped before the upload, so an attempt that throws also waits a full interval instead of
    // being repeated at the next save check.
    lastAutoPushTime = static_cast<float>(engine::Runtime::Current().time().time);
    auto& links = DataLinks::Get();
    try {
        if (links.postData) links.postData(false, false);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Auto-push failed: ") + e.what());
    }
}

// Starts a new interval without uploading, so the next automatic upload is at least
// autoPushIntervalSeconds of frame time away.
void DataController::ResetAutoPushTimer() {
    lastAutoPushTime = static_cast<float>(engine::Runtime::Current().time().time);
}

}  // namespace isle::data
