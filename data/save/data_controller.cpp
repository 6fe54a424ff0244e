// Start-up and loading of the save controller. A main file that yields no valid record falls back to
// its backup and is moved aside first, so the next save can never copy it over the good backup.
#include "data/save/data_controller.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <tuple>
#include <cstdint>
#include <ctime>

#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_quest.h"
#include "data/save/save_record.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
using frame::PlayerPrefController;
std::string Id(int mapId) { return std::to_string(mapId); }
}  // namespace

struct DataController::PlayerRead {
    enum State { Missing, Bad, Ok } state = Missing;
    std::shared_ptr<GameData> data;
};

namespace {
struct ControllerSlot {
    DataController* self = nullptr;
};
}  // namespace

DataController* DataController::Self() {
    auto* rt = engine::Runtime::TryCurrent();
    auto* slot = rt ? rt->Find<ControllerSlot>() : nullptr;
    return slot ? slot->self : nullptr;
}

DataController::DataController() = default;

DataController::~DataController() {
    if (auto* rt = engine::Runtime::TryCurrent())
        if (auto* slot = rt->Find<ControllerSlot>(); slot && slot->self == this) slot->self = nullptr;
    for (auto& task : tasks_) task.Stop();
    if (auto* saver = dataSaver.get()) saver->saveCallback = nullptr;
    // islandWriter_ finishes its queue as it goes.
}

std::filesystem::path DataController::SavePath(const std::string& name) {
    return engine::Runtime::Current().files().Path(name);
}

bool MoveAside(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += DataController::INVALID_SUFFIX;
    if (!engine::MoveFile(file, aside)) {
        engine::Log::Error(CLS, "cannot move " + file.filename().string() + " aside");
        return false;
    }
    engine::Log::Warn(CLS, "moved " + file.filename().string() + " aside to " + aside.filename().string());
    return true;
}

bool DataController::IsVisiting() {
    return FollowControllerHook::IsVisitorMode();
}

std::shared_ptr<GameData> DataController::CurrentGameData() const {
    if (IsVisiting() && friendGameData) return friendGameData;
    return gameData;
}

std::shared_ptr<MapState> DataController::CurrentMap() const {
    if (IsVisiting() && friendCurrentMap) return friendCurrentMap;
    return DataWrapperInfo::CurrentMap();
}

// ---- start-up -----------------------------------------------------------------------------------

void DataController::Initialize() {
    auto& rt = engine::Runtime::Current();
    auto& prefs = rt.prefs();
    auto& links = DataLinks::Get();
    rt.Get<ControllerSlot>().self = this;
    if (!prefs.HasKey(PlayerPrefController::PlayerName_KEY)) {
        std::string name = PlayerPrefController::FBUserName();
        if (name.empty()) name = PlayerPrefController::GoogleUserName();
        if (name.empty()) name = "Player" + std::to_string(static_cast<int64_t>(rt.random().Range(1e9f, 1e10f)));
        PlayerPrefController::SetPlayerName(name);
    }
    std::string name = PlayerPrefController::PlayerName();
    name.erase(std::remove(name.begin(), name.end(), '|'), name.end());
    PlayerPrefController::SetPlayerName(name);

    PlayerPrefController::SetSessionSinceLastSupply(PlayerPrefController::SessionSinceLastSupply() + 1);
    PlayerPrefController::SetCurrentMap(0);
    PlayerPrefController::SetDemandIAP("default");

    // Temporary files of writers killed mid-save: never read, only in the way.
    engine::RemoveStaleTempFiles(rt.files().root());
    gameData.reset();
    LoadData(false);
    if (links.checkAndClearStaleFriendDataBackup) links.checkAndClearStaleFriendDataBackup();

    if (HasFinishedIntro(*gameData)) {
        PlayerPrefController::SetIsWatchedIntro(true);
        DataWrapperInfo::CurrentMap() = LoadMapData(0, false, gameData->isPlayingTutorial);
    } else {
        engine::Log::Info(CLS, "ResetData");
        ResetData();
    }

    if (links.initializeFollowDataFromLocal) links.initializeFollowDataFromLocal();
    if (links.syncAccountIdFromPlayerPrefsToGameData) links.syncAccountIdFromPlayerPrefsToGameData();

    gameData->isPlayingTutorial = false;
    InitializeWrappers();

    // The saver lives under the container's object for the whole run; the tasks run on the
    // container's persistent host (or on the saver when no container runs).
    auto* container = frame::ManagerContainer::Instance();
    auto* saverObject = engine::GameObject::Create("DataControllerSaver", container ? &container->gameObject() : nullptr);
    if (!container) engine::GameObject::DontDestroyOnLoad(saverObject);
    auto* saver = saverObject->AddComponent<DataControllerDelaySaver>();
    dataSaver = saver;
    for (auto& task : std::exchange(hostlessTasks_, {})) StartTask(std::move(task));

    StartTask(CountDownTime());
    saver->Init([this](bool force) { CheckSaveData(force); });
    StartTask(LoadLanguage());
    StartTask(LogLevel());
}

