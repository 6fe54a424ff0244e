// Daily reward calendar.
#include "shop/daily_reward.h"

#include <algorithm>

#include "data/config/config_loader.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "shop/panel_parts.h"
#include "shop/push_notification_controller.h"
#include "shop/shop_links.h"
#include "shop/shop_panel.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"

namespace isle::shop {
namespace {
namespace k = daily_reward;
using engine::GameObject;
using frame::QenMessageType;
using Cards = frame::CardCollectionServices;

engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
int Get(const std::string& key, int def = 0) { return Prefs().GetInt(key, def); }
void Set(const std::string& key, int v) { Prefs().SetInt(key, v); }
int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
// Day number since the epoch, rounded down. Plain division rounds towards zero, which would put -1
// in day 0; the second branch gives (-1 - 86399) / 86400 = -1. Times 86399 and 86400 are a second
// apart but fall on dates 0 and 1.
int64_t DateOf(int64_t t) { return t >= 0 ? t / 86400 : (t - 86399) / 86400; }
std::string DayKey(int d) { return k::DAY_PREFIX + std::to_string(d); }
bool DayClaimed(int d) { return Get(DayKey(d)) == 1; }
// A deleted flag reads as 0 through Get, so DayClaimed treats the day as open.
void DeleteDayFlags(int count) {
    for (int d = 0; d < count; ++d) Prefs().DeleteKey(DayKey(d));
}
// Steps count from 1, as a number of rewards earned, while day flags and tiles count from 0.
bool IsSpecial(int step) { return DailyRewardPanel::BoxOfStep(step) >= 0; }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void SaveGame() {
    if (auto* saves = data::DataController::Self()) saves->SaveData(true);
}
bool Tester() { return frame::FirebaseServiceController::Get().isTester; }
DailyRewardPanel* Panel() { return ExistingPopup<DailyRewardPanel>(); }

// An empty result keeps the calendar shut, since QuestDone is false without a config.
std::optional<data::DailyRewardConfig> LoadConfig() {
    data::DailyRewardConfig config;
    if (!data::ReadObjectWithFallback(data::ConfigSource::FromCloudService(), "daily_reward", "Config/ConfigDailyReward", config))
        return std::nullopt;
    return config;
}

// Kept in the runtime and not in the controller, so static callers such as QuestDone and the
// reminder link can read it without a controller at hand.
struct DailyRewardShared {
    std::optional<data::DailyRewardConfig> data;
};
}  // namespace

// ---- tile ----

void DailyRewardElement::InitData(const data::CountObject& reward, int day, std::function<void()> action) {
    completeAction = std::move(action);
    dayIndex = day;
    rewardId = reward.id;
    // The place among siblings is the tile's position on the page. The day label, the claim
    // message and OnClickClose all build on it, so the tiles' parent must hold nothing ahead of
    // them.
    index = gameObject().GetSiblingIndex();
    if (auto* q = quantity.get()) q->SetText("x" + std::to_string(reward.countValue));
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
        sprites->GetIconSprite(reward.id, [image = icon](std::optional<engine::Sprite> sprite) {
            if (auto* i = image.get(); i && sprite) i->sprite = *sprite;
        });
}

// Takes the mask off in either case, so a caller that wants a day shown as claimed must set the
// mask after this call, as InitPanel does.
void DailyRewardElement::Init(bool check) {
    ui::SetShown(mask, false);
    ui::SetShown(highlight, check);
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(check);
    if (auto* label = dayText.get()) label->SetText(frame::GameUtils::GetTranslateText("Day") + " " + std::to_string(index + 1));
}

// Books the claim, then starts what follows from it. The item itself is not added here: the
// message at the end reaches the controller's Handle, which has the panel's ItemPropAnim hand it
// out.
void DailyRewardElement::OnClickReward() {
    Set(k::LAST_CLAIM, Now());
    Set(DayKey(dayIndex), 1);
    Set(k::COUNT_DAY_GOT, Get(k::COUNT_DAY_GOT) + 1);
    const int earned = Get(k::COUNT_EARN_REWARD) + 1;
    Set(k::COUNT_EARN_REWARD, earned);
    Prefs().Save();
    ui::SetShown(mask, true);
    ui::SetShown(highlight, false);
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(false);
    // OnClickClose claims a day that is still due by calling OnClickReward again, so the flag and
    // counts must be stored by now or the same tile would be claimed over and over. A card pack
    // leaves the panel open; OnAfterCardPackClaimed closes it later.
    if (!Cards::IsCardExchangePack(rewardId))
        if (auto* panel = Panel()) panel->OnClickClose();
    // On a box step the action is skipped, because the box's own completion updates the bar and
    // runs DoAfterSpecialBoxClaimed.
    if (!IsSpecial(earned) && completeAction) completeAction();
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnEarnDailyReward, index));
}

