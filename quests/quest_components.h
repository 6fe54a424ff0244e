// Registers the quest component types a scene may name, and fills the seams other subsystems declared
// for the quest list and the quest zones.
#pragma once

#include "engine/game_object.h"
#include "engine/scene.h"

namespace isle::quests {

void RegisterQuestComponents();
// The developer panel's RecycleAllElements and SpawnAllQuestIcons reach the scene's quest list; the
// board's popup gets its standard template when none is assigned.
void InstallQuestSeams();
// The island's quest list in the standard shape ("QuestList" with "QuestArea/Holder" and "Hand"), a root
// of `scene`.
engine::GameObject* BuildQuestList(engine::Scene& scene);

}  // namespace isle::quests
