// The save controller: owns the player's GameData for the whole run, loads it at start-up with its
// fallbacks, validates and cleans it, loads islands on demand and writes the save files when flagged.
//
// Index: fields · start-up · loading (data_controller.cpp) · validation (data_controller_validation.cpp)
//        · writing (data_controller_save.cpp) · timing tasks (data_controller_tasks.cpp)
//        · cloud entry points (data_controller_cloud.cpp)
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "data/save/data_controller_delay_saver.h"
#include "data/save/data_controller_island_writer.h"
#include "data/data_links.h"
#include "data/save/game_data.h"
#include "data/save/save_record.h"
#include "frame/dev/tester_gate.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "frame/game_manager.h"
#include "frame/manager_container.h"

namespace isle::data {

// One entry of the controller's wrapper list: a name for the log and its Initialize.
struct DataWrapperEntry {
    std::string name;
    std::function<void(std::shared_ptr<GameData>)> Initialize;
};

class DataController : public frame::GameManager {
public:
    static constexpr const char* fileName = "data.dat";
    static constexpr const char* fileBackupName = "data_backup.dat";
    static constexpr const char* FRIEND_DATA_FILE = "friend_data.dat";
    static constexpr const char* FRIEND_MAP_FILE_PREFIX = "FRIEND_MAP_";
    static constexpr int MAX_BRIDGES_PER_MAP = 100;
    static constexpr int MAX_FARMS_PER_MAP = 1000;
    static constexpr int MAX_TREES_PER_MAP = 1000;
    static constexpr int MAX_DECORATIONS_PER_MAP = 5000;
    static constexpr int MAX_FOLLOW_IDS = 1000;
    static constexpr int ENERGY_PERIOD_SECONDS = 90;
    static constexpr const char* INTRO_DONE_TUTORIAL = "tt0_1_7";
    // Where a file that yields no valid record is moved before anything can copy it over a backup.
    static constexpr const char* INVALID_SUFFIX = ".invalid";
    // Folders of files a reset keeps aside ("old_islands_<stamp>"), the newest KEPT_ASIDE_FOLDERS of them.
    static constexpr const char* KEPT_ASIDE_PREFIX = "old_islands_";
    static constexpr int KEPT_ASIDE_FOLDERS = 3;

    // ---- fields ---------------------------------------------------------------------------------
    std::shared_ptr<GameData> gameData;
    std::string gameDataBackUp;  // pending player snapshot (tutorial or visit backup)
    std::string mapDataBackUp;   // pending island snapshot, carrying its own id
    std::string friendDataBackup;
    std::string friendMapDataBackup;
    std::shared_ptr<GameData> friendGameData;
    std::shared_ptr<MapState> friendCurrentMap;
    int originalUserWhaleVisitCount = -1;
    std::string originalUserAccountId;
    std::vector<DataWrapperEntry> dataWrappers;
    bool shouldSave = false;
    bool shouldSaveMap = false;
    engine::Ref<DataControllerDelaySaver> dataSaver;
    float autoPushIntervalSeconds = 30;
    bool enableAutoPush = true;
    float lastAutoPushTime = 0;
    // A save file larger than this is damaged and is never read (a long text would cost memory many
    // times its size).
    std::uintmax_t maxSaveFileBytes = SaveRecord::MAX_FILE_BYTES;

    DataController();
    ~DataController() override;

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(DataController); }

    // The friend's data while visiting and one is loaded, else the player's.
    std::shared_ptr<GameData> CurrentGameData() const;
    std::shared_ptr<MapState> CurrentMap() const;
    // The save keeps the mark as written; it counts only where the developer tools would open.
    bool HasCheat() const { return gameData && gameData->hasCheat && frame::TesterGate::Get().Unlocked(); }
    void SetHasCheat(bool v) {
        if (gameData) gameData->hasCheat = v;
    }
    // The controller initialised on the current runtime (null before Initialize).
    static DataController* Self();
    // The follow manager is registered and in visitor mode.
    static bool IsVisiting();

    // ---- loading --------------------------------------------------------------------------------
    void LoadData(bool isBackup);
    std::shared_ptr<MapState> LoadMapData(int mapId, bool forceNewData, bool isBackup);
    void ResetData();
    std::shared_ptr<MapState> CreateNewMap(int mapId);
    void InitializeWrappers();
    void LoadOnlyNeededMaps();
    void LoadUnlockedMaps();
    void LoadAllMap();
    void ResetDataMap(int mapId);
    void SaveData(bool includeMap);