void DataController::StartTask(engine::Task task) {
    if (auto* container = frame::ManagerContainer::Instance()) {
        tasks_.push_back(container->StartCoroutine(std::move(task), false));
        return;
    }
    if (auto* saver = dataSaver.get()) {
        frame::CoroutineHandle handle;
        handle.host = engine::Ref<engine::Component>(saver);
        handle.id = saver->StartCoroutine(std::move(task));
        tasks_.push_back(handle);
        return;
    }
    // Asked for before the saver exists and without a container: it starts with the saver.
    hostlessTasks_.push_back(std::move(task));
}

// ---- loading ------------------------------------------------------------------------------------

DataController::PlayerRead DataController::ReadPlayerFile(const std::filesystem::path& path) {
    PlayerRead out;
    if (SaveRecord::Absent(path)) return out;
    out.state = PlayerRead::Bad;
    RecordRead read = SaveRecord::ReadText(path, maxSaveFileBytes);
    std::string error = read.error;
    if (read.failure == RecordRead::Failure::EmptyText) {
        engine::Log::Error(CLS, "LoadData: Deserialized data is empty");
        return out;
    }
    if (read.failure == RecordRead::Failure::EmptyUnscrambled) {
        engine::Log::Error(CLS, "LoadData: Decrypted data is empty");
        return out;
    }
    if (read.ok) {
        auto data = std::make_shared<GameData>();
        if (SaveRecord::ParseClean(read.json, *data, &error, [](const nlohmann::ordered_json& j) {
                // Every save holds them; without one the record is another file or a damaged one.
                return SaveRecord::MissingKey(j, {"level", "exp", "tutorials", "inventory", "questsCompleted", "maps"});
            })) {
            TrimFollowLists(data.get());
            if (!ValidateGameData(data.get())) {
                engine::Log::Error(CLS, "LoadData: Loaded data validation failed");
                return out;
            }
            out.state = PlayerRead::Ok;
            out.data = std::move(data);
            return out;
        }
    }
    engine::Log::Error(CLS, "LoadData: Error loading data from " + path.string() + ": " + error);
    auto& links = DataLinks::Get();
    if (frame::FirebaseServiceController::Get().exists && links.saveErrorData) links.saveErrorData(error);
    if (links.logBug) {
        if (links.logBug("Error Load Data", error))
            engine::Log::Info(CLS, "Log Bug Success");
        else
            engine::Log::Error(CLS, "Log Bug Fail");
    }
    return out;
}

bool DataController::HasFinishedIntro(const GameData& data) {
    return std::find(data.tutorials.begin(), data.tutorials.end(), INTRO_DONE_TUTORIAL) != data.tutorials.end();
}

