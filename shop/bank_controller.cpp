// The twin banks' icon and popup.
#include "shop/bank_controller.h"

#include <algorithm>
#include <cmath>

#include "data/config/config_loader.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "shop/custom_pack.h"
#include "shop/sale_collection.h"
#include "shop/shop_links.h"
#include "ui/fly/item_prop.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"
#include "world/seams/building_panel_services.h"

namespace isle::shop {
namespace {
using frame::QenMessageType;
constexpr const char* LOG = "PiggyBank";
constexpr QenMessageType TYPES[4] = {QenMessageType::OnConsumeItem, QenMessageType::OnCompleteQuest,
                                     QenMessageType::OnChangeLanguage, QenMessageType::OnBuyIAP};

int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->SetText(s);
}
void SetSlider(const engine::Ref<engine::Slider>& s, int v, int target) {
    if (auto* slider = s.get()) slider->SetNormalizedValue(target > 0 ? static_cast<float>(v) / static_cast<float>(target) : 1.0f);
}
// Writes the life time left of a full bank every second, the first at once; ends a second after it has
// shown 0 or less.
engine::Task LifeCountdown(engine::Ref<engine::Text> text, std::function<int()> fullTimeStamp, int lifeTime) {
    for (;;) {
        const int remaining = fullTimeStamp() + lifeTime - Now();
        SetText(text, frame::Utils::FormatTimeSingle(remaining));
        co_await engine::WaitRealtime{1};
        if (remaining <= 0) co_return;
    }
}
void Stop(engine::Component& owner, engine::TaskId& id) {
    if (id) owner.StopCoroutine(id);
    id = 0;
}
}  // namespace

data::PiggyBankData LoadBankConfig(const std::string& name) {
    data::PiggyBankData config;
    auto& cloud = frame::FirebaseServiceController::Get();
    const std::string text = (name == "energy_bank" ? cloud.GetEnergyBankData() : cloud.GetPiggyBankData()).value_or("");
    if (text.empty() || !data::ReadTableObject(text, config, name)) {
        engine::Log::Error(LOG, "no usable configuration \"" + name + "\"; the bank stays locked");
        return {};
    }
    return config;
}

int CalculateBankFill(float rate, int count) {
    if (rate <= 0) {
        engine::Log::Error(LOG, "a bank rate of " + std::to_string(rate) + " counts as 1");
        rate = 1;
    }
    const float q = static_cast<float>(count) / rate;
    return std::max(1, static_cast<int>(std::nearbyint(q)));
}

// ---- icon -----------------------------------------------------------------------------------------

template <class Twin>
void BankController<Twin>::Awake() {
    engine::GameObject& self = this->gameObject();
    ui::BindPart(self, "icon", piggyIcon);
    ui::BindPart(self, "icon/progressText", progressText);
    ui::BindPart(self, "icon/saleText", saleText);
    ui::BindPart(self, "icon/noti", notiIcon);
    ui::BindPart(self, "icon/highlight", highlight);
    ui::BindPart(self, "icon/progressBar", progressBar);
    if (auto* button = ui::FindPart<engine::Button>(self, "icon"))
        button->onClick.AddListener(ui::OnPanel(this, &BankController::ShowPanel));
    ui::SetShown(piggyIcon, false);
}

template <class Twin>
bool BankController<Twin>::IsShown() const {
    return piggyIcon && piggyIcon->activeSelf();
}

template <class Twin>
void BankController<Twin>::Subscribe(QenMessageType type) {
    for (int i = 0; i < 4; ++i)
        if (TYPES[i] == type && !subscribed_[i])
            if (auto* bus = Bus()) {
                bus->AddSubscriber(type, this);
                subscribed_[i] = true;
            }
}

template <class Twin>
void BankController<Twin>::Unsubscribe(QenMessageType type) {
    for (int i = 0; i < 4; ++i)
        if (TYPES[i] == type && subscribed_[i]) {
            if (auto* bus = Bus()) bus->RemoveSubscriber(type, this);
            subscribed_[i] = false;
        }
}

