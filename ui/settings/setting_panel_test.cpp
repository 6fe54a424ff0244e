// The side menu and the settings hub: the menu's start and slide, the news dot, the ad before the
// panel, sign-in areas, log-out, sync and the version label.
#include "ui/settings/setting_panel.h"

#include "frame/player_pref_controller.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/setting_area.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

// Open() settles for a second so that the opening motion has ended before a test looks at the
// panel.
struct SettingsTest : testing::SettingsFixture {
    SettingPanel* Open() {
        auto* panel = SettingPanel::Instance();
        panel->Show();
        Settle();
        return panel;
    }
};

TEST_F(SettingsTest, SideMenuStartsClosedAfterEveryEnableAndTheArrowSlidesIt) {
    auto* area = SettingArea::Build(uiRoot);
    // The second round begins by disabling and enabling a menu that was left open, so it checks
    // that enabling resets the flag, the position and the arrow.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(area->isScroll);
        EXPECT_FLOAT_EQ(area->bgSetting->transform().localPosition.x, SettingArea::CLOSED_X);
        EXPECT_FLOAT_EQ(area->arrowIcon->transform().localRotationZ, 180);
        area->OnClickArrow();
        Settle(0.3f);
        EXPECT_TRUE(area->isScroll);
        EXPECT_FLOAT_EQ(area->bgSetting->transform().localPosition.x, SettingArea::OPEN_X);
        EXPECT_NEAR(area->arrowIcon->transform().localRotationZ, 0, 0.01);
        area->gameObject().SetActive(false);
        area->gameObject().SetActive(true);
    }
    // Two clicks with no frame between them: the second must override the slide the first began,
    // leaving the menu closed.
    area->OnClickArrow();
    area->OnClickArrow();
    Settle(0.3f);
    EXPECT_FLOAT_EQ(area->bgSetting->transform().localPosition.x, SettingArea::CLOSED_X);
}

// The friends icon reports through an event and the mailbox is asked at intervals, so the two
// halves of the dot change at different speeds.
TEST_F(SettingsTest, DotShowsWhileEitherSourceHasNewsAndGoesWithinHalfASecondOfTheMailBeingRead) {
    // Set before the menu is built, so the dot has to be right from the start without any waiting.
    mailNews = true;
    auto* area = SettingArea::Build(uiRoot);
    EXPECT_TRUE(Shown(area->noti));
    SettingsServices::Get().OnNotificationStateChanged.Invoke(true);
    mailNews = false;
    // Just over the half-second interval, so the mailbox has been asked again at least once.
    Settle(0.55f);
    EXPECT_TRUE(Shown(area->noti));  // the friends icon still has news
    // No settling afterwards: the event must clear the dot at once, the mail having already been
    // seen as read.
    SettingsServices::Get().OnNotificationStateChanged.Invoke(false);
    EXPECT_FALSE(Shown(area->noti));
    mailNews = true;
    Settle(0.55f);
    EXPECT_TRUE(Shown(area->noti));
    mailNews = false;
    Settle(0.55f);
    EXPECT_FALSE(Shown(area->noti));
    // Disabled, it hears neither source.
    area->gameObject().SetActive(false);
    SettingsServices::Get().OnNotificationStateChanged.Invoke(true);
    // The flag keeps the false from the last event it heard, which shows that the true just sent
    // did not arrive.
    EXPECT_FALSE(area->previousFriendNotification);
}

