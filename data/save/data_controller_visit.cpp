// A visit to another player's island: the visited record beside the player's own, its files, the backup
// of the player's own data (in memory and in the preferences, so a kill mid-visit loses nothing), and
// the way back. No writer of the player's own files runs while the visited record is in use.
#include <algorithm>

#include "data/save/data_controller.h"
#include "data/save/save_file.h"
#include "data/save/save_record.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
using frame::PlayerPrefController;

// Turns an empty result into an exception, so that a failed conversion lands in the caller's catch
// block and is never written or kept as if it were a record.
template <class T>
std::string JsonText(const T& record) {
    std::string error;
    std::string text = SaveRecord::JsonText(record, &error);
    if (text.empty()) throw std::runtime_error(error.empty() ? "cannot make the JSON text" : error);
    return text;
}

// A record that fails to parse is dropped whole, so callers get a complete record or null, with
// the reason in error.
template <class T>
std::shared_ptr<T> ParsedOrNull(const std::string& json, std::string* error) {
    auto record = std::make_shared<T>();
    if (!SaveRecord::Parse(json, *record, error)) return nullptr;
    return record;
}

// The result shares the island with data.maps, so a change made through it is a change to the
// record. Empty entries are skipped; null means that no island has this id.
std::shared_ptr<MapState> IslandOf(const GameData& data, int id) {
    for (const auto& m : data.maps)
        if (m && m->id == id) return m;
    return nullptr;
}

// `map` in place of the first island with its id, or appended.
void PutIsland(GameData& data, const std::shared_ptr<MapState>& map) {
    // The loop takes a reference because the slot itself is replaced. Holders of the old island
    // keep the old object.
    for (auto& m : data.maps)
        if (m && m->id == map->id) {
            m = map;
            return;
        }
    data.maps.push_back(map);
}

void DeleteKeys(std::initializer_list<const char*> keys) {
    auto& prefs = engine::Runtime::Current().prefs();
    for (const char* key : keys)
        if (prefs.HasKey(key)) prefs.DeleteKey(key);
}

bool IsFriendIslandFile(const std::string& n) {
    return n.rfind(DataController::FRIEND_MAP_FILE_PREFIX, 0) == 0 && n.ends_with(".dat");
}
}  // namespace

// ---- the visited record -------------------------------------------------------------------------

bool DataController::ReplaceData(std::shared_ptr<GameData> newData) {
    if (!newData) {
        engine::Log::Error(CLS, "ReplaceData: Friend's gameData is null");
        return false;
    }
    if (newData->maps.empty()) {
        engine::Log::Error(CLS, "ReplaceData: Friend's gameData.maps is null or empty");
        return false;
    }
    auto home = IslandOf(*newData, 0);
    if (!home) {
        engine::Log::Error(CLS, "ReplaceData: Friend's map_0 not found in newData.maps");
        return false;
    }
    friendGameData = std::move(newData);
    friendCurrentMap = home;
    // Reads friendGameData, so it has to follow the assignment above. A failed write is only
    // logged: the visit goes on from memory and the result is still true.
    SaveFriendDataToFile();
    // Set before InitializeWrappers, so that the wrappers start with the visited island as the
    // current one.
    DataWrapperInfo::CurrentMap() = home;
    InitializeWrappers();
    if (auto& init = DataLinks::Get().initLeaderboardEvent) init();
    return true;
}

// Writes the whole record with its islands to one file, then each island again to a file of its
// own. The first failure ends the work, and files written before it stay.
void DataController::SaveFriendDataToFile() {
    if (!friendGameData) return;
    try {
        std::string error;
        if (SaveRecord::WriteText(SavePath(FRIEND_DATA_FILE), std::nullopt, JsonText(*friendGameData), &error) !=
            RecordWrite::Written)
            throw std::runtime_error(error);
        for (const auto& map : friendGameData->maps) {
            if (!map) continue;
            if (SaveRecord::WriteText(SavePath(SaveFile::FriendMapFileName(map->id)), std::nullopt, JsonText(*map),
                                      &error) != RecordWrite::Written)
                throw std::runtime_error(error);
        }
        engine::Log::Info(CLS, "SaveFriendDataToFile: Friend data saved to separate files successfully");
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("SaveFriendDataToFile: Failed to save friend data: ") + e.what());
    }
}

