// The card collection's part of the start-up: its record among the save controller's wrappers, the
// reward popup's card services, the HUD's card questions, the HUD card button and the card detail popup.
#pragma once
#include "data/save/data_controller.h"

namespace isle::events {

void InstallCardCollection(data::DataController& saves);

}  // namespace isle::events
