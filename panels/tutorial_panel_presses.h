// Fills the tutorial's panel presses with the panels that hold those buttons. The event pass and the
// random visit have no panel side yet and stay unset.
#pragma once

namespace isle::panels {

void InstallTutorialPanelPresses();

}  // namespace isle::panels