// A missing or empty record file is a plain false without an error in the log; a file that cannot
// be read or parsed is logged. The members change only after every file has been read, so a
// failure halfway keeps the earlier visited record.
bool DataController::LoadFriendDataFromFile() {
    const auto path = SavePath(FRIEND_DATA_FILE);
    if (SaveRecord::Absent(path)) return false;
    RecordRead read = SaveRecord::ReadText(path, maxSaveFileBytes);
    if (read.failure == RecordRead::Failure::EmptyText || read.failure == RecordRead::Failure::EmptyUnscrambled)
        return false;
    std::string error = read.error;
    auto data = read.ok ? ParsedOrNull<GameData>(read.json, &error) : nullptr;
    if (!data) {
        engine::Log::Error(CLS, "LoadFriendDataFromFile: Failed to load friend data: " + error);
        return false;
    }
    // Goes by index because PutIsland may append to this same list when an island file holds
    // another id than its name says, and that could invalidate iterators.
    for (size_t i = 0; i < data->maps.size(); ++i) {
        if (!data->maps[i]) continue;
        const auto file = SavePath(SaveFile::FriendMapFileName(data->maps[i]->id));
        // Without a file of its own, the island stays as the record file has it. Where the file
        // exists, it replaces that copy.
        if (SaveRecord::Absent(file)) continue;
        RecordRead island = SaveRecord::ReadText(file, maxSaveFileBytes);
        error = island.error;
        auto map = island.ok ? ParsedOrNull<MapState>(island.json, &error) : nullptr;
        if (!map) {
            engine::Log::Error(CLS, "LoadFriendDataFromFile: Failed to load friend data: " + error);
            return false;
        }
        PutIsland(*data, map);
    }
    friendGameData = data;
    if (auto home = IslandOf(*data, 0)) friendCurrentMap = home;
    engine::Log::Info(CLS, "LoadFriendDataFromFile: Friend data loaded from separate files successfully");
    return true;
}

// Finds the files by listing the save folder rather than from the record in memory, so islands
// left by an earlier visit or an earlier run go too. The first file that cannot be deleted ends
// the loop, but memory is already cleared by then.
void DataController::ClearFriendData() {
    friendGameData.reset();
    friendCurrentMap.reset();
    try {
        const auto root = engine::Runtime::Current().files().root();
        for (const auto& file : engine::ListFiles(root)) {
            const std::string n = file.filename().string();
            if ((n == FRIEND_DATA_FILE || IsFriendIslandFile(n)) && !engine::RemoveFile(file))
                throw std::runtime_error("cannot delete " + n);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ClearFriendData: Failed to clear friend data files: ") + e.what());
    }
}

// ---- the copies kept across the reset into a visit ----------------------------------------------

void DataController::BackupFriendData(const GameData& friendData) {
    // The copies are JSON text, so later changes to friendData do not reach them. They are kept in
    // memory only; nothing here writes to the preferences.
    try {
        friendDataBackup = JsonText(friendData);
        if (friendData.maps.empty()) {
            engine::Log::Warn(CLS, "DataController: No maps found in friend data");
            return;
        }
        auto home = IslandOf(friendData, 0);
        // Without an island 0 the first island is copied instead: for islands 2 and 3 that is
        // island 2.
        if (!home) home = friendData.maps.front();
        if (!home) {
            engine::Log::Error(CLS, "DataController: First map in friend data is null, cannot backup");
            return;
        }
        friendMapDataBackup = JsonText(*home);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("DataController: Failed to backup friend data: ") + e.what());
    }
}

