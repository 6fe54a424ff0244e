// The game's wiring of every layer up to the panels, lowest first: the part of the start-up that the
// game and the fixtures of the layers' tests share.
#pragma once

#include "engine/runtime.h"

namespace isle::panels {

void InstallLayers(engine::Runtime& rt);

}  // namespace isle::panels
