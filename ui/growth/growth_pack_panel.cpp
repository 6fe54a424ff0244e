/*
 * Shows one growth pack as a popup of rows and carries out its purchase and claims. Show loads the
 * table, fills the row slots, opens the popup and then sets each row's buttons from level, claim
 * and purchase. A row's buy button only presses the panel's, so one purchase serves the whole
 * pack, and its completion runs Init on the rows again. Claiming records the row, adds the energy
 * and sends icons flying; once a received item finds every row claimed, the panel closes itself.
 */
#include "ui/growth/growth_pack_panel.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "ui/fly/item_prop.h"
#include "ui/growth/growth_pack_links.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {

constexpr const char* CLS = "GrowthPackPanel";
constexpr const char* SUB_SOURCE = "Growth_Pack";

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void SetShownText(const engine::Ref<engine::Text>& t, bool shown) {
    if (t) t->gameObject().SetActive(shown);
}

}  // namespace

// ---- row ------------------------------------------------------------------------------------------

void GrowthPackElement::Awake() { Bind(); }

// Rows may be filled before their first Awake.
void GrowthPackElement::Bind() {
    // The flag makes this run once for Awake, InitData and Init together; a second run would add
    // another claim listener.
    if (std::exchange(bound_, true)) return;
    BindPart(gameObject(), "btnClaim", btnClaim);
    BindPart(gameObject(), "btnClaimed", btnClaimed);
    BindPart(gameObject(), "btnBuy", btnBuy);
    BindPart(gameObject(), "btnClaim/textClaim", textClaim);
    BindPart(gameObject(), "textReward", textReward);
    BindPart(gameObject(), "textLevel", textLevel);
    if (auto* claim = btnClaim ? btnClaim->GetComponent<engine::Button>() : nullptr)
        claim->onClick.AddListener(OnPanel(this, &GrowthPackElement::OnClickClaim));
}

void GrowthPackElement::InitData(const GrowthPackData& row, const std::string& pack, int) {
    Bind();
    data = row;
    packName = pack;
    SetText(textReward, std::to_string(data.energy));
}

void GrowthPackElement::Init(bool boughtPack) {
    // InitData must have run before, since the claim id and level below come from `data`.
    Bind();
    const bool claimed = data::DataWrapperGrowthPack::HasClaimedPack(data.id);
    SetShown(btnClaimed, claimed);
    engine::Ref<GrowthPackElement> self(this);
    // An unreached row shows its level and no button. The `buy` step still hides btnBuy, as an
    // earlier Init may have left it shown.
    if (data::DataWrapperInfo::Level() < data.level) {
        SetShownText(textLevel, true);
        SetText(textLevel, frame::GameUtils::GetTranslateText("Reach level") + " " + std::to_string(data.level));
        SetShown(btnClaim, false);
        Invoke("buy", 0, [self] {
            // The row can be destroyed before the timer fires, so it is held by reference and
            // tested.
            if (self) SetShown(self->btnBuy, false);
        });
        return;
    }
    SetShownText(textLevel, false);
    Invoke("buy", 0, [self, boughtPack] {
        if (self) self->TakeOverBuy(boughtPack);
    });
    // The row's buy stands where its claim will be, so the claim shows once the pack is bought.
    SetShown(btnClaim, !claimed && boughtPack);
    // Resets button and label each time, because the same row slot is reused for whichever pack is
    // opened next.
    if (!claimed) {
        if (auto* claim = btnClaim->GetComponent<engine::Button>()) claim->SetInteractable(true);
        SetText(textClaim, frame::GameUtils::GetTranslateText("claim"));
    }
}

// The row's buy button starts the pack's own purchase, so the store flow stays in one place.
void GrowthPackElement::TakeOverBuy(bool boughtPack) {
    auto* buy = btnBuy ? btnBuy->GetComponent<engine::Button>() : nullptr;
    if (buy) {
        // Init runs on every opening and again after a purchase. Without removing the former
        // listener, the third run would make one tap press the pack button three times.
        if (std::exchange(hasBuyClick_, false)) buy->onClick.RemoveListener(buyClick_);
        buyClick_ = buy->onClick.AddListener([pack = iapButton] {
            if (pack) pack->Press();
        });
        hasBuyClick_ = true;
    }
    // Reached only at or above the row's level, so purchase alone decides here.
    SetShown(btnBuy, !boughtPack);
}

bool GrowthPackElement::CanClaim() const {
    // Reads the live data instead of trusting which button is visible, so a second tap on a row
    // already claimed ends here.
    return data::DataWrapperIAP::HasBoughtPack(packName) && data::DataWrapperInfo::Level() >= data.level &&
           !data::DataWrapperGrowthPack::HasClaimedPack(data.id);
}

void GrowthPackElement::OnClickClaim() {
    if (!CanClaim()) return;
    // Recorded before the energy is added: GrowthPackPanel::Handle closes once all ids are
    // claimed, so a message sent during AddItem must already find this one. It also turns away a
    // repeated claim in the meantime.
    data::DataWrapperGrowthPack::ClaimPack(data.id);
    engine::Ref<GrowthPackElement> self(this);
    data::DataWrapperItem::AddItem(ENERGY, data.energy);
    // Listeners to the grant may take the row away, and what follows uses its members.
    if (!self) return;
    auto& links = data::DataLinks::Get();
    // Saved after both changes, so the claim and its energy go into the same save.
    if (links.SaveData) links.SaveData(true);
    frame::GameUtils::LogCurrencyEarn(ENERGY, packName, data.energy, SUB_SOURCE);
    if (links.logRefillEnergy) links.logRefillEnergy(SUB_SOURCE);
    // Purely visual, as the energy has been added above.
    ItemProp::Spawn(ENERGY, data.energy, gameObject(), true);
    SetShown(btnClaim, false);
    SetShown(btnClaimed, true);
}

