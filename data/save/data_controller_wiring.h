// Start-up wiring of the save controller with the data wrappers; the game calls it once after
// making the controller and before the container initialises it.
#pragma once
#include <vector>

#include "data/save/data_controller.h"

namespace isle::data {

// Every data wrapper of the game, once each, in initialisation order; the entries own them.
std::vector<DataWrapperEntry> DefaultDataWrappers();

// Points the wrappers' links at the controller (SaveData, its record) and the frame's analytics at the
// player's level and island, and gives the controller DefaultDataWrappers() when its list is empty.
void ConnectDataController(DataController& dc);

}  // namespace isle::data