void DataController::ClearFriendDataBackup() {
    friendDataBackup.clear();
    friendMapDataBackup.clear();
    DeleteKeys({VISIT_FRIEND_DATA_KEY, VISIT_FRIEND_MAP_KEY});
}

// Parses the copy into a new record and puts it in gameData, the slot that otherwise holds the
// player's own data. The player's data must therefore have been backed up before this runs.
void DataController::RestoreFriendDataAfterReset() {
    if (friendDataBackup.empty()) {
        engine::Log::Warn(CLS, "DataController: No friend data backup found, cannot restore");
        return;
    }
    std::string error;
    auto data = ParsedOrNull<GameData>(friendDataBackup, &error);
    if (!data) {
        engine::Log::Error(CLS, "DataController: Failed to restore friend data: " + error);
        // An unreadable copy means no visit: the slot is loaded by LoadData instead, and the flag
        // for a visited record is not raised.
        LoadData(false);
        return;
    }
    gameData = data;
    // Raised together with the swap. From here gameData is not the player's, and this flag keeps
    // the savers from writing it to the player's files, even when IsVisiting is already false
    // again.
    visitedRecordInUse_ = true;
    if (friendMapDataBackup.empty()) {
        engine::Log::Warn(CLS, "DataController: No friend map backup data available");
    } else if (auto map = ParsedOrNull<MapState>(friendMapDataBackup, &error)) {
        // The separate island copy wins over the island with the same id inside the record copy.
        PutIsland(*gameData, map);
    } else {
        engine::Log::Error(CLS, "DataController: Failed to deserialize restored map data");
    }
    if (!gameData->maps.empty() && !IslandOf(*gameData, 0))
        engine::Log::Warn(CLS, "DataController: MAP_0 not found in friend data");
    // The copies serve once. A second call finds them empty, logs a warning and leaves gameData
    // alone.
    ClearFriendDataBackup();
}

// During a visit the copies may still be needed for the reset, so they are dropped only outside
// one.
void DataController::CheckAndClearStaleFriendDataBackup() {
    if (IsVisiting()) return;
    try {
        if (!friendDataBackup.empty()) ClearFriendDataBackup();
        // Needed besides the call above, which is skipped when memory holds no copy, as after a
        // restart, while the keys may still be stored.
        DeleteKeys({VISIT_FRIEND_DATA_KEY, VISIT_FRIEND_MAP_KEY});
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("DataController: Failed to check and clear stale friend data backup: ") +
                                    e.what());
    }
}

// ---- the backup of the player's own data --------------------------------------------------------