template <class Twin>
void BankController<Twin>::StopTasks() {
    for (auto* id : {&pulse_, &fullCountdown_, &countUp_, &reappear_, &nudge_}) Stop(*this, *id);
    isAnimActive = false;
    if (auto* icon = piggyIcon.get()) {
        engine::Tweens::Kill(icon);
        icon->transform().localScale = {1, 1, 1};
    }
}

template <class Twin>
void BankController<Twin>::OnEnable() {
    Subscribe(QenMessageType::OnChangeLanguage);
    Subscribe(QenMessageType::OnBuyIAP);
    dataConfig = LoadBankConfig(Twin::NAME);
    lifeTime = dataConfig.lifeTime;
    cooldown = dataConfig.cooldownTime;
    if (dataConfig.questId.empty() || !data::DataWrapperQuest::IsQuestCompleted(dataConfig.questId)) {
        ui::SetShown(piggyIcon, false);
        locked_ = true;
        Subscribe(QenMessageType::OnCompleteQuest);
        return;
    }
    locked_ = false;
    Wrapper::InitPiggyBank();
    const int r = Wrapper::GetPiggyHideTimeStamp() + cooldown - Now();
    if (Wrapper::GetPiggyHideTimeStamp() != 0 && r > 0) {
        ui::SetShown(piggyIcon, false);
        reappear_ = this->StartCoroutine(ReappearAfter(r));
        return;
    }
    Reappear();
}

template <class Twin>
void BankController<Twin>::OnDisable() {
    for (auto type : TYPES) Unsubscribe(type);
    StopTasks();
}

// Shows the icon filling; a bank whose target is still 0 (no pack to set it) stays hidden.
template <class Twin>
void BankController<Twin>::Reappear() {
    target = Wrapper::GetPiggyTarget();
    if (target <= 0) {
        engine::Log::Error(LOG, std::string("no target for ") + Twin::NAME + " (its pack is missing); the bank stays hidden");
        ui::SetShown(piggyIcon, false);
        return;
    }
    if (Wrapper::GetPiggyHideTimeStamp() != 0 && Wrapper::GetPiggyHideTimeStamp() + cooldown <= Now())
        Wrapper::SetPiggyHideTimeStamp(0);
    ui::SetShown(piggyIcon, true);
    Initialized();
    UpdateProgress();
    Subscribe(QenMessageType::OnConsumeItem);
}

// The wait is counted on the clock from the stamp, as a restart counts it.
template <class Twin>
engine::Task BankController<Twin>::ReappearAfter(int seconds) {
    const int at = Now() + seconds;
    co_await engine::WaitUntil{[at] { return Now() >= at; }};
    reappear_ = 0;
    Wrapper::SetPiggyHideTimeStamp(0);
    Reappear();
}

template <class Twin>
void BankController<Twin>::Initialized() {
    const bool full = Wrapper::HasPiggyMax();
    ui::SetShown(notiIcon, full);
    SetText(saleText, std::to_string(dataConfig.saleRate) + "%");
    if (!full) StopTasks();
    else if (!isAnimActive) {
        pulse_ = this->StartCoroutine(Pulse());
        isAnimActive = true;
    }
    ui::SetShown(highlight, full);
}

template <class Twin>
engine::Task BankController<Twin>::Pulse() {
    for (;;) {
        if (auto* icon = piggyIcon.get()) engine::Tweens::Scale(*icon, 1.1f, 0.5f);
        co_await engine::WaitSeconds{0.5f};
        if (auto* icon = piggyIcon.get()) engine::Tweens::Scale(*icon, 1.0f, 0.5f);
        co_await engine::WaitSeconds{0.5f};
        co_await engine::WaitSeconds{1.0f};
    }
}

template <class Twin>
void BankController<Twin>::UpdateProgress() {
    const int progress = Wrapper::PiggyProgress();
    if (Wrapper::HasPiggyMax()) SetUpProgressText();
    else SetText(progressText, std::to_string(progress) + "/" + std::to_string(target));
    SetSlider(progressBar, progress, target);
}

