// The flash sale's offer, its confirmation window and its ladder.
#include "shop/flash_sale.h"

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/sale_collection.h"
#include "shop/shop_links.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::shop {
namespace {
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
// Reduces a Unix stamp to the start of its date, so two stamps from the same day compare equal
// whatever their time of day. CheckSpawn relies on this to detect a day change.
int64_t DateOf(int stamp) { return frame::Utils::ConvertFromUnixTime(stamp).Date().MillisecondsSinceYear1(); }
// The log hook may be unset, in which case the action is dropped silently.
void Log(const char* action) {
    if (auto& log = ShopLinks::Get().LogFlashSale) log(action);
}
void Button(engine::GameObject& root, const std::string& path, std::function<void()> onClick) {
    if (auto* b = ui::FindPart<engine::Button>(root, path)) b->onClick.AddListener(std::move(onClick));
}
// Without a callback no completion handler is attached; callers pass one when hiding or saving
// must wait for the end of the shrink.
void ScaleTo(engine::GameObject& go, float scale, float seconds, engine::Ease ease, std::function<void()> then = {}) {
    auto tween = engine::Tweens::Scale(go, scale, seconds).SetEase(ease);
    if (then) tween.OnComplete(std::move(then));
}
}  // namespace

// Binding comes first because the loop below reads buttonBuy and buttonBuyConfirm. All three roots
// end hidden, so the offer stays closed until CheckSpawn opens it.
void FlashSale::OnRegistration() {
    engine::GameObject& self = gameObject();
    ui::BindPart(self, "background", background);
    ui::BindPart(self, "mainPopup", mainPopup);
    ui::BindPart(self, "mainPopup/btnCloseFlashSale", btnCloseMainPanel);
    ui::BindPart(self, "mainPopup/textEnergyHolder", textEnergyHolder);
    ui::BindPart(self, "mainPopup/textSale", textSale);
    ui::BindPart(self, "mainPopup/btnBuyFlashSale", buttonBuy);
    ui::BindPart(self, "confirmPopup", confirmPopup);
    ui::BindPart(self, "confirmPopup/btnBuyFlashConfirm", buttonBuyConfirm);
    Button(self, "mainPopup/btnCloseFlashSale", ui::OnPanel(this, &FlashSale::OnClickClose));
    Button(self, "confirmPopup/btnNoFlashSale", ui::OnPanel(this, &FlashSale::OnClickNo));
    Button(self, "confirmPopup/btnCloseFlashConfirm", ui::OnPanel(this, &FlashSale::OnClickCloseConfirmPopup));
    // Both buy buttons get the same handlers, so a purchase from either window logs and closes
    // alike.
    for (auto* part : {buttonBuy.get(), buttonBuyConfirm.get()}) {
        if (!part) continue;
        if (auto* b = part->GetComponent<engine::Button>()) b->onClick.AddListener(ui::OnPanel(this, &FlashSale::OnClickBuyNow));
        // The ladder moves on with the grant itself (OfferGrants); the tap's button only closes the offer.
        PackButtonOn(*part).onPurchaseCompleted.AddListener([self = engine::Ref<FlashSale>(this)](const std::string&) {
                if (self) self->CloseAfterBought();
            });
    }
    ui::SetShown(background, false);
    ui::SetShown(mainPopup, false);
    ui::SetShown(confirmPopup, false);
}

// The background stays shown while the player moves between the main and confirmation windows, so
// it alone marks an offer as open.
bool FlashSale::IsActive() const { return background && background->activeSelf(); }

// Opens an offer if the tutorial gates, the day, the cooldown and the quota allow it. The early
// returns come before any preference is written, so a refused attempt changes nothing stored.
void FlashSale::CheckSpawn() {
    if (!data::DataWrapperTutorialDialog::HasDialogPlayed(ENERGY_DIALOG) ||
        !data::DataWrapperTutorialDialog::HasTutorialPlayed(ENERGY_TUTORIAL))
        return;
    if (IsActive()) return;  // one offer at a time
    auto& prefs = Prefs();
    currentPackIndex = prefs.GetInt(INDEX_KEY, 1);
    const std::string name = idPrefix + std::to_string(currentPackIndex);
    auto* catalogue = IAPPackController::Get();
    const data::Pack* pack = catalogue ? catalogue->GetPackByName(name) : nullptr;
    if (!pack) {
        engine::Log::Error("FlashSale", "no pack " + name + "; no flash sale");
        return;
    }
    // A player who has never seen an offer has stamp 0, whose date differs from today's, so the
    // first offer goes through the new day branch and skips the cooldown and quota checks.
    const int shown = prefs.GetInt(SHOW_KEY, 0);
    if (DateOf(shown) != DateOf(Now())) {
        // The first offer of a new day is yesterday's pack; the ladder starts again from 1.
        currentPackIndex = 1;
        prefs.SetInt(INDEX_KEY, 1);
        prefs.SetInt(BOUGHT_KEY, 0);
    } else if (Now() - shown < pack->showCoolDown || prefs.GetInt(BOUGHT_KEY, 0) >= pack->quota) {
        return;
    }
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(appearClip);
    // Starts the next cooldown and marks today as served. With a showCoolDown of 3600, an offer
    // shown at 10000 blocks another until 13600 on the same day.
    prefs.SetInt(SHOW_KEY, Now());
    // The name was built before a new day could reset the index, so both buttons sell the pack
    // whose amount and sale are displayed.
    for (auto* part : {buttonBuy.get(), buttonBuyConfirm.get()})
        if (auto* p = part ? part->GetComponent<CustomPack>() : nullptr) p->SetupPack(name);
    if (textEnergyHolder && !pack->amounts.empty())
        for (auto* t : textEnergyHolder->GetComponentsInChildren<engine::Text>(true)) t->SetText(std::to_string(pack->amounts[0]));
    if (auto* t = textSale.get()) t->SetText(SaleText(pack->sale));
    Log("show_popup");
    ui::SetShown(background, true);
    ui::SetShown(confirmPopup, false);
    ui::SetShown(btnCloseMainPanel, true);
    if (auto* window = mainPopup.get()) ui::PopIn(*window, *window);
    ui::SetHudShown(false);
    if (auto& log = ShopLinks::Get().LogShowIAPPopup) log("flash_sale");
}