void DataController::BackupOriginalUserData() {
    // Both conditions count. On the way back IsVisiting can already be false while gameData still
    // holds the visited record, and a backup taken then would replace the player's data with
    // someone else's.
    if (IsVisiting() || visitedRecordInUse_) {
        engine::Log::Warn(CLS, "BackupOriginalUserData: Skipping backup - currently in visitor mode, data would be "
                               "friend's data");
        return;
    }
    if (!gameData) return;
    try {
        // A negative count means that none has been stored yet. The day is the number of whole
        // days since the Unix epoch: 200000 seconds / 86400 gives day 2. A day that is already
        // stored is kept.
        if (PlayerPrefController::OriginalUserWhaleVisitCount() < 0) {
            PlayerPrefController::SetOriginalUserWhaleVisitCount(5);
            if (PlayerPrefController::OriginalUserWhaleLastResetDay() == 0)
                PlayerPrefController::SetOriginalUserWhaleLastResetDay(
                    static_cast<int>(frame::TimeManager::UnixTimeNow() / 86400));
            engine::Runtime::Current().prefs().Save();
        }
        if (auto current = DataWrapperInfo::CurrentMap()) {
            if (auto map = IslandOf(*gameData, current->id)) {
                // Has to run before the text is made, so that the copy includes what it brings
                // into the island.
                AchievementCounters::SyncAchievementListFromDict(map.get());
                originalUserMapBackup = JsonText(*map);
            } else {
                engine::Log::Error(CLS, "BackupOriginalUserData: User map " + std::to_string(current->id) +
                                            " not found in gameData.maps");
            }
        } else {
            engine::Log::Error(CLS, "BackupOriginalUserData: DataWrapperInfo.CurrentMap is null");
        }
        // Made after the sync above: the island is shared with gameData, so this text holds the
        // synced state too.
        originalUserDataBackup = JsonText(*gameData);
        // An id already in memory is kept, then the stored one is used, and the record's own id
        // comes last.
        if (originalUserAccountId.empty()) {
            const std::string stored = PlayerPrefController::OriginalUserAccountId();
            originalUserAccountId = stored.empty() ? gameData->accountId : stored;
        }
        // The copies in memory end with the process. These three keys are what
        // LoadBackupFromPlayerPrefs reads in the next run, and Save is called before the visit
        // goes on.
        auto& prefs = engine::Runtime::Current().prefs();
        prefs.SetString(VISIT_BACKUP_DATA_KEY, originalUserDataBackup);
        prefs.SetString(VISIT_BACKUP_MAP_KEY, originalUserMapBackup);
        prefs.SetString(VISIT_BACKUP_ACCOUNT_ID_KEY, originalUserAccountId);
        prefs.Save();
        const auto& done = gameData->questsCompleted;
        const bool whale = std::find(done.begin(), done.end(), "q_0_whalesave") != done.end();
        engine::Log::Info(CLS, "BackupOriginalUserData: Successfully backed up quest data - questsCompleted count: " +
                                   std::to_string(done.size()) + ", savewhale completed: " + (whale ? "True" : "False"));
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("DataController: Failed to backup original user data: ") + e.what());
    }
}

// The way back. The visited record and its files go first, whatever happens next. Without a backup
// the method stops there and gameData still holds what it held; ReloadOwnDataAfterVisit is the
// path for that case. Call HasOriginalUserDataBackup first after a restart, since only that brings
// the stored backup into memory.
void DataController::RestoreOriginalUserData() {
    ClearFriendData();
    if (originalUserDataBackup.empty()) {
        engine::Log::Warn(CLS, "DataController: No original user data backup found, cannot restore");
        return;
    }
    std::string error;
    auto data = ParsedOrNull<GameData>(originalUserDataBackup, &error);
    if (!data) {
        // The backup is unreadable: the player's own files, which no visit writes, are the player.
        engine::Log::Error(CLS, "DataController: Failed to restore original user data: " + error);
        ReloadOwnDataAfterVisit();
        return;
    }
    try {
        gameData = data;
        // Lowered only now that the slot holds the player's record again, and before SaveMap
        // below, which is blocked while the flag is up.
        visitedRecordInUse_ = false;
        // A day stored in the preferences wins over the one in the backup; 0 or less leaves the
        // record's own value.
        if (const int day = PlayerPrefController::OriginalUserWhaleLastResetDay(); day > 0) {
            gameData->whaleLastResetDay = day;
            PlayerPrefController::SetOriginalUserWhaleLastResetDay(day);
        }
        if (originalUserMapBackup.empty()) {
            engine::Log::Warn(CLS, "RestoreOriginalUserData: No map backup data available");
        } else if (auto map = ParsedOrNull<MapState>(originalUserMapBackup, &error)) {
            // The island that was current when the visit began comes from its own copy. It need
            // not be island 0.
            PutIsland(*gameData, map);
        } else {
            engine::Log::Error(CLS, "RestoreOriginalUserData: Failed to deserialize map backup data");
        }
        // The player comes back to island 0 whichever island they left from.
        if (auto home = IslandOf(*gameData, 0)) {
            DataWrapperInfo::CurrentMap() = home;
            // Has its own try, so that a failure here is logged and the rest of the restore still
            // runs.
            try {
                home->UpdateDictionary();
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, std::string("RestoreOriginalUserData: Failed to update dictionary: ") + e.what());
            }
            AchievementCounters::LoadAchievementDictionary(home);
        } else {
            engine::Log::Error(CLS, "RestoreOriginalUserData: Map_0 not found in restored gameData.maps");
        }
        InitializeWrappers();
        if (auto& init = DataLinks::Get().initLeaderboardEvent) init();
        // Reached only if nothing above threw, so a restore that fails halfway keeps its backup
        // for another attempt.
        ClearOriginalUserDataBackupExceptWhaleCount();
        SaveMap(0);
        BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnDataChange, true));
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("DataController: Failed to restore original user data: ") + e.what());
    }
}

