// The chain pack's window rules, tiles, popup and HUD icon.
#include "shop/chain_pack.h"

#include <memory>
#include <algorithm>
#include <cstdio>

#include "data/config/config_loader.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "shop/ads_controller.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/sale_collection.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::shop {
namespace {
using frame::QenMessageType;
constexpr const char* LOG = "ChainPack";
constexpr const char* SOURCE = "ChainPack";

// Unix seconds cut down to an int, because the window's end is stored and compared as an int
// preference.
int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
// A reference that is empty or whose object is gone is skipped, so callers need not check for
// optional parts; the two helpers below do the same.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->SetText(s);
}
void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* button = b.get()) button->SetInteractable(on);
}
void ShowButton(const engine::Ref<engine::Button>& b, bool shown) {
    if (auto* button = b.get()) button->gameObject().SetActive(shown);
}
// True when the tile exists and its own active flag is on. MoveChain uses it to tell tiles that
// hold a step from those switched off past the chain's end.
bool TileShown(const engine::Ref<ChainPackElement>& tile) { return tile && tile->gameObject().activeSelf(); }
// A group's fade, with the group as the tween's target.
engine::Tween Fade(engine::CanvasGroup& group, float alpha, float seconds) {
    // The lambdas hold a Ref and not the raw group, so a tween that outlives the group reads 0 and
    // writes nothing. The group's address is still the tween's target, which is how OnClickClose
    // can kill a fade by its group.
    engine::Ref<engine::CanvasGroup> ref(&group);
    return engine::Tweens::To(
        &group, [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float a) {
            if (auto* g = ref.get()) g->alpha = a;
        },
        alpha, seconds);
}
}  // namespace

// ---- window rules ---------------------------------------------------------------------------------

std::optional<data::ChainPackConfig> ChainPackWindow::GetChainPackConfig() {
    // A missing remote value becomes empty text, and empty or unreadable text gives nullopt.
    // Callers take nullopt as there being no chain: the icon hides and the panel has no steps.
    const std::string text = frame::FirebaseServiceController::Get().GetChainPackConfig().value_or("");
    data::ChainPackConfig config;
    if (text.empty() || !data::ReadTableObject(text, config, "ConfigChainPack")) return std::nullopt;
    return config;
}

// The window's end in Unix seconds; 0 means no window has been started. The count below is the
// number of steps taken, which makes it also the index of the next step.
int ChainPackWindow::End() { return Prefs().GetInt(END_TIME_KEY, 0); }
int ChainPackWindow::Count() { return Prefs().GetInt(COUNT_KEY, 0); }
void ChainPackWindow::SetCount(int count) { Prefs().SetInt(COUNT_KEY, count); }

// Moves the count past a paid step, working from the stored count and not from an open panel. It
// acts only if the next step is of type 2 and sells this very pack: with count 2 and chains[2]
// selling packName, the count becomes 3, and a purchase of some other pack changes nothing.
void ChainPackWindow::RecordPurchase(const std::string& packName) {
    if (packName.empty()) return;
    const auto config = GetChainPackConfig();
    const int count = Count();
    // A finished chain has count equal to the number of steps, so this bound must hold before
    // chains[count] is read.
    if (!config || count < 0 || count >= static_cast<int>(config->chains.size())) return;
    const auto& step = config->chains[count];
    if (step.type == 2 && step.packName == packName) SetCount(count + 1);
}

// Clears an ended window and takes the chain back to its first step. It does nothing while the
// window runs or when none was started, so progress is kept until the end time is reached.
void ChainPackWindow::ResetIfOver() {
    const int end = End();
    if (end <= 0 || Now() < end) return;
    Prefs().DeleteKey(END_TIME_KEY);
    Prefs().DeleteKey(HOURS_USED_KEY);
    SetCount(0);
}

// Starts a window unless one is running with the configured length. Three cases lead to a new end
// time: no window yet, one that has ended, or one started with a different number of hours. The
// count is not touched here; zeroing it is ResetIfOver's work.
void ChainPackWindow::InitializeChainPackTime(const data::ChainPackConfig& config) {
    const int end = End();
    if (end > 0 && Now() >= end) {
        Prefs().DeleteKey(END_TIME_KEY);
        Prefs().DeleteKey(HOURS_USED_KEY);
    } else if (end != 0 && Prefs().GetInt(HOURS_USED_KEY, -1) == config.displayTimeHours) {
        return;
    }
    // The new window is counted from now, not from the old start: if the configuration goes from
    // 24 to 48 hours midway, the end becomes now + 172800 seconds. The hours are stored next to it
    // so that the next call can see whether they changed.
    Prefs().SetInt(END_TIME_KEY, Now() + config.displayTimeHours * 3600);
    Prefs().SetInt(HOURS_USED_KEY, config.displayTimeHours);
}

