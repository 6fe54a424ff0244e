// Event pass panel.
#include "events/event_pass_ui.h"

#include <algorithm>
#include <cstdio>

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "events/config_wrapper_event_pass.h"
#include "events/data_wrapper_event_pass.h"
#include "events/event_pass_controller.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/message_manager.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/quest_links.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/panel_parts.h"
#include "shop/sale_collection.h"
#include "shop/shop_links.h"
#include "shop/shop_panel.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"
#include "world/map/map_manager.h"

namespace isle::events {
namespace {
using engine::GameObject;
using frame::QenMessageType;
// Runs the pass panel, its quest and level rows, the final box and the purchase popup, drawing
// them from the saved pass state and the design table, both looked up again on each use. A claim
// changes the state first and then sends OnDataChange; an enabled panel answers in Handle with
// InitPanel, which redraws the rows from the state. Quest exp takes a longer path: AddEXP hands it
// to the data wrapper, whose callbacks animate the bar or refresh the final box. Clocks, scrolling
// and bar fills are coroutines started through RestartTask, which needs an active panel, so Show
// activates the object before it starts them. The isReset flag stops quest draws after a cycle has
// ended, until Show or Initialize clears it.
constexpr int DAY = 86400;

int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
int Level() { return data::DataWrapperInfo::Level(); }
data::EventPassState* PassState() { return DataWrapperEventPass::GetEventPassState(); }
void Send(QenMessageType type) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(frame::Message(type));
}
void Save() {
    if (auto* saves = data::DataController::Self()) saves->SaveData(true);
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* t = label.get()) t->SetText(text);
}
// The sprite comes through a callback that may run after the row is gone, so the callback holds a
// Ref and checks it again. An empty id or a missing sprite leaves the current picture in place.
void SetIcon(const engine::Ref<engine::Image>& image, const std::string& id) {
    if (!image || id.empty()) return;
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
        sprites->GetIconSprite(id, [image](std::optional<engine::Sprite> sprite) {
            if (auto* i = image.get(); i && sprite) i->sprite = *sprite;
        });
}
// Both reward rows share one list of keys: a normal reward is stored as its row index, a premium
// one as the index plus PREMIUM_KEY. Callers add the offset themselves.
bool Claimed(const data::EventPassState& s, int key) {
    return std::find(s.rewardReceived.begin(), s.rewardReceived.end(), key) != s.rewardReceived.end();
}
bool Tester() { return frame::FirebaseServiceController::Get().isTester; }
EventPassUI* Panel() { return shop::ExistingPopup<EventPassUI>(); }
// Rows are made in code, each with its own parts (a copied component would point into its original).
EventPassQuestElement* BuildQuestRow(GameObject& holder, const std::string& name);
EventPassRewardElement* BuildLevelRow(GameObject& holder, const std::string& name);
EventPassFinalReward* BuildFinalBoxObject(GameObject& holder);

// Grants a plain reward of the pass: the item, its currency and energy reports, and its fly-out.
void GrantItem(const std::string& id, int amount, GameObject& from) {
    data::DataWrapperItem::AddItem(id, amount);
    if (id == "ss_000" || id == "ss_001" || id == "ss_003") frame::GameUtils::LogCurrencyEarn(id, "Event_Pass", amount, "Event_Pass");
    if (id == "ss_000")
        if (auto& log = frame::PopupGiftServices::Get().LogRefillEnergy) log("Event_Pass");
    ui::ItemProp::Spawn(id, amount, from, true);
}

// The tween reads and writes alpha through a Ref, so a group destroyed halfway is skipped; the
// getter then answers 0.
engine::Tween FadeGroup(engine::CanvasGroup& group, float alpha, float seconds) {
    engine::Ref<engine::CanvasGroup> ref(&group);
    return engine::Tweens::To(
        &group, [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float v) {
            if (auto* g = ref.get()) g->alpha = v;
        },
        alpha, seconds);
}

// "{0}d {1:D2}h {2:D2}m" from a day left, else "{0}h {1:D2}m {2:D2}s".
std::string CycleText(int64_t left) {
    char text[40];
    if (left >= DAY)
        std::snprintf(text, sizeof text, "%lldd %02lldh %02lldm", static_cast<long long>(left / DAY),
                      static_cast<long long>(left / 3600 % 24), static_cast<long long>(left / 60 % 60));
    else
        std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", static_cast<long long>(left / 3600),
                      static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
    return text;
}
// Hours are not wrapped at 24, so 89940 seconds read "24h 59m". WeeklyCountdown relies on this for
// its last day.
std::string HoursMinutes(int64_t left) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lldh %02lldm", static_cast<long long>(left / 3600),
                  static_cast<long long>(left / 60 % 60));
    return text;
}
}  // namespace

// ---- quest row ----

quests::DailyQuestSOBase* EventPassQuestElement::data() const {
    auto* controller = EventPassController::Find();
    return controller ? controller->GetDailyQuestSO(questId) : nullptr;
}

// Binds the row to a quest and may be called again with another id: FillQuestRows reuses row
// objects as the list's order changes. An id that is empty or unknown hides the row.
void EventPassQuestElement::InitData(const std::string& id) {
    questId = id;
    if (id.empty()) {
        engine::Log::Warn(EventPassUI::LOG, "Quest ID is null or empty");
        return gameObject().SetActive(false);
    }
    auto* kind = data();
    if (!kind) {
        engine::Log::Warn(EventPassUI::LOG, "Quest data not found for ID: " + id);
        return gameObject().SetActive(false);
    }
    SetText(textReward, std::to_string(kind->exp));
    Init();
    ui::SetShown(btnCheat, Tester());
}

// Redraws from the saved progress. A row hidden by an earlier failure comes back here, since it is
// activated once both the design data and the state are found.
void EventPassQuestElement::Init() {
    auto* kind = data();
    if (!kind) {
        engine::Log::Warn(EventPassUI::LOG, "Cannot initialize quest element: data is null");
        return gameObject().SetActive(false);
    }
    const data::EventPassQuestElementState* quest = DataWrapperEventPass::GetQuestState(questId);
    if (!quest) {
        engine::Log::Warn(EventPassUI::LOG, "Quest state not found for ID: " + questId);
        return gameObject().SetActive(false);
    }
    gameObject().SetActive(true);
    // A quest without a requirement takes its icon and search target from the design data. One
    // with a requirement uses that item for both and puts the item's translated name into the
    // description. OnClickGo later searches for whatever findID holds.
    if (quest->requirementID.empty()) {
        if (auto* i = iconQuest.get(); i && !kind->icon.empty()) i->SetSprite(engine::Sprite{kind->icon, {80, 80}});
        SetText(textDescription, frame::GameUtils::GetTranslateText("des_" + questId));
        findID = kind->findSourceId;
    } else {
        SetIcon(iconQuest, quest->requirementID);
        SetText(textDescription, frame::GameUtils::GetTranslateText(
                                     "des_" + questId, {frame::GameUtils::GetTranslateText("name_" + quest->requirementID)}));
        findID = quest->requirementID;
    }
    const int quality = kind->quality;
    // The label caps progress at the goal: 7 of 5 reads "5/5". The inner max keeps the upper bound
    // of clamp from falling below its lower bound, which would be undefined behaviour for a
    // negative quality.
    SetText(textProgress, std::to_string(std::clamp(quest->progress, 0, std::max(quality, 0))) + "/" + std::to_string(quality));
    // The divisor is at least 1, so a quality of 0 doesn't divide by zero.
    if (auto* s = progressSlider.get())
        s->SetValueWithoutNotify(static_cast<float>(quest->progress) / static_cast<float>(std::clamp(quality, 1, 1'000'000)));
    const bool done = quest->progress >= quality;
    ui::SetShown(btnGo, !done);
    ui::SetShown(btnClaim, done && !quest->hasReceiveReward);
    ui::SetShown(btnClaimed, quest->hasReceiveReward);
}

// The map search runs from the panel's close callback, once the panel is off the screen. The id is
// copied because the row can be bound to another quest before then.
void EventPassQuestElement::OnClickGo() {
    const std::string id = findID;
    if (auto* panel = Panel()) panel->OnClickClose([id] {
            if (auto* map = world::MapManager::Instance(); map && !id.empty()) map->FindSource(id, true);
        });
}