// ---- controller ----

std::optional<data::DailyRewardConfig>& DailyRewardController::Data() {
    return engine::Runtime::Current().Get<DailyRewardShared>().data;
}

DailyRewardController* DailyRewardController::Find() {
    ui::UIPlay* hud = ui::UIPlay::Instance();
    return hud ? hud->gameObject().GetComponent<DailyRewardController>() : nullptr;
}

// The gate for the whole calendar: false with no config, or until the quest it names is completed.
bool DailyRewardController::QuestDone() {
    const auto& config = Data();
    return config && data::DataWrapperQuest::IsQuestCompleted(config->questID);
}

// Each new controller loads the config again and replaces the shared copy.
void DailyRewardController::Awake() { Data() = LoadConfig(); }

void DailyRewardController::SetDot(bool on) { ui::SetShown(iconStatus, on); }

void DailyRewardController::OnEnable() {
    // Set to 1 when the last claim falls on today's date. A missing key would read as time 0, so
    // HasKey keeps it from counting as a claim. The flag is written here alone and so tells the
    // state at the last enable.
    Set(k::COMPLETE, DateOf(Get(k::LAST_CLAIM)) == DateOf(Now()) && Prefs().HasKey(k::LAST_CLAIM) ? 1 : 0);
    ui::SetShown(btnDailyReward, false);
    SetDot(false);
    if (auto* bus = Bus(); bus && !subscribed_) {
        bus->AddSubscriber(QenMessageType::OnCompleteQuest, this);
        bus->AddSubscriber(QenMessageType::OnEarnDailyReward, this);
        subscribed_ = true;
    }
    CheckForNewDay();
    // The saved map number also reads 0 when it was never set.
    if (Get("CurrentMap") == 0 && QuestDone()) CheckShowBtn();
    // Must come last: ShowButton sets the dot and the countdown but doesn't show the button, which
    // was hidden above. This call decides whether it comes back.
    CheckIconActive();
}

// The new-day subscription lasts from here to OnDestroy, unlike the bus subscriptions, which
// follow enable and disable. The token flag keeps it to one.
void DailyRewardController::Start() {
    if (hasNewDayToken_) return;
    engine::Ref<DailyRewardController> self(this);
    newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([self] {
        if (auto* c = self.get()) c->UpdateForNewDay();
    });
    hasNewDayToken_ = true;
}

void DailyRewardController::OnDisable() {
    if (auto* bus = Bus(); bus && subscribed_) {
        bus->RemoveSubscriber(QenMessageType::OnCompleteQuest, this);
        bus->RemoveSubscriber(QenMessageType::OnEarnDailyReward, this);
    }
    subscribed_ = false;
}

void DailyRewardController::OnDestroy() {
    // The clock outlives the island scene: a later new day reaches only the live controller.
    if (hasNewDayToken_) frame::TimeManager::UnsubscribeNewDayEvent(newDayToken_);
    hasNewDayToken_ = false;
}

// Opens the first day: one day may be claimed and none has been. From here on the START key also
// marks that the calendar has begun, which CheckForNewDay, CheckShowBtn and Handle test.
void DailyRewardController::StartCycle() {
    const int now = Now();
    Set(k::START, now);
    Set(k::TIME_STAMP, now);
    Set(k::DAY_CAN_GET, 1);
    Set(k::COUNT_DAY_GOT, 0);
    Set(k::CURRENT_DAY_INDEX, 0);
    DeleteDayFlags(k::TRACK);
    Prefs().Save();
}

// Opens one day beyond those claimed, so missed days don't pile up: with 3 claimed, the limit
// becomes 4 after one day away or after five. Once the whole track is claimed, the next day starts
// a new round. The caller saves, except on the reset path, which saves itself.
void DailyRewardController::Advance() {
    const int c = Get(k::COUNT_DAY_GOT);
    if (c + 1 > k::TRACK) return ResetCycle();
    Set(k::DAY_CAN_GET, c + 1);
    Set(k::CURRENT_DAY_INDEX, c % k::PAGE);
}

// Catches a date change that happened while the HUD was not enabled. It compares dates, not
// elapsed hours, and advances once however many dates have passed.
void DailyRewardController::CheckForNewDay() {
    if (!Prefs().HasKey(k::START)) return;
    if (DateOf(Get(k::TIME_STAMP)) == DateOf(Now())) return;
    Advance();
    // The stamp holds the calendar to one advance a date. Without it, the next enable on the same
    // day would advance again and, after a claim, open a second day.
    Set(k::TIME_STAMP, Now());
    Prefs().Save();
    SetDot(true);
    CheckShowBtn();
}