// Closing the main window doesn't end the offer: it shrinks away while the confirmation pops in,
// and the background stays up.
void FlashSale::OnClickClose() {
    auto* window = mainPopup.get();
    auto* confirm = confirmPopup.get();
    if (!window || !confirm) return;
    // Stops running tweens on both windows first, so an unfinished pop-in can't compete with the
    // new scaling.
    engine::TweenManager::Current().Kill(window);
    engine::TweenManager::Current().Kill(confirm);
    ScaleTo(*window, 0, 0.5f, engine::Ease::InBack, [w = engine::Ref<engine::GameObject>(window)] {
        ui::SetHudShown(true);
        if (w) w->SetActive(false);
    });
    ui::PopIn(*confirm, *confirm);
    ui::SetShown(btnCloseMainPanel, false);
}

void FlashSale::OnClickNo() {
    auto* confirm = confirmPopup.get();
    if (!confirm) return;
    ScaleTo(*confirm, 0, 0.5f, engine::Ease::InBack, [self = engine::Ref<FlashSale>(this)] {
        if (!self) return;
        ui::SetShown(self->confirmPopup, false);
        ui::SetShown(self->background, false);
        Log("no_thanks");
        // Steps from the stored index, not the pack on display. If pack 3 opened a new day, the
        // stored index is already 1, so declining leads to 2.
        self->currentPackIndex = NextIndex(Prefs().GetInt(INDEX_KEY, 1), false);
        Prefs().SetInt(INDEX_KEY, self->currentPackIndex);
    });
}

void FlashSale::OnClickCloseConfirmPopup() {
    auto* confirm = confirmPopup.get();
    if (!confirm) return;
    ScaleTo(*confirm, 0, 0.25f, engine::Ease::InBack, [self = engine::Ref<FlashSale>(this)] {
        if (!self) return;
        ui::SetHudShown(true);
        ui::SetShown(self->btnCloseMainPanel, true);
        if (auto* window = self->mainPopup.get()) ui::PopIn(*window, *window);
        ui::SetShown(self->confirmPopup, false);
    });
}

void FlashSale::OnClickBuyNow() { Log("buy_now"); }

// Counts the purchase towards the day's quota and moves the ladder on from the pack named, not
// from the stored index. Names without the flash sale prefix are ignored.
void FlashSale::RecordPurchase(const std::string& packName) {
    const std::string prefix = idPrefix;
    if (packName.rfind(prefix, 0) != 0) return;
    auto& prefs = Prefs();
    prefs.SetInt(BOUGHT_KEY, prefs.GetInt(BOUGHT_KEY, 0) + 1);
    // The number after the prefix is the ladder index: a suffix of 2 stores 1 as next. An
    // unreadable suffix still counts towards the quota but leaves the ladder where it was.
    const auto bought = frame::Utils::TryParseInt(packName.substr(prefix.size()));
    if (!bought) return;
    const int next = NextIndex(*bought, true);
    prefs.SetInt(INDEX_KEY, next);
    if (auto* live = Exists() ? Instance() : nullptr) live->currentPackIndex = next;
}

// Hides the background at once, so IsActive turns false before the windows finish shrinking. Both
// windows are closed because the purchase may come from either, and only the main one's callback
// brings back the HUD.
void FlashSale::CloseAfterBought() {
    ui::SetShown(background, false);
    for (auto* part : {mainPopup.get(), confirmPopup.get()}) {
        if (!part) continue;
        engine::TweenManager::Current().Kill(part);
        const bool main = part == mainPopup.get();
        ScaleTo(*part, 0, 0.5f, engine::Ease::InBack, [p = engine::Ref<engine::GameObject>(part), main] {
            if (p) p->SetActive(false);
            if (main) ui::SetHudShown(true);
        });
    }
}

// Slot 0 is padding so that indexes 1 to 4 address the tables directly; others return unchanged.
// Declining from 1 gives 2, then 3, and stays at 3. Buying 1 gives 4, which repeats while bought
// and falls back to 1 when declined; buying 2 or 3 returns to 1.
int FlashSale::NextIndex(int index, bool bought) {
    static constexpr int DECLINED[] = {0, 2, 3, 3, 1};
    static constexpr int BOUGHT[] = {0, 4, 1, 1, 4};
    if (index < 1 || index > 4) return index;
    return bought ? BOUGHT[index] : DECLINED[index];
}

}  // namespace isle::shop