void DataController::AfterPlayerLoaded() {
    // The level timer restarts at load: time away is not counted.
    if (gameData->currentLevelStartTime >= 1)
        gameData->currentLevelStartTime = static_cast<int>(frame::TimeManager::UnixTimeNow());
}

void DataController::LoadData(bool isBackup) {
    const auto mainPath = SavePath(fileName);
    const auto backupPath = SavePath(fileBackupName);
    playerFileTrusted_ = false;
    bool mainFailed = false;
    std::optional<PlayerRead> backupRead;  // read once: a damaged backup is reported once
    const auto readBackup = [&]() -> PlayerRead& {
        if (!backupRead) backupRead = ReadPlayerFile(backupPath);
        return *backupRead;
    };
    if (!isBackup) {
        PlayerRead main = ReadPlayerFile(mainPath);
        if (main.state == PlayerRead::Ok && !HasFinishedIntro(*main.data) && readBackup().state == PlayerRead::Ok &&
            HasFinishedIntro(*readBackup().data)) {
            // Tutorials are never taken back: a lost introduction is damage, not a new player.
            engine::Log::Error(CLS, "LoadData: data.dat lost the finished introduction that data_backup.dat holds");
            main.state = PlayerRead::Bad;
        }
        if (main.state == PlayerRead::Ok && main.data->isPlayingTutorial) {
            // A tutorial was under way: the state from before it is in the backup. data.dat is not the
            // live player then, so no save copies it over that backup.
            PlayerRead& backup = readBackup();
            if (backup.state == PlayerRead::Ok) {
                gameData = backup.data;
                AfterPlayerLoaded();
                gameData->isPlayingTutorial = true;
                return;
            }
            // Without a usable backup the player mid-tutorial is still a valid player: keep it.
            engine::Log::Warn(CLS, "LoadData: no usable backup for the tutorial state, keeping data.dat");
            if (backup.state == PlayerRead::Bad) MoveAside(backupPath);
        }
        if (main.state == PlayerRead::Ok) {
            gameData = main.data;
            playerFileTrusted_ = true;
            AfterPlayerLoaded();
            return;
        }
        mainFailed = main.state == PlayerRead::Bad;
        if (mainFailed) MoveAside(mainPath);
    }

    // The backup, asked for or in place of a main file that is missing or damaged.
    PlayerRead& backup = readBackup();
    if (backup.state == PlayerRead::Ok) {
        gameData = backup.data;
        AfterPlayerLoaded();
        if (!isBackup) {
            // Before anything is saved: a kill now must find the same player at the next start.
            std::string error;
            if (engine::CopyFileAtomic(backupPath, mainPath, &error)) {
                playerFileTrusted_ = true;
                engine::Log::Warn(CLS, "LoadData: data.dat restored from data_backup.dat");
            } else {
                engine::Log::Error(CLS, "LoadData: cannot restore data.dat from data_backup.dat: " + error);
            }
        }
        return;
    }
    if (backup.state == PlayerRead::Bad) MoveAside(backupPath);
    if (backup.state == PlayerRead::Bad || mainFailed)
        engine::Log::Error(CLS, "LoadData: Both main and backup files failed, resetting data");
    else
        engine::Log::Info(CLS, "Init New Data");
    ResetData();
}

std::shared_ptr<MapState> DataController::FindMap(int mapId, bool last) const {
    if (!gameData) return nullptr;
    std::shared_ptr<MapState> hit;
    for (const auto& m : gameData->maps) {
        if (m && m->id == mapId) {
            hit = m;
            if (!last) break;
        }
    }
    return hit;
}

void DataController::RegisterMap(const std::shared_ptr<MapState>& map) {
    auto& maps = gameData->maps;
    const int id = map->id;
    maps.erase(std::remove_if(maps.begin(), maps.end(), [id](const auto& m) { return m && m->id == id; }),
               maps.end());
    maps.push_back(map);
    if (id < ConfigWrapperMap::MaxMap() && id >= gameData->mapDataCount) gameData->mapDataCount = id + 1;
}

