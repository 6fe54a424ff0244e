// The event pass in the started game: its manager in the container's last group, the panel's template,
// the HUD icon on every island's HUD, and the seams of the HUD's queue and the tutorial steps.
#pragma once
#include "frame/manager_container.h"

namespace isle::events {

void InstallEventPass(frame::ManagerContainer& container);

}  // namespace isle::events
