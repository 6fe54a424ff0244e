/*
 * Keeps the saved board in step with the day and decides which quest kinds count messages.
 * Initialize waits for the clock, then draws if needed, loads the unclaimed kinds and subscribes
 * to the new day; below the unlock level it waits for a level-up instead. Drawing and loading are
 * separate steps: ResetDailyQuest writes new entries and unloads the kinds, and InitQuests must
 * follow to load the open ones. The state pointer leads into the player's save, so it is read
 * again before a draw or a load.
 */
#include "quests/daily_quest_controller.h"

#include <algorithm>
#include <array>

#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/daily_quest_prefs.h"
#include "quests/quest_links.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
constexpr const char* LOG = "DailyQuestController";

frame::DateTime DayOf(int64_t unixSeconds) {
    return frame::Utils::ConvertFromUnixTime(static_cast<double>(unixSeconds)).Date();
}
}  // namespace

DailyQuestController* DailyQuestController::Instance() {
    return frame::ManagerContainer::GetManager<DailyQuestController>();
}

DailyQuestController::~DailyQuestController() {
    if (!engine::Runtime::TryCurrent()) return;
    if (newDayToken_) frame::TimeManager::UnsubscribeNewDayEvent(*newDayToken_);
    for (auto& so : dailyQuestsSO)
        if (so) so->Unload(KindHolder::DailyBoard);
}

void DailyQuestController::ReadState() { state = data::DataWrapperQuest::GetDailyQuestState(); }

void DailyQuestController::Initialize() {
    SetSubscribed(replaceSubscribed_, true, QenMessageType::OnReplaceData, this);
    ReadState();
    if (dailyQuestsSO.empty()) dailyQuestsSO = DailyQuestKinds::Get().dailyBoard;
    dailyQuestDict.clear();
    for (auto& so : dailyQuestsSO)
        if (so) dailyQuestDict[so->id] = so;
    if (state) {
        // One unknown id discards the whole board, since no kind would count for that entry. The
        // emptied list makes IsDrawnToday false, so the coroutine below draws again once the level
        // allows it.
        const bool unknown = std::any_of(state->activeQuests.begin(), state->activeQuests.end(),
                                         [&](const auto& e) { return !dailyQuestDict.count(e.id); });
        if (unknown) {
            engine::Log::Warn(LOG, "the saved board names a kind that no longer exists; it is drawn again");
            state->activeQuests.clear();
        }
    }
    auto* container = frame::ManagerContainer::Instance();
    if (!container) return;
    container->StartCoroutine(
        [](DailyQuestController* self) -> engine::Task {
            while (frame::TimeManager::UnixTimeNow() == 0) co_await engine::WaitRealtime{CLOCK_POLL_SECONDS};
            // The wait for the clock may outlast this manager, so the pointer is compared with the
            // current one before anything is read through it.
            if (Instance() != self) co_return;
            self->ReadState();
            if (data::DataWrapperInfo::Level() < UNLOCK_LEVEL) {
                self->SubscribeLevelUp(true);
                co_return;
            }
            if (!self->IsDrawnToday()) self->ResetDailyQuest();
            self->InitQuests();
            self->SubscribeNewDay();
        }(this),
        false);
}

bool DailyQuestController::IsDrawnToday() const {
    // An empty board counts as not drawn even when its timestamp is from today.
    if (!state || state->activeQuests.empty()) return false;
    return DayOf(frame::TimeManager::UnixTimeNow()) == DayOf(state->timeStampInit);
}

void DailyQuestController::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnLevelUp) {
        if (data::DataWrapperInfo::Level() < UNLOCK_LEVEL) return;
        ReadState();
        ResetDailyQuest();
        InitQuests();
        SubscribeNewDay();
        SubscribeLevelUp(false);
    } else if (message.type == QenMessageType::OnReplaceData) {
        ReadState();
        if (data::DataWrapperInfo::Level() < UNLOCK_LEVEL) {
            SubscribeLevelUp(true);
        } else if (!IsDrawnToday()) {
            ResetDailyQuest();
            SubscribeLevelUp(false);
        }
        // Runs even when the board is kept, because the replaced save can have other entries open
        // or claimed.
        InitQuests();
    }
}

void DailyQuestController::SubscribeLevelUp(bool on) {
    SetSubscribed(levelUpSubscribed_, on, QenMessageType::OnLevelUp, this);
}