// One island file: read, checked against its name, cleaned and validated. A file that yields no
// valid island is logged and moved aside; null then (and silently for a missing file).
std::shared_ptr<MapState> DataController::ReadIslandFile(int mapId, const std::filesystem::path& path) {
    if (SaveRecord::Absent(path)) return nullptr;
    std::string error;
    auto map = std::make_shared<MapState>();
    RecordRead read = SaveRecord::ReadText(path, maxSaveFileBytes);
    if (read.failure == RecordRead::Failure::EmptyText) {
        engine::Log::Error(CLS, "LoadMapData: Deserialized map " + Id(mapId) + " data is empty");
        error = "Deserialized data is empty";
    } else if (read.failure == RecordRead::Failure::EmptyUnscrambled) {
        engine::Log::Error(CLS, "LoadMapData: Decrypted map " + Id(mapId) + " data is empty");
        error = "Decrypted data is empty";
    } else if (!read.ok) {
        error = read.error;
    } else if (SaveRecord::ParseClean(read.json, *map, &error, [mapId](const nlohmann::ordered_json& j) -> std::string {
                   // Without its key a damaged id would read as island 0.
                   auto id = j.find("id");
                   if (id == j.end() || !id->is_number_integer()) return "the island id is unreadable";
                   if (id->get<int64_t>() != mapId) return "the file holds island " + id->dump();
                   return SaveRecord::MissingKey(j, {"bridgeStates", "farmStates", "treeStates", "decoration"});
               })) {
        CleanDuplicatePositionData(map.get());
        if (!ValidateMapDataForLoad(map.get())) {
            engine::Log::Error(CLS, "LoadMapData: Map " + Id(mapId) + " validation failed");
            error = "Map validation failed";
        }
    }
    if (!error.empty()) {
        engine::Log::Error(CLS, "LoadMapData: Error loading map " + Id(mapId) + " from " + path.string() + ": " + error);
        MoveAside(path);
        return nullptr;
    }
    AchievementCounters::LoadAchievementDictionary(map);
    return map;
}

std::shared_ptr<MapState> DataController::FinishLoadedMap(std::shared_ptr<MapState> map, bool read) {
    RegisterMap(map);
    if (read) {
        try {
            map->UpdateDictionary();
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, "LoadMapData: Failed to update dictionary for map " + Id(map->id) + ": " + e.what());
            auto replacement = CreateNewMap(map->id);
            std::replace(gameData->maps.begin(), gameData->maps.end(), map, replacement);
            map = replacement;
        }
    }
    DataWrapperQuest::LoadSideQuestsDict();
    return map;
}

std::shared_ptr<MapState> DataController::LoadMapData(int mapId, bool forceNewData, bool isBackup) {
    if (!gameData) gameData = std::make_shared<GameData>();
    const auto mainPath = SavePath(SaveFile::MapFileName(mapId));
    const auto backupPath = SavePath(SaveFile::MapBackupFileName(mapId));
    const auto fresh = [&] { return FinishLoadedMap(CreateNewMap(mapId), false); };
    if (forceNewData) return fresh();
    if (isBackup) {
        // The state from before a tutorial; the island file is not the live island then.
        if (SaveRecord::Absent(backupPath)) return fresh();
        if (auto map = ReadIslandFile(mapId, backupPath)) return FinishLoadedMap(map, true);
        engine::Log::Error(CLS, "LoadMapData: Both main and backup files failed for map " + Id(mapId) +
                                    ", creating new map");
        return fresh();
    }

    const bool present = !SaveRecord::Absent(mainPath);
    if (!present && SaveRecord::Absent(backupPath)) return fresh();
    if (present) {
        if (auto map = ReadIslandFile(mapId, mainPath)) {
            islandWriter_.Trust(mainPath);
            return FinishLoadedMap(map, true);
        }
    } else {
        engine::Log::Warn(CLS, "LoadMapData: " + mainPath.filename().string() + " is missing, loading its backup");
    }
    if (auto map = ReadIslandFile(mapId, backupPath)) {
        // Before anything is saved: a kill now must find the same island at the next start.
        std::lock_guard lock(IslandWriter::threadLockHolder());
        std::string error;
        if (engine::CopyFileAtomic(backupPath, mainPath, &error)) {
            islandWriter_.Trust(mainPath);
            engine::Log::Warn(CLS, "LoadMapData: " + mainPath.filename().string() + " restored from its backup");
        } else {
            engine::Log::Error(CLS, "LoadMapData: cannot restore " + mainPath.filename().string() + ": " + error);
        }
        return FinishLoadedMap(map, true);
    }
    engine::Log::Error(CLS, "LoadMapData: Both main and backup files failed for map " + Id(mapId) + ", creating new map");
    return fresh();
}