TEST_F(SettingsTest, WithAnInterstitialDueTheAdOrOfferComesFirstAndThePanelStillOpens) {
    auto& s = SettingsServices::Get();
    bool popupFirst = false;
    // Holds the offer's close callback so that the test, not the fake, decides when the offer
    // closes.
    std::function<void()> closeOffer;
    s.IsAdFullActive = [] { return true; };
    // Captured by reference, so flipping the local variable changes the route of the next click.
    s.IsPopupFirst = [&] { return popupFirst; };
    s.ShowInterstitial = [this](std::function<void()> shown) {
        calls.push_back("ShowInterstitial");
        // Answers at once, as if the ad had appeared, which is why LogAdsFullShow follows in the
        // same click.
        shown();
    };
    s.ShowRemoveAdPanel = [&](std::function<void()> onClose) {
        calls.push_back("ShowRemoveAdPanel");
        closeOffer = std::move(onClose);
    };
    s.ShowRemoveAdButton = [this] { calls.push_back("ShowRemoveAdButton"); };
    auto* area = SettingArea::Build(uiRoot);

    area->OnClickSetting();
    EXPECT_EQ(Take(), (Strings{"ShowInterstitial", "LogAdsFullShow setting"}));
    EXPECT_TRUE(SettingPanel::Instance()->IsOpen());

    popupFirst = true;
    area->OnClickSetting();
    EXPECT_EQ(Take(), (Strings{"ShowRemoveAdPanel", "ShowRemoveAdButton"}));
    // The offer opens on the UI root, which stays shown, and so does it after the offer closes.
    auto* group = uiRoot->GetComponent<engine::CanvasGroup>();
    // A root without a CanvasGroup counts as fully visible.
    EXPECT_FLOAT_EQ(group ? group->alpha : 1, 1);
    if (closeOffer) closeOffer();
    EXPECT_FLOAT_EQ(group ? group->alpha : 1, 1);
    EXPECT_TRUE(SettingPanel::Instance()->IsOpen());
}

TEST_F(SettingsTest, SignedOutPlayersSeeTheSignInAreaAndNeverTheSyncButton) {
    // Asking for the button while signed out shows that the preference alone is not enough.
    rt.prefs().SetInt(SettingPanel::NEED_SYNC_BUTTON_KEY, 1);
    auto* panel = Open();
    EXPECT_TRUE(Shown(panel->signInArea));
    EXPECT_FALSE(Shown(panel->btnLogout));
    EXPECT_FALSE(Shown(panel->btnSyncData));
    EXPECT_FALSE(Shown(panel->btnSignInApple));
    // Calls the handler behind the hidden button; it must return before it reaches any hook.
    panel->OnClickSyncData();
    EXPECT_TRUE(Take().empty());

    signedIn = true;
    // A second Show() without closing is enough to pick up the new sign-in state.
    panel->Show();
    EXPECT_FALSE(Shown(panel->signInArea));
    EXPECT_TRUE(Shown(panel->btnLogout));
    EXPECT_TRUE(Shown(panel->btnSyncData));
    rt.prefs().SetInt(SettingPanel::NEED_SYNC_BUTTON_KEY, 0);
    panel->UpdateSyncButtonVisibility();
    EXPECT_FALSE(Shown(panel->btnSyncData));
    // The handler checks only the sign-in, not the preference, so it still runs with the button
    // hidden. The expected order puts the overlay before the sync.
    panel->OnClickSyncData();
    EXPECT_EQ(Take(), (Strings{"OpenTransactionOverlay", "ManualDataSync"}));
}

TEST_F(SettingsTest, LogOutPushesOnlyWhenFullySignedInAndSignsOutHalfASecondLater) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        signedIn = true;
        fullyAuthenticated = full;
        auto* panel = Open();
        panel->OnClickLogout();
        // The push is recorded within the click itself. Take() also empties the list, so the later
        // checks see only what follows.
        EXPECT_EQ(Take(), full ? Strings{"PostData true true"} : Strings{});
        // The fake still says signed in here, so these three checks prove that log-out switches
        // the buttons without asking.
        EXPECT_TRUE(Shown(panel->signInArea));
        EXPECT_FALSE(Shown(panel->btnLogout));
        EXPECT_FALSE(Shown(panel->btnSyncData));
        // 0.4 s is short of LOGOUT_DELAY; the further 0.2 s makes 0.6 s and passes it.
        Settle(0.4f);
        EXPECT_TRUE(Take().empty());
        Settle(0.2f);
        EXPECT_EQ(Take(), Strings{"LogOut"});
    }
}

