// What the kinds do alike when they pay out or change the record: count the mining achievement,
// announce OnMiningResource and ask for a save with the island.
#pragma once
#include <string>

namespace isle::world {

void RaiseMiningResource(const std::string& countedId);
void SendMiningResource(const std::string& countedId);
void SaveWithIsland();

}  // namespace isle::world
