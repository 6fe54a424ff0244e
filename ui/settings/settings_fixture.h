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

    SettingsFixture() {
        frame::InstallFrame(rt);
        data::InstallData(rt);
        world::InstallWorld(rt);
        InstallUi(rt);
        Start();
        uiRoot = engine::GameObject::Create("UIRoot");
        uiRoot->SetActive(false);
        uiRoot->AddComponent<engine::RectTransform>();
        uiRoot->AddComponent<engine::CanvasGroup>();
        uiRoot->AddComponent<UIHolder>()->popups = {Notify::TEMPLATE_KEY};  // the toast, as the islands list it
        uiRoot->SetActive(true);
        frame::UIHolder::Get().root = uiRoot;
        frame::UIHolder::Get().itemPropCanvasOverlay = engine::GameObject::Create("Overlay", uiRoot);
        PanelAvatar::AssignPrefab([](engine::GameObject* p) { return PanelAvatar::BuildTemplate(p, 4); });

        auto record = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
        auto& s = SettingsServices::Get();
        s.HasCurrentUser = [this] { return signedIn; };
        s.UserId = [this] { return userId; };
        s.LogOut = record("LogOut");
        s.OpenTransactionOverlay = record("OpenTransactionOverlay");
        s.ManualDataSync = record("ManualDataSync");
        s.LoginWithFaceBook = record("LoginWithFaceBook");
        s.LoginWithGoogle = record("LoginWithGoogle");
        s.LoginWithAppleIdAndFirebase = record("LoginWithAppleIdAndFirebase");
        s.DeleteAccount = record("DeleteAccount");
        s.LogInAppRating = [this](const std::string& r) { calls.push_back("LogInAppRating " + r); };
        s.LogAdsFullShow = [this](const std::string& p) { calls.push_back("LogAdsFullShow " + p); };
        s.FacebookProfilePicture = [this]() -> std::optional<engine::Sprite> {
            if (!facebookPhoto) return std::nullopt;
            return engine::Sprite{"fb_photo", {}};
        };
        s.isVisitorMode = [this] { return visiting; };
        s.GetVisitedFriendProfile = [this] { return visited; };
        s.GetVisitedUserId = [this] { return visitedUserId; };
        s.GetDisplayName = [this] {
            if (!visited) return std::string("Unknown User");
            return visited->username.empty() ? "Player" + visited->userId.substr(0, 6) : visited->username;
        };
        s.currentUserLikes = [this] { return likes; };
        s.GetFollowerCount = [this] { return followers; };
        s.GetVisitedFriendFollowerCount = [this] { return visitedFollowers; };
        s.FriendIconHasNotification = [this] { return friendNews; };
        s.MailBoxHasNotification = [this] { return mailNews; };
        s.OnClickAddGem = record("OnClickAddGem");

        auto& links = data::DataLinks::Get();
        links.isFullyAuthenticated = [this] { return fullyAuthenticated; };
        links.postData = [this](bool all, bool user) {
            calls.push_back(std::string("PostData ") + (all ? "true" : "false") + " " + (user ? "true" : "false"));
        };
        frame::ToviController::Get().setUserProperty = [this](int preset, const std::string& value) {
            calls.push_back("property " + std::to_string(preset) + " " + value);
        };
        for (auto t : {frame::QenMessageType::OnChangeName, frame::QenMessageType::OnChangeAvatar,
                       frame::QenMessageType::OnChangeLanguage})
            frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(t, &bus);
        bus.Take();
    }

    void Settle(float seconds = 1) { rt.StepFor(seconds, 0.05f); }
    // The toast on screen; empty while none shows.
    std::string ToastText() {
        Notify* n = Notify::Instance();
        return n && n->gameObject().activeSelf() && n->conten ? n->conten->text : std::string();
    }
    const Strings& opened() { return engine::LinkOpener::Get().opened(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    Strings Take() { return std::exchange(calls, {}); }
};

}  // namespace isle::ui::testing
