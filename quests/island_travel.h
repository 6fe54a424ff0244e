// Leaving the island being played for another: the one path the tutorial's island change and the side
// quest's go share.
#pragma once

namespace isle::quests {

// Releases a held tutorial snapshot, then changes island as the world map's travel does.
void LeaveForIsland(int mapId);

}  // namespace isle::quests
