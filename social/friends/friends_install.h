// The start-up's part for the friends window: its template, the HUD button's component, and the seams
// of the quests and the settings area that the button answers.
#pragma once

namespace isle::social {

void InstallFriends();

}  // namespace isle::social
