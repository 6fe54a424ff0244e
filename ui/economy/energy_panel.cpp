/*
 * Runs the energy popup from opening to closing and grants the energy it hands out. Enabling the
 * panel subscribes it to data changes and fills in the labels and buttons, while Show adds the
 * close callback, the motion and the gem total. The two refill paths both raise the energy, report
 * it, spawn the flying item, save and announce the change; the free one is limited by the tutorial
 * and a per-run flag, the other waits for the ad's reward callback. The ad hub, analytics and
 * saving are reached through hooks that may be unset, so each is tested before it is called.
 */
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
// A pack row's place in the row of packs (the rows are the energy packs' own).
constexpr engine::Vec2 ROW_SIZE{200, 300};
constexpr float ROW_GAP = 30;

// Null when no message manager is registered, so callers check it before use.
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
// An unset CanShowAds counts as no ad, which keeps the button hidden. The placement's own
// permission is asked before whether a video is loaded.
bool AdReady() {
    auto& ads = AdsLinks::Get();
    return ads.CanShowAds && ads.CanShowAds(EnergyPanel::AD_PLACEMENT) && Ask(ads.IsRewardVideoAdsReady);
}

}  // namespace

void EnergyPanel::Initialize() {
    // A shortage that played the dialog but never finished the tutorial plays both again next time.
    using TD = data::DataWrapperTutorialDialog;
    // Both conditions matter: a finished tutorial keeps its dialog marked as played, and an
    // unfinished one gets it erased from the played list.
    if (TD::HasDialogPlayed(ENERGY_DIALOG) && !TD::IsCompleteTutorial(ENERGY_TUTORIAL))
        if (auto* dialogs = TD::GetAllDialogs()) std::erase(*dialogs, ENERGY_DIALOG);
    // The name looked up here must match the row object made in BuildTemplate; if it is not found,
    // no packs are built.
    if (auto& build = EnergyPanelLinks::Get().BuildEnergyElements)
        if (auto* rows = popup ? popup->Find("energyElements") : nullptr) build(*rows);
}

// The flag lives in the per-runtime links and not in the panel, so building the panel anew does
// not give a second refill.
bool EnergyPanel::CanTakeFreeEnergy() {
    return TutorialLinks::Active() == ENERGY_TUTORIAL && !EnergyPanelLinks::Get().freeRefillTaken;
}

// Reads the ad reward once per enabling, and the same count is later granted, so the player
// receives the number written on the button. A missing GetAdsReward hook gives 1.
void EnergyPanel::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnDataChange, this);
    auto& ads = AdsLinks::Get();
    count = ads.GetAdsReward ? ads.GetAdsReward(AD_PLACEMENT) : 1;
    SetShown(freeEnergyBtn, CanTakeFreeEnergy());
    SetText(textFreeEnergy, std::to_string(data::DataWrapperInfo::MaxEnergy()));
    SetText(textAdsBuyEnergy, std::to_string(count));
    RefreshAdsRemain();
    RefreshAdButton();
}

// Undoes the subscription from OnEnable, so a closed panel gets no messages and reopening does not
// subscribe it twice.
void EnergyPanel::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnDataChange, this);
}

void EnergyPanel::Handle(const frame::Message& message) {
    if (message.type == frame::QenMessageType::OnDataChange) SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
}

// Shows quota minus ads seen: a quota of 5 with 1 seen reads "Remaining: 4". Unset hooks count as
// 0.
void EnergyPanel::RefreshAdsRemain() {
    auto& l = EnergyPanelLinks::Get();
    int quota = l.GetAdsQuota ? l.GetAdsQuota(AD_PLACEMENT) : 0;
    int seen = l.GetAdsCount ? l.GetAdsCount(AD_PLACEMENT) : 0;
    SetText(textAdsRemain, frame::GameUtils::GetTranslateText("Remaining") + ": " + std::to_string(quota - seen));
}

void EnergyPanel::RefreshAdButton() { SetShown(adsBuyEnergyBtn, AdReady()); }

// Does nothing if the panel is already active, and then the new callback is dropped too. Otherwise
// the callback waits in onClose_ for the next close.
void EnergyPanel::Show(std::function<void()> onclosePopup) {
    if (gameObject().activeSelf()) return;
    if (onclosePopup) onClose_.push_back(std::move(onclosePopup));
    if (popup) PopIn(gameObject(), *popup);
    else gameObject().SetActive(true);
    PlayAppear(openClip);
    SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
}

