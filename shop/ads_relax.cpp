// The ladder's day, pages, takes and reward popup.
#include "shop/ads_relax.h"

#include <algorithm>
#include <cstdio>

#include "data/config/config_loader.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "shop/ads_controller.h"
#include "shop/custom_pack.h"
#include "shop/panel_place.h"
#include "shop/player_classify_controller.h"
#include "shop/shop_panel.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::shop {
namespace {
using engine::GameObject;
using frame::QenMessageType;
// Runs a daily ladder of rewards, each taken by watching an ad, or without ads once the pack has
// been bought that day. Three preferences carry the state: the count of rewards taken, the time
// that marks the day, and the purchase flag. The HUD button's press clears them on a new UTC day
// before it shows the panel, which reads them again. A take runs from OnClickWatchAds, through the
// ad hub unless the pack is bought, to Take and Taken; when the reward popup closes, the panel is
// rebuilt and turns its page.
constexpr int64_t DAY = 86400;
constexpr const char* ENERGY = "ss_000";
constexpr const char* LOG = "AdsRelaxPanel";

int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
int64_t Day(int64_t unix) { return unix / DAY; }
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
// A key never written reads 0, which is day 0, so a new player always has a new day. The test is
// for a different day, not a later one, so a clock set back counts as well.
bool NewDay() { return Day(Now()) != Day(Prefs().GetInt(AdsRelaxController::DAY_KEY, 0)); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
int PlayerClass() {
    auto* classes = PlayerClassifyController::Get();
    return classes ? classes->GetPlayerClassifyLevel() : 0;
}
void LogRefill() {
    if (auto& log = data::DataLinks::Get().logRefillEnergy) log("Ads_Relax");
}
void SetIcon(const engine::Ref<engine::Image>& image, const std::string& id) {
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    if (!image || !sprites) return;
    // The sprite comes through a callback, so the image is tested again there, and an id without a
    // sprite leaves the image as it was.
    sprites->GetIconSprite(id, [ref = image](std::optional<engine::Sprite> sprite) {
        if (ref && sprite) ref->SetSprite(std::move(sprite));
    });
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
void SetInteractable(const engine::Ref<GameObject>& go, bool on) {
    if (auto* b = go ? go->GetComponent<engine::Button>() : nullptr) b->SetInteractable(on);
}
// The bar must exist when this is called, as it is dereferenced at once; only the tween's own
// steps test it again. The tween is tied to the bar's object, so a Kill on that object stops the
// fill.
void AnimateFill(const engine::Ref<engine::Image>& bar, float to, float seconds) {
    engine::Tweens::To(
        &bar->gameObject(), [bar] { return bar ? bar->fillAmount : 0.0f; },
        [bar](float v) {
            if (bar) bar->fillAmount = v;
        },
        to, seconds)
        .SetEase(engine::Ease::OutCubic);
}
}  // namespace

// The table is chosen by player class, so class 3 reads under the key "ads_relax3". A missing text
// is read as an empty one, and a failed read gives a default table, not a half-filled one.
data::AdsRelaxConfig GetAdsRelaxConfig() {
    const std::string key = "ads_relax" + std::to_string(PlayerClass());
    const std::string text = frame::FirebaseServiceController::Get().GetAdsRelaxConfig(PlayerClass()).value_or("");
    data::AdsRelaxConfig table;
    if (!data::ReadTableObject(text, table, key)) return {};
    return table;
}

// ---- the HUD's button ------------------------------------------------------------------------------

void AdsRelaxController::OnRegistration() {
    ui::BindPart(gameObject(), "btnAdsRelax", btnAdsRelax);
    ui::BindPart(gameObject(), "btnAdsRelax/iconStatus", iconStatus);
    if (auto* button = btnAdsRelax ? btnAdsRelax->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(ui::OnPanel(this, &AdsRelaxController::OnClickBtnAdsRelax));
}

// The flag keeps the subscription single, however often this is called. Without a bus the flag
// stays unchanged, so a later call can still subscribe.
void AdsRelaxController::Listen(bool on) {
    auto* bus = Bus();
    if (!bus || on == listening_) return;
    on ? bus->AddSubscriber(QenMessageType::OnLevelUp, this) : bus->RemoveSubscriber(QenMessageType::OnLevelUp, this);
    listening_ = on;
}

// Everything is hidden first, so a player below the level sees no button while the level-up
// message is awaited.
void AdsRelaxController::OnEnable() {
    ui::SetShown(btnAdsRelax, false);
    ui::SetShown(iconStatus, false);
    levelRequired = GetAdsRelaxConfig().level;
    if (data::DataWrapperInfo::Level() < levelRequired) {
        Listen(true);
        return;
    }
    ui::SetShown(btnAdsRelax, true);
    if (NewDay()) {
        // The day's time is not written here, only on the button's press. Until that press each
        // enable finds a new day again and shows the status icon.
        Prefs().SetInt(COUNT_KEY, 0);
        ui::SetShown(iconStatus, true);
    }
}

void AdsRelaxController::OnDisable() { Listen(false); }

void AdsRelaxController::RecordPurchase() {
    // The purchase is today's: a ladder opened later today must not take it for an older day's.
    if (NewDay()) Prefs().SetInt(COUNT_KEY, 0);
    // Written after the test above, because NewDay reads this key. It also makes a later press
    // today count as the same day, so OnClickBtnAdsRelax does not clear the purchase flag set
    // next.
    Prefs().SetInt(DAY_KEY, static_cast<int>(Now()));
    Prefs().SetInt(BOUGHT_KEY, 1);
}

// The level-up that reaches the required level shows the button. The subscription is dropped at
// the following level-up, when the button is found shown, or in OnDisable.
void AdsRelaxController::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnLevelUp || data::DataWrapperInfo::Level() < levelRequired) return;
    if (btnAdsRelax && btnAdsRelax->activeSelf()) {
        Listen(false);
        return;
    }
    ui::SetShown(btnAdsRelax, true);
    ui::SetShown(iconStatus, true);
}

void AdsRelaxController::OnClickBtnAdsRelax() {
    if (NewDay()) {
        Prefs().SetInt(COUNT_KEY, 0);
        Prefs().SetInt(DAY_KEY, static_cast<int>(Now()));
        Prefs().SetInt(BOUGHT_KEY, 0);
        // The open panel's purchase belonged to the day that ended: no reward without an ad or a purchase.
        if (auto* panel = ExistingPopup<AdsRelaxPanel>()) panel->hasBoughtIAP = false;
    }
    // Comes after the resets, since Show takes the count and the purchase flag from the
    // preferences.
    if (auto* panel = AdsRelaxPanel::Instance()) panel->Show();
    ui::SetShown(iconStatus, false);
}

// ---- the panel ---------------------------------------------------------------------------------------

int AdsRelaxPanel::LastPage() const { return data.empty() ? 0 : (static_cast<int>(data.size()) - 1) / ELEMENTS_PER_PAGE; }

// The page that holds the next reward. With five to a page, 7 taken gives page 1; with all 10 of
// 10 taken the division gives 2, and the limit holds it at the last page, 1.
int AdsRelaxPanel::NextRewardPage() const { return std::min(adsWatchedCount / ELEMENTS_PER_PAGE, LastPage()); }

// The share of one page's bar, not of the whole ladder. With five to a page and 8 rewards, page 1
// starts at 5 and has 3 tiles; 7 taken means 2 of them, so the bar stands at FULL_FILL / 3 * 2. A
// finished page gives 1, and a page past the end gives 0.
float AdsRelaxPanel::Fill(int page, int taken) const {
    const int a = ELEMENTS_PER_PAGE * page;
    const int n = std::min(a + ELEMENTS_PER_PAGE, static_cast<int>(data.size())) - a;
    if (n <= 0) return 0;
    const int c = std::clamp(taken - a, 0, n);
    if (c >= n) return 1;
    return c == 0 ? 0 : FULL_FILL / static_cast<float>(n) * static_cast<float>(c);
}

void AdsRelaxPanel::Initialize() {
    // The table is copied into the panel here; Show and InitPanel work on this copy and do not ask
    // for the configuration again.
    data = GetAdsRelaxConfig().config;
    hasBoughtIAP = Prefs().GetInt(AdsRelaxController::BOUGHT_KEY, 0) == 1;
    currentPage = 0;
    LoadPage(0);
    if (btnBuy) {
        CustomPack& pack = PackButtonOn(*btnBuy);
        pack.SetupPack(PACK_NAME);
        // The listener holds a reference and tests it, since the purchase can complete when the
        // panel is already gone.
        pack.onPurchaseCompleted.AddListener([self = engine::Ref<AdsRelaxPanel>(this)](const std::string&) {
            if (auto* p = self.get()) p->OnClickBuyWatchFull();
        });
    }
}

// Fills only what depends on the page: numbers, amounts and icons. Ticks, highlight and the usable
// button come from InitPanel, which has to follow before a tile can be pressed.
void AdsRelaxPanel::LoadPage(int page) {
    const int length = static_cast<int>(data.size());
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        auto* e = elements[i].get();
        if (!e) continue;
        const int at = ELEMENTS_PER_PAGE * page + i;
        // Tiles beyond the table are hidden: with five to a page and 8 rewards, page 1 shows
        // positions 5 to 7 and hides its last two tiles.
        if (at >= std::min(ELEMENTS_PER_PAGE * page + ELEMENTS_PER_PAGE, length)) {
            e->gameObject().SetActive(false);
            continue;
        }
        const data::CountObject& reward = data[at];
        SetText(e->checkPointText, std::to_string(at + 1));
        SetText(e->volume, "x" + std::to_string(reward.countValue));
        SetIcon(e->icon, reward.id);
        SetInteractable(e->btn, false);
        // The position in the whole ladder, not the slot on the page.
        e->index = at;
        e->gameObject().SetActive(true);
    }
    SetArrows();
}