// ---- panel ----------------------------------------------------------------------------------------

void GrowthPackPanel::Initialize() {
    BindPart(gameObject(), "popup", popup);
    BindPart(gameObject(), "popup/scroll", scroll);
    BindPart(gameObject(), "popup/btnBuy", btnBuy);
    BindPart(gameObject(), "popup/textSale", textSale);
    BindPart(gameObject(), "popup/textTotalEnergy", textTotalEnergy);
    BindPart(gameObject(), "popup/textTitle", textTitle);
    // Rows already assigned are kept; otherwise they are collected from the scroll area.
    if (elements.empty())
        if (auto* rows = engine::FindBelow(gameObject(), "popup/scroll"))
            for (auto* row : rows->GetComponentsInChildren<GrowthPackElement>(true)) elements.emplace_back(row);
    auto* pack = btnBuy ? btnBuy->GetComponent<engine::Button>() : nullptr;
    for (auto& row : elements)
        if (row && !row->iapButton) row->iapButton = engine::Ref<engine::Button>(pack);
    if (auto* close = FindPart<engine::Button>(gameObject(), "popup/btnClose"))
        close->onClick.AddListener(OnPanel(this, &GrowthPackPanel::OnClickClose));
}

void GrowthPackPanel::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnReceiveItem, this);
}

void GrowthPackPanel::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnReceiveItem, this);
}

void GrowthPackPanel::Show(const std::string& configFileName, const std::string& packName, int index) {
    data = LoadGrowthPack(configFileName);
    packName_ = packName;
    // The panel is reused, so the mark left by the last close has to go, or Handle would ignore
    // every message.
    closing_ = false;
    const bool bought = data::DataWrapperIAP::HasBoughtPack(packName);
    if (data.size() > elements.size())
        engine::Log::Error(CLS, configFileName + " has " + std::to_string(data.size()) + " rows for " +
                                    std::to_string(elements.size()) + " row slots; the rest are not shown");
    for (size_t i = 0; i < elements.size(); ++i)
        if (auto* row = elements[i].get()) {
            // Being active marks a slot as filled: with 5 rows and 8 slots the last 3 are switched
            // off, and the later loops skip them by that state.
            row->gameObject().SetActive(i < data.size());
            if (i < data.size()) row->InitData(data[i], packName, static_cast<int>(i));
        }
    auto value = PackValue(data, packName);
    SetText(textSale, value ? std::to_string(*value) + "% " + frame::GameUtils::GetTranslateText("Value") : std::string());
    SetText(textTotalEnergy, frame::GameUtils::GetTranslateText("des_growth_pack", {std::to_string(TotalEnergy(data))}));
    // Index 0 gives "I" and index 2 gives "III".
    SetText(textTitle, frame::GameUtils::GetTranslateText("Growth Fund") + " " + std::string(index + 1, 'I'));
    // Scrolling stays off while the popup moves in; without a popup to animate it is switched on
    // again at once.
    if (scroll) scroll->SetEnabled(false);
    engine::Ref<GrowthPackPanel> self(this);
    auto enableScroll = [self] {
        if (self && self->scroll) self->scroll->SetEnabled(true);
    };
    if (popup) PopInOverHud(gameObject(), *popup, enableScroll);
    else {
        gameObject().SetActive(true);
        SetHudShown(false);
        enableScroll();
    }
    if (btnBuy) {
        auto& setup = GrowthPackLinks::Get().SetupPack;
        // The purchase can finish long after this call, so its callback tests that the panel still
        // exists.
        if (setup) setup(*btnBuy, packName, [self] {
            if (self) self->OnCompletePurchase();
        });
    }
    SetShown(btnBuy, !bought);
    for (auto& row : elements)
        if (row && row->gameObject().activeSelf()) row->Init(bought);
    if (auto& log = GrowthPackLinks::Get().LogShowIAPPopup) log(POPUP_NAME);
}

void GrowthPackPanel::Handle(const frame::Message& message) {
    // `closing_` keeps an item received during the closing motion from starting a second close.
    if (message.type != frame::QenMessageType::OnReceiveItem || closing_ || !gameObject().activeInHierarchy()) return;
    for (const auto& row : data)
        if (!data::DataWrapperGrowthPack::HasClaimedPack(row.id)) return;
    OnClickClose();
}

void GrowthPackPanel::OnClickClose() {
    // Set before the motion starts, so Handle already sees it.
    closing_ = true;
    if (scroll) scroll->SetEnabled(false);
    if (popup) PopOutToHud(gameObject(), *popup);
    else {
        gameObject().SetActive(false);
        SetHudShown(true);
    }
}

void GrowthPackPanel::OnCompletePurchase() {
    for (auto& row : elements)
        if (row && row->gameObject().activeSelf()) row->Init(true);
    // This runs as the completion callback of btnBuy's own purchase, and the hiding is handed to a
    // timer with delay 0.
    Invoke("hideBuy", 0, [self = engine::Ref<GrowthPackPanel>(this)] {
        if (self) SetShown(self->btnBuy, false);
    });
}

}  // namespace isle::ui
