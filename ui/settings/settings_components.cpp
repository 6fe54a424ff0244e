/*
 * Ties the settings panels and scene components to the engine by handing over a builder for each
 * panel and a type name for each component. The two functions are independent of each other and
 * keep no state here. A new panel or component of this family needs its own line in the matching
 * function.
 */
#include "ui/settings/settings_components.h"

#include "engine/scene.h"
#include "ui/settings/avatar_panel.h"
#include "ui/settings/gift_code_panel.h"
#include "ui/settings/language_panel.h"
#include "ui/settings/login_panel.h"
#include "ui/settings/privacy_setting.h"
#include "ui/settings/profile_panel.h"
#include "ui/settings/rate_panel.h"
#include "ui/settings/rename_panel.h"
#include "ui/settings/setting_area.h"
#include "ui/settings/setting_panel.h"

namespace isle::ui {

void AssignSettingsTemplates() {
    SettingPanel::AssignPrefab(&SettingPanel::BuildTemplate);
    ProfilePanel::AssignPrefab(&ProfilePanel::BuildTemplate);
    RenamePanel::AssignPrefab(&RenamePanel::BuildTemplate);
    // Wrapped in a lambda because this BuildTemplate takes a further argument with a default, and
    // a plain function pointer would not carry that default.
    PanelAvatar::AssignPrefab([](engine::GameObject* parent) { return PanelAvatar::BuildTemplate(parent); });
    PrivacySetting::AssignPrefab(&PrivacySetting::BuildTemplate);
    RatePanel::AssignPrefab(&RatePanel::BuildTemplate);
    GoodRatePanel::AssignPrefab(&GoodRatePanel::BuildTemplate);
    FeedbackPanel::AssignPrefab(&FeedbackPanel::BuildTemplate);
    GiftCodePanel::AssignPrefab(&GiftCodePanel::BuildTemplate);
    LanguagePanel::AssignPrefab(&LanguagePanel::BuildTemplate);
    LoginPanel::AssignPrefab(&LoginPanel::BuildTemplate);
}

void RegisterSettingsComponents() {
    using engine::ComponentRegistry;
    // The string is what documents refer to, so renaming the class must not change it.
    ComponentRegistry::Register<SettingArea>("SettingArea");
    ComponentRegistry::Register<SetAvatar>("SetAvatar");
    ComponentRegistry::Register<RateUsController>("RateUsController");
    ComponentRegistry::Register<HideOnOpenTut>("HideOnOpenTut");
}

}  // namespace isle::ui
