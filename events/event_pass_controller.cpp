// Event pass manager.
#include "events/event_pass_controller.h"

#include <algorithm>

#include "data/config/config_wrapper_item.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "events/config_wrapper_event_pass.h"
#include "events/data_wrapper_event_pass.h"
#include "events/event_pass_ui.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"

namespace isle::events {
namespace {
using frame::QenMessageType;
using quests::KindHolder;

// Runs the life of the event pass: it opens a cycle once level and quest allow, rotates to the
// next event when the life time has passed, and draws the daily and weekly quests. StartUp waits
// for the clock, selects the event, checks the cycle and then hands over to InitData, after which
// bus messages and the new-day event drive the changes. Drawing only fills the saved lists and
// unloads the old kinds, so a draw has to be followed by InitQuests to load the new ones. The
// cached state pointer is fetched again after a data replacement or a reset.
int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
// Rounds down to whole days for negative times too: -1 gives day -1, where plain division would
// give 0 and merge it with the first day.
int64_t DateOf(int64_t t) { return t >= 0 ? t / EventPassController::DAY : (t - EventPassController::DAY + 1) / EventPassController::DAY; }
int Level() { return data::DataWrapperInfo::Level(); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
size_t EventCount() {
    const ListEventPassData* list = ConfigWrapperEventPass::GetListEventPassData();
    return list ? list->eventsData.size() : 0;
}
void Warn(const std::string& text) { engine::Log::Warn(EventPassController::LOG, text); }
void Error(const std::string& text) { engine::Log::Error(EventPassController::LOG, text); }
}  // namespace

EventPassController* EventPassController::Find() { return frame::ManagerContainer::GetManager<EventPassController>(); }

void EventPassController::Initialize() {
    auto& kinds = quests::DailyQuestKinds::Get();
    dailyQuestsSO = kinds.eventPassDaily;
    weeklyQuestsSO = kinds.eventPassWeekly;
    frame::ManagerExtension::StartCoroutine(this, StartUp(), true);
}

engine::Task EventPassController::StartUp() {
    firstRun = true;
    while (Now() == 0) co_await engine::WaitRealtime{0.1f};
    // Reached only once the clock reads something other than 0; before that, the cycle start and
    // the day comparisons would be worked out from day 0.
    state = DataWrapperEventPass::GetEventPassState();
    InitializeCurrentEvent();
    ConfigWrapperEventPass::GetConfigEventPass();
    StartCycleIfItMayOpen();
    // firstRun is still true here, so an expired cycle is replaced without asking the UI to hide.
    if (state && state->initTimeStamp > 0) CheckResetEventPass();
    if (auto* bus = Bus(); bus && !busSubscribed_) {
        bus->AddSubscriber(QenMessageType::OnReplaceData, this);
        bus->AddSubscriber(QenMessageType::OnCompleteQuest, this);
        busSubscribed_ = true;
    }
    InitData();
    firstRun = false;
}

bool EventPassController::CanUnlockEventPass() const {
    return Level() >= ConfigWrapperEventPass::GetLevelOpenEvent() &&
           data::DataWrapperQuest::IsQuestCompleted(ConfigWrapperEventPass::GetQuestOpenEvent());
}

// Does nothing once a start time is set, so repeated calls are harmless to a running cycle. The
// start is the beginning of the current day: a cycle opened at 100000 counts from 86400 and has
// already used 13600 seconds.
void EventPassController::StartCycleIfItMayOpen() {
    if (!state || state->initTimeStamp != 0 || !CanUnlockEventPass()) return;
    const int today = CalculateNextEventStartTime();
    state->initTimeStamp = today;
    state->lastDailyResetTime = today;
    state->lastWeeklyResetTime = today;
    Save();
}

void EventPassController::Save() {
    if (auto* saves = data::DataController::Self()) saves->SaveData(true);
}

void EventPassController::SubscribeLevelUp(bool on) {
    auto* bus = Bus();
    // The flag keeps adding and removing paired, so repeated calls leave one subscription. Without
    // a bus it stays unchanged and a later call can try again.
    if (!bus || levelUpSubscribed_ == on) return;
    levelUpSubscribed_ = on;
    if (on) bus->AddSubscriber(QenMessageType::OnLevelUp, this);
    else bus->RemoveSubscriber(QenMessageType::OnLevelUp, this);
}

void EventPassController::InitData() {
    StartCycleIfItMayOpen();
    // The dictionaries must be filled before the quest check below, because InitQuests finds the
    // kinds through them.
    dailyQuestDict.clear();
    weeklyQuestDict.clear();
    for (auto& kind : dailyQuestsSO)
        if (kind) dailyQuestDict[kind->id] = kind;
    for (auto& kind : weeklyQuestsSO)
        if (kind) weeklyQuestDict[kind->id] = kind;
    CheckAndResetQuestsOnGameStart();
    if (state) {
        // Quests of a kind that no longer exists are dropped as a whole set, to be drawn again.
        auto dropUnknown = [](std::vector<data::EventPassQuestElementState>& list, const auto& dict) {
            for (const auto& q : list)
                if (!dict.count(q.id)) return list.clear();
        };
        // A list emptied here counts as due for a reset, so the checks further down draw it again
        // in the same call.
        dropUnknown(state->activeDailyQuests, dailyQuestDict);
        dropUnknown(state->activeWeeklyQuests, weeklyQuestDict);
    }
    if (Level() < 5) {
        // Below level 5 no quests are drawn; the level-up message takes over and does it when the
        // level is reached.
        SubscribeLevelUp(true);
        return;
    }
    if (CanResetDailyQuestInternal()) ResetDailyQuest();
    if (CanResetWeeklyQuestInternal()) ResetWeeklyQuest();
    ResetAndInitQuests();
}

void EventPassController::CheckAndResetQuestsOnGameStart() {
    if (Level() <= 4) return;
    if (!state) return Warn("EventPassController: State is null in CheckAndResetQuestsOnGameStart");
    if (CanResetDailyQuestInternal()) ResetDailyQuest();
    if (CanResetWeeklyQuestInternal()) ResetWeeklyQuest();
    InitQuests();
}

bool EventPassController::CanResetDailyQuestInternal() {
    if (!state) {
        Warn("EventPassController: State is null in CanResetDailyQuestInternal");
        return false;
    }
    // An empty list is due whatever the date, which covers a new record and a list dropped for
    // unknown kinds.
    if (state->activeDailyQuests.empty()) return true;
    if (state->lastDailyResetTime == 0) state->lastDailyResetTime = state->initTimeStamp;
    // Compares calendar days, not 24 elapsed hours: a reset at 86399 is due again one second
    // later, at 86400.
    return DateOf(Now()) > DateOf(state->lastDailyResetTime);
}

bool EventPassController::CanResetWeeklyQuestInternal() {
    if (!state) {
        Warn("EventPassController: State is null in CanResetWeeklyQuestInternal");
        return false;
    }
    if (state->activeWeeklyQuests.empty()) return true;
    if (state->lastWeeklyResetTime == 0) state->lastWeeklyResetTime = state->initTimeStamp;
    // Seven calendar days must have passed: a list drawn on day 10 is due from day 17.
    return DateOf(Now()) >= DateOf(state->lastWeeklyResetTime) + 7;
}

void EventPassController::ResetDailyQuest() { Draw(true); }
void EventPassController::ResetWeeklyQuest() { Draw(false); }

void EventPassController::Draw(bool daily) {
    const std::string name = daily ? "ResetDailyQuest" : "ResetWeeklyQuest";
    const std::string poolName = daily ? "dailyQuestsSO" : "weeklyQuestsSO";
    if (!state) return Warn("EventPassController: State is null in " + name);
    Pool& pool = daily ? dailyQuestsSO : weeklyQuestsSO;
    if (pool.empty()) return Warn("EventPassController: " + poolName + " is null or empty in " + name);
    // A short pool cannot give six distinct quests: refused like an empty one, never drawn out of range.
    if (pool.size() < MIN_POOL)
        return Warn("EventPassController: " + poolName + " holds " + std::to_string(pool.size()) + " kinds, fewer than " +
                    std::to_string(MIN_POOL) + ", in " + name);
    // The whole pool is released for this holder, since the old quests are about to be replaced;
    // InitQuests loads the new choice afterwards.
    for (auto& kind : pool)
        if (kind) kind->Unload(KindHolder::EventPass);
    (daily ? state->lastDailyResetTime : state->lastWeeklyResetTime) = CalculateNextEventStartTime();
    auto& list = daily ? state->activeDailyQuests : state->activeWeeklyQuests;
    list.clear();
    Pool copy = pool;
    auto& random = engine::Runtime::Current().random();
    // One of the first two kinds becomes the quest with a required tool, picked for the player's
    // level. When no tool is returned the requirement is an empty string.
    const int first = random.Range(0, 2);
    data::EventPassQuestElementState required(copy[first] ? copy[first]->id : std::string());
    required.requirementID = data::ConfigWrapperItem::GetRandomToolUnlock(Level()).value_or("");
    list.push_back(std::move(required));
    // Both leading kinds leave the copy, the unchosen one too, so neither can turn up among the
    // free draws. A pool of seven leaves exactly five, and all five are taken in random order.
    copy.erase(copy.begin(), copy.begin() + REQUIREMENT_KINDS);
    for (size_t n = 0; n < FREE_DRAWS; ++n) {
        const int j = random.Range(0, static_cast<int>(copy.size()));
        list.emplace_back(copy[j] ? copy[j]->id : std::string());
        // Removing the drawn kind keeps the remaining draws from repeating that pool entry.
        copy.erase(copy.begin() + j);
    }
}

void EventPassController::InitQuests() {
    if (!state) return Warn("EventPassController: State is null in InitQuests");
    for (auto* list : {&state->activeDailyQuests, &state->activeWeeklyQuests})
        for (const auto& quest : *list) {
            // Quests whose reward was received need no further counting, so their kinds are not
            // loaded.
            if (quest.hasReceiveReward) continue;
            if (auto* kind = GetDailyQuestSO(quest.id)) kind->Load(KindHolder::EventPass);
            else Warn("EventPassController: Quest SO not found for ID: " + quest.id);
        }
}

void EventPassController::ResetAndInitQuests() {
    InitQuests();
    if (hasSubscribedNewDayEvent) return;
    // The callback looks the manager up when the day changes instead of holding this, and does
    // nothing if none is registered.
    newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([] {
        if (auto* self = Find()) self->OnNewDay();
    });
    hasSubscribedNewDayEvent = true;
}

void EventPassController::OnNewDay() {
    // The cycle check comes first because it may replace the whole record; quests drawn before it
    // would be lost. Daily quests are then drawn unconditionally and weekly ones only when due.
    CheckResetEventPass();
    ResetDailyQuest();
    if (CanResetWeeklyQuestInternal()) ResetWeeklyQuest();
    InitQuests();
    Save();
}

void EventPassController::ResetEventPass() {
    DataWrapperEventPass::ResetData();
    state = DataWrapperEventPass::GetEventPassState();
    // Only the weekly list is filled here. The daily one stays empty, and OnNewDay and the
    // level-up handler draw it next, while InitData sees the empty list as due.
    ResetWeeklyQuest();
    Save();
}

void EventPassController::InitializeCurrentEvent() {
    const size_t count = EventCount();
    if (count == 0) return Error("EventPassController: No events available in listEventPassData");
    if (!state) return;
    // Brings an unset index of -1, or one beyond a shortened event list, back to the first event.
    if (state->currentEventIndex < 0 || state->currentEventIndex >= static_cast<int>(count)) state->currentEventIndex = 0;
    ConfigWrapperEventPass::SetCurrentEvent(state->currentEventIndex);
}

bool EventPassController::IsCycleRunning(const data::EventPassState& s) {
    const EventPassData* table = ConfigWrapperEventPass::GetEventPassData();
    return table && s.initTimeStamp > 0 && int64_t{s.initTimeStamp} + int64_t{table->lifeTime} * 3600 >= Now();
}

void EventPassController::CheckResetEventPass() {
    if (!state || state->initTimeStamp == 0) return;
    if (EventCount() == 0) return Error("EventPassController: No events available in CheckResetEventPass");
    const EventPassData* table = ConfigWrapperEventPass::GetEventPassData();
    if (!table) return Error("EventPassController: eventPassData is null in CheckResetEventPass");
    // Widened to 64 bits before adding. A life time of 168 hours is 604800 seconds, so a cycle
    // from 86400 still runs at 691200 and rotates from 691201.
    if (int64_t{state->initTimeStamp} + int64_t{table->lifeTime} * 3600 >= Now()) return;
    if (!firstRun) EventPassUI::HideEvent();
    MoveToNextEvent();
    // ResetEventPass puts the record back to its defaults, index included, so the new index is
    // held here and written back after it. The start time is set after the reset for the same
    // reason.
    const int index = state->currentEventIndex;
    ConfigWrapperEventPass::GetConfigEventPass();
    ResetEventPass();
    state->currentEventIndex = index;
    ConfigWrapperEventPass::SetCurrentEvent(index);
    state->initTimeStamp = CalculateNextEventStartTime();
    Save();
}

void EventPassController::MoveToNextEvent() {
    const size_t count = EventCount();
    if (count == 0 || !state) return Error("EventPassController: No events available in MoveToNextEvent");
    // The count is cast to int so the arithmetic stays signed: -1 leads to 0, and with two events
    // index 1 wraps to 0.
    state->currentEventIndex = static_cast<int>((state->currentEventIndex + 1) % static_cast<int>(count));
    ConfigWrapperEventPass::SetCurrentEvent(state->currentEventIndex);
}

// Gives the start of the current UTC day, not a later one: 100000 falls on day 1 and yields 86400.
int EventPassController::CalculateNextEventStartTime() { return static_cast<int>(DateOf(Now()) * DAY); }

quests::DailyQuestSOBase* EventPassController::GetDailyQuestSO(const std::string& id) const {
    // Serves both lists despite its name; the id's prefix chooses the dictionary, as it does for
    // the saved entries.
    const auto& dict = id.rfind(DataWrapperEventPass::DAILY_PREFIX, 0) == 0 ? dailyQuestDict : weeklyQuestDict;
    auto it = dict.find(id);
    return it == dict.end() ? nullptr : it->second.get();
}

void EventPassController::Handle(const frame::Message& message) {
    switch (message.type) {
        case QenMessageType::OnReplaceData:
            // Fetched before anything else, since the record may have moved with the replaced
            // data.
            state = DataWrapperEventPass::GetEventPassState();
            InitializeCurrentEvent();
            if (Level() <= 4) {
                SubscribeLevelUp(true);
            } else {
                StartCycleIfItMayOpen();
                if (CanResetDailyQuestInternal()) {
                    ResetDailyQuest();
                    SubscribeLevelUp(false);
                }
                if (CanResetWeeklyQuestInternal()) ResetWeeklyQuest();
            }
            InitQuests();
            return;
        case QenMessageType::OnLevelUp:
            // A filled daily list means the pass is already set up, so only the first level-up
            // from level 5 on with an empty list gets through.
            if (Level() < 5 || !state || !state->activeDailyQuests.empty()) return;
            InitializeCurrentEvent();
            StartCycleIfItMayOpen();
            CheckResetEventPass();
            ResetDailyQuest();
            ResetWeeklyQuest();
            ResetAndInitQuests();
            SubscribeLevelUp(false);
            return;
        default:
            return;
    }
}

}  // namespace isle::events
