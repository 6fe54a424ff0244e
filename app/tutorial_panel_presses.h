// Fills the tutorial's panel presses with the panels that hold those buttons. The event pass, the
// random visit and the order board's tutorial delivery have no panel side yet and stay unset.
#pragma once

namespace isle::app {

void InstallTutorialPanelPresses();

}  // namespace isle::app
