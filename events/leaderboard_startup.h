// Wiring of the leaderboard events and the mailbox into the started game: the manager, the saved
// events' wrapper, the panels' templates, the HUD icons and the settings area's mailbox button, and the
// seams of the data layer, the HUD, the settings and the mailbox decoration that they answer.
#pragma once
#include "data/save/data_controller.h"
#include "frame/manager_container.h"

namespace isle::events {

void InstallLeaderboardsAndMailbox(frame::ManagerContainer& container, data::DataController& saves);

}  // namespace isle::events
