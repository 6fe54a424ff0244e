// The starter pack's offer, icon countdown and popup.
#include "shop/starter_pack.h"

#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/shop_links.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::shop {
namespace {
// Runs a one-time pack offer: a HUD icon with a countdown, a popup, and the end of both once
// either pack is granted. OnRegistration binds the parts, subscribes to purchases and, if the
// quest is already done, calls SetUp, which loads three saved timestamps and looks the pack up.
// CheckSpawn, ShowPopup, CheckIconActive and OnClick all go through Ready, which does a postponed
// SetUp on first use. A non-zero discountStartTimestamp marks that SetUp has run, and hasPurchased
// closes the offer.
constexpr const char* LOG = "StarterPack";
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
}  // namespace

void StarterPack::OnRegistration() {
    engine::GameObject& self = gameObject();
    ui::BindPart(self, "background", background);
    ui::BindPart(self, "mainPopup", mainPopup);
    ui::BindPart(self, "mainPopup/btnCloseStarterPack", btnCloseMainPanel);
    ui::BindPart(self, "mainPopup/btnBuyStarterPack", buttonBuy);
    if (auto* cells = engine::FindBelow(self, "mainPopup/cells"))
        for (auto* cell : cells->GetComponentsInChildren<SaleElement>(true)) {
            ui::BindPart(cell->gameObject(), "icon", cell->icon);
            ui::BindPart(cell->gameObject(), "textAmount", cell->textAmount);
            sideElements.emplace_back(cell);
        }
    BindIcon();
    if (auto* close = btnCloseMainPanel ? btnCloseMainPanel->GetComponent<engine::Button>() : nullptr)
        close->onClick.AddListener(ui::OnPanel(this, &StarterPack::OnClickClose));
    if (buttonBuy) PackButtonOn(*buttonBuy);
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnBuyIAP, this);

    ui::SetShown(iconStarterPack, false);
    ui::SetShown(mainPopup, false);
    ui::SetShown(background, false);
    // Without this entry CanShowPopup stays false, because the quest to wait for is unknown.
    saleConfig = FindSaleConfig(STARTER_PACK_NAME);
    if (!saleConfig) engine::Log::Error(LOG, "no ConfigSale entry \"starter_pack\"; the offer stays locked");
    hasPurchased = data::DataWrapperIAP::HasBoughtPack(STARTER_PACK_NAME) || data::DataWrapperIAP::HasBoughtPack(DISCOUNT_PACK_NAME);
    // With the quest still open nothing is stamped here, so the first window does not run down
    // before the player can see the offer; Ready does the set-up later.
    if (CanShowPopup()) SetUp();
}

void StarterPack::SetUp() {
    auto& prefs = Prefs();
    firstShowTimestamp = prefs.GetInt(FIRST_SHOW_KEY, 0);
    lastShowTimestamp = prefs.GetInt(LAST_SHOW_KEY, 0);
    discountStartTimestamp = prefs.GetInt(DISCOUNT_START_KEY, 0);
    if (firstShowTimestamp == 0) prefs.SetInt(FIRST_SHOW_KEY, firstShowTimestamp = Now());
    // Written once and not moved again, so PackName does not fall back to the first pack when
    // firstShowTimestamp is renewed.
    if (discountStartTimestamp == 0) prefs.SetInt(DISCOUNT_START_KEY, discountStartTimestamp = firstShowTimestamp);
    // Once the first window is over, each set-up begins a fresh 24-hour countdown for the second
    // pack. The bound is 86400 - 1 with a strict comparison, so exactly 86400 seconds already
    // counts as over.
    if (Now() - discountStartTimestamp > WINDOW_SECONDS - 1) prefs.SetInt(FIRST_SHOW_KEY, firstShowTimestamp = Now());
    SetupPack();
}

// The icon stands among the HUD's offers.
void StarterPack::BindIcon() {
    // Called from both OnRegistration and Start, since the HUD may not exist at the first call.
    // Leaving early once bound keeps OnClick from being added to the button twice.
    if (iconStarterPack) return;
    if (auto* hud = ui::UIPlay::Instance()) ui::BindPart(hud->gameObject(), "saleCollection/iconStarterPack", iconStarterPack);
    if (!iconStarterPack) return;
    ui::BindPart(*iconStarterPack, "countDownText", countDownText);
    if (auto* button = iconStarterPack->GetComponent<engine::Button>()) button->onClick.AddListener(ui::OnPanel(this, &StarterPack::OnClick));
    iconStarterPack->SetActive(false);
}

void StarterPack::Start() {
    BindIcon();
    CheckIconActive();
}

std::string StarterPack::PackName() const {
    // Example: with a start of 1000000, the time 1086399 gives 86399 and still the first pack,
    // while 1086400 gives the discounted one.
    return Now() - discountStartTimestamp > WINDOW_SECONDS - 1 ? DISCOUNT_PACK_NAME : STARTER_PACK_NAME;
}

void StarterPack::SetupPack() {
    const std::string name = PackName();
    auto* catalogue = IAPPackController::Get();
    // Borrowed from the catalogue, not owned. A null here makes CanShowPopup false from now on, as
    // the set-up flag is already raised.
    pack = catalogue ? catalogue->GetPackByName(name) : nullptr;
    if (!pack) {
        engine::Log::Error(LOG, "no pack " + name + "; the offer stays locked");
        return;
    }
    ShowCells(sideElements, *pack);
    if (auto* buy = buttonBuy ? buttonBuy->GetComponent<CustomPack>() : nullptr) buy->SetupPack(name);
}

