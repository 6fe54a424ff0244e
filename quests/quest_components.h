// Registers the quest component types a scene may name, and fills the seams other subsystems declared
// for the quest list and the quest zones.
#pragma once

namespace isle::quests {

void RegisterQuestComponents();
// The developer panel's RecycleAllElements and SpawnAllQuestIcons reach the scene's quest list.
void InstallQuestSeams();

}  // namespace isle::quests