namespace {
bool IsIslandFile(const std::string& n) {
    return n.rfind("MAP_", 0) == 0 && n.size() > 8 && n.compare(n.size() - 4, 4, ".dat") == 0;
}

// How far a player got, to tell a saved player worth keeping from a new one.
auto Progress(const GameData& d) {
    return std::make_tuple(d.level, d.exp, d.questsCompleted.size(), d.tutorials.size());
}

// "old_islands_<stamp>" or "old_islands_<stamp>_<n>" as (stamp, n); none for other names.
std::optional<std::pair<int64_t, int64_t>> AsideFolderOrder(const std::string& name) {
    const std::string prefix = DataController::KEPT_ASIDE_PREFIX;
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    int64_t stamp = 0, n = 0;
    const char* end = rest.data() + rest.size();
    auto r = std::from_chars(rest.data(), end, stamp);
    if (r.ec != std::errc{} || r.ptr == rest.data()) return std::nullopt;
    if (r.ptr != end) {
        if (*r.ptr != '_') return std::nullopt;
        auto r2 = std::from_chars(r.ptr + 1, end, n);
        if (r2.ec != std::errc{} || r2.ptr != end || r2.ptr == r.ptr + 1) return std::nullopt;
    }
    return std::make_pair(stamp, n);
}
}  // namespace

