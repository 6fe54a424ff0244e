// The data layer's part of the start-up: the frame's hooks that the records answer (the player's
// class, the reward popup's grants and save, the side quests' table), and the player's class itself.
#pragma once

#include "data/config/config_shop_records.h"
#include "engine/runtime.h"

namespace isle::data {

void InstallData(engine::Runtime& rt);

// The class (0 to 6) of a spend and a level over a class table: purchases above the money bounds give
// 6, 5 or 4, any purchase 3, else the level above the level bounds 2 or 1 (strict bounds).
int ClassifyPlayer(const PlayerClassifyData& table, float spend, int level);

// The player's class over the class table, read once (remote, else shipped).
int PlayerClassifyLevel();

// The ad rules of the player's class.
AdsSettings PlayerAdsSettings();

}  // namespace isle::data
