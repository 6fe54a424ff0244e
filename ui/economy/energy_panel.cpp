#include "ui/economy/energy_panel.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"

namespace isle::ui {
namespace {

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void SendDataChange() {
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
}
void Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void LogRefill(const char* method) {
    if (auto& log = EnergyPanelLinks::Get().LogRefillEnergy) log(method);
}
bool AdReady() {
    auto& ads = AdsLinks::Get();
    return ads.CanShowAds && ads.CanShowAds(EnergyPanel::AD_PLACEMENT) && Ask(ads.IsRewardVideoAdsReady);
}

}  // namespace

void EnergyPanel::Initialize() {
    // A shortage that played the dialog but never finished the tutorial plays both again next time.
    using TD = data::DataWrapperTutorialDialog;
    if (TD::HasDialogPlayed(ENERGY_DIALOG) && !TD::IsCompleteTutorial(ENERGY_TUTORIAL))
        if (auto* dialogs = TD::GetAllDialogs()) std::erase(*dialogs, ENERGY_DIALOG);
    if (auto& build = EnergyPanelLinks::Get().BuildEnergyElements)
        if (auto* rows = popup ? popup->Find("energyElements") : nullptr) build(*rows);
}

bool EnergyPanel::CanTakeFreeEnergy() {
    return TutorialLinks::Active() == ENERGY_TUTORIAL && !EnergyPanelLinks::Get().freeRefillTaken;
}

void EnergyPanel::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnDataChange, this);
    if (popup) popup->transform().localScale = {0, 0, 0};
    auto& ads = AdsLinks::Get();
    count = ads.GetAdsReward ? ads.GetAdsReward(AD_PLACEMENT) : 1;
    SetShown(freeEnergyBtn, CanTakeFreeEnergy());
    SetText(textFreeEnergy, std::to_string(data::DataWrapperInfo::MaxEnergy()));
    SetText(textAdsBuyEnergy, std::to_string(count));
    RefreshAdsRemain();
    RefreshAdButton();
}

void EnergyPanel::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnDataChange, this);
}

void EnergyPanel::Handle(const frame::Message& message) {
    if (message.type == frame::QenMessageType::OnDataChange) SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
}

void EnergyPanel::RefreshAdsRemain() {
    auto& l = EnergyPanelLinks::Get();
    int quota = l.GetAdsQuota ? l.GetAdsQuota(AD_PLACEMENT) : 0;
    int seen = l.GetAdsCount ? l.GetAdsCount(AD_PLACEMENT) : 0;
    SetText(textAdsRemain, frame::GameUtils::GetTranslateText("Remaining") + ": " + std::to_string(quota - seen));
}

void EnergyPanel::RefreshAdButton() { SetShown(adsBuyEnergyBtn, AdReady()); }

void EnergyPanel::Show(std::function<void()> onclosePopup) {
    if (gameObject().activeSelf()) return;
    if (onclosePopup) onClose_.push_back(std::move(onclosePopup));
    if (popup) PopIn(gameObject(), *popup);
    else gameObject().SetActive(true);
    PlayAppear(openClip);
    SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
}

void EnergyPanel::OnClickClose() {
    engine::Ref<EnergyPanel> self(this);
    auto done = [self] {
        if (!self) return;
        for (auto& f : std::exchange(self->onClose_, {}))
            if (f) f();
    };
    if (popup) PopOut(gameObject(), *popup, done);
    else {
        gameObject().SetActive(false);
        done();
    }
}

void EnergyPanel::OnClickFreeEnergy() {
    if (!CanTakeFreeEnergy()) {
        SetShown(freeEnergyBtn, false);
        return;
    }
    EnergyPanelLinks::Get().freeRefillTaken = true;
    int amount = data::DataWrapperInfo::MaxEnergy();
    data::DataWrapperItem::SetEnergy(data::DataWrapperItem::Energy() + amount);
    frame::GameUtils::LogCurrencyEarn(ENERGY, "tut_energy", amount, "Shop_Energy_Free");
    LogRefill("Tut_Energy");
    ItemProp::Spawn(ENERGY, amount, gameObject(), true);
    SetShown(freeEnergyBtn, false);
    SendDataChange();
    Save();
}

void EnergyPanel::OnClickWatchAds() {
    auto& ads = AdsLinks::Get();
    if (ads.LogAdsClick) ads.LogAdsClick(AD_PLACEMENT);
    auto& show = EnergyPanelLinks::Get().ShowVideoReward;
    if (!show) return;
    engine::Ref<EnergyPanel> self(this);
    show([self] { if (self) self->OnEarnReward(); }, [self] { if (self) self->RefreshAdButton(); });
}

void EnergyPanel::OnEarnReward() {
    auto& ads = AdsLinks::Get();
    if (ads.LogAdsView) ads.LogAdsView(AD_PLACEMENT, "");
    if (ads.LogAdViewed) ads.LogAdViewed(AD_PLACEMENT, "");
    data::DataWrapperItem::AddItem(ENERGY, count);
    frame::GameUtils::LogCurrencyEarn(ENERGY, "ads_buy_energy", count, "Ads_Shop_Energy");
    LogRefill("Ads_Shop_Energy");
    if (adsBuyEnergyBtn) ItemProp::Spawn(ENERGY, count, *adsBuyEnergyBtn, true);
    Save();
    SendDataChange();
    if (ads.OnWatchAdsCompleted) ads.OnWatchAdsCompleted(AD_PLACEMENT);
    RefreshAdsRemain();
}

engine::GameObject* EnergyPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPanel<EnergyPanel>(parent, "EnergyPanel");
    auto& p = *panel->popup;
    AddChild<engine::RectTransform>(p, "energyElements");
    panel->textGem = AddChild<engine::Text>(p, "textGem");
    panel->textFreeEnergy = AddChild<engine::Text>(p, "textFreeEnergy");
    panel->textAdsBuyEnergy = AddChild<engine::Text>(p, "textAdsBuyEnergy");
    panel->textAdsRemain = AddChild<engine::Text>(p, "textAdsRemain");
    panel->freeEnergyBtn = &AddButton(p, "freeEnergyBtn", OnPanel(panel, &EnergyPanel::OnClickFreeEnergy))->gameObject();
    panel->adsBuyEnergyBtn = &AddButton(p, "adsBuyEnergyBtn", OnPanel(panel, &EnergyPanel::OnClickWatchAds))->gameObject();
    auto& close = AddButton(p, "Close", OnPanel(panel, &EnergyPanel::OnClickClose))->gameObject();
    // Where a finger finds the panel's buttons.
    panel->gameObject().GetComponent<engine::RectTransform>()->SetSize({4000, 4000});
    panel->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    p.AddComponent<engine::RectTransform>()->SetSize({800, 900});
    p.AddComponent<engine::Image>();
    const std::pair<engine::GameObject*, engine::Vec2> places[] = {
        {panel->freeEnergyBtn.get(), {-180, -330}}, {panel->adsBuyEnergyBtn.get(), {180, -330}}, {&close, {360, 410}}};
    for (const auto& [button, at] : places) {
        auto* rect = button->AddComponent<engine::RectTransform>();
        rect->SetSize({240, 110});
        rect->SetAnchoredPosition(at);
        button->AddComponent<engine::Image>();
    }
    return &panel->gameObject();
}

}  // namespace isle::ui