void DailyQuestController::SubscribeNewDay() {
    // One token stands for the subscription, so a repeated call cannot make a new day draw twice.
    if (newDayToken_) return;
    newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([this] { DrawAndLoadForNewDay(); });
}

void DailyQuestController::DrawAndLoadForNewDay() {
    ReadState();
    ResetDailyQuest();
    InitQuests();
}

void DailyQuestController::ResetDailyQuest() {
    ReadState();
    if (!state) {
        engine::Log::Error(LOG, "there is no player record to draw the board into");
        return;
    }
    state->hasReceiveReward = false;
    state->timeStampInit = static_cast<int>(frame::TimeManager::UnixTimeNow());
    auto& prefs = DailyQuestPrefs::Prefs();
    // Today's count moves to yesterday before it is zeroed; the other order would store 0 for
    // both.
    prefs.SetInt(DailyQuestPrefs::ADS_YESTERDAY_KEY, DailyQuestPrefs::AdsWatchedToday());
    prefs.SetInt(DailyQuestPrefs::ADS_TODAY_KEY, 0);
    for (auto& so : dailyQuestsSO)
        if (so) so->Unload(KindHolder::DailyBoard);
    state->activeQuests.clear();

    std::array<std::vector<DailyQuestSOBase*>, 6> groups;  // index = group id, 1 to 5
    for (auto& so : dailyQuestsSO) {
        // Keeps the index inside the array of six, whose slot 0 stays empty.
        if (!so || so->groupId < 1 || so->groupId > 5) continue;
        if (so->IsUnlock()) groups[so->groupId].push_back(so.get());
    }
    auto& rng = engine::Runtime::Current().random();
    // Needs a non-empty group, since an empty one has no valid index; the callers below check for
    // that.
    auto draw = [&](const std::vector<DailyQuestSOBase*>& group) {
        state->activeQuests.emplace_back(group[rng.Range(0, static_cast<int>(group.size()))]->id);
    };
    if (!groups[5].empty()) draw(groups[5]);
    for (int g = 1; g <= 4; ++g) {
        if (groups[g].empty())
            engine::Log::Warn(LOG, "group " + std::to_string(g) + " has no available kind to draw");
        else
            draw(groups[g]);
    }
    // One fill from a group that has something to draw; a board short of more keeps what it has.
    std::vector<int> drawable;
    for (int g = 1; g <= 4; ++g)
        if (!groups[g].empty()) drawable.push_back(g);
    // With group 5 and all of 1 to 4 drawn, the board is already at 5 and nothing is added. With
    // just group 5 empty, the four draws get one more, which may repeat a kind already on the
    // board.
    if (static_cast<int>(state->activeQuests.size()) < BOARD_SIZE && !drawable.empty())
        draw(groups[drawable[rng.Range(0, static_cast<int>(drawable.size()))]]);
}

// Loads a kind while at least one of its entries is unclaimed and unloads it otherwise. It runs
// again for the same board when data is replaced, so Load has to tolerate a kind that is already
// loaded.
void DailyQuestController::InitQuests() {
    ReadState();
    if (!state) return;
    for (auto& so : dailyQuestsSO) {
        if (!so) continue;
        const bool open = std::any_of(state->activeQuests.begin(), state->activeQuests.end(),
                                      [&](const auto& e) { return e.id == so->id && !e.hasReceiveReward; });
        if (open)
            so->Load(KindHolder::DailyBoard);
        else
            so->Unload(KindHolder::DailyBoard);
    }
}

DailyQuestSOBase* DailyQuestController::GetDailyQuestSO(const std::string& id) const {
    auto it = dailyQuestDict.find(id);
    return it == dailyQuestDict.end() ? nullptr : it->second.get();
}

const data::DailyQuestData* DailyQuestController::GetDailyQuestData(const std::string& id) {
    return data::ConfigWrapperQuest::GetDailyQuestData(id);
}

// Returns the first entry with the id, so for a kind drawn twice the second is not seen here. The
// pointer leads into activeQuests and must not be kept across a draw, which clears that list.
data::DailyQuestElementState* DailyQuestController::GetDailyQuestProgress(const std::string& id) const {
    if (!state) return nullptr;
    for (auto& e : state->activeQuests)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace isle::quests
