// The data layer's part of the start-up: the frame's hooks that the records answer (the player's
// class, the reward popup's grants and save, the side quests' table), and the player's class itself.
#pragma once

#include "data/config/config_shop_records.h"
#include "engine/runtime.h"

namespace isle::data {

void InstallData(engine::Runtime& rt);

// The player's class (0 to 6) over the class table, read once (remote, else shipped): purchases above
// the money bounds give 6, 5 or 4, any purchase 3, else the level above the level bounds 2 or 1.
int PlayerClassifyLevel();

// The ad rules of the player's class.
AdsSettings PlayerAdsSettings();

}  // namespace isle::data