// Runs when the clock reports a new day during play. It also restarts the window by moving START,
// and stamps the date so that the next enable doesn't advance again.
void DailyRewardController::UpdateForNewDay() {
    if (!QuestDone()) return;
    Set(k::START, Now());
    Set(k::TIME_STAMP, Now());
    Advance();
    Prefs().Save();
    SetDot(true);
    CheckShowBtn();
    CheckIconActive();
}

// Leaves when the day is done, the quest is open or nothing is left to claim. With no START key
// yet, it begins the first cycle.
void DailyRewardController::CheckShowBtn() {
    if (Get(k::COMPLETE) == 1 || !QuestDone()) return;
    if (Prefs().HasKey(k::START)) {
        if (Get(k::COUNT_DAY_GOT) >= Get(k::DAY_CAN_GET)) return;
    } else {
        StartCycle();
    }
    ShowButton();
}

void DailyRewardController::ShowButton() {
    SetDot(Get(k::COUNT_DAY_GOT) < Get(k::DAY_CAN_GET));
    // Stops the running loop first, or two would write to the same label.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

// Reads the config and START afresh on each pass, so a window moved by UpdateForNewDay shows
// within a second or so. With START 1000, an active time of 86400 and the clock at 1600, 85800
// seconds are left.
engine::Task DailyRewardController::Countdown() {
    while (true) {
        const int activeTime = Data() ? Data()->activeTime : 0;
        const int left = activeTime + Get(k::START, 0) - Now();
        if (left <= 0) break;
        if (auto* label = countDownText.get()) label->SetText(frame::Utils::FormatTimeSingle(left));
        co_await engine::WaitRealtime{1};
    }
    if (auto* label = countDownText.get()) label->SetText(frame::Utils::FormatTimeSingle(0));
    // The loop has ended, so its id is dropped and a later ShowButton doesn't try to stop it.
    countdown_ = 0;
}

void DailyRewardController::CheckIconActive() {
    if (Get(k::COMPLETE) == 1 || !QuestDone()) {
        ui::SetShown(btnDailyReward, false);
        return SetDot(false);
    }
    ui::SetShown(btnDailyReward, true);
    SetDot(Get(k::COUNT_DAY_GOT) < Get(k::DAY_CAN_GET));
}

// Unlike StartCycle, this leaves START and TIME_STAMP alone: the window runs on, and today is not
// taken for a new day.
void DailyRewardController::ResetCycle() {
    Set(k::DAY_CAN_GET, 1);
    Set(k::COUNT_DAY_GOT, 0);
    Set(k::CURRENT_DAY_INDEX, 0);
    DeleteDayFlags(k::CYCLE_CLAIMS);
    Prefs().Save();
}

void DailyRewardController::OnClickBtnDailyReward() {
    if (auto* panel = DailyRewardPanel::Instance()) panel->Show();
}

void DailyRewardController::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnCompleteQuest) {
        const auto* id = message.Get<std::string>(0);
        if (!id || !Data() || *id != Data()->questID) return;
        // The cycle must begin before the popup is queued, because the panel's Show refuses to
        // open while nothing can be claimed.
        if (!Prefs().HasKey(k::START)) StartCycle();
        if (auto* hud = ui::UIPlay::Instance()) hud->RegisterPopupToQueue(ui::UIPlay::PopupType::DailyReward);
        return;
    }
    if (message.type != QenMessageType::OnEarnDailyReward) return;
    const int c = Get(k::COUNT_DAY_GOT);
    // Resetting the counts before the reward is handed out does no harm: ItemPropAnim finds the
    // day from the panel's stored page and the position in the message, not from the counts.
    if (c >= k::TRACK) ResetCycle();
    else Set(k::CURRENT_DAY_INDEX, c % k::PAGE);
    const auto* position = message.Get<int>(0);
    if (auto* panel = Panel(); panel && position) panel->ItemPropAnim(*position);
    SetDot(Get(k::COUNT_DAY_GOT) < Get(k::DAY_CAN_GET));
    CheckIconActive();
}

