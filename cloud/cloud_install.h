// The start-up's part for the cloud service and the SDK facade: the hosted services' embedded stand-ins
// (unless a test put its own), and every seam of the lower subsystems that these two answer.
#pragma once
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace isle::cloud {

// Once, before the first scene loads.
void InstallCloud(engine::Runtime& rt);
// The cloud service and the SDK facade on the first scene's persistent service object.
void AddCloudServices(engine::GameObject& services);

}  // namespace isle::cloud