    // ---- validation -----------------------------------------------------------------------------
    static bool ValidateGameData(const GameData* data);
    static bool ValidateMapDataForSave(const MapState* map);
    static bool ValidateMapDataForLoad(const MapState* map);
    static void CleanDuplicatePositionData(MapState* map);
    static void FixMapDataCount(GameData* data);
    // Other players fill the follow lists: over the cap they are cut (default friend kept first).
    static void TrimFollowLists(GameData* data);
    // "tt0_1_7" is among the completed tutorials.
    static bool HasFinishedIntro(const GameData& data);

    // ---- writing --------------------------------------------------------------------------------
    // True when this check wrote the player file (the live record, or the tutorial snapshot in its place).
    bool CheckSaveData(bool force);
    void SaveMap(int mapId);
    void SaveMapImmediate(int mapId, const std::shared_ptr<MapState>& map);
    void ForceSaveCurrentMap();
    void ForceSaveMapToFile(int mapId);
    void ForceSaveAllMapDataToFiles();
    void SaveAllData();
    void SaveBackUp();
    void ClearDataBackUp();
    // The tutorial the snapshots were taken for has ended: they stay for the saves that wait on them,
    // but a save forced on leaving writes the live state, which holds the tutorial's end.
    void EndDataBackUp() { backUpEnded_ = !gameDataBackUp.empty() || !mapDataBackUp.empty(); }
    void SyncUserDataBeforeSave();
    // A change to the live record that a pending tutorial snapshot must keep too (a purchase's grant):
    // the mark is the live record before it (none without a snapshot); the carry puts the change into the
    // snapshot, false when it cannot.
    std::optional<nlohmann::ordered_json> SnapshotMark() const;
    bool CarryIntoSnapshot(const std::optional<nlohmann::ordered_json>& mark);
    // Returns once the island writer has finished every request made so far.
    void WaitForIslandWrites();

    // ---- follow lists (data_controller_follow.cpp) ---------------------------------------------
    // The default friend first in both lists, Mutual, when missing.
    void EnsureDefaultFriendInLocalData();
    // A cloud list with entries replaces the local one (default friend first); the relations are rebuilt.
    void MergeFollowLists(const std::vector<std::string>& cloudFollowing, const std::vector<std::string>& cloudFollowers);

    // ---- automatic upload -----------------------------------------------------------------------
    bool ShouldAutoPushToCloud() const;
    void AutoPushToCloud();
    void ResetAutoPushTimer();

    // ---- cloud entry points ---------------------------------------------------------------------
    static constexpr const char* TEMP_ACCOUNT_ID = "temp_account_id";
    // The record's account id brought in step with the signed-in account's (`expectedAccountId`, empty
    // when nobody is signed in): a pending "temp_account_id" is taken in or dropped; otherwise the cloud
    // service is asked to make one, and a frame later its pending id is taken in.
    void SyncAccountIdFromPlayerPrefsToGameData(const std::string& expectedAccountId,
                                                const std::function<void()>& generateAccountIdIfNeeded);
    engine::Task SyncAccountIdAfterGeneration();

    // ---- timing tasks ---------------------------------------------------------------------------
    engine::Task CountDownTime();
    void CountDountTime();  // one more energy task; nothing in the game calls it
    engine::Task LoadLanguage();
    engine::Task LogLevel();

    // Path of a save file in the persistent data folder.
    static std::filesystem::path SavePath(const std::string& name);

private:
    bool backUpEnded_ = false;
    struct PlayerRead;
    PlayerRead ReadPlayerFile(const std::filesystem::path& path);
    void AfterPlayerLoaded();
    std::shared_ptr<MapState> ReadIslandFile(int mapId, const std::filesystem::path& path);
    std::shared_ptr<MapState> FinishLoadedMap(std::shared_ptr<MapState> map, bool read);
    void RegisterMap(const std::shared_ptr<MapState>& map);
    // A reset keeps the old islands and every saved player with more progress than a new one.
    void KeepOldSaveAside();
    enum class PlayerWrite { Written, Failed, NoText };
    PlayerWrite WritePlayerText(const std::string& json, bool copyBackup, const char* what);
    // `forReplacement`: the rewrite after a cloud copy was chosen (no backup copy, no local snapshot).
    void RequestIslandWrite(int mapId, bool forReplacement);
    void AddEnergy(int n, int64_t now);
    void EnergyPass();
    void StartTask(engine::Task task);
    std::shared_ptr<MapState> FindMap(int mapId, bool last) const;

    IslandWriter islandWriter_;
    std::vector<frame::CoroutineHandle> tasks_;
    std::vector<engine::Task> hostlessTasks_;
    // data.dat holds the live player (loaded as such, restored from the backup, or written by this
    // run): only then may a save copy it over data_backup.dat. The islands' flags live in the writer.
    bool playerFileTrusted_ = false;
};

// Moves `file` to `file` + ".invalid" (replacing an older one); false when it cannot.
bool MoveAside(const std::filesystem::path& file);


}  // namespace isle::data