// Pays a finished quest through the panel's AddEXP, which also marks the quest complete and saves.
// The row then shows its claimed look at once, and OnDataChange follows last, so listeners read a
// state that already holds the claim.
void EventPassQuestElement::OnClickClaim() {
    auto* kind = data();
    data::EventPassQuestElementState* quest = DataWrapperEventPass::GetQuestState(questId);
    // A second tap on the same row (or a claim that came through twice) pays nothing more.
    if (!kind || !quest || quest->hasReceiveReward || quest->progress < kind->quality) return;
    if (auto& log = quests::QuestLinks::Get().LogEventJoinEvent) log("event_pass");
    if (auto* panel = Panel()) panel->AddEXP(*kind, iconReward ? iconReward->gameObject() : gameObject());
    ui::SetShown(btnGo, false);
    ui::SetShown(btnClaim, false);
    ui::SetShown(btnClaimed, true);
    // Moves the claimed row to the bottom, the end where FillQuestRows also sorts claimed quests.
    // Without a parent the index comes out as -1.
    gameObject().SetSiblingIndex(static_cast<int>(gameObject().parent() ? gameObject().parent()->children().size() : 0) - 1);
    Send(QenMessageType::OnDataChange);
}

// ---- level row ----

void EventPassRewardElement::InitData(const EventPassLevelData& entry, int rowIndex) {
    Data = entry;
    index = rowIndex;
    SetText(textMilestone, std::to_string(index + 1));
    auto fill = [](RewardButtonGroup& g, const EventPassRewardData& r) {
        const bool has = !r.id.empty();
        ui::SetShown(g.buttonReward, has);
        if (!has) return;
        SetIcon(g.iconReward, r.id);
        SetText(g.textQuantity, "x" + std::to_string(r.quantity));
        if (auto* q = g.textQuantity.get()) q->gameObject().SetActive(!r.hasSpecialBackground);
    };
    fill(normalGroup, Data.rewardNormal);
    fill(premiumGroup, Data.rewardPremium);
}

// A level is reached when its index is below currentLevel: at level 3, rows 0, 1 and 2 are.
// Buttons of unreached rows stay tappable, as a tap there still scrolls the track; only a claimed
// reward turns its button off.
void EventPassRewardElement::Init(int count) {
    countMilestones = count;
    const data::EventPassState* s = PassState();
    if (!s) return;
    const bool reached = index < s->currentLevel;
    auto look = [](RewardButtonGroup& g, bool claimed, bool lit) {
        if (auto* go = g.buttonReward.get())
            if (auto* b = go->GetComponent<engine::Button>()) b->SetInteractable(!claimed);
        ui::SetShown(g.iconTick, claimed);
        ui::SetShown(g.highlight, !claimed && lit);
        if (auto* f = g.fadeGroup.get()) f->alpha = claimed ? CLAIMED_ALPHA : 1;
    };
    // The premium look depends on whether the lock icon is active, so SetLock has to run before
    // Init. In the other order the highlight would follow the previous lock state.
    const bool locked = iconLock && iconLock->activeSelf();
    look(normalGroup, Claimed(*s, index), reached);
    look(premiumGroup, Claimed(*s, index + PREMIUM_KEY), reached && !locked);
}

// Works out the premium highlight again along with the lock, so unlocking lights the rewards that
// are reached and unclaimed without waiting for Init. The tick and the fade are left to Init.
void EventPassRewardElement::SetLock(bool isLock) {
    ui::SetShown(iconLock, isLock);
    const data::EventPassState* s = PassState();
    if (!s) return;
    ui::SetShown(premiumGroup.highlight, index < s->currentLevel && !isLock && !Claimed(*s, index + PREMIUM_KEY));
}

// The state is checked again at the tap, since the button alone doesn't tell whether the level is
// reached. Whatever the outcome, the track then scrolls.
void EventPassRewardElement::OnClickNormal() {
    data::EventPassState* s = PassState();
    if (s && index < s->currentLevel && !Claimed(*s, index) && !Data.rewardNormal.id.empty() && normalGroup.buttonReward)
        Claim(index, Data.rewardNormal, *normalGroup.buttonReward);
    if (auto* panel = Panel()) panel->ScrollToNewest();
}

// Works as the normal tap does, with two differences: the lock icon must be off, and the key
// carries the PREMIUM_KEY offset that keeps it apart from the normal reward of the same level.
void EventPassRewardElement::OnClickPremium() {
    data::EventPassState* s = PassState();
    const bool locked = iconLock && iconLock->activeSelf();
    if (s && index < s->currentLevel && !locked && !Claimed(*s, index + PREMIUM_KEY) && premiumGroup.buttonReward)
        Claim(index + PREMIUM_KEY, Data.rewardPremium, *premiumGroup.buttonReward);
    if (auto* panel = Panel()) panel->ScrollToNewest();
}

// Expects the caller to have checked the state, the level and the earlier claims; the state
// pointer is used here without a test.
void EventPassRewardElement::Claim(int key, const EventPassRewardData& reward, GameObject& from) {
    data::EventPassState* s = PassState();
    // The key goes in before anything is granted or redrawn, so a redraw set off by the grant
    // already finds the reward claimed, and a second tap stops at the caller's check.
    s->rewardReceived.push_back(key);
    if (frame::CardCollectionServices::IsCardExchangePack(reward.id)) {
        // The popup keeps the callback, and the row may be destroyed by BuildLevelRows before it
        // runs. The Ref turns that case into a skipped redraw, while OnDataChange is still sent.
        engine::Ref<EventPassRewardElement> self(this);
        auto refresh = [self] {
            if (auto* row = self.get()) row->Init(row->countMilestones);
            Send(QenMessageType::OnDataChange);
        };
        if (auto* gift = frame::PopupGift::Instance()) {
            gift->Show({{reward.id, reward.quantity}}, frame::CardCollectionServices::ExtractRarityFromPackId(reward.id),
                       "Event_Pass", "", refresh, false, true);
            return;
        }
        refresh();
        return;
    }
    // A plain reward is granted at once. The redraw and the message come next, and the save last,
    // so one save holds both the claimed key and the item.
    GrantItem(reward.id, reward.quantity, from);
    Init(countMilestones);
    Send(QenMessageType::OnDataChange);
    Save();
}

// ---- final box ----

void EventPassFinalReward::Init(frame::PopupGiftInfo* info) {
    popupInfo = info;
    UpdateText();
}

// Shows exp gathered against the box's price: 120 of 500 reads "120/500" with the slider at 0.24.
// A price of 0 or less puts the slider at 0 rather than dividing by it.
void EventPassFinalReward::UpdateText() {
    const data::EventPassState* s = PassState();
    const EventPassFinalRewardData* box = ConfigWrapperEventPass::GetFinalRewardData();
    if (!s || !box) return;
    SetText(textExp, std::to_string(s->expFinalReward) + "/" + std::to_string(box->exp));
    if (auto* slider = sliderExp.get())
        slider->SetValueWithoutNotify(box->exp > 0 ? static_cast<float>(s->expFinalReward) / static_cast<float>(box->exp) : 0);
}

// One button does two jobs. Below the price a tap shows what the box holds; from the price on it
// grants each reward, and the state is then updated by EarnRewardFinalBox.
void EventPassFinalReward::OnClick() {
    const data::EventPassState* s = PassState();
    const EventPassFinalRewardData* box = ConfigWrapperEventPass::GetFinalRewardData();
    if (!s || !box) return;
    // A box without a price would open endlessly: it only shows its contents.
    if (box->exp <= 0 || s->expFinalReward < box->exp) {
        // Stopping the earlier run makes a repeated tap start the display time afresh; otherwise
        // the first run's timer would close the popup early.
        StopCoroutine(closeTask);
        closeTask = StartCoroutine(ShowContents());
        return;
    }
    GameObject& from = iconReward ? *iconReward : gameObject();
    for (const auto& reward : box->rewards) GrantItem(reward.id, reward.countValue, from);
    // The label is refreshed after this call because it reads the state that the call changes, and
    // the save comes after both.
    DataWrapperEventPass::EarnRewardFinalBox();
    UpdateText();
    Save();
}

