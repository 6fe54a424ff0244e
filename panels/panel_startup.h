// The panels' part of the start-up: the building panels' popup templates, and the hooks of the layers
// below that the panels answer or join (frame services, the island's building registry and camera, the
// HUD's popups, the quests' build shop and hints, the characters).
#pragma once

namespace isle::panels {

void InstallPanels();

// The joins across the layers below, part of InstallPanels.
void InstallPanelJoins();

}  // namespace isle::panels