// The window counts as over in the very second of its end, matching the >= tests elsewhere. A
// chain whose steps are all taken is not valid either, even with time left. Since a valid result
// means the configuration exists and the count is below the number of steps, ApplyBadge checks it
// before reading the next step.
bool ChainPackWindow::IsValid(const std::optional<data::ChainPackConfig>& config) {
    const int end = End();
    return config && end != 0 && Now() < end && Count() < static_cast<int>(config->chains.size());
}

// Two units are shown and the rest is cut off, not rounded: 90061 seconds gives "1d 01h" and 3599
// gives "00h 59m". During the last minute the text reads "00h 00m" although the window is still
// open.
std::string ChainPackWindow::FormatTime(int seconds) {
    const int d = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60;
    char out[32];
    if (d > 0) std::snprintf(out, sizeof out, "%dd %02dh", d, h);
    else std::snprintf(out, sizeof out, "%02dh %02dm", h, m);
    return out;
}

// ---- tile -----------------------------------------------------------------------------------------

void ChainRewardElement::Awake() {
    // Items that are already filled in are kept, so a second call adds no duplicates.
    if (!items.empty()) return;
    // The children are looked up as item0, item1 and so on until a number is missing; an item
    // after a gap in the numbering is not found.
    for (int i = 0;; ++i) {
        engine::GameObject* item = engine::FindBelow(gameObject(), "item" + std::to_string(i));
        if (!item) break;
        items.push_back({engine::Ref<engine::Image>(ui::FindPart<engine::Image>(*item, "icon")),
                         engine::Ref<engine::Text>(ui::FindPart<engine::Text>(*item, "quantity"))});
    }
}

void ChainPackElement::Awake() {
    engine::GameObject& self = gameObject();
    for (auto [name, part] : {std::pair{"effect", &effect}, std::pair{"highlight", &highlight}, std::pair{"arrow", &arrow},
                              std::pair{"lockIconClaim", &lockIconClaim}, std::pair{"lockIconWatchAds", &lockIconWatchAds}})
        ui::BindPart(self, name, *part);
    ui::BindPart(self, "btnClaimChain", btnClaim);
    ui::BindPart(self, "btnWatchAdsChain", btnWatchAds);
    ui::BindPart(self, "btnBuyChain", btnBuy);
    if (!fade) fade = engine::Ref<engine::CanvasGroup>(self.GetComponent<engine::CanvasGroup>());
    // The position in the list matters: InitData takes rewards[n - 1] as the layout for n rewards,
    // so row0 holds one item, row1 two and row2 three. With a row missing the list is shorter than
    // three, and InitData then shows no row.
    if (rewards.empty())
        for (int i = 0; i < 3; ++i)
            if (auto* row = ui::FindPart<ChainRewardElement>(self, "row" + std::to_string(i))) rewards.emplace_back(row);
    if (btnBuy) PackButtonOn(btnBuy->gameObject());
}

// Null when the tile has no buy button or the button carries no CustomPack; Init and Bind both
// check for it.
CustomPack* ChainPackElement::Pack() const { return btnBuy ? btnBuy->gameObject().GetComponent<CustomPack>() : nullptr; }

// A paid step shows what the catalogue's pack contains and not the step's own rewards. If the
// catalogue or the pack is not found the result is empty, and InitData then leaves the rows
// hidden.
std::vector<data::CountObject> ChainPackElement::ShownRewards(const data::ChainPackRewardData& step) {
    if (step.type != 2 || step.packName.empty()) return step.rewards;
    std::vector<data::CountObject> shown;
    auto* catalogue = IAPPackController::Get();
    // Items and amounts are parallel lists; the loop stops at the shorter one, so an item without
    // an amount is left out.
    if (const auto* pack = catalogue ? catalogue->GetPackByName(step.packName) : nullptr)
        for (size_t i = 0; i < pack->items.size() && i < pack->amounts.size(); ++i) shown.emplace_back(pack->items[i], pack->amounts[i]);
    return shown;
}

