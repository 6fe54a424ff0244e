// The energy refill popup: gem-for-energy rows, a rewarded ad with its daily remainder, and the one free
// full refill the energy tutorial hands out.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

// What the popup calls of the ad hub and the analytics above the UI layer. Unset: no ad, no report.
struct EnergyPanelLinks {
    // AdsController.GetAdsSettingByName(placement).adsQuota and GetAdsCount(placement) (0 when unset).
    std::function<int(const std::string& placement)> GetAdsQuota, GetAdsCount;
    // AdsController.ShowVideoReward(onUserEarnedReward, onAdClosed).
    std::function<void(std::function<void()> onReward, std::function<void()> onClosed)> ShowVideoReward;
    // FirebaseServiceController.LogRefillEnergy(method).
    std::function<void(const std::string& method)> LogRefillEnergy;
    // The gem-for-energy pack rows of the shop, built under `parent`.
    std::function<void(engine::GameObject& parent)> BuildEnergyElements;
    // The free refill was taken in this run of the game.
    bool freeRefillTaken = false;
    static EnergyPanelLinks& Get() { return engine::Runtime::Current().Get<EnergyPanelLinks>(); }
};

class EnergyPanel : public frame::BasePopup<EnergyPanel>, public frame::IMessageHandle {
public:
    static constexpr const char* ENERGY = "ss_000";
    static constexpr const char* AD_PLACEMENT = "free_buy_energy";
    static constexpr const char* ENERGY_TUTORIAL = "tt_energy";
    static constexpr const char* ENERGY_DIALOG = "d_energy";

    engine::Ref<engine::GameObject> popup;
    std::string openClip = "sfx_popup";
    engine::Ref<engine::Text> textGem, textFreeEnergy, textAdsBuyEnergy, textAdsRemain;
    engine::Ref<engine::GameObject> freeEnergyBtn, adsBuyEnergyBtn;
    int count = 0;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;

    void Show(std::function<void()> onclosePopup = {});
    void OnClickClose();
    // Only while the energy tutorial runs, once per run.
    static bool CanTakeFreeEnergy();
    void OnClickFreeEnergy();
    void OnClickWatchAds();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void OnEarnReward();
    void RefreshAdButton();
    void RefreshAdsRemain();
    std::vector<std::function<void()>> onClose_;
};

}  // namespace isle::ui
