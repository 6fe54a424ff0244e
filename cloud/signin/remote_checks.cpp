#include "cloud/signin/remote_checks.h"

#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"

namespace isle::cloud {
namespace {
FirebaseServiceController* Cloud() { return FirebaseServiceController::Instance(); }
}  // namespace

bool RemoteGameDataUsable(const data::GameData& data) { return Cloud() && Cloud()->ValidateRemoteGameData(&data); }

std::shared_ptr<data::MapState> FallbackMap(int mapId) {
    return Cloud() ? Cloud()->CreateFallbackMap(mapId) : nullptr;
}

bool CloudMapConsistent(data::MapState& map) { return Cloud() && Cloud()->ValidateMapDataConsistent(&map, true); }

void FixMapIntegrity(data::GameData& data) {
    if (Cloud()) Cloud()->VerifyAndFixMapDataIntegrity(&data);
}

bool ReplaceSaveWithCloud(const std::shared_ptr<data::GameData>& cloud) {
    auto* saves = data::DataController::Self();
    return saves && cloud && saves->ReplaceWithCloudData(cloud.get());
}

}  // namespace isle::cloud