// Stores the step and fills in its pictures and amounts. It has to run before Init, which picks
// the button by rewardData.type. Tiles are reused for later steps, so the rows are hidden first to
// clear the previous layout.
void ChainPackElement::InitData(const data::ChainPackRewardData& step) {
    rewardData = step;
    const auto shown = ShownRewards(step);
    for (auto& row : rewards)
        if (row) row->gameObject().SetActive(false);
    if (rewards.size() < 3 || shown.empty()) return;
    // One row is chosen by the number of rewards: two rewards use rewards[1], and five use
    // rewards[2], which shows the first three.
    ChainRewardElement* row = rewards[std::min<size_t>(shown.size(), 3) - 1].get();
    if (!row) return;
    row->gameObject().SetActive(true);
    // The smallest of the rewards, the row's item slots and three, so that neither list is read
    // past its end; icons from n on are switched off.
    const size_t n = std::min({shown.size(), row->items.size(), size_t{3}});
    for (size_t i = 0; i < row->items.size(); ++i) {
        auto& item = row->items[i];
        if (auto* icon = item.icon.get()) icon->gameObject().SetActive(i < n);
        if (i >= n) continue;
        SetText(item.quantity, "x" + std::to_string(shown[i].countValue));
        // The image is captured by reference handle because the sprite may arrive after this call
        // has returned. If the image is gone or there is no sprite, nothing is changed.
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
            sprites->GetIconSprite(shown[i].id, [image = item.icon](std::optional<engine::Sprite> sprite) {
                if (auto* i = image.get(); i && sprite) i->sprite = *sprite;
            });
    }
}

void ChainPackElement::SetEffect(bool on) {
    ui::SetShown(effect, on);
    ui::SetShown(highlight, on);
}

void ChainPackElement::SetButtonsInteractable(bool on) {
    for (auto* b : {&btnClaim, &btnWatchAds, &btnBuy}) SetInteractable(*b, on);
}

// Hides the three buttons and both locks, then shows the one button that fits the step's type; an
// unknown type leaves the tile without a button. The clean start is needed because the same tile
// may have shown a step of another type before.
void ChainPackElement::Init(bool hasClaimed, bool canClaim, bool hasNextElement) {
    ui::SetShown(arrow, hasNextElement);
    SetEffect(false);
    for (auto* b : {&btnClaim, &btnWatchAds, &btnBuy}) ShowButton(*b, false);
    ui::SetShown(lockIconClaim, false);
    ui::SetShown(lockIconWatchAds, false);
    // Open means this is the next step to take and it has not been taken. Later and earlier steps
    // keep their button visible but dead.
    const bool open = canClaim && !hasClaimed;
    switch (rewardData.type) {
    case 0:
        ShowButton(btnClaim, true);
        SetInteractable(btnClaim, open);
        ui::SetShown(lockIconClaim, !open);
        break;
    case 1: {
        ShowButton(btnWatchAds, true);
        auto* ads = AdsController::Instance();
        // The button also needs a loaded ad, while the lock follows only the step. An open step
        // with no ad ready therefore shows a dead button without a lock. Readiness is asked once
        // here, not watched.
        SetInteractable(btnWatchAds, open && ads && ads->IsRewardVideoAdsReady());
        ui::SetShown(lockIconWatchAds, !open);
        break;
    }
    case 2:
        ShowButton(btnBuy, true);
        SetInteractable(btnBuy, open);
        if (auto* pack = Pack(); pack && !rewardData.packName.empty()) pack->SetupPack(rewardData.packName);
        break;
    default: break;
    }
}

// ---- panel ----------------------------------------------------------------------------------------

void ChainPackPanel::Load() {
    // The steps are copied out of the configuration, so the panel's indices refer to this copy;
    // without a configuration the list is empty.
    config = ChainPackWindow::GetChainPackConfig();
    data = config ? config->chains : std::vector<data::ChainPackRewardData>{};
}

void ChainPackPanel::Initialize() {
    engine::GameObject& self = gameObject();
    ui::BindPart(self, "popup", popup);
    ui::BindPart(self, "popup/countDownText", countDownText);
    if (!fadeGroup) fadeGroup = engine::Ref<engine::CanvasGroup>(self.GetComponent<engine::CanvasGroup>());
    // Tiles already assigned are kept. Their order is the order on screen, with elements[0] at the
    // front, and Refill keeps it that way.
    if (elements.empty())
        for (int i = 0; i < MAX_VISIBLE_ELEMENTS; ++i)
            if (auto* tile = ui::FindPart<ChainPackElement>(self, "popup/tiles/tile" + std::to_string(i))) elements.emplace_back(tile);
    if (auto* close = ui::FindPart<engine::Button>(self, "popup/btnCloseChain"))
        close->onClick.AddListener(ui::OnPanel(this, &ChainPackPanel::OnClickClose));
    Load();
}