namespace {
// The kept-aside folders of `root`, oldest first.
std::vector<std::pair<std::pair<int64_t, int64_t>, std::filesystem::path>> AsideFolders(const std::filesystem::path& root) {
    std::vector<std::pair<std::pair<int64_t, int64_t>, std::filesystem::path>> folders;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (auto order = AsideFolderOrder(it->path().filename().string()); order) {
            std::error_code kind;  // an entry that cannot be classified (a link loop) is no folder of ours
            if (it->is_directory(kind)) folders.emplace_back(*order, it->path());
        }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Moves and copies files into a new "old_islands_<stamp>" folder of `root` (none when there is
// nothing to keep) and deletes all but the newest KEPT_ASIDE_FOLDERS such folders.
void KeepInAsideFolder(const std::filesystem::path& root, int64_t stamp, const std::vector<std::filesystem::path>& move,
                       const std::vector<std::filesystem::path>& copy) {
    if (move.empty() && copy.empty()) return;
    // The new folder sorts after every older one, also when the clock stands still or went back.
    std::pair<int64_t, int64_t> order{stamp, 0};
    if (auto folders = AsideFolders(root); !folders.empty() && folders.back().first >= order)
        order = {folders.back().first.first, folders.back().first.second + 1};
    std::string name = DataController::KEPT_ASIDE_PREFIX + std::to_string(order.first);
    if (order.second) name += "_" + std::to_string(order.second);
    const std::filesystem::path folder = root / name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error(CLS, "cannot create " + name + ", nothing kept aside: " + ec.message());
        return;
    }
    for (const auto& file : move)
        if (!engine::MoveFile(file, folder / file.filename()))
            engine::Log::Error(CLS, "cannot move " + file.filename().string() + " aside");
    for (const auto& file : copy)
        if (!engine::CopyFileAtomic(file, folder / file.filename()))
            engine::Log::Error(CLS, "cannot copy " + file.filename().string() + " aside");
    engine::Log::Warn(CLS, "ResetData: old save files kept in " + name);

    // Only the newest few: a player who keeps restarting before the introduction must not fill the folder.
    // The newest copy of a saved player stays, however many launches of a new one came after it.
    const auto folders = AsideFolders(root);
    size_t lastPlayer = folders.size();
    for (size_t i = 0; i < folders.size(); ++i)
        for (const char* player : {DataController::fileName, DataController::fileBackupName})
            if (engine::FileExists(folders[i].second / player)) lastPlayer = i;
    for (size_t i = 0; i + DataController::KEPT_ASIDE_FOLDERS < folders.size(); ++i) {
        if (i == lastPlayer) continue;
        std::error_code rm;
        std::filesystem::remove_all(folders[i].second, rm);
        if (rm) engine::Log::Error(CLS, "cannot delete " + folders[i].second.filename().string() + ": " + rm.message());
    }
}
}  // namespace

void DataController::KeepOldSaveAside() {
    // A new player must never see the old islands, and their only copies must survive; so must any
    // saved player who got further than a new one (a damaged file can make a good player look new).
    const auto root = engine::Runtime::Current().files().root();
    std::vector<std::filesystem::path> moved, players;
    const auto isSaveFile = [](const std::string& n) { return n == fileName || n == fileBackupName || IsIslandFile(n); };
    const std::string invalid = INVALID_SUFFIX;
    for (const auto& file : engine::ListFiles(root)) {
        const std::string n = file.filename().string();
        // The damaged copies go too: the new player's own may replace them later.
        const bool damaged = n.ends_with(invalid) && isSaveFile(n.substr(0, n.size() - invalid.size()));
        if (IsIslandFile(n) || damaged) moved.push_back(file);
    }
    const GameData fresh;
    for (const char* name : {fileName, fileBackupName}) {
        const auto path = root / name;
        GameData saved;
        if (engine::FileExists(path) && SaveRecord::Read(path, saved) && ValidateGameData(&saved) &&
            Progress(saved) > Progress(fresh))
            players.push_back(path);
    }
    KeepInAsideFolder(root, engine::Runtime::Current().clock().NowSeconds(), moved, players);
}

void DataController::ResetData() {
    auto& links = DataLinks::Get();
    KeepOldSaveAside();
    playerFileTrusted_ = false;  // data.dat, when there, holds the player just replaced
    gameData = std::make_shared<GameData>();
    gameData->InitializeRandIndex();
    DataWrapperInfo::CurrentMap() = LoadMapData(0, true, false);
    PlayerPrefController::SetCurrentMap(0);
    InitializeWrappers();
    // Wrappers that already held a record took the new island's side-quest track into that old one.
    DataWrapperQuest::InitSideQuest(0);
    DataWrapperQuest::LoadSideQuestsDict();
    if (links.initLeaderboardEvent) links.initLeaderboardEvent();
}

std::shared_ptr<MapState> DataController::CreateNewMap(int mapId) {
    auto map = std::make_shared<MapState>();
    map->id = mapId;
    auto bridge = std::make_shared<BridgeState>("br_" + Id(mapId) + "_0");
    bridge->isUnlocked = true;
    map->bridgeStates.push_back(bridge);
    try {
        DataWrapperQuest::InitSideQuest(mapId);
        map->UpdateDictionary();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "CreateNewMap: Failed to initialize new map " + Id(mapId) + ": " + e.what());
    }
    return map;
}

