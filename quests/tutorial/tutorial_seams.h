// Hands the tutorial and dialog controllers to the layers below, which reach them through seams.
#pragma once

namespace isle::quests {

void InstallTutorialSeams();

}  // namespace isle::quests