template <class Twin>
void BankController<Twin>::SetUpProgressText() {
    Stop(*this, fullCountdown_);
    if (dataConfig.lifeTime != 0) fullCountdown_ = this->StartCoroutine(FullCountdown());
    else SetText(progressText, frame::GameUtils::GetTranslateText("Max"));
    isPiggyMax = true;
}

template <class Twin>
engine::Task BankController<Twin>::FullCountdown() {
    co_await LifeCountdown(progressText, &Wrapper::GetPiggyFullTimeStamp, lifeTime);
    fullCountdown_ = 0;
    ResetPiggy();
}

template <class Twin>
void BankController<Twin>::Handle(const frame::Message& message) {
    switch (message.type) {
    case QenMessageType::OnChangeLanguage:
        if (IsShown() && Wrapper::HasPiggyMax()) SetUpProgressText();
        return;
    case QenMessageType::OnCompleteQuest:
        if (!locked_ || message.GetOr<std::string>(0, "") != dataConfig.questId) return;
        locked_ = false;
        Unsubscribe(QenMessageType::OnCompleteQuest);
        target = Wrapper::GetPiggyTarget();
        if (target <= 0) {
            Reappear();  // logs and stays hidden
            return;
        }
        Initialized();
        UpdateProgress();
        ui::SetShown(piggyIcon, true);
        ui::SetShown(notiIcon, true);
        Subscribe(QenMessageType::OnConsumeItem);
        Save();
        return;
    case QenMessageType::OnBuyIAP:
        // The grant emptied the bank (OfferGrants); the icon goes as ResetPiggy hides it.
        if (!locked_ && message.GetOr<std::string>(0, "") == Twin::NAME) ResetPiggy();
        return;
    case QenMessageType::OnConsumeItem: break;
    default: return;
    }
    if (message.GetOr<std::string>(0, "") != Twin::CURRENCY) return;
    const int amount = message.GetOr<int>(1, 0);
    if (amount == 0) return;
    const int gain = CalculateBankFill(Twin::PIGGY ? dataConfig.gemRate : dataConfig.energyRate, amount);
    Wrapper::SetPiggyProgress(std::clamp(Wrapper::PiggyProgress() + gain, 0, target));
    const bool full = Wrapper::HasPiggyMax();
    auto& prefs = engine::Runtime::Current().prefs();
    if (full && prefs.GetInt(LOG_PIGGY_BANK_KEY, 0) == 0) {
        if (auto& log = ShopLinks::Get().LogPiggyBank) log(std::to_string(data::DataWrapperInfo::Level()));
        prefs.SetInt(LOG_PIGGY_BANK_KEY, 1);
    }
    const bool crafting = Twin::PIGGY && world::BuildingPanelServices::Get().CraftingUIIsOpen();
    if (!isPiggyMax && !crafting && piggyIcon)
        ui::ItemProp::Spawn(Twin::CURRENCY, gain, engine::Input::Current().pointerPosition(), piggyIcon.get(), true,
                            ui::ItemProp::FLIGHT_SECONDS);
    if (full && Wrapper::GetPiggyFullTimeStamp() == 0) Wrapper::SetPiggyFullTimeStamp(Now());
    Initialized();
    UpdateProgressContinously();
    Stop(*this, nudge_);
    nudge_ = this->StartCoroutine(NudgeAfterFill());
    Save();
}

template <class Twin>
engine::Task BankController<Twin>::NudgeAfterFill() {
    co_await engine::WaitRealtime{1};
    nudge_ = 0;
    if (isPiggyMax || !piggyIcon) co_return;
    engine::GameObject& icon = *piggyIcon;
    engine::Tweens::Scale(icon, 1.2f, 0.2f).OnComplete([ref = engine::Ref<engine::GameObject>(&icon)] {
        if (auto* go = ref.get()) engine::Tweens::Scale(*go, 1.0f, 0.2f);
    });
}

