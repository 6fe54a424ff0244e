// The shop's part of the start-up: the catalogue, the player class, the store and its purchase road,
// the ad hub, the shops' templates, and the seams of the lower subsystems that they answer.
#pragma once
#include "frame/manager_container.h"

namespace isle::shop {

// Adds the shop's managers as a group of the container and its ad hub beside it.
void InstallShop(frame::ManagerContainer& container);

}  // namespace isle::shop