void EnergyPanel::OnClickClose() {
    // The closing motion may end after the panel is destroyed, so the callback holds a reference
    // it can test and not a bare pointer.
    engine::Ref<EnergyPanel> self(this);
    auto done = [self] {
        if (!self) return;
        // The list is emptied before the callbacks run, so each runs once, and a callback that
        // reopens the panel can register a new one without disturbing this loop.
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
    // Checked again on the press, since the tutorial may have ended while the button was on
    // screen. A refused press just hides the button.
    if (!CanTakeFreeEnergy()) {
        SetShown(freeEnergyBtn, false);
        return;
    }
    EnergyPanelLinks::Get().freeRefillTaken = true;
    int amount = data::DataWrapperInfo::MaxEnergy();
    // Adds a full bar on top of what the player holds and does not fill up to the maximum: 30 with
    // a maximum of 100 becomes 130.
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
    // The click is reported even if no ad can be shown afterwards.
    if (ads.LogAdsClick) ads.LogAdsClick(AD_PLACEMENT);
    auto& show = EnergyPanelLinks::Get().ShowVideoReward;
    if (!show) return;
    engine::Ref<EnergyPanel> self(this);
    // The two callbacks have separate jobs: earning the reward grants the energy, and closing the
    // ad checks whether another one is ready. An ad closed without a reward therefore grants
    // nothing. Both test the reference, as the panel may be gone by then.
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
    // Must come before RefreshAdsRemain: the hub counts the ad here, and the label is then
    // computed from the new count.
    if (ads.OnWatchAdsCompleted) ads.OnWatchAdsCompleted(AD_PLACEMENT);
    RefreshAdsRemain();
}

// The gems a player holds at the top, the packs in a row under them, the free refill and the ad at the
// foot with what each gives written on it.
engine::GameObject* EnergyPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<EnergyPanel>(parent, "EnergyPanel");
    auto& p = *panel->popup;
    auto* gem = AddChild<engine::Image>(p, "gemIcon");
    Place(gem->gameObject(), {60, 60}, {-340, 430});
    gem->SetSprite(engine::Sprite{"UI/Popup/gemIcon", {60, 60}});
    gem->raycastTarget = false;
    panel->textGem = AddLabel(p, "textGem", {200, 60}, {-210, 430}, {}, 36);
    auto* rows = engine::GameObject::Create("energyElements", &p);
    // Wide enough for three packs and the two gaps between them: 3 * 200 + 2 * 30 = 660.
    Place(*rows, {ROW_SIZE.x * 3 + ROW_GAP * 2, ROW_SIZE.y}, {0, 140});
    rows->AddComponent<engine::HorizontalLayoutGroup>()->spacing = ROW_GAP;
    // Makes one of the two foot buttons, with its picture left of the centre to leave room for the
    // amount label added by the caller.
    auto button = [&](const char* name, void (EnergyPanel::*press)(), engine::Vec2 at, const char* picture) {
        auto* b = AddButton(p, name, OnPanel(panel, press), {300, 130}, at);
        auto* icon = AddChild<engine::Image>(b->gameObject(), "icon");
        Place(icon->gameObject(), {70, 70}, {-90, 0});
        icon->SetSprite(engine::Sprite{picture, {70, 70}});
        // The picture ignores taps so that they reach the button beneath it.
        icon->raycastTarget = false;
        return &b->gameObject();
    };
    panel->freeEnergyBtn = button("freeEnergyBtn", &EnergyPanel::OnClickFreeEnergy, {-180, -300}, "UI/Popup/energyIcon");
    panel->textFreeEnergy = AddLabel(*panel->freeEnergyBtn, "textFreeEnergy", {180, 70}, {40, 0}, {}, 40);
    panel->adsBuyEnergyBtn = button("adsBuyEnergyBtn", &EnergyPanel::OnClickWatchAds, {180, -300}, "UI/Popup/BtnWatchAds");
    panel->textAdsBuyEnergy = AddLabel(*panel->adsBuyEnergyBtn, "textAdsBuyEnergy", {180, 70}, {40, 0}, {}, 40);
    panel->textAdsRemain = AddLabel(p, "textAdsRemain", {320, 50}, {180, -400}, {}, 28);
    AddCloseButton(p, OnPanel(panel, &EnergyPanel::OnClickClose));
    return &panel->gameObject();
}

}  // namespace isle::ui