void AdsRelaxPanel::SetArrows() {
    ui::SetShown(btnArrowLeft, currentPage > 0);
    ui::SetShown(btnArrowRight, currentPage < LastPage());
}

void AdsRelaxPanel::Show() {
    gameObject().SetActive(true);
    // Read before the page is chosen, as NextRewardPage counts from it.
    adsWatchedCount = Prefs().GetInt(AdsRelaxController::COUNT_KEY, 0);
    currentPage = NextRewardPage();
    LoadPage(currentPage);
    if (progressBar) progressBar->fillAmount = 0;
    InitPanel();
    if (popup) ui::PopIn(gameObject(), *popup);
    // Runs after InitPanel, which has set the bar to its final value; the transition takes that
    // value as its target and starts again from 0.
    PageTransition();
    ui::SetHudShown(false);
}

// Rebuilds the state of the current page from the preferences. It can be called at any time, but a
// count changed only in memory would be overwritten here, so Taken writes it first.
void AdsRelaxPanel::InitPanel() {
    const int a = ELEMENTS_PER_PAGE * currentPage;
    const int length = static_cast<int>(data.size());
    adsWatchedCount = Prefs().GetInt(AdsRelaxController::COUNT_KEY, 0);
    SetArrows();
    for (int i = 0; i < static_cast<int>(elements.size()) && a + i < length; ++i) {
        auto* e = elements[i].get();
        if (!e) continue;
        const bool taken = a + i < adsWatchedCount;
        ui::SetShown(e->tickIcon, taken);
        ui::SetShown(e->mask, taken);
        ui::SetShown(e->effect, false);
        ui::SetShown(e->highlight, false);
        SetInteractable(e->btn, false);
    }
    const bool remain = adsWatchedCount < length;
    // The saved flag decides what is shown, so a purchase recorded outside the panel hides the ad
    // and buy buttons too.
    if (Prefs().GetInt(AdsRelaxController::BOUGHT_KEY, 0) == 1) {
        ui::SetShown(watchAdsBtn, false);
        ui::SetShown(btnBuy, false);
        if (descriptionText) descriptionText->gameObject().SetActive(false);
    } else {
        ui::SetShown(watchAdsBtn, true);
        ui::SetShown(btnBuy, true);
        if (descriptionText) descriptionText->gameObject().SetActive(true);
        auto* hub = AdsController::Instance();
        // Tested once per rebuild: an ad that becomes ready later does not turn the button on
        // until the next InitPanel.
        const bool ready = remain && hub && hub->IsRewardVideoAdsReady();
        SetInteractable(watchAdsBtn, ready);
        if (ready)
            if (auto& log = ui::AdsLinks::Get().LogAdsShow) log(PLACEMENT);
    }
    // The next reward may lie on another page than the one being looked at; then no tile here is
    // lit or usable.
    if (remain && adsWatchedCount - a >= 0 && adsWatchedCount - a < ELEMENTS_PER_PAGE)
        if (auto* e = elements[adsWatchedCount - a].get()) {
            ui::SetShown(e->effect, true);
            ui::SetShown(e->highlight, true);
            SetInteractable(e->btn, true);
        }
    SetText(countText, std::to_string(adsWatchedCount) + "/" + std::to_string(length));
    const float fill = Fill(currentPage, adsWatchedCount);
    if (progressBar) {
        // Stops a fill still running from an earlier rebuild, or it would go on writing over the
        // new value.
        engine::TweenManager::Current().Kill(&progressBar->gameObject());
        if (shouldAnimateProgressBar && std::abs(progressBar->fillAmount - fill) > 0.001f) {
            AnimateFill(progressBar, fill, 0.5f);
        } else {
            progressBar->fillAmount = fill;
        }
    }
    // The flag serves one rebuild: a take sets it just before InitPanel, and turning pages
    // afterwards sets the bar without this animation.
    shouldAnimateProgressBar = false;
    // Each rebuild starts a countdown, so the old one is stopped first; otherwise several would
    // write the same text.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

void AdsRelaxPanel::PageTransition() {
    for (size_t i = 0; i < elements.size(); ++i) {
        auto* e = elements[i].get();
        // Tiles that LoadPage has hidden are passed over. The others start one after another, 0.1
        // seconds apart, so slot 3 begins after 0.3 seconds.
        if (!e || !e->gameObject().activeSelf()) continue;
        engine::TweenManager::Current().Kill(&e->gameObject());
        e->transform().localScale = {0, 0, 0};
        engine::Tweens::Scale(e->gameObject(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetDelay(0.1f * static_cast<float>(i));
    }
    if (!progressBar) return;
    engine::TweenManager::Current().Kill(&progressBar->gameObject());
    const float target = progressBar->fillAmount;
    progressBar->fillAmount = 0;
    AnimateFill(progressBar, target, 0.8f);
}

engine::Task AdsRelaxPanel::CountDown() {
    while (true) {
        const int64_t now = Now();
        // Seconds to the next UTC midnight, when NewDay turns true. At 01:00:00 this is 82800,
        // shown as "23h 00m 00s"; at midnight itself it is a full 24 hours.
        const int64_t left = (Day(now) + 1) * DAY - now;
        char text[48];
        std::snprintf(text, sizeof text, "%02lldh %02lldm %02llds", static_cast<long long>(left / 3600),
                      static_cast<long long>(left % 3600 / 60), static_cast<long long>(left % 60));
        SetText(countDownText, text);
        co_await engine::WaitRealtime{1};
    }
}

void AdsRelaxPanel::OnClickArrowLeft() {
    if (currentPage <= 0) return;
    // The page number changes before either call reads it. The tiles are filled first, then given
    // their state, then animated; PageTransition needs the bar value InitPanel leaves.
    LoadPage(--currentPage);
    InitPanel();
    PageTransition();
}

void AdsRelaxPanel::OnClickArrowRight() {
    if (currentPage >= LastPage()) return;
    LoadPage(++currentPage);
    InitPanel();
    PageTransition();
}

// Turns one page when the last reward on this page is taken. With five to a page, page 0 ends at
// position 4, so a count of 5 moves on and a count of 4 stays. The last page stays open.
void AdsRelaxPanel::CheckAndAutoSwitchToNextTab() {
    const int lastOnPage = std::min(ELEMENTS_PER_PAGE * currentPage + ELEMENTS_PER_PAGE, static_cast<int>(data.size())) - 1;
    if (lastOnPage < adsWatchedCount && currentPage < LastPage()) {
        LoadPage(++currentPage);
        InitPanel();
        PageTransition();
    }
}

// Serves the watch button and every tile. No position is passed in: a press always means the next
// reward, whichever page is open.
void AdsRelaxPanel::OnClickWatchAds() {
    if (adsWatchedCount >= static_cast<int>(data.size())) return;
    // The player may have browsed to another page, so the one with the next reward is loaded
    // before its slot is worked out.
    if (currentPage != NextRewardPage()) LoadPage(currentPage = NextRewardPage());
    const int slot = adsWatchedCount - ELEMENTS_PER_PAGE * currentPage;
    // The tile is switched off before anything is granted, so a second press on it can't start
    // another take; a later InitPanel lights the right tile.
    if (slot >= 0 && slot < static_cast<int>(elements.size()) && elements[slot]) SetInteractable(elements[slot]->btn, false);
    if (!hasBoughtIAP) {
        sourceSub = "Ads";
        // Not usable while its ad is asked for: a second press would show a second ad for one reward.
        SetInteractable(watchAdsBtn, false);
        if (auto& log = ui::AdsLinks::Get().LogAdsClick) log(PLACEMENT);
        auto* hub = AdsController::Instance();
        if (!hub) return;
        hub->ShowVideoReward(
            [self = engine::Ref<AdsRelaxPanel>(this)] {
                auto* p = self.get();
                // Tested again because the ad ends later than the press: the panel may be gone or
                // the ladder finished by then.
                if (!p || p->adsWatchedCount >= static_cast<int>(p->data.size())) return;
                auto& ads = ui::AdsLinks::Get();
                // Numbered by the count before the take, so the first reward is logged as
                // "relax_0", while LogAdsRelax in Taken gets 1 for it.
                const std::string group = "relax_" + std::to_string(p->adsWatchedCount);
                if (ads.LogAdsView) ads.LogAdsView(PLACEMENT, group);
                if (ads.LogAdViewed) ads.LogAdViewed(PLACEMENT, group);
                if (auto* h = AdsController::Instance()) h->OnWatchAdsCompleted(PLACEMENT);
                // The ad hub writes the preferences and the game data after this callback returns,
                // so an item granted at once by Take and its step on the ladder are saved
                // together.
                p->Take(p->data[p->adsWatchedCount], true);
            },
            {});
        return;
    }
    sourceSub = "IAP";
    // A bought ladder needs no ad, so nothing is counted with the hub and no ad view is logged.
    Take(data[adsWatchedCount], false);
}

void AdsRelaxPanel::Taken(bool byAd) {
    adsWatchedCount += 1;
    if (byAd)
        if (auto& log = AdsRelaxLinks::Get().LogAdsRelax) log(adsWatchedCount, data::DataWrapperInfo::Level(), PlayerClass());
    // InitPanel reads this key back, so it has to be written before the panel is rebuilt.
    Prefs().SetInt(AdsRelaxController::COUNT_KEY, adsWatchedCount);
}

// A card pack is handed to the gift popup, and its step is counted only in that popup's callback.
// Any other item is granted and counted here, before its popup opens.
void AdsRelaxPanel::Take(const data::CountObject& reward, bool byAd) {
    engine::Ref<AdsRelaxPanel> self(this);
    if (frame::CardCollectionServices::IsCardExchangePack(reward.id)) {
        auto* gift = frame::PopupGift::Instance();
        if (!gift) {
            engine::Log::Error(LOG, "no reward popup for the pack " + reward.id + "; the reward is left for later");
            // The step has not been counted, so the rebuild makes the same tile usable again and
            // the reward can still be taken.
            InitPanel();
            return;
        }
        gift->Show({{reward.id, reward.countValue}}, frame::CardCollectionServices::ExtractRarityFromPackId(reward.id),
                   "Ads_Relax", "Ads_Relax_" + sourceSub,
                   [self, byAd] {
                       auto* p = self.get();
                       if (!p) return;
                       p->shouldAnimateProgressBar = true;
                       // Counted before the rebuild, which would otherwise draw the old count and
                       // leave the taken tile usable.
                       p->Taken(byAd);
                       p->InitPanel();
                       p->CheckAndAutoSwitchToNextTab();
                       // The check above turns at most one page and only from a finished one; this
                       // brings the panel to the next reward's page in the remaining cases.
                       if (p->currentPage != p->NextRewardPage()) p->LoadPage(p->currentPage = p->NextRewardPage());
                   },
                   false, true);
        return;
    }
    frame::GameUtils::LogCurrencyEarn(reward.id, "Ads_Relax", reward.countValue, "Ads_Relax_" + sourceSub);
    if (reward.id == ENERGY) LogRefill();
    // Granted and saved as it is won: a stop before the popup's close must not lose it.
    data::DataWrapperItem::AddItem(reward.id, reward.countValue);
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    // Sent after the item is added, so listeners that read the amounts find the new ones.
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnDataChange));
    // Counted before the popup opens: if the game stops while it is shown, the reward already
    // granted can't be taken a second time.
    Taken(byAd);
    if (auto* panel = AdRewardPanel::Instance())
        panel->Show(reward, [self] {
            auto* p = self.get();
            if (!p) return;
            p->shouldAnimateProgressBar = true;
            p->InitPanel();
            // Has work mainly after a bought take, where the finished page is still open. After an
            // ad the page has been turned already: with five to a page and 5 taken, page 1 ends at
            // position 9, so nothing moves.
            p->CheckAndAutoSwitchToNextTab();
        });
    else InitPanel();
    // After an ad the next page is loaded at once, and built when the popup closes.
    if (byAd && currentPage != NextRewardPage()) LoadPage(currentPage = NextRewardPage());
}

// Runs 0.1 seconds after the purchase completes and changes the open panel to takes without ads.
// It repeats by hand what a rebuild would show: the buttons hidden and the next reward lit.
void AdsRelaxPanel::OnClickBuyWatchFull() {
    engine::Ref<AdsRelaxPanel> self(this);
    Invoke("BuyWatchFull", 0.1f, [self] {
        auto* p = self.get();
        if (!p) return;
        // Saved for the later rebuilds and the next Initialize, while hasBoughtIAP below is what
        // OnClickWatchAds tests.
        Prefs().SetInt(AdsRelaxController::BOUGHT_KEY, 1);
        ui::SetShown(p->watchAdsBtn, false);
        ui::SetShown(p->btnBuy, false);
        if (p->descriptionText) p->descriptionText->gameObject().SetActive(false);
        if (p->currentPage != p->NextRewardPage()) p->LoadPage(p->currentPage = p->NextRewardPage());
        // The slot is worked out after the page change above, so it falls on the page now loaded.
        // A finished ladder lights nothing.
        const int slot = p->adsWatchedCount - ELEMENTS_PER_PAGE * p->currentPage;
        if (p->adsWatchedCount < static_cast<int>(p->data.size()) && slot >= 0 && slot < static_cast<int>(p->elements.size()))
            if (auto* e = p->elements[slot].get()) {
                ui::SetShown(e->effect, true);
                ui::SetShown(e->highlight, true);
                SetInteractable(e->btn, true);
            }
        p->hasBoughtIAP = true;
    });
}

// Show hid the HUD, so both ways of closing have to bring it back; without a popup part this is
// done directly.
void AdsRelaxPanel::OnClickClose() {
    if (popup) ui::PopOutToHud(gameObject(), *popup);
    else {
        gameObject().SetActive(false);
        ui::SetHudShown(true);
    }
}

// Builds the panel in code and hands each part to the field that the methods above use. Those
// methods test most parts before use, so a layout without, say, arrows or a countdown still works.
GameObject* AdsRelaxPanel::BuildTemplate(GameObject* parent) {
    auto* panel = ui::BuildPanel<AdsRelaxPanel>(parent, "AdsRelaxPanel");
    auto& go = panel->gameObject();
    Place(go, {0, 0}, {4000, 4000}).GetComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
    auto& p = *panel->popup;
    Place(p, {0, 0}, {900, 1000});  // within the shortest screen (1080 units high)
    auto text = [&](const char* name, engine::Vec2 at) {
        auto* t = ui::AddChild<engine::Text>(p, name);
        Place(t->gameObject(), at, {600, 70}, false);
        return engine::Ref<engine::Text>(t);
    };
    panel->countText = text("countText", {0, 330});
    panel->countDownText = text("countDownText", {0, 420});
    panel->descriptionText = text("descriptionText", {0, -300});
    auto* bar = ui::AddChild<engine::Image>(p, "progressBar");
    Place(bar->gameObject(), {0, 260}, {700, 30});
    bar->fillAmount = 0;
    panel->progressBar = bar;
    auto button = [&](GameObject& parentPart, const char* name, void (AdsRelaxPanel::*fn)(), engine::Vec2 at, engine::Vec2 size) {
        auto& b = ui::AddButton(parentPart, name, ui::OnPanel(panel, fn))->gameObject();
        return &Place(b, at, size);
    };
    for (int i = 0; i < ELEMENTS_PER_PAGE; ++i) {
        auto* tile = GameObject::Create("relaxElement" + std::to_string(i), &p);
        // The centres lie 170 apart from -340 on, and a tile is 150 wide, which leaves a gap of
        // 20.
        Place(*tile, {-340.0f + 170.0f * static_cast<float>(i), 80}, {150, 150});
        auto* e = tile->AddComponent<AdsRelaxElement>();
        auto* b = tile->AddComponent<engine::Button>();
        // All tiles share the watch button's handler. That is enough because InitPanel leaves only
        // the next reward's tile usable.
        b->onClick.AddListener(ui::OnPanel(panel, &AdsRelaxPanel::OnClickWatchAds));
        e->btn = b;
        auto child = [&](const char* name) {
            auto* g = GameObject::Create(name, tile);
            Place(*g, {0, 0}, {150, 150}, false);
            return engine::Ref<GameObject>(g);
        };
        e->effect = child("effect");
        e->highlight = child("highlight");
        e->mask = child("mask");
        e->tickIcon = child("tickIcon");
        e->icon = ui::AddChild<engine::Image>(*tile, "icon");
        // The pictures take no presses, so a press on them reaches the tile's button beneath.
        e->icon->raycastTarget = false;
        e->point = ui::AddChild<engine::Image>(*tile, "point");
        e->point->raycastTarget = false;
        e->volume = ui::AddChild<engine::Text>(*tile, "volume");
        e->checkPointText = ui::AddChild<engine::Text>(*tile, "checkPointText");
        // Added in the order of i, since the position in this list is the slot that LoadPage and
        // InitPanel count with.
        panel->elements.emplace_back(e);
    }
    panel->watchAdsBtn = button(p, "btnWatchRelax", &AdsRelaxPanel::OnClickWatchAds, {-170, -420}, {280, 110});
    auto& buy = *GameObject::Create("btnBuyRelax", &p);
    Place(buy, {170, -420}, {280, 110});
    // No click handler is added here: Initialize sets the pack up on this object, and the
    // completed purchase calls OnClickBuyWatchFull.
    buy.AddComponent<engine::Button>();
    panel->btnBuy = &buy;
    panel->btnArrowLeft = button(p, "btnArrowLeftRelax", &AdsRelaxPanel::OnClickArrowLeft, {-400, 80}, {80, 120});
    panel->btnArrowRight = button(p, "btnArrowRightRelax", &AdsRelaxPanel::OnClickArrowRight, {400, 80}, {80, 120});
    button(p, "btnCloseRelax", &AdsRelaxPanel::OnClickClose, {390, 440}, {100, 100});
    return &go;
}

// ---- the reward popup ------------------------------------------------------------------------------

void AdRewardPanel::Show(const data::CountObject& reward, std::function<void()> close) {
    // Kept for OnClickClose, which needs the id and the amount after the caller's data may have
    // moved on.
    data = reward;
    onClose = std::move(close);
    SetIcon(icon, reward.id);
    SetText(volume, "x" + std::to_string(reward.countValue));
    SetInteractable(closeBtn, true);
    if (popup) ui::PopIn(gameObject(), *popup);
    else gameObject().SetActive(true);
    // Set last, so a close is accepted only when the popup has its reward and its callback.
    canClick = true;
}

void AdRewardPanel::OnClickClose() {
    if (!canClick) return;
    // Cleared at once, so a second press while the popup is closing neither spawns the item's
    // flight again nor calls back twice.
    canClick = false;
    SetInteractable(closeBtn, false);
    if (popup) ui::PopOut(gameObject(), *popup);
    else gameObject().SetActive(false);
    ui::ItemProp::Spawn(data.id, data.countValue, popup ? *popup : gameObject(), true);
    frame::GameUtils::LogCurrencyEarn(data.id, "ads_relax", data.countValue, "Ads_Relax");
    if (data.id == ENERGY) LogRefill();
    // The stored callback is emptied before it runs. If it opens this popup again, the new
    // callback set by Show stays in place.
    if (auto close = std::exchange(onClose, {})) close();
}

GameObject* AdRewardPanel::BuildTemplate(GameObject* parent) {
    auto* panel = ui::BuildPanel<AdRewardPanel>(parent, "AdRewardPanel");
    auto& go = panel->gameObject();
    Place(go, {0, 0}, {4000, 4000}).GetComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    auto& p = *panel->popup;
    Place(p, {0, 0}, {600, 600});
    panel->icon = ui::AddChild<engine::Image>(p, "rewardIcon");
    Place(panel->icon->gameObject(), {0, 60}, {200, 200}, false);
    panel->volume = ui::AddChild<engine::Text>(p, "rewardVolume");
    Place(panel->volume->gameObject(), {0, -80}, {300, 70}, false);
    auto& close = ui::AddButton(p, "btnCloseAdReward", ui::OnPanel(panel, &AdRewardPanel::OnClickClose))->gameObject();
    Place(close, {0, -220}, {260, 100});
    panel->closeBtn = &close;
    return &go;
}

// Has to run before the panels are first asked for, as it gives each popup the builder its
// instance is made from.
void InstallAdsRelax() {
    engine::ComponentRegistry::Register<AdsRelaxController>("AdsRelaxController");
    AdsRelaxPanel::AssignPrefab(&AdsRelaxPanel::BuildTemplate);
    AdRewardPanel::AssignPrefab(&AdRewardPanel::BuildTemplate);
}

}  // namespace isle::shop
