// Start-up and loading of the save controller. A main file that yields no valid record falls back to
// its backup and is moved aside first, so the next save can never copy it over the good backup.
#include "data/save/data_controller.h"

#include <algorithm>
#include <chrono>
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

    gameData.reset();
    LoadData(false);
    if (links.checkAndClearStaleFriendDataBackup) links.checkAndClearStaleFriendDataBackup();

    const auto& tutorials = gameData->tutorials;
    if (std::find(tutorials.begin(), tutorials.end(), INTRO_DONE_TUTORIAL) != tutorials.end()) {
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
    }
}

// ---- loading ------------------------------------------------------------------------------------

DataController::PlayerRead DataController::ReadPlayerFile(const std::filesystem::path& path) {
    PlayerRead out;
    if (!engine::FileExists(path)) return out;
    out.state = PlayerRead::Bad;
    EnvelopeRead env = SaveFile::Read(path);
    std::string error;
    if (env.ok && (!env.text || env.text->empty())) {
        engine::Log::Error(CLS, "LoadData: Deserialized data is empty");
        return out;
    }
    if (env.ok) {
        const std::string json = frame::Utils::XOROperator(*env.text);
        if (json.empty()) {
            engine::Log::Error(CLS, "LoadData: Decrypted data is empty");
            return out;
        }
        auto data = std::make_shared<GameData>();
        if (SaveRecord::Parse(json, *data, &error)) {
            TrimFollowLists(data.get());
            if (!ValidateGameData(data.get())) {
                engine::Log::Error(CLS, "LoadData: Loaded data validation failed");
                return out;
            }
            out.state = PlayerRead::Ok;
            out.data = std::move(data);
            return out;
        }
    } else {
        error = env.error;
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

void DataController::AfterPlayerLoaded() {
    // The level timer restarts at load: time away is not counted.
    if (gameData->currentLevelStartTime >= 1)
        gameData->currentLevelStartTime = static_cast<int>(frame::TimeManager::UnixTimeNow());
}

void DataController::LoadData(bool isBackup) {
    const auto mainPath = SavePath(fileName);
    const auto backupPath = SavePath(fileBackupName);
    if (isBackup) {
        PlayerRead backup = ReadPlayerFile(backupPath);
        if (backup.state == PlayerRead::Ok) {
            gameData = backup.data;
            AfterPlayerLoaded();
            return;
        }
        if (backup.state == PlayerRead::Bad) {
            MoveAside(backupPath);
            engine::Log::Error(CLS, "LoadData: Both main and backup files failed, resetting data");
        } else {
            engine::Log::Info(CLS, "Init New Data");
        }
        ResetData();
        return;
    }

    PlayerRead main = ReadPlayerFile(mainPath);
    if (main.state == PlayerRead::Missing) {
        engine::Log::Info(CLS, "Init New Data");
        ResetData();
        return;
    }
    if (main.state == PlayerRead::Bad) {
        MoveAside(mainPath);
        LoadData(true);
        return;
    }
    if (main.data->isPlayingTutorial) {
        // A tutorial was under way: the state from before it is in the backup.
        PlayerRead backup = ReadPlayerFile(backupPath);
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
    gameData = main.data;
    AfterPlayerLoaded();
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

std::shared_ptr<MapState> DataController::LoadMapData(int mapId, bool forceNewData, bool isBackup) {
    if (!gameData) gameData = std::make_shared<GameData>();
    const auto path = SavePath(isBackup ? SaveFile::MapBackupFileName(mapId) : SaveFile::MapFileName(mapId));
    const auto finish = [&](std::shared_ptr<MapState> map) {
        DataWrapperQuest::LoadSideQuestsDict();
        return map;
    };
    const auto fresh = [&] {
        auto map = CreateNewMap(mapId);
        RegisterMap(map);
        return finish(map);
    };
    if (forceNewData || !engine::FileExists(path)) return fresh();

    std::string error;
    auto map = std::make_shared<MapState>();
    RecordRead read = SaveRecord::ReadText(path);
    if (!read.ok) {
        EnvelopeRead env = SaveFile::Read(path);
        if (env.ok && (!env.text || env.text->empty())) {
            engine::Log::Error(CLS, "LoadMapData: Deserialized map " + Id(mapId) + " data is empty");
            error = "Deserialized data is empty";
        } else if (env.ok) {
            engine::Log::Error(CLS, "LoadMapData: Decrypted map " + Id(mapId) + " data is empty");
            error = "Decrypted data is empty";
        } else {
            error = read.error;
        }
    } else if (!SaveRecord::Parse(read.json, *map, &error)) {
        // error set by the parser
    } else {
        CleanDuplicatePositionData(map.get());
        if (!ValidateMapDataForLoad(map.get())) {
            engine::Log::Error(CLS, "LoadMapData: Map " + Id(mapId) + " validation failed");
            error = "Map validation failed";
        } else if (map->id != mapId) {
            // A file under another island's name must not replace that island.
            error = "the file holds island " + Id(map->id);
        }
    }
    if (!error.empty()) {
        engine::Log::Error(CLS, "LoadMapData: Error loading map " + Id(mapId) + " from " + path.string() + ": " + error);
        MoveAside(path);
        if (isBackup) {
            engine::Log::Error(CLS, "LoadMapData: Both main and backup files failed for map " + Id(mapId) +
                                        ", creating new map");
            return fresh();
        }
        return LoadMapData(mapId, false, true);
    }

    AchievementCounters::LoadAchievementDictionary(map);
    RegisterMap(map);
    try {
        map->UpdateDictionary();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "LoadMapData: Failed to update dictionary for map " + Id(mapId) + ": " + e.what());
        auto replacement = CreateNewMap(mapId);
        std::replace(gameData->maps.begin(), gameData->maps.end(), map, replacement);
        map = replacement;
    }
    return finish(map);
}

void DataController::MoveIslandFilesAside() {
    // A new player must never see the old islands, and their only copies must survive.
    const auto root = engine::Runtime::Current().files().root();
    std::vector<std::filesystem::path> islands;
    for (const auto& file : engine::ListFiles(root)) {
        const std::string n = file.filename().string();
        if (n.rfind("MAP_", 0) == 0 && n.size() > 8 && n.compare(n.size() - 4, 4, ".dat") == 0) islands.push_back(file);
    }
    if (islands.empty()) return;
    const auto now = engine::Runtime::Current().clock().NowSeconds();
    std::filesystem::path folder = root / ("old_islands_" + std::to_string(now));
    for (int n = 1; std::filesystem::exists(folder); ++n)
        folder = root / ("old_islands_" + std::to_string(now) + "_" + std::to_string(n));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& file : islands) {
        if (!engine::MoveFile(file, folder / file.filename()))
            engine::Log::Error(CLS, "cannot move " + file.filename().string() + " aside");
    }
    engine::Log::Warn(CLS, "ResetData: old island files moved to " + folder.filename().string());
}

void DataController::ResetData() {
    auto& links = DataLinks::Get();
    MoveIslandFilesAside();
    gameData = std::make_shared<GameData>();
    gameData->InitializeRandIndex();
    DataWrapperInfo::CurrentMap() = LoadMapData(0, true, false);
    PlayerPrefController::SetCurrentMap(0);
    InitializeWrappers();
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
    // Only the island file itself: its backup stays.
    const auto file = SavePath(SaveFile::MapFileName(mapId));
    if (engine::FileExists(file)) engine::RemoveFile(file);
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