template <class Twin>
void BankController<Twin>::UpdateProgressContinously() {
    if (isPiggyMax) return;
    Stop(*this, countUp_);
    const std::string shownText = progressText ? progressText->text : std::string();
    const int shown = std::atoi(shownText.substr(0, shownText.find('/')).c_str());
    const int progress = Wrapper::PiggyProgress();
    if (shown < progress) {
        countUp_ = this->StartCoroutine(CountUp(shown));
        return;
    }
    SetText(progressText, std::to_string(progress) + "/" + std::to_string(target));
    SetSlider(progressBar, progress, target);
    if (Wrapper::HasPiggyMax()) SetUpProgressText();
}

template <class Twin>
engine::Task BankController<Twin>::CountUp(int from) {
    co_await engine::WaitRealtime{1};
    const int to = Wrapper::PiggyProgress();
    const float seconds = std::min(static_cast<float>(to - from) * 0.1f, 3.0f);
    float elapsed = 0;
    for (int v = from;;) {
        co_await engine::NextFrame{};
        elapsed += engine::Runtime::Current().time().unscaledDeltaTime;
        const float t = seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f;
        v = from + static_cast<int>(static_cast<float>(to - from) * t);
        SetText(progressText, std::to_string(v) + "/" + std::to_string(target));
        SetSlider(progressBar, v, target);
        ui::SetShown(highlight, v >= target);
        if (v >= target) {
            countUp_ = 0;
            SetUpProgressText();
            ShowPanel();
            co_return;
        }
        if (t >= 1) break;
    }
    countUp_ = 0;
}

template <class Twin>
void BankController<Twin>::ShowPanel() {
    if (target <= 0) return;
    if (auto* panel = BankPanel<Twin>::Instance()) {
        engine::Ref<BankController> self(this);
        panel->Show(Wrapper::PiggyProgress(), dataConfig.saleRate, [self] {
            if (self) self->ResetPiggy();
        }, lifeTime);
    }
    ui::SetShown(notiIcon, Wrapper::HasPiggyMax());
}

template <class Twin>
void BankController<Twin>::RecordPurchase() {
    Wrapper::SetPiggyFullTimeStamp(0);
    // Hidden for its cooldown, as ResetPiggy hides the icon; without one it comes back at once.
    Wrapper::SetPiggyHideTimeStamp(LoadBankConfig(Twin::NAME).cooldownTime != 0 ? Now() : 0);
    Wrapper::SetPiggyProgress(0);
}

template <class Twin>
void BankController<Twin>::ResetPiggy() {
    Wrapper::SetPiggyFullTimeStamp(0);
    Wrapper::SetPiggyHideTimeStamp(Now());
    Wrapper::SetPiggyProgress(0);
    isPiggyMax = false;
    ui::SetShown(highlight, false);
    StopTasks();
    ui::SetShown(piggyIcon, false);
    Unsubscribe(QenMessageType::OnConsumeItem);
    if (cooldown != 0) reappear_ = this->StartCoroutine(ReappearAfter(cooldown));
    else {
        Wrapper::SetPiggyHideTimeStamp(0);
        Reappear();
    }
    Save();
}

// ---- popup ----------------------------------------------------------------------------------------