DailyRewardController* DailyRewardController::Attach(GameObject& hud, GameObject& button, GameObject* dot) {
    // A HUD that already has its controller returns here, so a repeated scene load adds no second
    // label or click listener.
    if (auto* existing = hud.GetComponent<DailyRewardController>()) return existing;
    auto* label = engine::GameObject::Create("textDailyRewardCountDown", &button);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {160, 36};
    label->transform().localPosition = {0, -70, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 22;
    text->raycastTarget = false;
    auto* b = button.GetComponent<engine::Button>();
    if (!b) b = button.AddComponent<engine::Button>();
    const bool wasActive = hud.activeSelf();
    hud.SetActive(false);  // it wakes with its parts in place
    auto* c = hud.AddComponent<DailyRewardController>();
    c->btnDailyReward = &button;
    c->iconStatus = dot;
    c->countDownText = text;
    b->onClick.AddListener([self = engine::Ref<DailyRewardController>(c)] {
        if (auto* ctl = self.get()) ctl->OnClickBtnDailyReward();
    });
    hud.SetActive(wasActive);
    return c;
}

// ---- panel ----

int DailyRewardPanel::BoxOfStep(int step) {
    for (size_t i = 0; i < SpecialDays.size(); ++i)
        if (SpecialDays[i] == step) return static_cast<int>(i);
    return -1;
}

bool DailyRewardPanel::BoxClaimed(int step) { return Get(BOX_CLAIMED_PREFIX + std::to_string(step)) == 1; }

// The page holding the next day to claim. With a PAGE of 7, 6 claims give page 0 and 7 give page
// 1. From CYCLE_CLAIMS on it stays at 3, whatever the count.
int DailyRewardPanel::Page() {
    const int got = Get(k::COUNT_DAY_GOT);
    return got < k::CYCLE_CLAIMS ? got / k::PAGE : 3;
}

bool DailyRewardPanel::CanShow() { return Get(k::COUNT_DAY_GOT) < Get(k::DAY_CAN_GET); }

void DailyRewardPanel::Show() {
    // Does nothing when the panel is already up or no day is waiting, so callers need not check
    // first.
    if (gameObject().activeSelf() || !CanShow()) return;
    gameObject().SetActive(true);
    InitPanel();
    if (GameObject* window = popup.get()) {
        engine::Tweens::Kill(window);
        window->transform().localScale = engine::Vec3{0, 0, 1};
        engine::Tweens::Scale(*window, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (auto* info = popupGiftInfo.get()) info->gameObject().SetActive(false);
    // DoClosePanel brings the HUD back, so each way of closing the panel has to go through it.
    ui::SetHudShown(false);
}

// Reloads the config and box table and works out the page again on every opening, so tiles follow
// claims made since the last one. A tile whose day lies past the end of the config list gets no
// data.
void DailyRewardPanel::Initialize() {
    data = LoadConfig();
    dataRewards = data::LoadTable<data::DailyRewardData>(data::ConfigSource::FromCloudService(), BOX_TABLE);
    ratio = Page();
    if (!data) return;
    for (size_t i = 0; i < elements.size(); ++i) {
        const int day = ratio * k::PAGE + static_cast<int>(i);
        if (day >= static_cast<int>(data->config.size())) continue;
        if (auto* tile = elements[i].get())
            tile->InitData(data->config[day], day, [self = engine::Ref<DailyRewardPanel>(this)] {
                if (auto* p = self.get()) p->Reward();
            });
    }
}

void DailyRewardPanel::InitPanel() {
    Initialize();
    const int a = Get(k::DAY_CAN_GET), b = Get(k::COUNT_DAY_GOT);
    // Here c is the day over the whole track and b the next day to claim. With a PAGE of 7 and b
    // at 9 on page 1, tile 2 is day 9 and is lit, tiles 0 and 1 get the mask if their flags are
    // set, and the rest stay plain.
    for (size_t i = 0; i < elements.size(); ++i) {
        DailyRewardElement* tile = elements[i].get();
        if (!tile) continue;
        const int c = ratio * k::PAGE + static_cast<int>(i);
        tile->Init(false);
        tile->gameObject().SetActive(c < k::TRACK);
        if (c >= k::TRACK) continue;
        if (a == 1 && b == 0 && i == 0) {
            tile->Init(true);
        } else if (c == b) {
            if (DayClaimed(c)) ui::SetShown(tile->mask, true);
            else tile->Init(true);
        } else {
            tile->Init(false);
            // Comes after Init, which would take the mask off again.
            ui::SetShown(tile->mask, c < b && DayClaimed(c));
        }
    }
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
    UpdateProgress();
    CheckImageGiftActive();
    // Clearing claim flags is a tester's tool: a player could claim the cycle's days again.
    ui::SetShown(btnDeleteKey, Tester());
}

engine::Task DailyRewardPanel::Countdown() {
    while (true) {
        const int activeTime = data ? data->activeTime : 0;
        // Without a START key the default is the present time, so the label shows the full window,
        // where the HUD's countdown would show zero.
        const int left = activeTime + Get(k::START, Now()) - Now();
        if (left <= 0) break;
        if (auto* label = countDownText.get()) label->SetText(frame::Utils::FormatTimeDay(left));
        co_await engine::WaitRealtime{1};
    }
    if (auto* label = countDownText.get()) label->SetText(frame::Utils::FormatTimeDay(0));
    countdown_ = 0;
}

// Hands out the reward of a claim that is already booked. Plain items are added at once; a card
// pack goes through the gift popup, and saving, logging and closing wait until that is done.
void DailyRewardPanel::ItemPropAnim(int position) {
    // Uses the page fixed when the tiles were laid out, since the claim has already raised the
    // count. With a PAGE of 7, claiming position 6 makes Page() return 1, yet the tile is still
    // day 6 on page 0.
    const int day = position + ratio * k::PAGE;
    if (!data || day < 0 || day >= static_cast<int>(data->config.size())) return;
    const data::CountObject reward = data->config[day];
    DailyRewardElement* tile = position >= 0 && position < static_cast<int>(elements.size()) ? elements[position].get() : nullptr;
    if (!Cards::IsCardExchangePack(reward.id)) {
        data::DataWrapperItem::AddItem(reward.id, reward.countValue);
        if (tile && tile->icon) ui::ItemProp::Spawn(reward.id, reward.countValue, tile->icon->gameObject(), true);
        // Must follow AddItem, because it saves the game and the save should hold the new item.
        OnDailyRewardComplete(reward.id, reward.countValue);
        return;
    }
    const int rarity = Cards::ExtractRarityFromPackId(reward.id);
    const int actualDay = day + 1;
    const bool special = IsSpecial(actualDay);
    engine::Ref<DailyRewardPanel> self(this);
    auto after = [self, reward, actualDay, special] {
        auto* p = self.get();
        if (!p) return;
        p->OnDailyRewardComplete(reward.id, reward.countValue);
        p->OnAfterCardPackClaimed(actualDay, special);
    };
    if (auto* gift = frame::PopupGift::Instance()) {
        gift->Show({{reward.id, reward.countValue}}, rarity, "Daily_Reward", "Daily_Reward", after, false, true);
        return;
    }
    // Without a gift popup the pack is opened directly, when an opener is set, and the follow-up
    // runs at once.
    if (auto& open = Cards::Get().OpenCardExchangePackAsReward) open(rarity);
    after();
}

void DailyRewardPanel::OnDailyRewardComplete(const std::string& rewardId, int count) {
    SaveGame();
    frame::GameUtils::LogCurrencyEarn(rewardId, "daily_reward", count, "Daily_Reward");
    if (rewardId == "ss_000")
        if (auto& log = frame::PopupGiftServices::Get().LogRefillEnergy) log("Daily_Reward");
    if (auto& log = ShopLinks::Get().LogDailyReward) log(Get(k::COUNT_EARN_REWARD));
}

// Does for a card pack what OnClickClose does for other rewards: a box due on this day comes
// first, and the panel closes once it is finished.
void DailyRewardPanel::OnAfterCardPackClaimed(int actualDay, bool isSpecialDay) {
    UpdateProgress();
    CheckImageGiftActive();
    if (isSpecialDay && !BoxClaimed(actualDay)) {
        engine::Ref<DailyRewardPanel> self(this);
        ClaimSpecialDayBox(BoxOfStep(actualDay), [self] {
            if (auto* p = self.get()) p->DoClosePanel();
        });
        return;
    }
    DoClosePanel();
}

// An index outside the reward table or SpecialDays does nothing at all, and onComplete is not
// called.
void DailyRewardPanel::ClaimSpecialDayBox(int boxIndex, std::function<void()> onComplete) {
    if (boxIndex < 0 || boxIndex >= static_cast<int>(dataRewards.size()) || boxIndex >= static_cast<int>(SpecialDays.size())) return;
    ui::PlayAppear(rewardClip);
    std::vector<frame::GiftReward> rewards;
    for (const auto& r : dataRewards[boxIndex].rewards) rewards.push_back({r.id, r.countValue});
    const int step = SpecialDays[boxIndex];
    engine::Ref<DailyRewardPanel> self(this);
    // The order matters. The box flag is set before DoAfterSpecialBoxClaimed, which may clear the
    // flags for a new round; set afterwards, it would carry over. The bar is updated before the
    // last step zeroes the earned count, so it shows full. The flag is stored even if the panel
    // has gone.
    auto done = [self, step, onComplete = std::move(onComplete)] {
        Set(BOX_CLAIMED_PREFIX + std::to_string(step), 1);
        Prefs().Save();
        auto* p = self.get();
        if (p) p->UpdateProgress();
        SaveGame();
        if (step == k::TRACK) Set(k::COUNT_EARN_REWARD, 0);
        if (p) p->DoAfterSpecialBoxClaimed();
        if (onComplete) onComplete();
    };
    auto* gift = frame::PopupGift::Instance();
    if (!gift) return done();
    gift->Show(std::move(rewards), boxIndex == 3 ? 1 : 0, "daily_reward_box_" + std::to_string(step), "Ingame", done, true, false);
}

// Starts the next round once CYCLE_CLAIMS days are claimed, clearing day flags, counts and box
// flags together. Tiles on ordinary days get here through Reward, box steps through
// ClaimSpecialDayBox.
void DailyRewardPanel::DoAfterSpecialBoxClaimed() {
    if (Get(k::COUNT_DAY_GOT) >= k::CYCLE_CLAIMS) {
        for (int d = 0; d < k::CYCLE_CLAIMS; ++d) Set(DayKey(d), 0);
        Set(k::COUNT_DAY_GOT, 0);
        Set(k::DAY_CAN_GET, 1);
        Set(k::CURRENT_DAY_INDEX, 0);
        for (int step : SpecialDays) Set(BOX_CLAIMED_PREFIX + std::to_string(step), 0);
        Prefs().Save();
    }
    CheckImageGiftActive();
}

// The boxes follow the claimed days of this round, while the progress bar follows the earned
// count, which is reset separately.
void DailyRewardPanel::CheckImageGiftActive() {
    const int got = Get(k::COUNT_DAY_GOT);
    for (size_t i = 0; i < skeletonGraphicsRewardBoxes.size() && i < SpecialDays.size(); ++i)
        if (auto* box = skeletonGraphicsRewardBoxes[i].get())
            box->SetAnimation(0, got >= SpecialDays[i] ? "4_idle_new" : "1_idle_old", true);
}

void DailyRewardPanel::UpdateProgress() {
    // The cast keeps the fraction: with a TRACK of 28, 7 earned gives 0.25, where whole-number
    // division would give 0.
    if (auto* bar = slider.get()) bar->SetValueWithoutNotify(static_cast<float>(Get(k::COUNT_EARN_REWARD)) / k::TRACK);
}

void DailyRewardPanel::Reward() {
    UpdateProgress();
    DoAfterSpecialBoxClaimed();
}

// Closing takes what is still due, in this order: an unclaimed box for the present step, then the
// waiting day, and then the panel goes. Claiming an ordinary item comes back here through
// OnClickReward, and by then its day is no longer due.
void DailyRewardPanel::OnClickClose() {
    const int earned = Get(k::COUNT_EARN_REWARD);
    if (IsSpecial(earned) && !BoxClaimed(earned)) {
        engine::Ref<DailyRewardPanel> self(this);
        ClaimSpecialDayBox(BoxOfStep(earned), [self] {
            if (auto* p = self.get()) p->DoClosePanel();
        });
        return;
    }
    if (Get(k::COUNT_DAY_GOT) < Get(k::DAY_CAN_GET)) {
        const int due = Get(k::COUNT_DAY_GOT);
        for (auto& ref : elements) {
            DailyRewardElement* tile = ref.get();
            if (!tile) continue;
            const int day = ratio * k::PAGE + tile->index;
            if (day < k::TRACK && !DayClaimed(day) && day == due) return tile->OnClickReward();
        }
    }
    DoClosePanel();
}

// The HUD comes back and the message goes out even if the panel is destroyed before the tween
// ends. Without a window to shrink, this happens at once.
void DailyRewardPanel::DoClosePanel() {
    engine::Ref<DailyRewardPanel> self(this);
    auto done = [self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
        ui::SetHudShown(true);
        if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnClosePopup));
    };
    GameObject* window = popup.get();
    if (!window) return done();
    engine::Tweens::Kill(window);
    engine::Tweens::Scale(*window, 0.0f, 0.5f).SetEase(engine::Ease::InBack).OnComplete(done);
}

// When the app goes to the background with the panel open and its window already over, the waiting
// reward is claimed for the player.
void DailyRewardPanel::OnApplicationPause(bool paused) {
    if (!paused || !gameObject().activeInHierarchy() || !data) return;
    if (Get(k::START, Now()) + data->activeTime < Now()) AutoEarnReward();
}

void DailyRewardPanel::AutoEarnReward() {
    ratio = Page();
    const int a = Get(k::DAY_CAN_GET), b = Get(k::COUNT_DAY_GOT);
    DailyRewardElement* tile = nullptr;
    if (a == 1 && b == 0) {
        if (!elements.empty() && !DayClaimed(0)) tile = elements[0].get();
    } else if (b < a) {
        // This index is kept at the claimed count modulo PAGE, so page and position together name
        // the next day: with a PAGE of 7, 9 claims give page 1, position 2, day 9.
        const int position = Get(k::CURRENT_DAY_INDEX);
        const int day = ratio * k::PAGE + position;
        if (position >= 0 && position < static_cast<int>(elements.size()) && day < k::TRACK && !DayClaimed(day))
            tile = elements[position].get();
    }
    if (tile) tile->OnClickReward();
}

void DailyRewardPanel::OnClickGiftBox(int index) {
    if (index < 0 || index >= static_cast<int>(SpecialDays.size())) return;
    const int step = SpecialDays[index];
    // A box can be claimed by hand while the earned count stands exactly at its step. The empty
    // callback leaves the panel open afterwards. Otherwise the press shows the box's contents.
    if (Get(k::COUNT_EARN_REWARD) == step && !BoxClaimed(step)) return ClaimSpecialDayBox(index, {});
    auto* info = popupGiftInfo.get();
    if (!info || index >= static_cast<int>(dataRewards.size())) return;
    std::vector<frame::GiftReward> rewards;
    for (const auto& r : dataRewards[index].rewards) rewards.push_back({r.id, r.countValue});
    info->Init(rewards);
}

// Moves the preview to the pressed box. The template's listener calls it after the index version,
// which fills the preview.
void DailyRewardPanel::OnClickGiftBox(GameObject& button) {
    if (auto* info = popupGiftInfo.get()) info->gameObject().transform().SetPosition(button.transform().position());
}

void DailyRewardPanel::DeleteKey() {
    // Checked here as well as on the button, so a call from elsewhere does nothing for other
    // players. The counts are left as they are.
    if (!Tester()) return;
    DeleteDayFlags(k::TRACK);
    Prefs().Save();
}

// ---- template ----

namespace {
void NoHits(GameObject& go) {
    if (auto* image = go.GetComponent<engine::Image>()) image->raycastTarget = false;
}
}  // namespace

GameObject* DailyRewardPanel::BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create("DailyRewardPanel", parent);
    root->AddComponent<engine::RectTransform>()->SetSize({4000, 4000});
    auto* panel = root->AddComponent<DailyRewardPanel>();
    panel->background = Part("background", *root, {4000, 4000}, {0, 0});
    panel->background->GetComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.5f};
    GameObject& window = *Part("popup", *root, {880, 1000}, {0, 0});
    panel->popup = &window;
    Label("textTitle", window, {600, 60}, {0, 440}, 40)->SetText(frame::GameUtils::GetTranslateText("daily_reward_title"));
    panel->countDownText = Label("countDownText", window, {400, 44}, {0, 380}, 28);
    // The tiles get a parent of their own so that their sibling indices run from 0, as InitData
    // expects.
    GameObject* tiles = Part("tiles", window, {840, 560}, {0, 40}, false);
    for (int i = 0; i < k::PAGE; ++i) {
        // Four tiles go in the top row at x -300, -100, 100 and 300. Later ones start the row
        // again and move right by 100, so tiles 4, 5 and 6 land at -200, 0 and 200, centred below.
        const float x = -300.0f + 200.0f * (i % 4), y = i < 4 ? 130.0f : -140.0f;
        GameObject* go = Part("dailyRewardDay" + std::to_string(i + 1), *tiles, {180, 250}, {i < 4 ? x : x + 100, y});
        auto* tile = go->AddComponent<DailyRewardElement>();
        auto* button = go->AddComponent<engine::Button>();
        button->onClick.AddListener([ref = engine::Ref<DailyRewardElement>(tile)] {
            if (auto* t = ref.get()) t->OnClickReward();
        });
        tile->bgDefault = Part("bgDefault", *go, {180, 250}, {0, 0});
        tile->highlight = Part("highlight", *go, {190, 260}, {0, 0});
        tile->icon = Part("icon", *go, {110, 110}, {0, 10})->GetComponent<engine::Image>();
        tile->quantity = Label("quantity", *go, {170, 40}, {0, -80}, 26);
        tile->dayText = Label("dayText", *go, {170, 40}, {0, 100}, 26);
        tile->mask = Part("mask", *go, {180, 250}, {0, 0});
        // These parts lie over the tile, so their hits are turned off and the press lands on the
        // tile itself.
        for (auto* part : {tile->bgDefault.get(), tile->highlight.get(), &tile->icon->gameObject(), tile->mask.get()}) NoHits(*part);
        tile->highlight->SetActive(false);
        tile->mask->SetActive(false);
        panel->elements.emplace_back(tile);
    }
    GameObject* bar = Part("slider", window, {700, 40}, {0, -330});
    NoHits(*bar);
    panel->slider = bar->AddComponent<engine::Slider>();
    for (size_t i = 0; i < SpecialDays.size(); ++i) {
        // Puts each box below its point on the 700-wide bar, which is centred at 0: a quarter of
        // the track gives -175, and the last step gives the right end, 350.
        const float x = -350.0f + 700.0f * SpecialDays[i] / k::TRACK;
        GameObject* box = Part("giftBox" + std::to_string(SpecialDays[i]), window, {90, 90}, {x, -400});
        auto* skeleton = Part("box", *box, {90, 90}, {0, 0}, false)->AddComponent<engine::SkeletonGraphic>();
        skeleton->skeleton = "DailyRewardBox";
        skeleton->raycastTarget = false;
        panel->skeletonGraphicsRewardBoxes.emplace_back(skeleton);
        const int index = static_cast<int>(i);
        box->AddComponent<engine::Button>()->onClick.AddListener(
            [ref = engine::Ref<DailyRewardPanel>(panel), index, at = engine::Ref<GameObject>(box)] {
                auto* p = ref.get();
                if (!p) return;
                p->OnClickGiftBox(index);
                if (auto* b = at.get()) p->OnClickGiftBox(*b);
            });
    }
    ui::AddButton(window, "btnCloseDailyReward", ui::OnPanel(panel, &DailyRewardPanel::OnClickClose));
    GameObject* close = engine::FindBelow(window, "btnCloseDailyReward");
    auto* rt = close->AddComponent<engine::RectTransform>();
    rt->SetSize({90, 90});
    rt->SetAnchoredPosition({390, 450});
    close->AddComponent<engine::Image>();
    ui::AddButton(window, "btnDeleteKey", ui::OnPanel(panel, &DailyRewardPanel::DeleteKey));
    panel->btnDeleteKey = engine::FindBelow(window, "btnDeleteKey");
    auto* drt = panel->btnDeleteKey->AddComponent<engine::RectTransform>();
    drt->SetSize({80, 60});
    drt->SetAnchoredPosition({-390, 450});
    panel->btnDeleteKey->AddComponent<engine::Image>();
    panel->btnDeleteKey->SetActive(false);
    frame::PopupGiftInfo* tooltip = AddGiftPreview(*root, "popupGiftInfo");
    panel->popupGiftInfo = tooltip;
    return root;
}