// Fills the shared gift popup at the box's position, waits, then shrinks it away.
engine::Task EventPassFinalReward::ShowContents() {
    frame::PopupGiftInfo* info = popupInfo.get();
    const EventPassFinalRewardData* box = ConfigWrapperEventPass::GetFinalRewardData();
    if (!info || !box) co_return;
    GameObject& popup = info->gameObject();
    popup.transform().SetPosition(gameObject().transform().position());
    std::vector<frame::GiftReward> rewards;
    for (const auto& r : box->rewards) rewards.push_back({r.id, r.countValue});
    info->Init(rewards);
    co_await engine::WaitSeconds{CONTENTS_SECONDS};
    // The popup may have been destroyed during the wait, so it is checked before its object is
    // used again. The tween's end has the same check through its own Ref.
    if (!popupInfo) co_return;
    engine::Ref<GameObject> ref(&popup);
    engine::Tweens::Scale(popup, 0.0f, 0.25f).SetEase(engine::Ease::InBack).OnComplete([ref] {
        if (auto* p = ref.get()) p->SetActive(false);
    });
    closeTask = 0;
}

// ---- purchase popup ----

void RewardInfoPack::Init() {
    if (const EventPassData* table = ConfigWrapperEventPass::GetEventPassData())
        packName = premium ? table->premiumPackName : table->normalPackName;
    // Looks at direct children alone, so the buy button must hang straight under the column, as
    // BuildTemplate places it.
    for (const auto& child : gameObject().children())
        if (auto* button = child->GetComponent<shop::CustomPack>()) button->SetupPack(packName);
    const shop::IAPPackController* catalogue = shop::IAPPackController::Get();
    const data::Pack* pack = catalogue ? catalogue->GetPackByName(packName) : nullptr;
    if (auto* decor = decorIcon.get()) {
        auto decorations = ConfigWrapperEventPass::GetDecorationRewardsFromPremium();
        decor->gameObject().SetActive(!decorations.empty());
        if (!decorations.empty()) SetIcon(decorIcon, decorations.front().id);
    }
    // All rows are hidden first, so a pack with fewer items than the last one leaves no old rows
    // showing, and an unknown pack shows none.
    for (auto& row : rewardItemElements)
        if (auto* go = row.get()) go->SetActive(false);
    if (!pack) return;
    // Stops at the shortest of rows, items and amounts. With 4 rows, 6 items and 6 amounts, the
    // first 4 items are shown.
    for (size_t i = 0; i < rewardItemElements.size() && i < pack->items.size() && i < pack->amounts.size(); ++i) {
        GameObject* row = rewardItemElements[i].get();
        if (!row) continue;
        row->SetActive(true);
        if (auto* icon = engine::FindBelow(*row, "icon")) SetIcon(icon->GetComponent<engine::Image>(), pack->items[i]);
        if (auto* amount = engine::FindBelow(*row, "textAmount"))
            if (auto* t = amount->GetComponent<engine::Text>()) t->SetText("x" + std::to_string(pack->amounts[i]));
    }
}

// Fills both columns before the card grows from nothing. The scale starts at 0 in x and y and the
// tween takes it to 1.
void EventPassBuyPackPopup::Show() {
    gameObject().SetActive(true);
    for (auto* info : {rewardInfoPackNormal.get(), rewardInfoPackPremium.get()})
        if (info) info->Init();
    if (GameObject* p = popup.get()) {
        p->transform().localScale = engine::Vec3{0, 0, 1};
        engine::Tweens::Scale(*p, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
}

// Shrinks the card, then switches the popup off and lets the main panel grow back from the half
// size HidePopup gave it. Without a card the same steps run at once. OnClickClose ignores taps
// while this object is active, so the panel can be closed again only after the shrink has
// finished.
void EventPassBuyPackPopup::Close() {
    GameObject* p = popup.get();
    engine::Ref<EventPassBuyPackPopup> self(this);
    auto done = [self] {
        auto* me = self.get();
        if (!me) return;
        me->gameObject().SetActive(false);
        if (auto* panel = Panel()) panel->ShowPopup({});
    };
    if (!p) return done();
    engine::Tweens::Scale(*p, 0.0f, 0.5f).SetEase(engine::Ease::InBack).OnComplete(done);
}

// ---- panel ----

data::EventPassState* EventPassUI::State() { return PassState(); }
const EventPassData* EventPassUI::Data() { return ConfigWrapperEventPass::GetEventPassData(); }

bool EventPassUI::CanUnlock() {
    return Level() >= ConfigWrapperEventPass::GetLevelOpenEvent() &&
           data::DataWrapperQuest::IsQuestCompleted(ConfigWrapperEventPass::GetQuestOpenEvent());
}

bool EventPassUI::HasUnlockPremium() const {
    const data::EventPassState* s = PassState();
    return s && s->hasUnlockPremium;
}

// Subscribes at most once. The flag makes repeated calls harmless, such as OnDisable followed by
// OnDestroy, and it stays unchanged when there is no message bus.
void EventPassUI::Subscribe(bool on) {
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus || subscribed_ == on) return;
    subscribed_ = on;
    if (on) bus->AddSubscriber(QenMessageType::OnDataChange, this);
    else bus->RemoveSubscriber(QenMessageType::OnDataChange, this);
}

void EventPassUI::OnEnable() { Subscribe(true); }
void EventPassUI::OnDisable() { Subscribe(false); }
void EventPassUI::OnDestroy() {
    Subscribe(false);
    // The clock outlives the scene: the handler of a destroyed panel must not run on the next day.
    if (hasNewDayToken_) frame::TimeManager::UnsubscribeNewDayEvent(newDayToken_);
    hasNewDayToken_ = false;
}

// Redraws the whole panel on a data change, but not while the pass is still locked for this
// player.
void EventPassUI::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnDataChange && CanUnlock()) InitPanel();
}

// Prepares the panel ahead of the first Show. With no table or a locked pass it leaves fetched_
// false, and Show then makes its own checks. Level rows are built before the final box, so the box
// ends up last on the track.
void EventPassUI::Initialize() {
    isReset = false;
    if (!Data() || !CanUnlock()) return;
    fetched_ = true;
    ResetElements();
    UpdateText();
    if (!hasNewDayToken_) {
        engine::Ref<EventPassUI> self(this);
        // The panel can go away twice here: before the new day comes, and during the short delay
        // after it. Both steps therefore check the Ref. The token guards against a second
        // subscription and lets OnDestroy remove the handler.
        newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([self] {
            if (!self) return;
            frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(self.get()), [self] {
                if (auto* p = self.get()) p->ResetElements();
            }, 0.1f);
        });
        hasNewDayToken_ = true;
    }
    BuildLevelRows();
    BuildFinalBox();
}

void EventPassUI::SendClose() { Send(QenMessageType::OnClosePopup); }