void DataController::InitializeWrappers() {
    auto data = CurrentGameData();
    for (auto& wrapper : dataWrappers) {
        if (!wrapper.Initialize) continue;
        try {
            wrapper.Initialize(data);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("wrapper failed to initialize: ") + e.what());
            engine::Log::Error(CLS, wrapper.name);
        }
    }
    if (!data || data->maps.empty()) {
        engine::Log::Warn(CLS, "Cannot update CurrentMap - CurrentGameData or maps is null/empty");
        return;
    }
    if (DataWrapperInfo::CurrentMap()) return;
    try {
        auto map = CurrentMap();
        if (!map) {
            for (const auto& m : data->maps)
                if (m && m->id == 0) {
                    map = m;
                    break;
                }
        }
        DataWrapperInfo::CurrentMap() = map;
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Failed to update CurrentMap: ") + e.what());
    }
}

void DataController::LoadOnlyNeededMaps() {
    if (!gameData) return;
    const int current = PlayerPrefController::CurrentMap();
    if (!FindMap(current, false)) LoadMapData(current, false, false);
    FixMapDataCount(gameData.get());
}

void DataController::LoadUnlockedMaps() {
    if (!gameData) return;
    for (int id = 0; id < ConfigWrapperMap::MaxMap(); ++id) {
        const MapData* row = ConfigWrapperMap::GetMapDataById(id);
        if (!row) continue;
        if (gameData->level >= row->unlockLevel && !FindMap(id, false)) LoadMapData(id, false, false);
    }
    FixMapDataCount(gameData.get());
}

void DataController::LoadAllMap() {
    if (!gameData) return;
    const int maxMap = ConfigWrapperMap::MaxMap();
    const int current = PlayerPrefController::CurrentMap();
    for (int id = 0; id < maxMap; ++id) {
        if (id == current) continue;
        if (!FindMap(id, false)) LoadMapData(id, false, false);
    }
    int count = 0;
    for (const auto& m : gameData->maps)
        if (m && m->id >= 0) count = std::max(count, m->id + 1);
    gameData->mapDataCount = std::min(count, maxMap);
}

void DataController::ResetDataMap(int mapId) {
    if (!gameData || mapId == PlayerPrefController::CurrentMap()) return;
    auto erase = [](std::vector<std::string>& list, const std::string& id) {
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    };
    for (const QuestData& quest : ConfigWrapperQuest::GetAllQuest()) {
        if (quest.mapId != mapId) continue;
        erase(gameData->questsCompleted, quest.id);
        if (auto* quests = DataWrapperQuest::Instance()) quests->questCompleted.erase(quest.id);
        erase(gameData->dialogs, quest.dialogId);
    }
    auto& maps = gameData->maps;
    maps.erase(std::remove_if(maps.begin(), maps.end(), [mapId](const auto& m) { return m && m->id == mapId; }),
               maps.end());
    auto& side = gameData->sideQuestStates;
    side.erase(std::remove_if(side.begin(), side.end(), [mapId](const auto& s) { return s.mapId == mapId; }),
               side.end());
    // The island file goes; its backup is kept aside, since a backup beside a missing island file
    // would bring the island back at its next load.
    const auto file = SavePath(SaveFile::MapFileName(mapId));
    const auto backup = SavePath(SaveFile::MapBackupFileName(mapId));
    islandWriter_.Flush();  // no earlier request may write the island back
    {
        std::lock_guard lock(IslandWriter::threadLockHolder());
        if (engine::FileExists(file)) engine::RemoveFile(file);
        if (engine::FileExists(backup))
            KeepInAsideFolder(engine::Runtime::Current().files().root(), engine::Runtime::Current().clock().NowSeconds(),
                              {backup}, {});
    }
    DataWrapperQuest::LoadSideQuestsDict();
    engine::Runtime::Current().prefs().SetInt("map_event_1_time_end", 0);
    SaveData(true);
}

void DataController::SaveData(bool includeMap) {
    if (IsVisiting()) {
        engine::Log::Warn(CLS, "SaveData blocked - currently in visitor mode to prevent overwriting "
                               "friend's data");
        return;
    }
    shouldSave = true;
    if (includeMap) shouldSaveMap = true;
}

}  // namespace isle::data
