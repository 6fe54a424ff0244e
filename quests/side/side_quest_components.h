// The side quests' component types and the templates their icon and panel create by key.
#pragma once

namespace isle::quests {

void RegisterSideQuestComponents();

}  // namespace isle::quests
