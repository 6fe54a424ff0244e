// The building panels' start-up: their popup templates, and the neighbour hooks that the code already
// built below the panels can fill (frame services, the island's building registry and the camera).
#pragma once

namespace isle::panels {

void InstallPanels();

}  // namespace isle::panels