// Opens the panel at the first step not yet taken. Tiles are filled, then set up by InitPanel,
// then animated in; InitPanel relies on the step data and active flags set in the loop before it.
void ChainPackPanel::Show() {
    gameObject().SetActive(true);
    closing_ = false;
    // Initialize may have run before a configuration was available, so an empty panel tries again
    // at each opening.
    if (!config || data.empty()) Load();
    chainClaimedCount = currentDisplayIndex = ChainPackWindow::Count();
    for (int i = 0; i < static_cast<int>(elements.size()); ++i)
        if (auto* tile = elements[i].get()) {
            // Scale and opacity start at zero for the entrance tweens at the end of this method.
            tile->gameObject().transform().localScale = {0, 0, 0};
            if (tile->fade) tile->fade->alpha = 0;
            const int r = currentDisplayIndex + i;
            // A tile past the chain's end is switched off. With 5 steps and 3 taken, the first two
            // tiles show steps 3 and 4 and the third would be step 5, so it stays off.
            tile->gameObject().SetActive(r < static_cast<int>(data.size()));
            if (r < static_cast<int>(data.size())) tile->InitData(data[r]);
        }
    InitPanel();
    if (auto* window = popup.get()) ui::PopInOverHud(gameObject(), *window);
    else ui::SetHudShown(false);
    if (auto* group = fadeGroup.get()) {
        group->alpha = 0;
        Fade(*group, 1, 0.5f);
    }
    for (int i = 0; i < static_cast<int>(elements.size()); ++i)
        if (auto* tile = elements[i].get(); tile && tile->gameObject().activeSelf()) {
            // The delay grows by 0.1 seconds per tile, so the three tiles come in at 0, 0.1 and
            // 0.2 seconds, front tile first.
            engine::Tweens::Scale(tile->gameObject(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetDelay(0.1f * i);
            if (tile->fade) Fade(*tile->fade, 1, 0.4f).SetDelay(0.1f * i);
        }
}

// Sets one tile's buttons, arrow and glow for step r. Only the tile at currentDisplayIndex can be
// used, and only if its step is also the next one to claim; the tiles behind it are previews.
void ChainPackPanel::SetUpTile(ChainPackElement& tile, int r) {
    const int steps = static_cast<int>(data.size());
    if (r >= steps) {
        tile.gameObject().SetActive(false);
        return;
    }
    tile.Init(r < chainClaimedCount, r == chainClaimedCount, r + 1 < steps);
    // Init has already closed the buttons of steps that are not next. This also covers a next step
    // that is not the one at the front.
    if (r != currentDisplayIndex) {
        tile.SetEffect(false);
        tile.SetButtonsInteractable(false);
    } else if (r == chainClaimedCount) {
        tile.SetEffect(true);
        Bind(tile, r);
    } else {
        tile.SetEffect(false);
    }
}

void ChainPackPanel::InitPanel() {
    chainClaimedCount = ChainPackWindow::Count();
    // The stored count may have moved on since the panel last looked, but the shown position never
    // goes back because of it.
    currentDisplayIndex = std::max(currentDisplayIndex, chainClaimedCount);
    for (int i = 0; i < static_cast<int>(elements.size()) && i < MAX_VISIBLE_ELEMENTS; ++i)
        if (auto* tile = elements[i].get(); tile && tile->gameObject().activeSelf()) SetUpTile(*tile, currentDisplayIndex + i);
    // The running countdown is stopped first, so that repeated calls leave a single one ticking.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

// Connects the front tile's button to its step. Old listeners are removed first because tiles are
// reused and InitPanel binds again after each move; otherwise one tap would also call the handlers
// of earlier steps. The handlers hold a Ref and do nothing once the panel is gone.
void ChainPackPanel::Bind(ChainPackElement& tile, int r) {
    engine::Ref<ChainPackPanel> self(this);
    const auto& step = data[r];
    if (step.type == 0 && tile.btnClaim) {
        tile.btnClaim->onClick.RemoveAllListeners();
        tile.btnClaim->onClick.AddListener([self, r] {
            if (self) self->OnClickClaimFreeAt(r);
        });
    } else if (step.type == 1 && tile.btnWatchAds) {
        tile.btnWatchAds->onClick.RemoveAllListeners();
        tile.btnWatchAds->onClick.AddListener([self, r] {
            if (self) self->OnClickWatchAdsAt(r);
        });
    } else if (step.type == 2 && !step.packName.empty()) {
        if (auto* pack = tile.Pack()) {
            pack->onPurchaseCompleted.RemoveAllListeners();
            pack->onPurchaseCompleted.AddListener([self, r](const std::string& name) {
                if (self) self->OnIAPPurchaseCompleteAt(r, name);
            });
        }
    }
}

// The gate for the three ways of taking a step. The range is tested before data[r] is read. A
// handler bound to an earlier step fails at r == currentDisplayIndex, and nothing can be claimed
// while the tiles are moving.
bool ChainPackPanel::CanClaim(int r, int type) const {
    return r >= 0 && r < static_cast<int>(data.size()) && !isAnimating && r == currentDisplayIndex && data[r].type == type;
}

// Hands the step's rewards to the gift popup with two callbacks: one records the step on disk, the
// other moves the tiles. A step without rewards has nothing to show and completes at once.
void ChainPackPanel::ShowRewards(int r, const std::string& detail) {
    const auto& rewards = data[r].rewards;
    engine::Ref<ChainPackPanel> self(this);
    auto complete = [self, r] {
        if (self) self->CompleteClaim(r);
    };
    auto* gift = rewards.empty() ? nullptr : frame::PopupGift::Instance();
    if (!gift) {
        complete();
        return;
    }
    std::vector<frame::GiftReward> list;
    for (const auto& reward : rewards) list.push_back({reward.id, reward.countValue});
    // The step is taken with its claim, and both are written at once: a kill before the popup's close
    // must neither lose the reward nor offer the step again.
    auto taken = [r] {
        // Set to r + 1 rather than increased by one, so CompleteClaim can write the same value
        // again without skipping a step. This callback does not use the panel, so recording the
        // step does not depend on it still existing.
        ChainPackWindow::SetCount(r + 1);
        engine::Runtime::Current().prefs().Save();
        if (auto* dc = data::DataController::Self()) {
            dc->SaveData(false);
            dc->CheckSaveData(true);
        }
    };
    gift->Show(std::move(list), 0, SOURCE, detail, complete, false, false, taken);
}

void ChainPackPanel::OnClickClaimFreeAt(int r) {
    if (!CanClaim(r, 0)) return;
    // The front button is closed at once because isAnimating is set only later, in MoveChain;
    // until then CanClaim would let a second tap through.
    if (!elements.empty() && elements[0]) SetInteractable(elements[0]->btnClaim, false);
    for (const auto& reward : data[r].rewards) frame::GameUtils::LogCurrencyEarn(reward.id, SOURCE, reward.countValue, "ChainPack_Free");
    ShowRewards(r, "Free");
}

void ChainPackPanel::OnClickWatchAdsAt(int r) {
    if (!CanClaim(r, 1)) return;
    auto* ads = AdsController::Instance();
    if (!ads) return;
    if (!elements.empty() && elements[0]) SetInteractable(elements[0]->btnWatchAds, false);
    sourceSub = "Ads";
    auto& links = ui::AdsLinks::Get();
    if (links.LogAdsClick) links.LogAdsClick(ChainPackWindow::PLACEMENT);
    engine::Ref<ChainPackPanel> self(this);
    // Shared by both callbacks, so that the closing one can tell a watched ad from one given up
    // early.
    auto earned = std::make_shared<bool>(false);
    ads->ShowVideoReward(
        [self, r, earned] {
            *earned = true;
            // The ad may end after the panel has gone, and the step index is checked again before
            // the data is used.
            auto* panel = self.get();
            if (!panel || r >= static_cast<int>(panel->data.size())) return;
            auto& log = ui::AdsLinks::Get();
            const std::string detail = std::string(ChainPackWindow::PLACEMENT) + "_" + std::to_string(r);
            if (log.LogAdsView) log.LogAdsView(ChainPackWindow::PLACEMENT, detail);
            if (log.LogAdViewed) log.LogAdViewed(ChainPackWindow::PLACEMENT, detail);
            if (panel->data[r].type != 1) return;
            if (auto* hub = AdsController::Instance()) hub->OnWatchAdsCompleted(ChainPackWindow::PLACEMENT);
            for (const auto& reward : panel->data[r].rewards) {
                frame::GameUtils::LogCurrencyEarn(reward.id, SOURCE, reward.countValue, "ChainPack_" + panel->sourceSub);
                // The same currency id as the energy bank's; earning it is also reported as an
                // energy refill.
                if (reward.id == "ss_000")
                    if (auto& refill = data::DataLinks::Get().logRefillEnergy) refill(SOURCE);
            }
            // The popup has to be given this step's rewards before GrantShown is called on it.
            panel->ShowRewards(r, "Ads");
            // Paid at the reward, on disk with the step taken: a kill before the popup's tap loses nothing.
            if (auto* gift = frame::PopupGift::Instance()) gift->GrantShown(SOURCE, "Ads");
        },
        // An ad closed before its reward leaves the step to be watched again.
        [self, earned] {
            auto* panel = self.get();
            // After an earned reward the button stays closed, because the step is then being
            // completed.
            if (*earned || !panel || panel->elements.empty() || !panel->elements[0]) return;
            auto* hub = AdsController::Instance();
            SetInteractable(panel->elements[0]->btnWatchAds, hub && hub->IsRewardVideoAdsReady());
        });
}

// Unlike CompleteClaim this does not write the count. The write by the grant still matters here:
// InitPanel rereads the stored count when the move ends, and if that were still r, the new front
// tile would be shown but left unclaimable.
void ChainPackPanel::OnIAPPurchaseCompleteAt(int r, const std::string& packName) {
    if (!CanClaim(r, 2) || data[r].packName != packName) return;
    // The step is recorded taken by the grant (OfferGrants); the tiles move on now.
    chainClaimedCount = r + 1;
    MoveChain();
}

// Takes a free or ad step: the count is stored before the tiles move, since InitPanel reads it
// back at the end of the move.
void ChainPackPanel::CompleteClaim(int r) {
    chainClaimedCount = r + 1;
    ChainPackWindow::SetCount(r + 1);
    MoveChain();
}

// Brings the next step to the front in stages: the front tile drops and fades, the others slide
// forward, Refill reassigns the tiles, the last one grows in and EndMove unlocks claiming.
// isAnimating stays set throughout.
void ChainPackPanel::MoveChain() {
    if (isAnimating) return;
    isAnimating = true;
    // The resting places are noted before any tween starts, because the tiles are later put back
    // on exactly these positions.
    std::vector<engine::Vec3> places(MAX_VISIBLE_ELEMENTS, engine::Vec3{0, 0, 0});
    for (int i = 0; i < MAX_VISIBLE_ELEMENTS && i < static_cast<int>(elements.size()); ++i)
        if (TileShown(elements[i])) places[i] = elements[i]->gameObject().transform().localPosition;
    ++currentDisplayIndex;
    engine::Ref<ChainPackPanel> self(this);
    auto shift = [self, places] {
        auto* panel = self.get();
        if (!panel) return;
        auto pending = std::make_shared<int>(0);
        // Runs once per finished slide and lets only the last one go on to Refill. With two tiles
        // moving, pending goes from 2 to 1 and then to 0.
        auto done = [self, places, pending] {
            if (--*pending > 0) return;
            if (auto* p = self.get()) p->Refill(places);
        };
        for (int i = 1; i < 3 && i < static_cast<int>(panel->elements.size()); ++i)
            if (TileShown(panel->elements[i])) {
                ++*pending;
                engine::Tweens::LocalMove(panel->elements[i]->gameObject(), places[i - 1], 0.3f)
                    .SetEase(engine::Ease::OutCubic)
                    .OnComplete(done);
            }
        // No tile is left to slide, as after the chain's last step. Pending is set to 1 so that
        // done() counts it down to 0 and Refill still runs.
        if (*pending == 0) {
            *pending = 1;
            done();
        }
    };
    if (!elements.empty() && TileShown(elements[0])) {
        engine::GameObject& first = elements[0]->gameObject();
        // The drop and the fade both take 0.5 seconds, but the next stage hangs on the fade; a
        // tile without a fade group is hidden at once and the slide starts right away.
        engine::Tweens::LocalMoveY(first, first.transform().localPosition.y - 200, 0.5f).SetEase(engine::Ease::InBack);
        auto hide = [tile = elements[0], shift] {
            if (auto* t = tile.get()) t->gameObject().SetActive(false);
            shift();
        };
        if (auto* fade = elements[0]->fade.get()) Fade(*fade, 0, 0.5f).OnComplete(hide);
        else hide();
    } else {
        shift();
    }
}

// The moved tiles take the front places; the one that dropped out comes back at the end.
void ChainPackPanel::Refill(std::vector<engine::Vec3> places) {
    // {A, B, C} becomes {B, C, A}: A is the tile that just dropped out and is free to show a new
    // step. With fewer than three tiles the order stays as it is.
    if (elements.size() >= 3) std::rotate(elements.begin(), elements.begin() + 1, elements.begin() + 3);
    const int steps = static_cast<int>(data.size());
    for (int i = 0; i < 2 && i < static_cast<int>(elements.size()); ++i)
        if (auto* tile = elements[i].get()) {
            tile->gameObject().SetSiblingIndex(i);
            const int r = currentDisplayIndex + i;
            // There is no step left for this tile; it was already switched off before the move for
            // the same reason.
            if (r >= steps) continue;
            tile->gameObject().transform().localPosition = places[i];
            tile->gameObject().transform().localScale = {1, 1, 1};
            if (tile->fade) tile->fade->alpha = 1;
            // The data goes in before SetUpTile, whose Init call reads the stored step type.
            tile->InitData(data[r]);
            tile->gameObject().SetActive(true);
            SetUpTile(*tile, r);
        }
    ChainPackElement* last = elements.size() >= 3 ? elements[2].get() : nullptr;
    if (!last) {
        EndMove();
        return;
    }
    last->gameObject().SetSiblingIndex(2);
    const int r = currentDisplayIndex + 2;
    // Near the end no step is left for the third place: with 5 steps and currentDisplayIndex 3, r
    // is 5 and the tile stays off.
    if (r >= steps) {
        last->gameObject().SetActive(false);
        EndMove();
        return;
    }
    // places[2] is a real position here: if this new step exists, the step before it also existed
    // and its tile stood in the third place when the positions were noted.
    last->gameObject().transform().localPosition = places[2];
    last->gameObject().transform().localScale = {0, 0, 0};
    if (last->fade) last->fade->alpha = 0;
    // Only pictures and amounts are set now; the tile's buttons, locks and arrow follow in
    // EndMove, through InitPanel.
    last->InitData(data[r]);
    last->gameObject().SetActive(true);
    engine::Tweens::Scale(last->gameObject(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    engine::Ref<ChainPackPanel> self(this);
    auto end = [self] {
        if (auto* p = self.get()) p->EndMove();
    };
    if (last->fade) Fade(*last->fade, 1, 0.4f).OnComplete(end);
    else end();
}

void ChainPackPanel::EndMove() {
    InitPanel();
    isAnimating = false;
}

// Updates the time once a second and closes the panel when the window ends. The end is read once,
// so a changed end time is taken up when InitPanel starts the countdown again.
engine::Task ChainPackPanel::Countdown() {
    const int end = ChainPackWindow::End();
    for (;;) {
        if (end <= 0) {
            SetText(countDownText, "0d00h");
        } else if (Now() >= end) {
            OnClickClose();
            break;
        } else {
            SetText(countDownText, ChainPackWindow::FormatTime(end - Now()));
        }
        co_await engine::WaitRealtime{1};
    }
    // Zero marks that no countdown is running, so InitPanel does not try to stop one that has
    // finished.
    countdown_ = 0;
}

void ChainPackPanel::OnClickClose() {
    // Both the close button and the countdown come here; closing_ keeps a second call from
    // starting the closing animation again, and Show clears it.
    if (closing_ || !gameObject().activeSelf()) return;
    closing_ = true;
    if (auto* group = fadeGroup.get()) {
        // A fade-in from Show may still be running and would pull the opacity the other way.
        engine::Tweens::Kill(group);
        Fade(*group, 0, 0.5f);
    }
    if (auto* window = popup.get()) ui::PopOutToHud(gameObject(), *window);
    else {
        gameObject().SetActive(false);
        ui::SetHudShown(true);
    }
}

// ---- icon -----------------------------------------------------------------------------------------

void ChainPackIcon::Awake() {
    engine::GameObject& self = gameObject();
    ui::BindPart(self, "icon", icon);
    ui::BindPart(self, "icon/noti", noti);
    ui::BindPart(self, "icon/textCountDown", textCountDown);
    if (auto* button = ui::FindPart<engine::Button>(self, "icon"))
        button->onClick.AddListener(ui::OnPanel(this, &ChainPackIcon::OnClick));
    // Hidden until CheckIconActive or a level-up finds a valid window.
    ui::SetShown(icon, false);
    // The level-up is heard from the start to the end, also while the HUD is hidden.
    if (auto* bus = Bus()) {
        bus->AddSubscriber(QenMessageType::OnLevelUp, this);
        levelListening_ = true;
    }
}

// Data changes are heard only while the icon's object is enabled, unlike level-ups, which Awake
// and OnDestroy handle. The flags keep a subscription from being added twice or removed without
// having been added.
void ChainPackIcon::OnEnable() {
    if (auto* bus = Bus(); bus && !dataListening_) {
        bus->AddSubscriber(QenMessageType::OnDataChange, this);
        dataListening_ = true;
    }
}

void ChainPackIcon::OnDisable() {
    if (auto* bus = Bus(); bus && dataListening_) bus->RemoveSubscriber(QenMessageType::OnDataChange, this);
    dataListening_ = false;
    // Forgetting the id lets a later level-up start a new countdown, since Handle does so only
    // when this is 0.
    countdown_ = 0;
}

void ChainPackIcon::OnDestroy() {
    if (auto* bus = Bus(); bus && levelListening_) bus->RemoveSubscriber(QenMessageType::OnLevelUp, this);
    levelListening_ = false;
}

bool ChainPackIcon::IsShown() const { return icon && icon->activeSelf(); }

// Reads the stored configuration, so callers refresh config first; without one the level counts as
// not reached.
bool ChainPackIcon::LevelReached() const { return config && data::DataWrapperInfo::Level() >= config->level; }

void ChainPackIcon::ApplyBadge() {
    const int next = ChainPackWindow::Count();
    const bool valid = ChainPackWindow::IsValid(config);
    // The badge marks a free step waiting to be claimed. It needs the icon to be visible already,
    // so it is applied after the icon is shown.
    ui::SetShown(noti, IsShown() && valid && config->chains[next].type == 0);
}

void ChainPackIcon::RestartCountdown() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

// Decides from scratch whether the icon is shown. The order matters: an ended window is reset
// first, which zeroes the count, then a new one is started, and only then is validity tested. A
// chain finished within its window fails that test and the icon stays hidden until the window
// ends.
void ChainPackIcon::CheckIconActive() {
    config = ChainPackWindow::GetChainPackConfig();
    if (config && LevelReached() && !data::FollowControllerHook::IsVisitorMode()) {
        ChainPackWindow::ResetIfOver();
        ChainPackWindow::InitializeChainPackTime(*config);
        if (ChainPackWindow::IsValid(config)) {
            RestartCountdown();
            ui::SetShown(icon, true);
            ApplyBadge();
            return;
        }
        ui::SetShown(noti, false);
    }
    ui::SetShown(icon, false);
}

void ChainPackIcon::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnLevelUp) {
        config = ChainPackWindow::GetChainPackConfig();
        if (!config || !LevelReached() || data::FollowControllerHook::IsVisitorMode()) return;
        ChainPackWindow::InitializeChainPackTime(*config);
        if (!ChainPackWindow::IsValid(config)) return;
        ui::SetShown(icon, true);
        // A running countdown is kept; it reads the end time anew on each pass and so picks up a
        // new window by itself.
        if (!countdown_) RestartCountdown();
        ApplyBadge();
    } else if (message.type == QenMessageType::OnDataChange) {
        // The data change may have moved the count, so the badge is worked out again for the new
        // next step.
        if (IsShown() && ChainPackWindow::IsValid(config)) ApplyBadge();
    }
}

// Ticks once a second while the window runs. At its end it starts the next window and carries on,
// or hides the icon if the chain cannot be offered.
engine::Task ChainPackIcon::Countdown() {
    for (;;) {
        const int end = ChainPackWindow::End();
        const int remaining = end > 0 && Now() < end ? end - Now() : 0;
        if (remaining > 0) {
            SetText(textCountDown, ChainPackWindow::FormatTime(remaining));
            ApplyBadge();
            co_await engine::WaitRealtime{1};
            continue;
        }
        if (end > 0 && Now() >= end && config) {
            ChainPackWindow::ResetIfOver();
            ChainPackWindow::InitializeChainPackTime(*config);
            if (LevelReached() && ChainPackWindow::IsValid(config)) {
                ApplyBadge();
                // Goes round again without waiting. This does not spin, because a valid window has
                // time left and the next pass reaches the one-second wait.
                continue;
            }
        }
        SetText(textCountDown, "0d00h");
        ui::SetShown(noti, false);
        ui::SetShown(icon, false);
        break;
    }
    countdown_ = 0;
}

void ChainPackIcon::OnClick() {
    if (auto* panel = ChainPackPanel::Instance()) panel->Show();
}

void InstallChainPack() {
    engine::ComponentRegistry::Register<ChainPackIcon>("ChainPackIcon");
    engine::ComponentRegistry::Register<ChainPackElement>("ChainPackElement");
    engine::ComponentRegistry::Register<ChainRewardElement>("ChainRewardElement");
    engine::ComponentRegistry::Register<ChainPackPanel>("ChainPackPanel");
    ChainPackPanel::AssignPrefab([](engine::GameObject* parent) {
        return engine::Runtime::Current().scenes().Instantiate("ChainPackPanel", parent);
    });
    // The HUD asks for a fresh check through this link. The HUD and its icon are looked up at each
    // call, and nothing happens if either is absent.
    ui::OfferLinks::Get().ChainPackCheckIconActive = [] {
        auto* hud = ui::UIPlay::Instance();
        auto* holder = hud ? hud->chainPackIcon.get() : nullptr;
        if (auto* chain = holder ? holder->GetComponent<ChainPackIcon>() : nullptr) chain->CheckIconActive();
    };
}

}  // namespace isle::shop
