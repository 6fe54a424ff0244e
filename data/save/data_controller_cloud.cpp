// What the cloud save and the account code ask of the save controller: a cloud copy made the player's
// data, an island's file exported for upload, the wrappers re-initialised on other data, the forced
// upload and its status line, and the record's short account id kept in step with the signed-in account.
#include <algorithm>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/save_file.h"
#include "data/save/save_record.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_map.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
using frame::PlayerPrefController;
std::string Id(int mapId) { return std::to_string(mapId); }
}  // namespace

// ---- the account id ---------------------------------------------------------------------------------

void DataController::SyncAccountIdFromPlayerPrefsToGameData(const std::string& expectedAccountId,
                                                            const std::function<void()>& generateAccountIdIfNeeded) {
    if (!gameData || expectedAccountId.empty()) return;
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string temp = prefs.GetString(TEMP_ACCOUNT_ID);
    if (!temp.empty() && temp == expectedAccountId) {
        if (gameData->accountId != temp) {
            gameData->accountId = temp;
            SaveData(true);
            PlayerPrefController::SetOriginalUserAccountId(temp);
            prefs.Save();
        }
        prefs.DeleteKey(TEMP_ACCOUNT_ID);
        return;
    }
    if (!temp.empty()) {
        // Made for another account (signed out and in as someone else before the save existed).
        prefs.DeleteKey(TEMP_ACCOUNT_ID);
    } else if (gameData->accountId == expectedAccountId) {
        if (PlayerPrefController::OriginalUserAccountId().empty()) {
            PlayerPrefController::SetOriginalUserAccountId(gameData->accountId);
            prefs.Save();
        }
        return;
    }
    if (generateAccountIdIfNeeded) generateAccountIdIfNeeded();
    StartTask(SyncAccountIdAfterGeneration());
}

engine::Task DataController::SyncAccountIdAfterGeneration() {
    co_await engine::NextFrame{};
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string temp = prefs.GetString(TEMP_ACCOUNT_ID);
    if (temp.empty() || !gameData || !gameData->accountId.empty()) co_return;
    gameData->accountId = temp;
    SaveData(true);
    prefs.DeleteKey(TEMP_ACCOUNT_ID);
    PlayerPrefController::SetOriginalUserAccountId(temp);
    prefs.Save();
}

// ---- the cloud copy ---------------------------------------------------------------------------------

bool DataController::ReplaceWithCloudData(const GameData* cloudData) {
    if (!cloudData) {
        engine::Log::Error(CLS, "ReplaceWithCloudData: Cloud gameData is null");
        return false;
    }
    if (cloudData->maps.empty()) {
        engine::Log::Error(CLS, "ReplaceWithCloudData: Cloud gameData.maps is null or empty");
        return false;
    }
    if (std::none_of(cloudData->maps.begin(), cloudData->maps.end(), [](const auto& m) { return m && m->id == 0; })) {
        engine::Log::Error(CLS, "ReplaceWithCloudData: Map_0 not found in cloudData.maps");
        return false;
    }
    try {
        // Copies through the JSON form, so nothing of the cloud's objects stays shared with the save.
        auto copy = std::make_shared<GameData>();
        std::string error;
        if (!SaveRecord::Parse(SaveRecord::JsonText(*cloudData, &error), *copy, &error))
            throw std::runtime_error("the cloud record does not copy: " + error);
        copy->maps.clear();
        for (const auto& island : cloudData->maps) {
            if (!island) continue;
            auto map = std::make_shared<MapState>();
            if (!SaveRecord::Parse(SaveRecord::JsonText(*island, &error), *map, &error))
                throw std::runtime_error("island " + Id(island->id) + " does not copy: " + error);
            map->UpdateDictionary();
            AchievementCounters::LoadAchievementDictionary(map);
            copy->maps.push_back(std::move(map));
        }
        gameData = copy;
        for (const auto& m : gameData->maps)
            if (m->id == 0) {
                DataWrapperInfo::CurrentMap() = m;
                break;
            }
        PlayerPrefController::SetCurrentMap(0);
        InitializeWrappers();
        if (auto& init = DataLinks::Get().initLeaderboardEvent) init();
        engine::Log::Info(CLS, "ReplaceWithCloudData: Successfully replaced gameData. Level: " + std::to_string(gameData->level) +
                                   ", Maps count: " + std::to_string(gameData->maps.size()));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ReplaceWithCloudData: Failed to replace gameData: ") + e.what());
        return false;
    }
}