TEST_F(SettingsTest, VersionReadsVersionTClassAndTheIdIsCopied) {
    // Version, purchase and device id are all set before Open(), because Show() reads them once
    // per opening. Only the "version" field reaches the label.
    rt.assets().Set("build_version", R"({"updateType":0,"message":"","version":"1.4.2"})");
    // One purchase, below every money bound: the third class.
    prices["pack_small"] = 1.99f;
    data::DataWrapperIAP::BuyIAP("pack_small");
    rt.device().deviceUniqueIdentifier = "dev-42";
    auto* panel = Open();
    // "1.4.2" from the asset, then "t3" for the third class.
    EXPECT_EQ(panel->textVersion->text, "1.4.2t3");
    EXPECT_EQ(panel->textId->text, "dev-42");
    panel->OnClickCopy();
    EXPECT_EQ(engine::LinkOpener::Get().clipboard(), "dev-42");
    EXPECT_EQ(ToastText(), frame::GameUtils::GetTranslateText("device_id_copied"));
}

TEST_F(SettingsTest, NotificationSwitchFlipsItsPreferenceAndMark) {
    auto* panel = Open();
    // Nothing has been stored yet, so this also checks that notifications start switched on.
    EXPECT_FALSE(Shown(panel->slashNoti));
    panel->OnClickNoti();
    EXPECT_FALSE(frame::PlayerPrefController::Notification());
    EXPECT_TRUE(Shown(panel->slashNoti));
    panel->OnClickNoti();
    EXPECT_TRUE(frame::PlayerPrefController::Notification());
    EXPECT_FALSE(Shown(panel->slashNoti));
}

TEST_F(SettingsTest, ProviderButtonsSignInAndCloseAndAppleNeverShows) {
    auto* login = LoginPanel::Instance();
    // Switched on by hand first, so that the check below proves Show() hides it.
    login->btnSignInApple->SetActive(true);
    login->Show();
    EXPECT_FALSE(Shown(login->btnSignInApple));
    login->OnClickSignInGG();
    Settle();
    EXPECT_FALSE(login->IsOpen());
    auto* panel = Open();
    panel->OnClickLogin();
    Settle();
    // The settings hand over to the sign-in panel: one has opened and the other has closed by the
    // time the motion settles.
    EXPECT_TRUE(login->IsOpen());
    EXPECT_FALSE(panel->IsOpen());
    login->OnClickSignInFB();
    // One list for both panels' clicks: Google was pressed before the reopening and Facebook after
    // it.
    EXPECT_EQ(Take(), (Strings{"LoginWithGoogle", "LoginWithFaceBook"}));
}

TEST_F(SettingsTest, TheHudAndTheQuestListStepAsideWhileThePanelIsOpen) {
    auto* hud = UIPlay::BuildTemplate(uiRoot)->GetComponent<UIPlay>();
    auto& s = SettingsServices::Get();
    // The fixture leaves these two hooks unset, so opening a panel adds nothing to the recorded
    // calls in the other tests.
    s.QuestPanelHide = [this] { calls.push_back("QuestPanel.Hide"); };
    s.QuestPanelShow = [this] { calls.push_back("QuestPanel.Show"); };
    // Lets the HUD reach its resting state, so the drop to 0 below is caused by the panel.
    Settle();
    ASSERT_FLOAT_EQ(hud->canvasGroup->alpha, 1);

    auto* panel = Open();
    EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 0);
    EXPECT_EQ(Take(), (Strings{"QuestPanel.Hide"}));
    panel->OnClickClose();
    Settle();
    EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
    EXPECT_EQ(Take(), (Strings{"QuestPanel.Show"}));
}

}  // namespace
}  // namespace isle::ui
