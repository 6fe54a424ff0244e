// The gate's tests, the HUD's remove-ads button and the offer's views.
#include "shop/remove_ad.h"

#include <cmath>
#include <cstdio>

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "shop/ads_controller.h"
#include "shop/panel_place.h"
#include "shop/player_classify_controller.h"
#include "shop/shop_links.h"
#include "shop/shop_panel.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/settings_services.h"
#include "ui/ui_parts.h"
#include "world/map_objects/map_object_links.h"

namespace isle::shop {
namespace {
using engine::GameObject;
using frame::QenMessageType;
constexpr int64_t DAY = 86400;

// Unix seconds; the timestamps this code keeps in the preferences are in the same unit, so they
// can be subtracted directly.
int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
// Number of the UTC day, rounded down on both sides of zero: 86399 gives 0, 86400 gives 1, and -1
// gives (-1 - 86400 + 1) / 86400 = -1, where plain division would give 0.
int64_t Day(int64_t unix) { return unix >= 0 ? unix / DAY : (unix - DAY + 1) / DAY; }
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
// A key that was never written reads as 0 unless the caller says otherwise. For a timestamp that
// means far in the past, so a new player has no ad-free period running and no cooldown.
int Pref(const char* key, int def = 0) { return Prefs().GetInt(key, def); }
void SetPref(const char* key, int64_t v) { Prefs().SetInt(key, static_cast<int>(v)); }
// Without a classifier the default condition is used, so callers need no null check of their own.
data::AdsFullCondition Condition() {
    auto* classes = PlayerClassifyController::Get();
    return classes ? classes->GetAdsFullCondition() : data::AdsFullCondition{};
}
// No classifier counts as not enabled, which keeps both the gate and the HUD button off.
bool EnableInter() {
    auto* classes = PlayerClassifyController::Get();
    return classes && classes->GetEnableAdsInter();
}
AdsController* Hub() { return AdsController::Instance(); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void Call(const std::function<void(const std::string&)>& f, const std::string& v) {
    if (f) f(v);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
std::string Translate(const char* key) { return frame::GameUtils::GetTranslateText(key); }

// A button enabled or dimmed: its use, and the alpha of its first child's text and second child's image.
void SetButtonEnabled(const engine::Ref<GameObject>& btn, bool on) {
    if (!btn) return;
    if (auto* b = btn->GetComponent<engine::Button>()) b->SetInteractable(on);
    const auto& children = btn->children();
    // The label and the icon are found by position, not by name, so a button with fewer children
    // or in another order is dimmed only where the expected component is found.
    if (children.size() > 0)
        if (auto* text = children[0]->GetComponent<engine::Text>()) text->color.a = on ? 1.0f : 0.5f;
    if (children.size() > 1)
        if (auto* image = children[1]->GetComponent<engine::Image>()) image->color.a = on ? 1.0f : 0.5f;
}

void SetUIHolderAlpha(float alpha) {
    if (auto& f = world::MapObjectLinks::Get().SetUIHolderAlpha) f(alpha);
}

RemoveAdPanel* Offer() { return RemoveAdPanel::Instance(); }

}  // namespace

// ---- the HUD's side ---------------------------------------------------------------------------------

void RemoveAdController::OnRegistration() {
    ui::BindPart(gameObject(), "btnRemoveAd", btnRemoveAd);
    ui::BindPart(gameObject(), "btnRemoveAd/btnStatus", btnStatus);
    if (auto* button = btnRemoveAd ? btnRemoveAd->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(ui::OnPanel(this, &RemoveAdController::OnClickBtn));
}

// The cheap local tests come first and the ad hub is asked last. A single failed test closes the
// gate, and nothing is written here, so it can be asked repeatedly.
bool RemoveAdController::IsAdFullActive() {
    if (data::DataWrapperIAP::CanRemoveAd()) return false;
    if (data::DataWrapperInfo::Level() < levelRequired) return false;
    const int64_t now = Now();
    // Despite its name the key holds the end of the ad-free period: with 8200 stored, the gate
    // stays closed through 8199 and passes this test from 8200 on.
    if (now - Pref(START_REMOVE_AD_KEY) < 0) return false;
    // The cooldown must be fully exceeded: with a stamp of 1000 and a cooldown of 120, 1120 is
    // still refused and 1121 passes.
    if (now - Pref(AdsController::ADS_FULL_TIMESTAMP) <= Condition().adsCooldown) return false;
    if (!EnableInter()) return false;
    auto* hub = Hub();
    // Two separate questions: whether this kind of ad may be shown at all, then whether one is
    // loaded. Both need a hub, so a missing one closes the gate.
    if (!hub || !hub->CanShowAds("ad_interstitial")) return false;
    return hub->IsInterstitialAdsReady();
}

bool RemoveAdController::IsPopupFirst() {
    // The flag defaults to 1, so a player who has never finished with the offer gets it whatever
    // the stored day says. Once the flag is 0, the day alone decides.
    if (Pref(SHOW_FIRST_KEY, 1) != 0) return true;
    return Day(Now()) != Day(Pref(FIRST_SHOW_PANEL_KEY));
}

// Only ever turns the button on. When a test fails the button is left as it was; hiding it is the
// job of OnEnable and Handle.
void RemoveAdController::ShowBtn() {
    if (data::DataWrapperIAP::CanRemoveAd() || !EnableInter()) return;
    if (data::DataWrapperInfo::Level() < levelRequired) return;
    ui::SetShown(btnRemoveAd, true);
    // The status mark is the sign that ads are on: it is hidden while the ad-free end still lies
    // ahead, and shown one second after it.
    ui::SetShown(btnStatus, Now() - Pref(START_REMOVE_AD_KEY) > 0);
}

void RemoveAdController::OnClickBtn() {
    // Opened by hand there is nothing to continue afterwards, so no callback is passed. The gate's
    // state still goes along, because it decides whether this showing can count as the day's
    // first.
    if (auto* offer = Offer()) offer->ShowPanel({}, IsAdFullActive());
}

void RemoveAdController::OnEnable() {
    // Read once per enable; a change of the player's class reaches the level test only at the next
    // enable.
    levelRequired = Condition().level;
    ui::SetShown(btnRemoveAd, false);
    // The flag prevents a second subscription. If the bus is not there yet the flag stays false,
    // so the next enable tries again.
    if (auto* bus = Bus(); bus && !subscribed_) {
        bus->AddSubscriber(QenMessageType::OnBuyIAP, this);
        subscribed_ = true;
    }
    // Until the offer has been dealt with once, the button stays hidden and the cooldown stamp is
    // left alone.
    if (Pref(SHOW_FIRST_KEY, 1) == 1) return;
    ShowBtn();
    // From this level on, enabling the HUD part restarts the cooldown, so an interstitial cannot
    // follow until a full adsCooldown has passed from now.
    if (data::DataWrapperInfo::Level() >= STAMP_LEVEL) SetPref(AdsController::ADS_FULL_TIMESTAMP, Now());
}

void RemoveAdController::OnDisable() {
    if (!subscribed_) return;
    if (auto* bus = Bus()) bus->RemoveSubscriber(QenMessageType::OnBuyIAP, this);
    // Cleared even when the bus is already gone, so a later enable subscribes to whichever bus
    // exists then.
    subscribed_ = false;
}

void RemoveAdController::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnBuyIAP) return;
    // A purchase message alone is not enough: the button goes only if ads can now be removed, so
    // other purchases leave it in place.
    if (btnRemoveAd && btnRemoveAd->activeSelf() && data::DataWrapperIAP::CanRemoveAd()) ui::SetShown(btnRemoveAd, false);
}

// ---- the offer --------------------------------------------------------------------------------------

void RemoveAdPanel::Initialize() {
    ui::SetShown(panelNoti, false);
    const auto c = Condition();
    // The two durations are taken once here and reused by later showings, while InitPanel reads
    // the timestamp afresh each time.
    adsCooldown = c.adsCooldown;
    timeRemoveAds = c.timeRemoveAds;
    adsTimeStamp = Pref(AdsController::ADS_FULL_TIMESTAMP);
    hasVisitedShop = false;
}

std::string RemoveAdPanel::Hours() const {
    char text[32];
    // Dividing by 3600.0 keeps the fraction: 5400 seconds would come out as 1 with whole numbers.
    // The format drops trailing zeros and keeps six significant digits, so 5000 seconds reads
    // 1.38889.
    std::snprintf(text, sizeof text, "%g", timeRemoveAds / 3600.0);
    return text;
}

void RemoveAdPanel::LateUpdate() {
    const engine::GameObject* holder = gameObject().parent();
    // Moved only when something else stands last: with five children, index 4 needs no change.
    // This avoids reordering the holder on each frame.
    if (holder && gameObject().GetSiblingIndex() + 1 != static_cast<int>(holder->childCount())) gameObject().SetAsLastSibling();
}

void RemoveAdPanel::ShowPanel(std::function<void()> onClose, bool adsFullActive) {
    // Cleared at every showing: a shop visit settles the day it happened on only.
    hasVisitedShop = false;
    gameObject().SetActive(true);
    InitPanel(adsFullActive);
    // Appended, not replaced: the callback of an earlier showing waits here until the offer
    // closes. The return from the shop relies on it, since it shows the panel again with an empty
    // callback.
    if (onClose) onClosePopup.push_back(std::move(onClose));
    if (popup) ui::PopIn(gameObject(), *popup);
    if (auto& log = ShopLinks::Get().LogShowIAPPopup) log("remove_ad");
    ui::SetHudShown(false);
}

void RemoveAdPanel::ResetView() {
    // A countdown left over from the previous view would go on writing its label, and after the
    // next InitPanel two of them could run at once.
    if (countdownTask_) StopCoroutine(countdownTask_);
    countdownTask_ = 0;
    // The common starting point is a close button and nothing else; the branches of InitPanel then
    // turn on just what their state needs.
    ui::SetShown(btnClose, true);
    for (auto* part : {&status, &btnBuyIAP, &btnWatchAd, &btnConfirm, &countdown, &cooldownAdFull, &showAds, &panelNoti})
        ui::SetShown(*part, false);
    for (auto* text : {&suggestText, &removedText, &removeTodayText})
        if (*text) (*text)->gameObject().SetActive(false);
}

void RemoveAdPanel::InitPanel(bool adsFullActive) {
    const int64_t now = Now();
    // The day's first showing needs both an open gate and a day not yet settled. The stored day is
    // not written here but when the player closes, watches, confirms or returns from the shop, so
    // an interrupted showing does not use it up.
    firstShow = adsFullActive && Day(now) != Day(Pref(RemoveAdController::FIRST_SHOW_PANEL_KEY));
    adsTimeStamp = Pref(AdsController::ADS_FULL_TIMESTAMP);
    ResetView();
    auto shown = [](const engine::Ref<engine::Text>& t) {
        if (t) t->gameObject().SetActive(true);
    };
    auto* classes = PlayerClassifyController::Get();
    // The buy button needs the classifier, a money class of exactly 1 and interstitials enabled;
    // otherwise it stays hidden in both views that could offer it.
    const bool buy = classes && classes->GetPlayerClassifyMoney() == 1 && classes->GetEnableAdsInter();
    // Tested first because a lasting removal outranks a running ad-free period. The close button
    // gives way to the confirm button here.
    if (data::DataWrapperIAP::CanRemoveAd()) {
        ui::SetShown(status, true);
        shown(removedText);
        ui::SetShown(btnConfirm, true);
        ui::SetShown(btnClose, false);
    } else if (!firstShow && now - Pref(RemoveAdController::START_REMOVE_AD_KEY) <= 0) {
        // Ad-free period still running. The day's first showing skips this view and goes on to the
        // offer, which is why the reward handler clears firstShow before it calls InitPanel again.
        ui::SetShown(status, true);
        shown(removeTodayText);
        ui::SetShown(countdown, true);
        ui::SetShown(btnBuyIAP, buy);
        std::string text = Translate("Remove Today Text");
        // Replaces only the first placeholder, three characters long. A translation without one is
        // shown unchanged.
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, Hours());
        SetText(removeTodayText, text);
        countdownTask_ = StartCoroutine(AdFreeCountdown());
    } else {
        shown(suggestText);
        ui::SetShown(btnWatchAd, true);
        ui::SetShown(cooldownAdFull, true);
        ui::SetShown(showAds, firstShow);
        ui::SetShown(btnBuyIAP, buy);
        if (auto& log = RemoveAdLinks::Get().LogRemoveAdsFull) log("show_popup", firstShow);
        SetText(textWatchAds, Translate("Remove ads for") + " " + Hours() + " h");
        // Without a loaded video, or without a hub, the watch button stays visible but dimmed, and
        // the ad is not reported as shown.
        const bool ready = Hub() && Hub()->IsRewardVideoAdsReady();
        SetButtonEnabled(btnWatchAd, ready);
        if (ready) Call(ui::AdsLinks::Get().LogAdsShow, PLACEMENT);
        countdownTask_ = StartCoroutine(CooldownCountdown());
    }
}

engine::Task RemoveAdPanel::CooldownCountdown() {
    while (true) {
        // Worked out from the clock on each turn, so late wake-ups do not add up: cooldown 120,
        // stamp 1000 and time 1050 leave 70. The stamp is the panel's copy from InitPanel.
        const int64_t left = std::max<int64_t>(0, adsCooldown + adsTimeStamp - Now());
        SetText(cooldownText, Translate("Show ad full in") + " " + std::to_string(left) + " " + Translate("Seconds"));
        // Tested after the text is set, so the label ends on 0 and not on the last positive
        // number.
        if (left == 0) co_return;
        co_await engine::WaitRealtime{1};
    }
}

engine::Task RemoveAdPanel::AdFreeCountdown() {
    // The end is read once; a new reward goes through InitPanel, which stops this countdown and
    // starts another with the new end.
    const int64_t end = Pref(RemoveAdController::START_REMOVE_AD_KEY);
    while (true) {
        const int64_t left = end - Now();
        SetText(countDownText, frame::Utils::FormatTimeSecond(std::max<int64_t>(0, left)));
        if (left <= 0) break;
        co_await engine::WaitRealtime{1};
    }
    ui::SetShown(countdown, false);
    ui::SetShown(cooldownAdFull, true);
}

void RemoveAdPanel::RunOnClose() {
    // The list is emptied before the first call. A callback may therefore show the offer again and
    // add to the list without disturbing this loop, and each callback runs once.
    for (auto& f : std::exchange(onClosePopup, {}))
        if (f) f();
}

void RemoveAdPanel::Close() {
    // Written before the callbacks run, so whatever they open already finds the offer marked as
    // dealt with.
    SetPref(RemoveAdController::SHOW_FIRST_KEY, 0);
    RunOnClose();
    // The pop-out may end after the panel is gone, so the handler goes through a checked
    // reference, not through this.
    engine::Ref<RemoveAdPanel> self(this);
    auto done = [self] {
        if (!self) return;
        self->ResetView();
        ui::SetHudShown(true);
    };
    if (popup) ui::PopOut(gameObject(), *popup, done);
    else {
        gameObject().SetActive(false);
        done();
    }
}

void RemoveAdPanel::OnClickClose() {
    // On the day's first showing, closing without a purchase or a shop visit brings up the notice
    // and leaves the offer open. Its OK button is then what goes on to the interstitial.
    if (firstShow && !data::DataWrapperIAP::CanRemoveAd() && !hasVisitedShop) {
        if (panelNoti && popupNoti) ui::PopIn(*panelNoti, *popupNoti);
        return;
    }
    if (firstShow) {
        firstShow = false;
        SetPref(RemoveAdController::FIRST_SHOW_PANEL_KEY, Now());
    }
    Close();
}

void RemoveAdPanel::OnClickOkNoti() {
    // Copied now because firstShow is cleared below, possibly before the ad reports back. The
    // handlers hold no pointer to the panel, so they may run after it has closed.
    const bool first = firstShow;
    auto& links = RemoveAdLinks::Get();
    if (auto* hub = Hub())
        hub->ShowInterstitial(
            [first] {
                auto& l = RemoveAdLinks::Get();
                Call(ui::AdsLinks::Get().LogAdsFullShow, PLACEMENT);
                if (l.LogRemoveAdsFull) l.LogRemoveAdsFull("adsfull_viewadsfull", first);
                Call(l.LogFirstAdsFull, "has_fillrate");
            },
            [] { Call(RemoveAdLinks::Get().LogFirstAdsFull, "no_fillrate"); });
    else Call(links.LogFirstAdsFull, "no_fillrate");
    // The day is settled whether or not an ad was available, so a failed request does not bring
    // the offer back the same day.
    firstShow = false;
    SetPref(RemoveAdController::FIRST_SHOW_PANEL_KEY, Now());
    SetPref(RemoveAdController::SHOW_FIRST_KEY, 0);
    if (panelNoti && popupNoti) ui::PopOut(*panelNoti, *popupNoti);
    Close();
}

void RemoveAdPanel::OnClickCloseNoti() {
    // Takes away the notice only. firstShow stays true, so pressing close on the offer brings the
    // notice back.
    if (panelNoti && popupNoti) ui::PopOut(*panelNoti, *popupNoti);
}

void RemoveAdPanel::OnClickWatchAds() {
    // Not usable while its ad is asked for: a second press would show a second ad for one reward.
    if (auto* b = btnWatchAd ? btnWatchAd->GetComponent<engine::Button>() : nullptr) b->SetInteractable(false);
    Call(ui::AdsLinks::Get().LogAdsClick, PLACEMENT);
    auto* hub = Hub();
    if (!hub) return;
    engine::Ref<RemoveAdPanel> self(this);
    hub->ShowVideoReward(
        [self] {
            auto* p = self.get();
            if (!p) return;
            auto& ads = ui::AdsLinks::Get();
            if (ads.LogAdsView) ads.LogAdsView(PLACEMENT, "");
            if (ads.LogAdViewed) ads.LogAdViewed(PLACEMENT, "");
            if (auto* h = Hub()) h->OnWatchAdsCompleted(PLACEMENT);
            // Stores the end of the period, not its start: a reward at 1000 with 7200 seconds
            // gives 8200, the value the gate and the countdown compare with the clock.
            SetPref(RemoveAdController::START_REMOVE_AD_KEY, Now() + p->timeRemoveAds);
            // Reported before firstShow is cleared below, otherwise the report would lose whether
            // this was the day's first showing.
            if (auto& log = RemoveAdLinks::Get().LogRemoveAdsFull) log("viewadsreward", p->firstShow);
            if (p->firstShow) SetPref(RemoveAdController::FIRST_SHOW_PANEL_KEY, Now());
            p->firstShow = false;
            // With the end now ahead and firstShow false, this switches to the ad-free view and
            // starts its countdown. The watch button is hidden in the process, so the same showing
            // gives no second reward.
            p->InitPanel(false);
            if (p->popup)
                ui::PopIn(p->gameObject(), *p->popup, 0.5f, [] {
                    if (auto* c = RemoveAdController::Instance()) c->ShowBtn();
                });
        },
        [] { Call(RemoveAdLinks::Get().LogAdRemoveAdFull, std::to_string(data::DataWrapperInfo::Level())); });
}

void RemoveAdPanel::OnClickBuyIAP() {
    engine::Ref<RemoveAdPanel> self(this);
    if (popup) ui::PopOut(gameObject(), *popup, {}, 0.5f);
    // The UI root is brought back to full view and the offer's dark backdrop hidden, so that
    // neither covers the shop.
    SetUIHolderAlpha(1);
    ui::SetShown(background, false);
    hasVisitedShop = true;
    // Handed to the shop as its callback, or run at once when there is no shop, so the player
    // comes back to the offer either way.
    auto back = [self] {
        auto* p = self.get();
        if (!p) return;
        SetUIHolderAlpha(0);
        // The UI root is faded again under the returning offer; this entry restores it when the
        // offer closes, after any callbacks already waiting.
        p->onClosePopup.push_back([] { SetUIHolderAlpha(1); });
        p->firstShow = false;
        // Going to the shop settles the day, whether or not anything was bought there.
        SetPref(RemoveAdController::FIRST_SHOW_PANEL_KEY, Now());
        SetPref(RemoveAdController::SHOW_FIRST_KEY, 0);
        ui::SetShown(p->background, true);
        // ShowPanel clears the flag; this showing came back from the shop.
        p->ShowPanel({}, false);
        p->hasVisitedShop = true;
    };
    if (auto* shop = ShopPanel::Instance()) shop->Show(back);
    else back();
}

void RemoveAdPanel::OnClickConfirm() {
    SetPref(RemoveAdController::SHOW_FIRST_KEY, 0);
    // Reported while firstShow still tells the truth; it is cleared just below.
    if (auto& log = RemoveAdLinks::Get().LogRemoveAdsFull) log("adsfull_buyIAP", firstShow);
    if (firstShow) {
        firstShow = false;
        SetPref(RemoveAdController::FIRST_SHOW_PANEL_KEY, Now());
    }
    engine::Ref<RemoveAdPanel> self(this);
    // Here the waiting callbacks run once the pop-out has ended, while Close runs them before it
    // starts.
    auto done = [self] {
        if (auto* p = self.get()) p->RunOnClose();
    };
    if (popup) ui::PopOut(gameObject(), *popup, done);
    else {
        gameObject().SetActive(false);
        done();
    }
}

GameObject* RemoveAdPanel::BuildTemplate(GameObject* parent) {
    auto* panel = ui::BuildPanel<RemoveAdPanel>(parent, "RemoveAdPanel");
    auto& go = panel->gameObject();
    // Far larger than the plate, so the backdrop reaches past the screen's edges.
    go.GetComponent<engine::RectTransform>()->SetSize({4000, 4000});
    // Stays in full view while the gate fades the UI root under it.
    go.AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    auto* bg = ui::AddChild<engine::Image>(go, "background");
    bg->color = {0, 0, 0, 0.6f};
    Place(bg->gameObject(), {0, 0}, {4000, 4000});
    panel->background = &bg->gameObject();
    // The image just added is the last child and would be drawn over the plate; as the first child
    // it lies behind it.
    go.children().back()->SetSiblingIndex(0);
    auto& p = *panel->popup;
    Place(p, {0, 0}, {800, 900});
    auto text = [&](const char* name) { return engine::Ref<engine::Text>(ui::AddChild<engine::Text>(p, name)); };
    auto part = [&](const char* name) {
        auto* g = GameObject::Create(name, &p);
        g->AddComponent<engine::RectTransform>();
        return engine::Ref<GameObject>(g);
    };
    panel->suggestText = text("suggestText");
    panel->removedText = text("removedText");
    panel->removeTodayText = text("removeTodayText");
    // The three texts share one place because each branch of InitPanel shows exactly one of them.
    for (auto* t : {&panel->suggestText, &panel->removedText, &panel->removeTodayText})
        Place((*t)->gameObject(), {0, 250}, {700, 160}, false);
    panel->status = part("status");
    panel->showAds = part("showAds");
    panel->countdown = part("countdown");
    Place(*panel->countdown, {0, 60}, {500, 80}, false);
    panel->countDownText = ui::AddChild<engine::Text>(*panel->countdown, "countDownText");
    panel->cooldownAdFull = part("cooldownAdFull");
    Place(*panel->cooldownAdFull, {0, -20}, {500, 80}, false);
    panel->cooldownText = ui::AddChild<engine::Text>(*panel->cooldownAdFull, "cooldownText");
    // Buttons go on the main plate unless another parent is given; the notice's two buttons pass
    // their own plate.
    auto button = [&](const char* name, void (RemoveAdPanel::*fn)(), engine::Vec2 at, GameObject* parentPart = nullptr) {
        auto& b = ui::AddButton(parentPart ? *parentPart : p, name, ui::OnPanel(panel, fn))->gameObject();
        return &Place(b, at, {260, 110});
    };
    // The close inside the plate's corner, within the narrowest screen (942 units across).
    panel->btnClose = &ui::AddButton(p, "btnCloseRemoveAd", ui::OnPanel(panel, &RemoveAdPanel::OnClickClose), {100, 100},
                                     {340, 390}, "UI/Popup/btnClose")->gameObject();
    GameObject* watch = button("btnWatchRemoveAd", &RemoveAdPanel::OnClickWatchAds, {0, -200});
    // Added before the icon on purpose: SetButtonEnabled tells the label from the icon by their
    // order among the children.
    panel->textWatchAds = ui::AddChild<engine::Text>(*watch, "textWatchAds");
    // The icon takes no presses itself, so a tap on it still reaches the button.
    ui::AddChild<engine::Image>(*watch, "icon")->raycastTarget = false;
    panel->btnWatchAd = watch;
    panel->btnBuyIAP = button("btnBuyRemoveAd", &RemoveAdPanel::OnClickBuyIAP, {0, -340});
    // Where the watch stands: shown only once the ads are removed, when the watch is not.
    panel->btnConfirm = button("btnConfirmRemoveAd", &RemoveAdPanel::OnClickConfirm, {0, -200});
    panel->btnConfirm->SetActive(false);
    // Created after the plate under the same root, so the notice and its dark layer are drawn over
    // the offer.
    auto* noti = GameObject::Create("panelNoti", &go);
    Place(*noti, {0, 0}, {4000, 4000}).GetComponent<engine::Image>()->color = {0, 0, 0, 0.4f};
    auto* notiPopup = GameObject::Create("popupNoti", noti);
    Place(*notiPopup, {0, 0}, {700, 500});
    auto* textNoti = ui::AddChild<engine::Text>(*notiPopup, "textNoti");
    Place(textNoti->gameObject(), {0, 100}, {600, 200}, false);
    textNoti->SetText(Translate("Remove Ads Notice"));
    button("btnOkNoti", &RemoveAdPanel::OnClickOkNoti, {-150, -150}, notiPopup);
    button("btnCloseNoti", &RemoveAdPanel::OnClickCloseNoti, {150, -150}, notiPopup);
    panel->panelNoti = noti;
    panel->popupNoti = notiPopup;
    return &go;
}

// ---- the seams ---------------------------------------------------------------------------------------

void InstallRemoveAds() {
    engine::ComponentRegistry::Register<RemoveAdController>("RemoveAdController");
    RemoveAdPanel::AssignPrefab(&RemoveAdPanel::BuildTemplate);
    // The instance is looked up at each call, not captured, so the seams can be filled before the
    // controller exists. Until then the gate answers false.
    auto active = [] {
        auto* c = RemoveAdController::Instance();
        return c && c->IsAdFullActive();
    };
    auto first = [] {
        auto* c = RemoveAdController::Instance();
        return c && c->IsPopupFirst();
    };
    auto showBtn = [] {
        if (auto* c = RemoveAdController::Instance()) c->ShowBtn();
    };
    auto show = [](std::function<void()> onClose, bool adsFullActive) {
        if (auto* offer = Offer()) offer->ShowPanel(std::move(onClose), adsFullActive);
    };
    auto inter = [](std::function<void()> onShown) {
        if (auto* hub = Hub()) hub->ShowInterstitial(std::move(onShown), {});
    };

    auto& map = world::MapObjectLinks::Get();
    // The buildings, the HUD and the settings share the same closures, so they cannot disagree on
    // whether the gate is open.
    map.IsAdFullActive = active;
    map.IsPopupFirst = first;
    // This seam takes the flag first and the callback second, the reverse of the shared closure,
    // hence the wrapper.
    map.RemoveAdPanelShowPanel = [show](bool adsFullActive, std::function<void()> onClose) { show(std::move(onClose), adsFullActive); };
    map.ShowBtn = showBtn;
    // A missing hub is reported as a failure, so a caller that waits for one of the two answers
    // can still go on.
    map.ShowInterstitial = [](std::function<void()> onSuccess, std::function<void()> onFail) {
        if (auto* hub = Hub()) hub->ShowInterstitial(std::move(onSuccess), std::move(onFail));
        else if (onFail) onFail();
    };

    auto& ads = ui::AdsLinks::Get();
    ads.IsAdFullActive = active;
    ads.IsPopupFirst = first;
    ads.RemoveAdShowBtn = showBtn;
    ads.ShowInterstitial = inter;
    ui::PanelLinks::Get().RemoveAdPanelShowPanel = show;

    auto& settings = ui::SettingsServices::Get();
    settings.IsAdFullActive = active;
    settings.IsPopupFirst = first;
    // This seam carries no flag, so the gate is passed as open and only the stored day decides
    // whether the showing counts as the day's first.
    settings.ShowRemoveAdPanel = [show](std::function<void()> onClose) { show(std::move(onClose), true); };
    settings.ShowRemoveAdButton = showBtn;
    settings.ShowInterstitial = inter;
}

}  // namespace isle::shop
