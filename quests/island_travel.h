// Leaving the island being played for another: the one path the tutorial's island change and the side
// quest's go share.
#pragma once

namespace isle::quests {

// Releases a held tutorial snapshot, saves the live state at once, makes `mapId` the current island with
// its state loaded, and loads its scene through the loading scene.
void LeaveForIsland(int mapId);

}  // namespace isle::quests
