// Leaving the island being played for another: the world map's travel, the tutorial's island change
// and the side quest's go all end here.
#pragma once

namespace isle::ui {

// Saves at once, with whatever a running tutorial holds back dropped first: a travel must never leave
// the player's last state behind a stale snapshot.
void ForcedSave();

// The island change proper, right before its scene loads: until now the old island stayed current, so
// delayed work of its scene wrote into it, and this last save keeps that. Then `mapId` is the current
// island, its state loaded, and its scene loads.
void SwitchIslandAndLoad(int mapId);

}  // namespace isle::ui