template <class Twin>
void BankPanel<Twin>::Initialize() {
    engine::GameObject& self = this->gameObject();
    ui::BindPart(self, "popup", popup);
    ui::BindPart(self, "popup/btnBuyBank/enableBtn", enableBtn);
    ui::BindPart(self, "popup/btnBuyBank/disableBtn", disableBtn);
    ui::BindPart(self, "popup/btnBuyBank", buyIAPBtn);
    ui::BindPart(self, "popup/saleIcon", saleIcon);
    ui::BindPart(self, "popup/gemIcon", gemIcon);
    ui::BindPart(self, "popup/countdown", countdown);
    ui::BindPart(self, "popup/countdown/countdownTime", countdownTime);
    ui::BindPart(self, "popup/saleText", saleText);
    ui::BindPart(self, "popup/gemRewardText", gemRewardText);
    ui::BindPart(self, "popup/progressText", progressText);
    ui::BindPart(self, "popup/desText", desText);
    ui::BindPart(self, "popup/progressBar", progressBar);
    ui::BindPart(self, "tutPanel", tutPanel);
    ui::BindPart(self, "tutPanel/closeTut", closeTut);
    ui::BindPart(self, "tutPanel/text1", text1);
    ui::BindPart(self, "tutPanel/text2", text2);
    ui::BindPart(self, "tutPanel/text3", text3);
    ui::BindPart(self, "tutPanel/text4", text4);
    if (auto* close = ui::FindPart<engine::Button>(self, "popup/btnCloseBank"))
        close->onClick.AddListener(ui::OnPanel(this, &BankPanel::OnClickClose));
    if (auto* help = ui::FindPart<engine::Button>(self, "popup/btnTutBank"))
        help->onClick.AddListener(ui::OnPanel(this, &BankPanel::OnClickTut));
    if (auto* button = closeTut ? closeTut->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(ui::OnPanel(this, &BankPanel::CloseTut));
    if (buyIAPBtn) {
        CustomPack& pack = PackButtonOn(*buyIAPBtn);
        pack.onPurchaseCompleted.AddListener([self = engine::Ref<BankPanel>(this)](const std::string&) {
            if (self) self->OnCompletePurchase();
        });
        pack.SetupPack(Twin::NAME);
    }
    engine::Ref<engine::Text>* texts[] = {&text1, &text2, &text3, &text4};
    for (int i = 0; i < 4; ++i)
        SetText(*texts[i], frame::GameUtils::GetTranslateText(std::string(Twin::NAME) + "_tut_" + std::to_string(i + 1)));
    ui::SetShown(closeTut, false);
    ui::SetShown(countdown, false);
    if constexpr (Twin::PIGGY) {
        for (auto* t : {&text1, &text2, &text3})
            if (auto* text = t->get()) text->gameObject().SetActive(false);
        ui::SetShown(tutPanel, false);
    }
}

template <class Twin>
void BankPanel<Twin>::Show(int currentProgress, int saleRate, std::function<void()> onBuyPack, int life) {
    this->gameObject().SetActive(true);
    onCompletePurchase = std::move(onBuyPack);
    lifeTime = life;
    closing_ = false;
    Fill(currentProgress, saleRate);
    if (auto* window = popup.get()) ui::PopInOverHud(this->gameObject(), *window);
    else ui::SetHudShown(false);
    if (auto& log = ShopLinks::Get().LogShowIAPPopup) log(Twin::NAME);
}

template <class Twin>
void BankPanel<Twin>::Fill(int p, int s) {
    target = Twin::Wrapper::GetPiggyTarget();
    const bool full = target > 0 && p >= target;
    ui::SetShown(saleIcon, full);
    if constexpr (Twin::PIGGY) ui::SetShown(gemIcon, full);
    if (Twin::Wrapper::HasShowTut()) {
        ui::SetShown(popup, true);
        ui::SetShown(tutPanel, false);
    } else {
        OnClickTut();
    }
    SetText(gemRewardText, std::to_string(target));
    SetText(saleText, std::to_string(s) + "% " + frame::GameUtils::GetTranslateText("Value"));
    SetText(desText, frame::GameUtils::GetTranslateText("text_des_piggy_1", {std::to_string(s)}));
    SetText(progressText, full ? frame::GameUtils::GetTranslateText("Max") : std::to_string(p) + " / " + std::to_string(target));
    Stop(*this, countdown_);
    if (!full || lifeTime <= 0) ui::SetShown(countdown, false);
    else {
        ui::SetShown(countdown, true);
        countdown_ = this->StartCoroutine(Countdown());
    }
    SetSlider(progressBar, p, target);
    ui::SetShown(enableBtn, full);
    ui::SetShown(disableBtn, !full);
    // A bank that is not full cannot be bought, whatever look the button has.
    if (auto* button = buyIAPBtn ? buyIAPBtn->GetComponent<engine::Button>() : nullptr) button->SetInteractable(full);
}

template <class Twin>
engine::Task BankPanel<Twin>::Countdown() {
    co_await LifeCountdown(countdownTime, &Twin::Wrapper::GetPiggyFullTimeStamp, lifeTime);
    countdown_ = 0;
    OnClickClose();
}

template <class Twin>
void BankPanel<Twin>::OnClickTut() {
    ui::SetShown(tutPanel, true);
    ui::SetShown(popup, false);
    Stop(*this, tutorial_);
    tutorial_ = this->StartCoroutine(Tutorial());
    Twin::Wrapper::SetHasShowTut(true);
}

template <class Twin>
engine::Task BankPanel<Twin>::Tutorial() {
    // The energy bank's texts are 2 to 4, the piggy bank's 1 to 3.
    engine::Ref<engine::Text>* texts[3] = {&text2, &text3, &text4};
    if constexpr (Twin::PIGGY) texts[0] = &text1, texts[1] = &text2, texts[2] = &text3;
    auto show = [](engine::Ref<engine::Text>* t) {
        if (auto* text = t->get()) text->gameObject().SetActive(true);
    };
    co_await engine::NextFrame{};
    show(texts[0]);
    co_await engine::WaitRealtime{0.2f};
    show(texts[1]);
    co_await engine::WaitRealtime{0.2f};
    show(texts[2]);
    co_await engine::WaitRealtime{0.4f};
    ui::SetShown(closeTut, true);
    tutorial_ = 0;
}

template <class Twin>
void BankPanel<Twin>::CloseTut() {
    ui::SetShown(closeTut, false);
    ui::SetShown(tutPanel, false);
    if (auto* window = popup.get()) {
        window->SetActive(true);
        window->transform().localScale = {1, 1, 1};
    }
}

template <class Twin>
void BankPanel<Twin>::OnClickClose() {
    if (closing_ || !this->gameObject().activeSelf()) return;
    closing_ = true;
    Stop(*this, countdown_);
    if (auto* window = popup.get(); window && window->activeSelf()) ui::PopOutToHud(this->gameObject(), *window);
    else {
        this->gameObject().SetActive(false);
        ui::SetHudShown(true);
    }
}

template <class Twin>
void BankPanel<Twin>::OnCompletePurchase() {
    OnNextFrame([self = engine::Ref<BankPanel>(this)] {
        auto* panel = self.get();
        if (!panel) return;
        // The bank is emptied by the grant itself, not by this button (OfferGrants and the icon).
        panel->onCompletePurchase = {};
        if (auto& track = ShopLinks::Get().TrackBuyPiggyBank) track(data::DataWrapperInfo::Level());
        panel->OnClickClose();
    });
}

template class BankController<EnergyBankTwin>;
template class BankController<PiggyTwin>;
template class BankPanel<EnergyBankTwin>;
template class BankPanel<PiggyTwin>;

void InstallBanks() {
    engine::ComponentRegistry::Register<EnergyBankController>("EnergyBankController");
    engine::ComponentRegistry::Register<PiggyController>("PiggyController");
    engine::ComponentRegistry::Register<EnergyBankPanel>("EnergyBankPanel");
    engine::ComponentRegistry::Register<PiggyPanel>("PiggyPanel");
    // The popups' templates are content of the same names.
    for (auto [assign, key] : {std::pair{&EnergyBankPanel::AssignPrefab, "EnergyBankPanel"}, std::pair{&PiggyPanel::AssignPrefab, "PiggyPanel"}})
        assign([key = std::string(key)](engine::GameObject* parent) {
            return engine::Runtime::Current().scenes().Instantiate(key, parent);
        });
}

}  // namespace isle::shop