// Does nothing unless gameData holds a visited record, so it cannot throw away unsaved changes to
// the player's own.
void DataController::ReloadOwnDataAfterVisit() {
    if (!visitedRecordInUse_) return;
    engine::Log::Warn(CLS, "the visited record is in use without a backup: the player's own files are read again");
    // The visited record leaves the slot before the load, and the flag comes down only after
    // LoadData has returned, so it is never down while the visited record is still in the slot.
    gameData.reset();
    LoadData(false);
    visitedRecordInUse_ = false;
    DataWrapperInfo::CurrentMap() = LoadMapData(0, false, false);
    PlayerPrefController::SetCurrentMap(0);
}

// More than a question: when memory is empty but the key exists, it also loads the stored backup,
// which RestoreOriginalUserData then uses.
bool DataController::HasOriginalUserDataBackup() {
    const bool stored = engine::Runtime::Current().prefs().HasKey(VISIT_BACKUP_DATA_KEY);
    if (originalUserDataBackup.empty() && stored) LoadBackupFromPlayerPrefs();
    return stored || !originalUserDataBackup.empty();
}

void DataController::LoadBackupFromPlayerPrefs() {
    try {
        auto& prefs = engine::Runtime::Current().prefs();
        // Each key is read on its own; a missing one leaves the member as it is.
        if (prefs.HasKey(VISIT_BACKUP_DATA_KEY)) originalUserDataBackup = prefs.GetString(VISIT_BACKUP_DATA_KEY);
        if (prefs.HasKey(VISIT_BACKUP_MAP_KEY)) originalUserMapBackup = prefs.GetString(VISIT_BACKUP_MAP_KEY);
        if (prefs.HasKey(VISIT_BACKUP_ACCOUNT_ID_KEY))
            originalUserAccountId = prefs.GetString(VISIT_BACKUP_ACCOUNT_ID_KEY);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("DataController: Failed to load backup from PlayerPrefs: ") + e.what());
    }
}

// Keeps the account id and the whale count, in memory as well as in the preferences.
void DataController::ClearOriginalUserDataBackupExceptWhaleCount() {
    originalUserDataBackup.clear();
    originalUserMapBackup.clear();
    DeleteKeys({VISIT_BACKUP_DATA_KEY, VISIT_BACKUP_MAP_KEY});
}

void DataController::ClearOriginalUserDataBackup() {
    originalUserDataBackup.clear();
    originalUserMapBackup.clear();
    originalUserWhaleVisitCount = -1;
    originalUserAccountId.clear();
    DeleteKeys({VISIT_BACKUP_WHALE_COUNT_KEY, VISIT_BACKUP_ACCOUNT_ID_KEY});
}

// ---- the home island for the reset --------------------------------------------------------------

void DataController::PrepareHomeIsland() {
    auto data = CurrentGameData();
    if (!data) return;
    auto home = IslandOf(*data, 0);
    if (!home) {
        // LoadMapData reads the player's own island file, which would put the player's island into
        // a visit. It is therefore allowed only when the record in use is the player's.
        if (data != gameData || visitedRecordInUse_) {
            engine::Log::Error(CLS, "PrepareHomeIsland: the visited record has no island 0");
            return;
        }
        home = LoadMapData(0, false, false);
    }
    DataWrapperInfo::CurrentMap() = home;
    try {
        home->UpdateDictionary();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("PrepareHomeIsland: Failed to update dictionary: ") + e.what());
    }
}

}  // namespace isle::data
