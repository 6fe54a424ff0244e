// The checks of a cloud copy the sign-in relies on, in one place.
#pragma once
#include <memory>

namespace isle::data {
struct GameData;
struct MapState;
}

namespace isle::cloud {

bool RemoteGameDataUsable(const data::GameData& data);
std::shared_ptr<data::MapState> FallbackMap(int mapId);
// Repairs the island's shared cells first; false when it is still refused.
bool CloudMapConsistent(data::MapState& map);
void FixMapIntegrity(data::GameData& data);

}  // namespace isle::cloud

namespace isle::cloud {
// The save controller's record replaced by a copy of the cloud copy; false when it refuses it.
bool ReplaceSaveWithCloud(const std::shared_ptr<data::GameData>& cloud);
}  // namespace isle::cloud
