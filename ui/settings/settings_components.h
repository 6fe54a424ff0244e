// Start-up of the settings family: the panels' templates and the type names of its scene components.
#pragma once

namespace isle::ui {

// Assigns each panel of the family its template (the reward popup's is the frame's).
void AssignSettingsTemplates();
// "SettingArea", "SetAvatar", "RateUsController", "HideOnOpenTut" for scene and template documents.
void RegisterSettingsComponents();

}  // namespace isle::ui
