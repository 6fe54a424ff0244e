// The quests' part of the start-up: the quest and tutorial component types and seams, the quest list
// and quest zones of every island, and the hooks of lower layers that the quests answer (the world
// map, the level-up popup's gates, the HUD's quest calls).
#pragma once

#include "engine/runtime.h"

namespace isle::quests {

void InstallQuests(engine::Runtime& rt);

}  // namespace isle::quests