// Opens the panel on a tab. Each early exit sends OnClosePopup, so whoever waits for the popup to
// close isn't left waiting.
void EventPassUI::Show(int indexTab) {
    isReset = false;
    if (!fetched_) {
        if (!data::DataWrapperQuest::IsQuestCompleted(ConfigWrapperEventPass::GetQuestOpenEvent())) return SendClose();
        if (!State()) {
            engine::Log::Error(LOG, "EventPassState is null and cannot be initialized!");
            return SendClose();
        }
        fetched_ = true;
    }
    const EventPassData* table = Data();
    data::EventPassState* s = State();
    if (!table || table->levelsData.empty() || !s) {
        engine::Log::Error(LOG, "EventPassUI: data.levelsData is null or empty!");
        // The start-up queue waits for this popup's close: a panel that cannot open lets it go on.
        return SendClose();
    }
    // Rows are rebuilt when their number no longer matches the table, as after a change of event;
    // otherwise the existing ones are reused and InitPanel refreshes them.
    if (rewardElements.size() != table->levelsData.size()) BuildLevelRows();
    if (!finalRewardBox) BuildFinalBox();
    // Quests are drawn from level 5 on. Both conditions are worked out before either reset, and
    // InitQuests runs once after the two, so the fresh lists are set up together and then saved.
    if (auto* controller = EventPassController::Find(); controller && Level() > 4) {
        const bool daily = s->activeDailyQuests.empty() || controller->CanResetDailyQuest();
        const bool weekly = s->activeWeeklyQuests.empty() || controller->CanResetWeeklyQuest();
        if (daily) controller->ResetDailyQuest();
        if (weekly) controller->ResetWeeklyQuest();
        if (daily || weekly) {
            controller->InitQuests();
            Save();
        }
    }
    auto& prefs = engine::Runtime::Current().prefs();
    // Remembers this cycle's start time as shown. CanShowPopup compares against it, so the panel
    // offers itself once per cycle.
    prefs.SetInt(EVENT_CYCLE_KEY, s->initTimeStamp);
    prefs.Save();
    ui::SetHudShown(false);
    // Must come before Tab and RestartTask: on an inactive object RestartTask starts nothing and
    // the clocks would stand still.
    gameObject().SetActive(true);
    UpdateText();
    InitPanel();
    ui::SetShown(btnOpenBuyPackPanel, !s->hasUnlockPremium);
    // No tab has index -1, so the next call to Tab does a full switch even when the same tab was
    // open last time.
    shownTab_ = -1;
    Tab(indexTab);
    RestartTask(cycleTask_, CycleCountdown());
    if (auto* info = popupInfoFinalReward.get()) info->gameObject().SetActive(false);
    ui::SetShown(cheat, Tester());
    ui::PlayAppear(appearClip);
    if (GameObject* body = popup.get()) {
        // A slide from an unfinished close would keep moving the body, so it is stopped before the
        // start position is set. The decor and the fade below follow the same order.
        slide_.Kill();
        body->transform().localPosition.y = SLIDE_Y;
        slide_ = engine::Tweens::LocalMoveY(*body, 0, SLIDE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    if (GameObject* decor = bottomDecor.get()) {
        slideDecor_.Kill();
        decor->transform().localPosition.y = DECOR_Y;
        slideDecor_ = engine::Tweens::LocalMoveY(*decor, 0, SLIDE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    if (auto* group = canvasGroup.get()) {
        fade_.Kill();
        group->alpha = 0;
        fade_ = FadeGroup(*group, 1, SLIDE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    CheckNotiActive();
}

// Decides whether the panel may open by itself: level 5 or more, no sale panel open, the pass
// unlocked and a cycle started, and this cycle not shown yet.
bool EventPassUI::CanShowPopup() {
    if (isReset || Level() < 5) return false;
    if (auto* sale = shop::ExistingPopup<shop::SaleCollectionPanel>(); sale && sale->gameObject().activeSelf()) return false;
    const data::EventPassState* s = State();
    const EventPassData* table = Data();
    if (!s || !table) return false;
    if (!CanUnlock() || s->initTimeStamp == 0) return false;
    // lifeTime is in hours: 168 gives 604800 seconds, or 7 days. Widening both values before the
    // sum keeps it clear of int overflow.
    if (Now() < int64_t{s->initTimeStamp} + int64_t{table->lifeTime} * 3600) {
        const int shown = engine::Runtime::Current().prefs().GetInt(EVENT_CYCLE_KEY, -1);
        // Show stores the cycle's start, so a stored 1000 against a start of 1000 answers false,
        // and a new cycle starting at 2000 answers true. -1 stands for nothing stored yet.
        return shown == -1 || shown < s->initTimeStamp;
    }
    // The cycle is over. The flag ends later calls at the first line and keeps ResetElements from
    // drawing quests for the finished cycle.
    isReset = true;
    return false;
}

// Redraws everything from the state and is meant to be repeated: Show, data changes, a purchase
// and the tester's level change all come through here. Missing rows are built first if the table
// and the holder allow it.
void EventPassUI::InitPanel() {
    const EventPassData* table = Data();
    const data::EventPassState* s = State();
    if (!table || !s) return engine::Log::Warn(LOG, "EventPassUI: data or state is null in InitPanel");
    if (rewardElements.empty()) {
        engine::Log::Warn(LOG, "EventPassUI: rewardElements is null or empty in InitPanel. Initializing...");
        if (table->levelsData.empty() || !btnRewardHolder)
            return engine::Log::Error(LOG, "EventPassUI: Cannot initialize rewardElements - missing required components");
        BuildLevelRows();
    }
    const int count = static_cast<int>(table->levelsData.size());
    for (auto& row : rewardElements)
        if (auto* r = row.get()) {
            // The lock is set first because Init reads it to choose the premium highlight.
            r->SetLock(!s->hasUnlockPremium);
            r->Init(count);
        }
    ResetElements();
    UpdateText();
    CheckNotiActive();
    if (GameObject* marker = lockedReward.get(); marker && !rewardElements.empty()) {
        const int rows = static_cast<int>(rewardElements.size());
        // The marker sits on the first level not reached yet. At currentLevel 3 of 10 that is
        // index 3, the row labelled 4. At the last level it is hidden, and the min keeps the index
        // inside the list.
        marker->SetActive(s->currentLevel < std::min(count, rows));
        EventPassRewardElement* row = rewardElements[std::min(s->currentLevel, rows - 1)].get();
        // The marker is moved to another row only when it has to change, since InitPanel runs on
        // each data change.
        if (row && marker->parent() != &row->gameObject()) {
            marker->SetParent(&row->gameObject());
            marker->transform().localPosition = LOCK_MARKER_AT;
        }
    }
    if (finalRewardBox) finalRewardBox->UpdateText();
}

// Draws new quests where a list is empty or its reset is due, then refills both lists of rows.
// InitQuests and the save run once, and only if something was drawn.
void EventPassUI::ResetElements() {
    if (isReset) return;
    data::EventPassState* s = State();
    if (!s || !Data()) return;
    if (auto* controller = EventPassController::Find()) {
        bool drew = false;
        if (s->activeDailyQuests.empty()) controller->ResetDailyQuest(), drew = true;
        if (s->activeWeeklyQuests.empty()) controller->ResetWeeklyQuest(), drew = true;
        if (!s->activeDailyQuests.empty() && controller->CanResetDailyQuest()) controller->ResetDailyQuest(), drew = true;
        if (!s->activeWeeklyQuests.empty() && controller->CanResetWeeklyQuest()) controller->ResetWeeklyQuest(), drew = true;
        if (drew) {
            controller->InitQuests();
            Save();
        }
    }
    FillQuestRows(true);
    FillQuestRows(false);
}

// Sorts the saved list itself, not a copy, so the order on screen and in the state agree. The
// caller has checked that a state exists.
void EventPassUI::FillQuestRows(bool daily) {
    data::EventPassState* s = State();
    auto& list = daily ? s->activeDailyQuests : s->activeWeeklyQuests;
    auto* controller = EventPassController::Find();
    // Progress as a share of the goal lets quests of different sizes be compared. An unknown quest
    // or one without a positive goal counts as 0.
    auto ratio = [controller](const data::EventPassQuestElementState& q) {
        auto* kind = controller ? controller->GetDailyQuestSO(q.id) : nullptr;
        if (!kind || kind->quality <= 0) return 0.0;
        return static_cast<double>(q.progress) / kind->quality;
    };
    // Claimed quests go last; within each group the share falls: 5/5, then 3/4, then 1/2. Equal
    // shares keep their earlier order, so rows don't swap places on each redraw.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (a.hasReceiveReward != b.hasReceiveReward) return !a.hasReceiveReward;
        return ratio(a) > ratio(b);
    });
    auto& rows = daily ? dailyQuestElements : weeklyQuestElements;
    GameObject* holder = (daily ? dailyHolder : weeklyHolder).get();
    if (!holder) return;
    for (size_t i = 0; i < list.size(); ++i) {
        // Rows are built when first needed and then reused by position: row i shows whichever
        // quest is at place i after the sort.
        if (rows.size() <= i) rows.emplace_back(BuildQuestRow(*holder, (daily ? "dailyQuest" : "weeklyQuest") + std::to_string(i + 1)));
        EventPassQuestElement* row = rows[i].get();
        if (!row) continue;
        if (!list[i].id.empty()) row->InitData(list[i].id);
        row->gameObject().SetSiblingIndex(static_cast<int>(i));
    }
}

// Replaces all level rows with new ones made from the table. Holder, table and state are checked
// first, so a failed call leaves the old rows untouched.
void EventPassUI::BuildLevelRows() {
    GameObject* holder = btnRewardHolder.get();
    const EventPassData* table = Data();
    const data::EventPassState* s = State();
    if (!holder || !table || !s) return;
    // A new event may have another number of levels: the old rows go, the marker and the box stay.
    if (GameObject* marker = lockedReward.get()) marker->SetParent(holder->parent());
    // The marker was moved out just before because InitPanel hangs it under a row, and it would be
    // destroyed along with that row.
    for (auto& row : rewardElements)
        if (auto* r = row.get()) GameObject::Destroy(&r->gameObject());
    rewardElements.clear();
    const int count = static_cast<int>(table->levelsData.size());
    for (int i = 0; i < count; ++i) {
        EventPassRewardElement* row = BuildLevelRow(*holder, "levelRow" + std::to_string(i + 1));
        row->InitData(table->levelsData[i], i);
        row->SetLock(!s->hasUnlockPremium);
        row->Init(count);
        rewardElements.emplace_back(row);
    }
    // New rows are added behind an existing box, so the box is sent back to the end of the track.
    if (auto* box = finalRewardBox.get()) box->gameObject().SetSiblingIndex(static_cast<int>(holder->children().size()) - 1);
    FitTrack();
}

// Sets the content's width to what the layout needs for its children and keeps the height. Without
// it the scroll range wouldn't follow the number of levels. The track also jumps back to its
// start, so it is called after rows or the box are built, not on each redraw.
void EventPassUI::FitTrack() {
    GameObject* holder = btnRewardHolder.get();
    auto* layout = holder ? holder->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    auto* rt = holder ? holder->GetComponent<engine::RectTransform>() : nullptr;
    if (!layout || !rt) return;
    rt->SetSize({layout->PreferredSize().x, rt->sizeDelta.y});
    if (auto* scroll = scrollRectRewards.get()) scroll->SetHorizontalNormalizedPosition(0);
}

void EventPassUI::BuildFinalBox() {
    GameObject* holder = btnRewardHolder.get();
    if (!holder || finalRewardBox) return;
    finalRewardBox = BuildFinalBoxObject(*holder);
    finalRewardBox->Init(popupInfoFinalReward.get());
    FitTrack();
}

// Shows progress inside the current level: with 40 of 100 exp the label reads "40/100" and the bar
// stands at 0.4. The table index is clamped, so a level of 0 or one past the end still finds an
// entry.
void EventPassUI::UpdateText() {
    const data::EventPassState* s = State();
    const EventPassData* table = Data();
    if (!s || !table || table->levelsData.empty()) return;
    const int count = static_cast<int>(table->levelsData.size());
    const int level = std::clamp(s->currentLevel, 1, count);
    const int need = table->levelsData[level - 1].exp;
    SetText(textLevel, std::to_string(s->currentLevel));
    if (s->currentLevel < count) {
        SetText(textExp, std::to_string(s->exp) + "/" + std::to_string(need));
        if (auto* bar = sliderExp.get()) bar->SetValueWithoutNotify(need > 0 ? static_cast<float>(s->exp) / need : 0);
    } else {
        // At the last level there is nothing further to fill, so the label repeats the need on
        // both sides and the bar is full, whatever exp the state holds.
        SetText(textExp, std::to_string(need) + "/" + std::to_string(need));
        if (auto* bar = sliderExp.get()) bar->SetValueWithoutNotify(1);
    }
}

void EventPassUI::Tab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    if (auto* info = popupInfoFinalReward.get()) info->gameObject().SetActive(false);
    // A tap on the open tab changes nothing, except that on the track it scrolls again.
    if (shownTab_ == index) {
        if (index == 2) ScrollToNewest();
        return;
    }
    shownTab_ = index;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const bool on = i == index;
        ui::SetShown(tabs[i].btnInActive, !on);
        ui::SetShown(tabs[i].btnActive, on);
        ui::SetShown(tabs[i].tab, on);
    }
    // A clock starts when its tab opens and restarts on each switch to it, so the label is
    // rewritten at once and no second copy runs beside it.
    if (index == 0) RestartTask(dailyTask_, DailyCountdown());
    else if (index == 1) RestartTask(weeklyTask_, WeeklyCountdown());
    else ScrollToNewest();
}

// Answers for daily, weekly and track in that order, matching the tab indexes. It reads the state
// and not the rows, so the rows needn't be built. Without a state or a table all three are off.
std::array<bool, 3> EventPassUI::Badges() {
    std::array<bool, 3> on{};
    const data::EventPassState* s = PassState();
    if (!s || !ConfigWrapperEventPass::GetEventPassData()) return on;
    auto* controller = EventPassController::Find();
    auto anyDone = [controller](const std::vector<data::EventPassQuestElementState>& list) {
        for (const auto& q : list) {
            // A claimed quest is skipped before its design data is looked up; one finished and
            // unclaimed quest is enough.
            if (q.hasReceiveReward) continue;
            auto* kind = controller ? controller->GetDailyQuestSO(q.id) : nullptr;
            if (kind && kind->IsCompleted()) return true;
        }
        return false;
    };
    on[0] = anyDone(s->activeDailyQuests);
    on[1] = anyDone(s->activeWeeklyQuests);
    for (int i = 0; i < s->currentLevel && !on[2]; ++i)
        on[2] = !Claimed(*s, i) || (s->hasUnlockPremium && !Claimed(*s, i + EventPassRewardElement::PREMIUM_KEY));
    return on;
}

void EventPassUI::CheckNotiActive() {
    const auto on = Badges();
    for (size_t i = 0; i < tabs.size(); ++i) ui::SetShown(tabs[i].noti, on[i]);
}

// Pays a quest's exp and marks the quest complete. The amount is copied first, so the callbacks
// don't touch questData after it has been unloaded.
void EventPassUI::AddEXP(quests::DailyQuestSOBase& questData, GameObject& from) {
    const int amount = questData.exp;
    engine::Ref<EventPassUI> self(this);
    engine::Ref<GameObject> origin(&from);
    // The bar animation has to start from what the player sees, so the start values are read back
    // from the labels: "40/100" gives 40. Text that isn't a number gives 0.
    auto startNumber = [](const engine::Ref<engine::Text>& label) {
        if (!label) return 0;
        const std::string& t = label->text;
        return frame::Utils::TryParseInt(t.substr(0, t.find('/'))).value_or(0);
    };
    // Read before AddExp: by the time a callback runs, the state already holds the new level and
    // exp and the old values would be lost.
    const int startLevel = startNumber(textLevel), startExp = startNumber(textExp);
    // Animates from the old labels to the new state and sends exp icons flying to the bar. Both
    // the panel and the origin are checked, as either may be gone when the callback runs.
    auto onLevel = [self, origin, amount, startLevel, startExp] {
        auto* panel = self.get();
        const data::EventPassState* s = PassState();
        if (!panel || !s) return;
        panel->RestartTask(panel->barTask_, panel->BarAnimation(startLevel, startExp, s->currentLevel, s->exp));
        if (GameObject* o = origin.get()) ui::ItemProp::Spawn(FLY_ID, amount, *o, panel->iconExp.get(), true);
    };
    // For exp that goes to the final box: the bar isn't animated, and the icons fly to the track
    // tab's button.
    auto onFinalBox = [self, origin, amount] {
        auto* panel = self.get();
        if (!panel) return;
        if (auto* box = panel->finalRewardBox.get()) box->UpdateText();
        panel->UpdateText();
        if (GameObject* o = origin.get()) ui::ItemProp::Spawn(FLY_ID, amount, *o, panel->tabs[2].btnInActive.get(), true);
    };
    DataWrapperEventPass::AddExp(amount, onLevel, onFinalBox);
    DataWrapperEventPass::CompleteQuest(questData.id);
    questData.Unload(quests::KindHolder::EventPass);
    // One save at the end covers the added exp and the completed quest together.
    Save();
}

// Moves bar and label from one exp value to another within a single level. It ends at once when
// there is nothing to add or the need isn't positive.
engine::Task EventPassUI::Fill(int from, int to, int need) {
    if (from >= to || need <= 0) co_return;
    float elapsed = 0;
    while (true) {
        const float t = std::clamp(elapsed / FILL_SECONDS, 0.0f, 1.0f);
        // A cubic ease that starts fast and slows down: halfway through the time it is at 0.875,
        // so a fill from 20 to 60 is already at 55.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        const float value = (from + (to - from) * eased) / static_cast<float>(need);
        if (auto* bar = sliderExp.get()) bar->SetValueWithoutNotify(value);
        SetText(textExp, std::to_string(static_cast<int>(value * need)) + "/" + std::to_string(need));
        if (t >= 1) break;
        co_await engine::NextFrame{};
        elapsed += engine::Runtime::Current().time().deltaTime;
    }
    // Writes the exact end values, since the truncated number in the loop can land one short of
    // the target.
    if (auto* bar = sliderExp.get()) bar->SetValueWithoutNotify(static_cast<float>(to) / need);
    SetText(textExp, std::to_string(to) + "/" + std::to_string(need));
}

// Within one level a single fill is enough. On a level-up the bar fills to the old level's need,
// the level number swells and shrinks back, and the bar restarts from 0 towards the new exp. A
// jump over several levels plays this once: from 3 to 5 the label goes straight to 5.
engine::Task EventPassUI::BarAnimation(int startLevel, int startExp, int targetLevel, int targetExp) {
    barAnimating_ = true;
    auto needOf = [this](int level) {
        const EventPassData* table = Data();
        if (!table || table->levelsData.empty()) return 0;
        // The clamp covers a start level of 0 read from an unreadable label, as well as a level
        // past the table's end.
        return table->levelsData[std::clamp(level, 1, static_cast<int>(table->levelsData.size())) - 1].exp;
    };
    if (startLevel == targetLevel) {
        co_await Fill(startExp, targetExp, needOf(startLevel));
    } else {
        const int need = needOf(startLevel);
        co_await Fill(startExp, need, need);
        co_await engine::WaitSeconds{PULSE_SECONDS};
        if (auto* label = textLevel.get()) {
            GameObject& go = label->gameObject();
            const engine::Vec3 scale = go.transform().localScale;
            engine::Tweens::Scale(go, scale * PULSE_SCALE, PULSE_SECONDS);
            co_await engine::WaitSeconds{PULSE_SECONDS};
            engine::Tweens::Scale(go, scale, PULSE_SECONDS);
            co_await engine::WaitSeconds{PULSE_SECONDS};
        }
        SetText(textLevel, std::to_string(targetLevel));
        if (auto* bar = sliderExp.get()) bar->SetValueWithoutNotify(0);
        SetText(textExp, "0/" + std::to_string(needOf(targetLevel)));
        co_await engine::WaitSeconds{LEVEL_PAUSE};
        if (targetExp > 0) co_await Fill(0, targetExp, needOf(targetLevel));
    }
    barAnimating_ = false;
    // Clearing the id tells RestartTask that there is no running animation to stop.
    barTask_ = 0;
}

// Restarting keeps quick taps from leaving several scrolls that pull the track to different
// places.
void EventPassUI::ScrollToNewest() { RestartTask(scrollTask_, ScrollTask()); }

engine::Task EventPassUI::ScrollTask() {
    co_await engine::WaitSeconds{0.25f};
    const data::EventPassState* s = State();
    const EventPassData* table = Data();
    engine::ScrollRect* scroll = scrollRectRewards.get();
    if (!s || !table || !scroll) co_return;
    int a = 0;
    for (int k = 1; k <= s->currentLevel && a == 0; ++k)
        if (!Claimed(*s, k) || (s->hasUnlockPremium && !Claimed(*s, k + EventPassRewardElement::PREMIUM_KEY))) a = k;
    const int count = static_cast<int>(table->levelsData.size());
    // Turns an index into the 0 to 1 scroll range: 5 of 11 levels gives 5/10, or 0.5. A single
    // level would divide by 0, so it stays at the start.
    const float target = count > 1 ? std::clamp(static_cast<float>(a) / (count - 1), 0.0f, 1.0f) : 0.0f;
    const float start = scroll->horizontalNormalizedPosition();
    // Scrolls for one second with the same easing as Fill, and looks the scroll rect up again on
    // each frame in case it has been destroyed.
    for (float elapsed = 0;; ) {
        const float t = std::clamp(elapsed, 0.0f, 1.0f);
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        if (auto* sr = scrollRectRewards.get()) sr->SetHorizontalNormalizedPosition(start + (target - start) * eased);
        if (t >= 1) break;
        co_await engine::NextFrame{};
        elapsed += engine::Runtime::Current().time().deltaTime;
    }
    scrollTask_ = 0;
}

// Keeps one coroutine per id field: the old one is stopped before the new id is stored. On an
// inactive panel nothing starts and the field becomes 0.
void EventPassUI::RestartTask(engine::TaskId& task, engine::Task routine) {
    if (task) StopCoroutine(task);
    task = isActiveAndEnabled() ? StartCoroutine(std::move(routine)) : 0;
}

// Shows the time left in the cycle once a second. State and table are read again on each pass, so
// a changed start time is picked up; when either is missing or the time is up, the loop ends on a
// fixed zero text.
engine::Task EventPassUI::CycleCountdown() {
    while (true) {
        const data::EventPassState* s = State();
        const EventPassData* table = Data();
        if (!s || !table) break;
        const int64_t left = int64_t{s->initTimeStamp} + int64_t{table->lifeTime} * 3600 - Now();
        if (left <= 0) break;
        SetText(textCountDown, CycleText(left));
        co_await engine::WaitRealtime{1};
    }
    SetText(textCountDown, "0d00h");
    cycleTask_ = 0;
}

engine::Task EventPassUI::DailyCountdown() {
    // Aims at the next multiple of 86400, which is midnight UTC. At 100000 that is 172800, so
    // 72800 seconds remain and the label reads "20h 13m".
    int64_t target = (Now() / DAY + 1) * DAY;
    while (true) {
        while (target <= Now()) target += DAY;
        SetText(textDailyCountDown, HoursMinutes(target - Now()));
        co_await engine::WaitRealtime{1};
    }
}

engine::Task EventPassUI::WeeklyCountdown() {
    const data::EventPassState* s = State();
    // The week runs from the last weekly reset, or from the start of the cycle if there hasn't
    // been one.
    int64_t target = s ? int64_t{s->lastWeeklyResetTime != 0 ? s->lastWeeklyResetTime : s->initTimeStamp} + 7 * DAY : Now();
    while (true) {
        // When the week is up and the controller agrees, new quests are drawn, saved and shown
        // while the tab stays open. The target moves on a week even if no reset was due, so this
        // block doesn't run again on the next tick.
        if (target <= Now()) {
            if (auto* controller = EventPassController::Find(); controller && controller->CanResetWeeklyQuest()) {
                controller->ResetWeeklyQuest();
                controller->InitQuests();
                Save();
                ResetElements();
                CheckNotiActive();
            }
            target += 7 * DAY;
        }
        const int64_t left = std::max<int64_t>(0, target - Now());
        // The whole-hour division means the day format begins at 25 hours: 24h 59m still shows as
        // hours and minutes.
        SetText(textWeeklyCountDown, left / 3600 > 24 ? frame::Utils::FormatTimeDay(left) : HoursMinutes(left));
        co_await engine::WaitRealtime{1};
    }
}

// Closes with a slide and a fade; the action runs after the panel is off. While the purchase popup
// is active the call is ignored and the action is dropped.
void EventPassUI::OnClickClose(std::function<void()> action) {
    if (buyPackPopup && buyPackPopup->gameObject().activeSelf()) return;
    if (auto* info = popupInfoFinalReward.get()) info->gameObject().SetActive(false);
    Save();
    ui::SetHudShown(true);
    if (GameObject* body = popup.get()) {
        slide_.Kill();
        slide_ = engine::Tweens::LocalMoveY(*body, SLIDE_Y, SLIDE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    if (GameObject* decor = bottomDecor.get()) {
        slideDecor_.Kill();
        slideDecor_ = engine::Tweens::LocalMoveY(*decor, DECOR_Y, SLIDE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    engine::Ref<EventPassUI> self(this);
    // Runs when the fade ends, or at once without a canvas group. The panel is switched off first,
    // then the caller's action runs, and OnClosePopup goes out last. The last two happen even if
    // the panel is gone by then.
    auto done = [self, action = std::move(action)] {
        if (auto* panel = self.get()) panel->gameObject().SetActive(false);
        if (action) action();
        Send(QenMessageType::OnClosePopup);
    };
    fade_.Kill();
    if (auto* group = canvasGroup.get()) fade_ = FadeGroup(*group, 0, FADE_OUT_SECONDS).SetEase(engine::Ease::OutBack).OnComplete(done);
    else done();
}

// Takes the pass off the screen at the end of an event. The icon is hidden even when there is no
// panel, and the flag then stops both quest draws and the automatic popup.
void EventPassUI::HideEvent() {
    if (auto* hud = ui::UIPlay::Instance()) ui::SetShown(hud->eventPassIcon, false);
    EventPassUI* panel = Panel();
    if (!panel) return;
    if (panel->gameObject().activeSelf()) panel->OnClickClose({});
    panel->isReset = true;
}

// Shrinks the body to half size behind the purchase popup; ShowPopup brings it back to full size.
// Without a body the action still runs, at once.
void EventPassUI::HidePopup(std::function<void()> action) {
    GameObject* body = popup.get();
    if (!body) return action ? action() : void();
    engine::Tweens::Scale(*body, 0.5f, 0.5f).SetEase(engine::Ease::InBack).OnComplete(std::move(action));
}

void EventPassUI::ShowPopup(std::function<void()> action) {
    GameObject* body = popup.get();
    if (!body) return action ? action() : void();
    engine::Tweens::Scale(*body, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete(std::move(action));
}

void EventPassUI::OnClickOpenBuyPack() {
    HidePopup({});
    if (auto* buy = buyPackPopup.get()) buy->Show();
    if (auto& log = shop::ShopLinks::Get().LogShowIAPPopup) log("event_pass");
}

// Reads the premium flag and doesn't set it, so the purchase must have updated the state before
// this runs. InitPanel then opens the premium row and closing the popup brings the panel back.
void EventPassUI::OnCompletePurchase() {
    InitPanel();
    ui::SetShown(btnOpenBuyPackPanel, !HasUnlockPremium());
    if (auto* buy = buyPackPopup.get()) buy->Close();
}

std::optional<engine::Vec3> EventPassUI::BuyPassPos() const {
    if (!btnOpenBuyPackPanel) return std::nullopt;
    return btnOpenBuyPackPanel->transform().position();
}

void EventPassUI::OnClickTut() {
    ui::SetShown(popup, false);
    ui::SetShown(tutPanel, true);
    ui::SetShown(closeTut, false);
    engine::Ref<GameObject> close = closeTut;
    // The close button appears after 1.2 seconds, so the help can't be dismissed by a stray second
    // tap. CloseTut hides the button again.
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [close] { ui::SetShown(close, true); }, 1.2f, true);
}

void EventPassUI::CloseTut() {
    ui::SetShown(closeTut, false);
    ui::SetShown(tutPanel, false);
    ui::SetShown(popup, true);
}

void EventPassUI::OnClickCheatLevel() {
    data::EventPassState* s = State();
    const EventPassData* table = Data();
    auto* input = inputFieldLevelCheat.get();
    if (!s || !table || !input || !Tester()) return;
    // Input that isn't a number leaves the level alone; any other is held between 1 and the number
    // of levels, so 99 of 30 becomes 30.
    if (auto level = frame::Utils::TryParseInt(input->text()))
        s->currentLevel = std::clamp(*level, 1, std::max<int>(1, static_cast<int>(table->levelsData.size())));
    InitPanel();
}

// ---- template ----

namespace {
using shop::Label;
using shop::Part;

template <class T>
GameObject* Control(const std::string& name, GameObject& parent, engine::Vec2 size, engine::Vec2 at, T* owner, void (T::*fn)()) {
    GameObject* go = Part(name, parent, size, at);
    go->AddComponent<engine::Button>()->onClick.AddListener(ui::OnPanel(owner, fn));
    return go;
}
engine::Slider* Bar(const std::string& name, GameObject& parent, engine::Vec2 size, engine::Vec2 at) {
    GameObject* go = Part(name, parent, size, at);
    // The bar is display only and must not catch taps meant for what lies around it.
    go->GetComponent<engine::Image>()->raycastTarget = false;
    return go->AddComponent<engine::Slider>();
}

EventPassQuestElement* BuildQuestRow(GameObject& holder, const std::string& name) {
    GameObject* go = Part(name, holder, {800, 92}, {0, 0});
    auto* row = go->AddComponent<EventPassQuestElement>();
    row->iconQuest = Part("iconQuest", *go, {76, 76}, {-350, 0})->GetComponent<engine::Image>();
    row->textDescription = Label("textDescription", *go, {420, 40}, {-90, 20}, 26);
    row->progressSlider = Bar("progressSlider", *go, {360, 26}, {-120, -22});
    row->textProgress = Label("textProgress", *go, {200, 30}, {-120, -22}, 24);
    row->iconReward = Part("iconReward", *go, {50, 50}, {170, 0})->GetComponent<engine::Image>();
    row->iconReward->SetSprite(engine::Sprite{"UI/EventPass/ss_006", {50, 50}});
    row->textReward = Label("textReward", *go, {80, 40}, {230, 0}, 26);
    // The three buttons share one place; Init picks which to show from the quest's progress and
    // claim. The two claim parts and the tester's button start hidden.
    row->btnGo = Control("btnGo", *go, {120, 70}, {330, 0}, row, &EventPassQuestElement::OnClickGo);
    row->btnClaim = Control("btnClaim", *go, {120, 70}, {330, 0}, row, &EventPassQuestElement::OnClickClaim);
    row->btnClaimed = Part("btnClaimed", *go, {120, 70}, {330, 0});
    row->btnCheat = Part("btnCheat", *go, {60, 60}, {-400, 30});
    for (auto* part : {row->btnClaim.get(), row->btnClaimed.get(), row->btnCheat.get()}) part->SetActive(false);
    return row;
}

void RewardButton(RewardButtonGroup& g, GameObject& row, const std::string& name, float y, EventPassRewardElement* owner,
                  void (EventPassRewardElement::*fn)()) {
    GameObject* button = Control(name, row, {130, 130}, {0, y}, owner, fn);
    g.buttonReward = button;
    g.fadeGroup = button->AddComponent<engine::CanvasGroup>();
    g.highlight = Part("highlight", *button, {140, 140}, {0, 0});
    // The highlight and the icon lie over the button, so they let taps through to it.
    g.highlight->GetComponent<engine::Image>()->raycastTarget = false;
    g.iconReward = Part("iconReward", *button, {90, 90}, {0, 10})->GetComponent<engine::Image>();
    g.iconReward->raycastTarget = false;
    g.textQuantity = Label("textQuantity", *button, {120, 34}, {0, -48}, 24);
    g.iconTick = Part("iconTick", *button, {50, 50}, {40, -40});
    for (auto* part : {g.highlight.get(), g.iconTick.get()}) part->SetActive(false);
}

// The name must begin with "levelRow": the first eight characters are cut off and the rest is
// added to the button names. A name shorter than that makes substr throw.
EventPassRewardElement* BuildLevelRow(GameObject& holder, const std::string& name) {
    GameObject* go = Part(name, holder, {150, 500}, {0, 0});
    go->GetComponent<engine::Image>()->raycastTarget = false;
    auto* row = go->AddComponent<EventPassRewardElement>();
    row->textMilestone = Label("textMilestone", *go, {100, 40}, {0, 225});
    // Each row's buttons are named by its level ("levelRow3" holds "btnNormal3" and "btnPremium3").
    const std::string level = name.substr(std::string("levelRow").size());
    RewardButton(row->normalGroup, *go, "btnNormal" + level, 110, row, &EventPassRewardElement::OnClickNormal);
    RewardButton(row->premiumGroup, *go, "btnPremium" + level, -110, row, &EventPassRewardElement::OnClickPremium);
    row->iconLock = Part("iconLock", *row->premiumGroup.buttonReward, {50, 50}, {-40, 40});
    row->iconLock->GetComponent<engine::Image>()->raycastTarget = false;
    return row;
}

EventPassFinalReward* BuildFinalBoxObject(GameObject& holder) {
    GameObject* go = Part("finalRewardBox", holder, {200, 500}, {0, 0});
    auto* box = go->AddComponent<EventPassFinalReward>();
    GameObject* button = Control("btnFinalBox", *go, {180, 180}, {0, 60}, box, &EventPassFinalReward::OnClick);
    box->iconReward = button;
    box->sliderExp = Bar("sliderExp", *go, {180, 30}, {0, -80});
    box->textExp = Label("textExp", *go, {180, 34}, {0, -80}, 24);
    box->iconEXP = Part("iconEXP", *go, {40, 40}, {-110, -80});
    return box;
}

RewardInfoPack* PackColumn(GameObject& parent, const std::string& name, float x, bool premium) {
    GameObject* go = Part(name, parent, {380, 640}, {x, 0});
    auto* info = go->AddComponent<RewardInfoPack>();
    info->premium = premium;
    info->decorIcon = Part("decorIcon", *go, {120, 120}, {0, 240})->GetComponent<engine::Image>();
    for (int i = 0; i < 4; ++i) {
        GameObject* item = Part("item" + std::to_string(i), *go, {340, 80}, {0, 130.0f - 90.0f * i});
        // RewardInfoPack::Init finds these two parts by name, so "icon" and "textAmount" must
        // match there.
        Part("icon", *item, {64, 64}, {-120, 0});
        Label("textAmount", *item, {200, 40}, {40, 0});
        info->rewardItemElements.emplace_back(item);
    }
    return info;
}
}  // namespace

// Builds the whole panel in code and wires each part into the fields that the methods above read.
// Level rows, quest rows and the final box are left out, as they depend on the event's data and
// are made later.
GameObject* EventPassUI::BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create("EventPassUI", parent);
    root->AddComponent<engine::RectTransform>()->SetSize({4000, 4000});
    root->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.5f};
    auto* panel = root->AddComponent<EventPassUI>();
    panel->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    GameObject& body = *Part("Popup", *root, {880, 1000}, {0, 0});
    panel->popup = &body;
    panel->bottomDecor = Part("bottomDecor", *root, {880, 60}, {0, -530});
    panel->textLevel = Label("textLevel", body, {100, 60}, {-360, 440}, 40);
    panel->sliderExp = Bar("sliderExp", body, {440, 40}, {-60, 440});
    panel->textExp = Label("textExp", body, {300, 40}, {-60, 440});
    panel->iconExp = Part("iconExp", body, {60, 60}, {200, 440});
    panel->textCountDown = Label("textCountDown", body, {400, 40}, {-150, 385}, 26);
    Control("btnCloseEventPass", body, {90, 90}, {390, 450}, panel, &EventPassUI::CloseStatic);
    panel->btnOpenBuyPackPanel = Control("btnOpenBuyPackPanel", body, {220, 70}, {230, 385}, panel, &EventPassUI::OnClickOpenBuyPack);
    Control("btnTutEventPass", body, {70, 70}, {390, 360}, panel, &EventPassUI::OnClickTut);

    // The order fixes the tab indexes used by Tab, Badges and AddEXP: 0 daily, 1 weekly, 2 track.
    const std::string tabNames[] = {"Daily", "Weekly", "Track"};
    for (int i = 0; i < 3; ++i) {
        GameObject* group = Part("tab" + tabNames[i], body, {260, 80}, {-280.0f + 280.0f * i, 310}, false);
        EventPassUIGroup& g = panel->tabs[i];
        g.btnActive = Part("btn" + tabNames[i] + "TabOn", *group, {260, 80}, {0, 0});
        g.btnInActive = Part("btn" + tabNames[i] + "Tab", *group, {260, 80}, {0, 0});
        // The index is captured by value, so each button keeps its own tab number after the loop
        // ends.
        g.btnInActive->AddComponent<engine::Button>()->onClick.AddListener([ref = engine::Ref<EventPassUI>(panel), i] {
            if (auto* p = ref.get()) p->Tab(i);
        });
        g.noti = Part("noti", *group, {30, 30}, {115, 30});
        g.noti->SetActive(false);
        g.tab = Part("tab", body, {840, 620}, {0, -40}, false);
        g.tab->SetActive(false);
    }
    auto holder = [](GameObject& page, const std::string& name) {
        GameObject* h = Part(name, page, {800, 560}, {0, -20}, false);
        h->AddComponent<engine::VerticalLayoutGroup>()->spacing = 4;
        return h;
    };
    panel->textDailyCountDown = Label("textDailyCountDown", *panel->tabs[0].tab, {400, 40}, {0, 290}, 26);
    panel->dailyHolder = holder(*panel->tabs[0].tab, "dailyHolder");
    panel->textWeeklyCountDown = Label("textWeeklyCountDown", *panel->tabs[1].tab, {400, 40}, {0, 290}, 26);
    panel->weeklyHolder = holder(*panel->tabs[1].tab, "weeklyHolder");
    GameObject* view = Part("trackView", *panel->tabs[2].tab, {840, 560}, {0, 0});
    view->AddComponent<engine::RectMask2D>();
    GameObject* content = Part("btnRewardHolder", *view, {2000, 520}, {0, 0}, false);
    auto* track = content->AddComponent<engine::HorizontalLayoutGroup>();
    track->spacing = 10;
    // Room before the first level: scrolled to the newest level, the row before it stays in view.
    track->padding.left = TRACK_LEAD;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->vertical = false;
    panel->scrollRectRewards = scroll;
    panel->btnRewardHolder = content;
    // Starts under the view, outside the scrolled content. BuildLevelRows returns it to this same
    // parent before it destroys the rows.
    panel->lockedReward = Part("lockedReward", *view, {60, 60}, {0, 0});
    panel->lockedReward->GetComponent<engine::Image>()->raycastTarget = false;
    panel->lockedReward->SetActive(false);

    frame::PopupGiftInfo* contents = shop::AddGiftPreview(body, "popupInfoFinalReward");
    panel->popupInfoFinalReward = contents;

    GameObject* tut = Part("tutPanel", *root, {880, 1000}, {0, 0});
    panel->tutPanel = tut;
    panel->closeTut = Control("btnCloseTutEventPass", *tut, {90, 90}, {390, 450}, panel, &EventPassUI::CloseTut);
    tut->SetActive(false);
    GameObject* cheat = Part("cheat", body, {300, 70}, {-250, -470}, false);
    panel->inputFieldLevelCheat = Part("inputFieldLevelCheat", *cheat, {180, 60}, {-50, 0})->AddComponent<engine::InputField>();
    Control("btnCheatLevel", *cheat, {90, 60}, {100, 0}, panel, &EventPassUI::OnClickCheatLevel);
    cheat->SetActive(false);
    panel->cheat = cheat;

    GameObject* buyRoot = Part("EventPassBuyPackPopup", *root, {4000, 4000}, {0, 0});
    buyRoot->GetComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.5f};
    auto* buy = buyRoot->AddComponent<EventPassBuyPackPopup>();
    GameObject* card = Part("popup", *buyRoot, {880, 900}, {0, 0});
    buy->popup = card;
    buy->rewardInfoPackNormal = PackColumn(*card, "packNormal", -215, false);
    buy->rewardInfoPackPremium = PackColumn(*card, "packPremium", 215, true);
    for (auto [info, name] : {std::pair{buy->rewardInfoPackNormal.get(), "btnBuyNormalPass"},
                              std::pair{buy->rewardInfoPackPremium.get(), "btnBuyPremiumPass"}}) {
        GameObject* button = Part(name, info->gameObject(), {260, 100}, {0, -260});
        button->AddComponent<engine::Button>();
        shop::CustomPack& pack = shop::PackButtonOn(*button);
        // Both packs end in the same handler, which reads from the state what was unlocked.
        pack.onPurchaseCompleted.AddListener([ref = engine::Ref<EventPassUI>(panel)](const std::string&) {
            if (auto* p = ref.get()) p->OnCompletePurchase();
        });
    }
    Control("btnCloseBuyPass", *card, {90, 90}, {390, 400}, buy, &EventPassBuyPackPopup::Close);
    buyRoot->SetActive(false);
    panel->buyPackPopup = buy;
    return root;
}

}  // namespace isle::events
