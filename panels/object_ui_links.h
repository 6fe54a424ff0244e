// Fills the map objects' hooks into the HUD and world UI: the harvest bubble over a mineral, loot pile
// or ripe plot, the reward fly-outs and the HUD's gem button.
#pragma once

namespace isle::panels {

void InstallObjectUiLinks();

}  // namespace isle::panels
