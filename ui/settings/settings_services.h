// What the settings, profile, rename, avatar, privacy, rating, gift-code, language and sign-in panels
// call of the account code, the cloud service, the SDK facade, the social layer, the mailbox, the ad
// hub and the HUD, which come in later subsystems (or beside this one). Their owners fill these
// per-runtime hooks at start-up; tests fill recording fakes. An unset hook does nothing or answers the
// neutral value noted beside it. Calls the frame's and data layer's seams already hold
// (ToviController::SetUserProperties, DataLinks::isFullyAuthenticated, postData, GetPlayerClassifyLevel,
// NotifyShow, FirebaseServiceController::remoteValue) go through those.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "ui/user_profile_data.h"

namespace isle::ui {

// A successful gift-code answer: parallel arrays of item ids and counts.
struct GiftPack {
    std::vector<std::string> items;
    std::vector<int> amounts;
};

struct SettingsServices {
    // ---- account code and cloud service (FirebaseServiceController, AccountTransactionController)
    std::function<bool()> HasCurrentUser;     // a cloud user is signed in (false)
    std::function<std::string()> UserId;      // FirebaseServiceController.UserId ("Not_Logged_In_Device")
    std::function<void()> LogOut;             // AccountTransactionController.LogOut()
    std::function<void()> OpenTransactionOverlay;
    std::function<void()> ManualDataSync;
    std::function<void()> LoginWithFaceBook;              // FacebookController
    std::function<void()> LoginWithGoogle;                // GoogleSignInController
    std::function<void()> LoginWithAppleIdAndFirebase;    // AppleSignInController
    std::function<void()> DeleteAccount;                  // FirebaseServiceController.DeleteAccount()
    std::function<void(const std::string& rating)> LogInAppRating;
    std::function<void(const std::string& placement)> LogAdsFullShow;
    // FacebookController / GoogleSignInController.ProfilePicture: present only after that sign-in (none).
    std::function<std::optional<engine::Sprite>()> FacebookProfilePicture, GoogleProfilePicture;
    std::optional<engine::Sprite> SocialPhoto() const;  // Facebook's, else Google's

    // ---- SDK facade (ToviController)
    using RedeemSuccess = std::function<void(const GiftPack&)>;
    using RedeemFailure = std::function<void(const std::string& message)>;
    std::function<void(const std::string& code, RedeemSuccess, RedeemFailure)> RedeemGiftCode;  // no answer

    // ---- social layer (FollowController, FriendIcon) and mailbox (MailBoxController)
    std::function<bool()> isVisitorMode;                             // false
    std::function<std::optional<UserProfileData>()> GetVisitedFriendProfile;
    std::function<std::string()> GetVisitedUserId;                   // GetVisitedUserInfo()[0]
    std::function<std::string()> GetDisplayName;
    std::function<int()> currentUserLikes;
    std::function<int()> GetFollowerCount, GetVisitedFriendFollowerCount;
    std::function<bool()> FriendIconHasNotification, MailBoxHasNotification;
    engine::Event<> OnFollowDataUpdated;              // the social layer fires it after a follow or like
    engine::Event<bool> OnNotificationStateChanged;   // the friends icon fires it

    // ---- ad hub (RemoveAdController, AdsController)
    std::function<bool()> IsAdFullActive, IsPopupFirst;
    std::function<void(std::function<void()> onClose)> ShowRemoveAdPanel;
    std::function<void()> ShowRemoveAdButton;
    std::function<void(std::function<void()> onShown)> ShowInterstitial;

    // ---- quest list (QuestPanel; the HUD below it is reached directly)
    std::function<void()> QuestPanelHide, QuestPanelShow;
    std::function<void()> OnClickAddGem;  // the gem shop

    static SettingsServices& Get() { return engine::Runtime::Current().Get<SettingsServices>(); }

    // Calls that answer a value, with their neutral answers.
    static bool Ask(const std::function<bool()>& f) { return f && f(); }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    std::string CloudUserId() const;
    bool Visiting() const { return Ask(isVisitorMode); }
};

}  // namespace isle::ui
