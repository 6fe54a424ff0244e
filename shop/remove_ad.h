// The full-screen ad gate and its remove-ads offer. Interstitials come only just before one of the
// gated panels opens, when the player's class allows them; once a UTC day the first gate that could
// show one shows the offer instead: one rewarded ad buys an ad-free period, or the gem shop a pack.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

// The offer's reports to the analytics (unset: nothing).
struct RemoveAdLinks {
    // FirebaseServiceController.LogRemoveAdsFull(action, firstShow), LogAdRemoveAdFull(level),
    // LogFirstAdsFull("has_fillrate" / "no_fillrate").
    std::function<void(const std::string& action, bool firstShow)> LogRemoveAdsFull;
    std::function<void(const std::string& level)> LogAdRemoveAdFull;
    std::function<void(const std::string& fill)> LogFirstAdsFull;
    static RemoveAdLinks& Get() { return engine::Runtime::Current().Get<RemoveAdLinks>(); }
};

class RemoveAdController : public engine::SceneSingleton<RemoveAdController>, public frame::IMessageHandle {
public:
    static constexpr const char* SHOW_FIRST_KEY = "remove_show_first";
    static constexpr const char* FIRST_SHOW_PANEL_KEY = "first_show_panel";
    static constexpr const char* START_REMOVE_AD_KEY = "start_remove_ad";
    static constexpr int STAMP_LEVEL = 7;

    engine::Ref<engine::GameObject> btnRemoveAd, btnStatus;
    int levelRequired = 0;

    bool IsAdFullActive();
    bool IsPopupFirst();
    void ShowBtn();
    void OnClickBtn();
    void Handle(const frame::Message& message) override;
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<RemoveAdController>(); }

protected:
    void OnRegistration() override;

private:
    bool subscribed_ = false;
};

class RemoveAdPanel : public frame::BasePopup<RemoveAdPanel> {
public:
    static constexpr const char* PLACEMENT = "remove_adsfull";

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> countDownText, cooldownText, suggestText, removedText, removeTodayText, textWatchAds;
    engine::Ref<engine::GameObject> btnClose, status, btnBuyIAP, btnWatchAd, btnConfirm, countdown, cooldownAdFull, showAds,
        panelNoti, popupNoti, background;
    int adsCooldown = 0, adsTimeStamp = 0, timeRemoveAds = 0;
    bool firstShow = false, hasVisitedShop = false;
    std::vector<std::function<void()>> onClosePopup;

    void Initialize() override;
    void ShowPanel(std::function<void()> onClose, bool adsFullActive);
    void OnClickClose();
    void OnClickWatchAds();
    void OnClickBuyIAP();
    void OnClickConfirm();
    void OnClickOkNoti();
    void OnClickCloseNoti();
    // The offer's period in hours, in its shortest form ("2", "1.5").
    std::string Hours() const;
    void SubscribeOnClose(std::function<void()> /*callback*/) {}
    // The gate's offer stands over the panel its tap opens, even one made after it.
    void LateUpdate() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void InitPanel(bool adsFullActive);
    void ResetView();
    void Close();
    void RunOnClose();
    engine::Task CooldownCountdown();
    engine::Task AdFreeCountdown();
    engine::TaskId countdownTask_ = 0;
};

// Fills the gate's seams of the buildings, the HUD, the settings and the world map, and the offer's
// template.
void InstallRemoveAds();

}  // namespace isle::shop