// ---- start-up ----

namespace {
// The HUD of every island gets its calendar controller once.
struct DailyRewardInstalled {
    bool done = false;
};
}  // namespace

// May be called again: the template and links are simply set anew, but the scene subscription
// would add up, so the flag in the runtime limits it to one.
void InstallDailyReward() {
    DailyRewardPanel::AssignPrefab(&DailyRewardPanel::BuildTemplate);
    auto& offers = ui::OfferLinks::Get();
    offers.DailyRewardCanShow = [] { return DailyRewardPanel::CanShow(); };
    offers.DailyRewardIsActive = [] {
        auto* panel = Panel();
        return panel && panel->gameObject().activeSelf();
    };
    offers.DailyRewardShow = [] {
        if (auto* panel = DailyRewardPanel::Instance()) panel->Show();
    };
    // The reminders count the days left in a window whose reward still waits.
    NotificationLinks::Get().DailyRewardWindowEnd = []() -> std::optional<int64_t> {
        const auto& config = DailyRewardController::Data();
        if (Get(k::COMPLETE) == 1 || !Prefs().HasKey(k::START) || !config) return std::nullopt;
        // Widened to 64 bits before the sum, because a start time near the top of the int range
        // plus the window could overflow: 2147000000 + 604800 is already past 2147483647.
        return int64_t{Get(k::START, Now())} + config->activeTime;
    };
    auto& installed = engine::Runtime::Current().Get<DailyRewardInstalled>();
    if (installed.done) return;
    installed.done = true;
    engine::Runtime::Current().scenes().sceneLoaded.Subscribe([](const std::string& name) {
        // Lets through just the scenes whose name begins with this prefix; rfind from position 0
        // tests the start alone.
        if (name.rfind("MAP_", 0) != 0) return;
        ui::UIPlay* hud = ui::UIPlay::Instance();
        if (GameObject* button = hud ? hud->btnDailyReward.get() : nullptr)
            DailyRewardController::Attach(hud->gameObject(), *button, hud->notiDailyReward.get());
    });
}

}  // namespace isle::shop
