// The energy bank and the piggy bank: twin HUD icons that fill while energy (or gems) is spent and a
// popup that sells the bank's pack once it is full. One code over the twins' names and keys.
//
// Index: twins · icon · popup
#pragma once
#include <functional>
#include <string>

#include "data/config/config_records.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

// ---- twins ----------------------------------------------------------------------------------------

struct EnergyBankTwin {
    using Wrapper = data::DataWrapperEnergyBank;
    static constexpr const char* NAME = "energy_bank";  // configuration, pack and the popup name logged
    static constexpr const char* CURRENCY = "ss_000";
    static constexpr bool PIGGY = false;
};
struct PiggyTwin {
    using Wrapper = data::DataWrapperPiggy;
    static constexpr const char* NAME = "piggy_bank";
    static constexpr const char* CURRENCY = "ss_001";
    static constexpr bool PIGGY = true;
};

// "log_piggy_bank": the first-full event of either bank is logged once ever.
inline constexpr const char* LOG_PIGGY_BANK_KEY = "log_piggy_bank";

// The bank's configuration text (remote, else the shipped asset); a record with every field 0 when
// neither parses, logged.
data::PiggyBankData LoadBankConfig(const std::string& name);
// The fill of `count` spent: count / rate in single precision, halves to even, at least 1. A rate of 0
// or less counts as 1 (logged): the fill would be unbounded.
int CalculateBankFill(float rate, int count);

// ---- popup ----------------------------------------------------------------------------------------

template <class Twin>
class BankPanel : public frame::BasePopup<BankPanel<Twin>> {
public:
    engine::Ref<engine::GameObject> enableBtn, disableBtn, closeTut, popup, buyIAPBtn, saleIcon, gemIcon, tutPanel,
        countdown;
    engine::Ref<engine::Text> saleText, gemRewardText, progressText, desText, countdownTime, text1, text2, text3, text4;
    engine::Ref<engine::Slider> progressBar;
    int target = 0, lifeTime = 0;
    std::function<void()> onCompletePurchase;

    void Initialize() override;
    void Show(int currentProgress, int saleRate, std::function<void()> onBuyPack, int life);
    void OnClickClose();
    void OnCompletePurchase();
    void OnClickTut();
    void CloseTut();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<BankPanel>(); }

private:
    void Fill(int p, int s);
    engine::Task Countdown();
    engine::Task Tutorial();
    engine::TaskId countdown_ = 0, tutorial_ = 0;
    bool closing_ = false;
};

// ---- icon -----------------------------------------------------------------------------------------

template <class Twin>
class BankController : public engine::Component, public frame::IMessageHandle {
public:
    using Wrapper = typename Twin::Wrapper;

    engine::Ref<engine::Text> progressText, saleText;
    engine::Ref<engine::GameObject> notiIcon, piggyIcon, highlight;
    engine::Ref<engine::Slider> progressBar;
    int target = 0;
    bool isAnimActive = false, isPiggyMax = false;
    data::PiggyBankData dataConfig;
    int lifeTime = 0, cooldown = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
    void ShowPanel();
    void ResetPiggy();
    // The bank emptied by the grant of its pack, whether or not its icon is up.
    static void RecordPurchase();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<BankController>(); }

    // Shown on the HUD and filling.
    bool IsShown() const;

private:
    void Initialized();
    void UpdateProgress();
    void SetUpProgressText();
    void UpdateProgressContinously();
    void Reappear();
    void Subscribe(frame::QenMessageType type);
    void Unsubscribe(frame::QenMessageType type);
    void StopTasks();
    engine::Task Pulse();
    engine::Task FullCountdown();
    engine::Task CountUp(int from);
    engine::Task ReappearAfter(int seconds);
    engine::Task NudgeAfterFill();

    bool locked_ = true;
    bool subscribed_[4] = {false, false, false, false};  // OnConsumeItem, OnCompleteQuest, OnChangeLanguage, OnBuyIAP
    engine::TaskId pulse_ = 0, fullCountdown_ = 0, countUp_ = 0, reappear_ = 0, nudge_ = 0;
};

using EnergyBankController = BankController<EnergyBankTwin>;
using PiggyController = BankController<PiggyTwin>;
using EnergyBankPanel = BankPanel<EnergyBankTwin>;
using PiggyPanel = BankPanel<PiggyTwin>;

// Registers the icons' and popups' components for the scenes and templates that hold them.
void InstallBanks();

}  // namespace isle::shop
