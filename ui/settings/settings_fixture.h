// Test fixture of the settings family: the player's data wrappers, a UI root holding every panel's
// template, and recording fakes behind the account, SDK, social, mailbox, ad-hub and HUD seams.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "engine/link_opener.h"
#include "engine/ui_widgets.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/popup/popup_gift.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"
#include "ui/settings/avatar_panel.h"
#include "ui/settings/gift_code_panel.h"
#include "ui/settings/language_panel.h"
#include "ui/settings/login_panel.h"
#include "ui/settings/privacy_setting.h"
#include "ui/settings/profile_panel.h"
#include "ui/settings/rate_panel.h"
#include "ui/settings/rename_panel.h"
#include "ui/settings/setting_panel.h"
#include "ui/settings/settings_components.h"
#include "ui/settings/settings_services.h"
#include "ui/ui_install.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "world/world_install.h"
#include "data/data_install.h"
#include "frame/frame_install.h"

namespace isle::ui::testing {

struct SettingsFixture : data::testing::StateWrapperFixture {
    using Strings = std::vector<std::string>;
    Strings calls;  // every fake's calls, in order
    engine::GameObject* uiRoot = nullptr;
    bool signedIn = false, fullyAuthenticated = false, visiting = false;
    std::string userId;
    std::optional<UserProfileData> visited;
    std::string visitedUserId;
    bool mailNews = false, friendNews = false;
    bool facebookPhoto = false;
    int likes = 0, followers = 0, visitedFollowers = 0;

    SettingsFixture();

    void Settle(float seconds = 1) { rt.StepFor(seconds, 0.05f); }
    // The toast on screen; empty while none shows.
    std::string ToastText();
    const Strings& opened() { return engine::LinkOpener::Get().opened(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    Strings Take() { return std::exchange(calls, {}); }
};

}  // namespace isle::ui::testing
