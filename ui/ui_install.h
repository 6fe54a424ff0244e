// The UI layer's part of the start-up: its component types, templates and scenes, the hooks of lower
// layers that the HUD and its popups answer, and the HUD's settings corner on every island.
#pragma once

#include "engine/runtime.h"

namespace isle::ui {

void InstallUi(engine::Runtime& rt);

}  // namespace isle::ui