std::optional<std::string> DataController::GetMapDataJSON(int mapId) {
    const int maxMap = ConfigWrapperMap::MaxMap();
    if (mapId < 0 || mapId >= maxMap) {
        engine::Log::Warn(CLS, "GetMapDataJSON: Map " + Id(mapId) + " is outside valid range (0-" + Id(maxMap - 1) +
                                   "), returning null");
        return std::nullopt;
    }
    // What the writer still holds for the island belongs in the file first.
    islandWriter_.Flush();
    const auto path = SavePath(SaveFile::MapFileName(mapId));
    if (SaveRecord::Absent(path)) {
        MapState fresh;
        fresh.id = mapId;
        auto bridge = std::make_shared<BridgeState>("br_" + Id(mapId) + "_0");
        bridge->isUnlocked = true;
        fresh.bridgeStates.push_back(bridge);
        return SaveRecord::JsonText(fresh);
    }
    std::string error;
    auto map = ParseIslandFile(mapId, path, "GetMapDataJSON", error);
    if (!map) {
        // A damaged island is not sent: the cloud keeps its copy rather than a blank one.
        engine::Log::Error(CLS, "GetMapDataJSON: Error loading map " + Id(mapId) + " JSON: " + error);
        return std::nullopt;
    }
    std::string text = SaveRecord::JsonText(*map, &error);
    if (text.empty()) {
        engine::Log::Error(CLS, "GetMapDataJSON: Error loading map " + Id(mapId) + " JSON: " + error);
        return std::nullopt;
    }
    return text;
}

void DataController::ReinitializeWrappersWithData(const std::shared_ptr<GameData>& dataToUse) {
    if (!dataToUse) {
        engine::Log::Error(CLS, "ReinitializeWrappersWithData: dataToUse is null");
        return;
    }
    try {
        for (auto& wrapper : dataWrappers) {
            if (!wrapper.Initialize) continue;
            try {
                wrapper.Initialize(dataToUse);
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, e.what());
                engine::Log::Error(CLS, "Failed to reinitialize " + wrapper.name);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Failed to reinitialize DataWrappers: ") + e.what());
    }
}

void DataController::ReinitializeWrappersWithCurrentData() {
    try {
        auto data = CurrentGameData();
        ReinitializeWrappersWithData(data);
        if (!data || data->maps.empty()) return;
        auto map = CurrentMap();
        DataWrapperInfo::CurrentMap() = map ? map : DataWrapperMap::GetMapById(0);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Failed to reinitialize DataWrappers: ") + e.what());
    }
}

// ---- automatic upload -----------------------------------------------------------------------------

void DataController::ForcePushToCloud() {
    auto& links = DataLinks::Get();
    if (!frame::FirebaseServiceController::Get().exists || !links.isFullyAuthenticated || !links.isFullyAuthenticated())
        return;
    if (links.postData) links.postData(false, true);
}

std::string DataController::GetAutoPushStatus() const {
    const double since = engine::Runtime::Current().time().time - lastAutoPushTime;
    const double next = std::max(0.0, autoPushIntervalSeconds - since);
    std::ostringstream out;
    out << "Auto-push: " << (enableAutoPush ? "ON" : "OFF") << ", Interval: " << autoPushIntervalSeconds << "s, ";
    out << std::fixed << std::setprecision(1) << "Last push: " << since << "s ago, Next push in: " << next << "s";
    return out.str();
}

}  // namespace isle::data