bool StarterPack::CanShowPopup() const {
    // Before the set-up at creation the pack is not looked up yet.
    const bool setUp = discountStartTimestamp != 0;
    // A missing pack counts against the offer only after the set-up; before it, a null pack just
    // means nobody has looked yet.
    return saleConfig && data::DataWrapperQuest::IsQuestCompleted(saleConfig->questId) && !hasPurchased && (!setUp || pack);
}

bool StarterPack::Ready() {
    if (!CanShowPopup()) return false;
    // A quest completed while the island is played: the offer is set up when it is first asked.
    if (discountStartTimestamp == 0) SetUp();
    return pack != nullptr;
}

bool StarterPack::CheckSpawn() {
    // Only asks; the caller records the showing through UpdateTimestamp. With a last show at 5000,
    // the time 5599 is refused and 5600 passes. A last show of 0 passes at once.
    if (Ready()) return Now() - lastShowTimestamp >= COOLDOWN_SECONDS;
    ui::SetShown(iconStarterPack, false);
    return false;
}

void StarterPack::ShowPopup() {
    if (!Ready()) return;
    ui::SetShown(background, true);
    ui::SetShown(btnCloseMainPanel, true);
    if (auto* window = mainPopup.get()) {
        gameObject().SetActive(true);
        ui::PopIn(*window, *window);
    }
    ui::SetHudShown(false);
    if (auto& log = ShopLinks::Get().LogShowIAPPopup) log(STARTER_PACK_NAME);
}

void StarterPack::UpdateTimestamp(int64_t currentTime) {
    lastShowTimestamp = static_cast<int>(currentTime);
    Prefs().SetInt(LAST_SHOW_KEY, lastShowTimestamp);
    RestartCountDown();
}

void StarterPack::CheckIconActive() {
    if (!Ready()) {
        ui::SetShown(iconStarterPack, false);
        return;
    }
    RestartCountDown();
    ui::SetShown(iconStarterPack, true);
}

void StarterPack::OnClick() {
    if (!Ready()) return;
    ShowPopup();
    // ShowPopup leaves the cooldown alone, so the click stamps it here; otherwise the popup could
    // be spawned again right after.
    UpdateTimestamp(Now());
}

void StarterPack::OnClickClose() {
    auto* window = mainPopup.get();
    // A popup that is hidden or shrunk to a tenth counts as closed. This stops a second close
    // message, and lets CountDown call this without knowing whether the popup is open.
    if (!window || !window->activeSelf() || window->transform().localScale.x <= 0.1f) return;
    ui::PopOut(*window, *window, [self = engine::Ref<StarterPack>(this)] {
        // Done before the check on self, so the HUD comes back even if this component is gone by
        // then.
        ui::SetHudShown(true);
        if (!self) return;
        ui::SetShown(self->background, false);
        ui::SetShown(self->btnCloseMainPanel, false);
        SendBus(frame::QenMessageType::OnClosePopup);
        // Moves the cooldown's start to the close for this session; the saved value stays the one
        // UpdateTimestamp wrote.
        self->lastShowTimestamp = Now();
    });
}

void StarterPack::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnBuyIAP) return;
    const std::string name = message.GetOr<std::string>(0, "");
    if (name == STARTER_PACK_NAME || name == DISCOUNT_PACK_NAME) OnBuyIAP();
}

void StarterPack::OnDestroy() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnBuyIAP, this);
}

void StarterPack::OnBuyIAP() {
    if (hasPurchased) return;
    hasPurchased = true;
    // Left running, the countdown would later renew the timestamps and look a pack up for an offer
    // that has ended.
    StopCoroutine(countDown_);
    countDown_ = 0;
    ui::SetShown(background, false);
    ui::SetShown(iconStarterPack, false);
    auto* window = mainPopup.get();
    if (!window) return;
    // The start-up queue waits for a close from every popup it opened.
    ui::PopOut(*window, *window, [] {
        ui::SetHudShown(true);
        SendBus(frame::QenMessageType::OnClosePopup);
    });
}

void StarterPack::RestartCountDown() {
    // The old countdown must stop first, or two coroutines would write to the same text and both
    // run the expiry steps.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

engine::Task StarterPack::CountDown() {
    // The remainder is taken from the clock once and then lowered by one per real second. A first
    // show at 1000000 and a start at 1086000 give 400 seconds.
    for (int remaining = firstShowTimestamp + WINDOW_SECONDS - Now(); remaining > 0; --remaining) {
        if (auto* t = countDownText.get()) t->SetText(frame::Utils::FormatTimeDay(remaining));
        co_await engine::WaitRealtime{1};
    }
    // The coroutine is about to finish by itself, so its id is dropped before anything can try to
    // stop it.
    countDown_ = 0;
    Prefs().SetInt(FIRST_SHOW_KEY, firstShowTimestamp = Now());
    // Run after the window has passed, so PackName can now answer with the discounted pack. The
    // icon hides until CheckIconActive shows it with a new countdown.
    SetupPack();
    ui::SetShown(iconStarterPack, false);
    OnClickClose();
}

}  // namespace isle::shop
