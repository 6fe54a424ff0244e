// The world's part of the start-up: the island map's component types, and the frame's hooks that the
// map answers (the grid's cells, the camera's overlay position, the ad minerals' rules).
#pragma once

#include "engine/runtime.h"

namespace isle::world {

void InstallWorld(engine::Runtime& rt);

}  // namespace isle::world
