// The UI layer's start-up: the component types scene and template documents may name, and the hooks of
// lower layers that the UI fills (the data layer's toast, the reward popup's fly-outs).
#pragma once

namespace isle::ui {

void RegisterUiComponents();
void InstallUiLinks();

}  // namespace isle::ui
