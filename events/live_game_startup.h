// The start-up's part for the shop and the live events: their managers, tables and wrappers, and the
// seams of the other subsystems that they answer. Called once from the splash scene's wiring, after
// the container's groups and the save controller's wrappers are in place.
#pragma once
#include "data/save/data_controller.h"
#include "frame/manager_container.h"

namespace isle::events {

void InstallShopAndEvents(frame::ManagerContainer& container, data::DataController& saves);

}  // namespace isle::events
