// Leaderboard events: the saved state, the snapshots, scoring and the completion routine.
#include "events/leaderboard_controller.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "data/config/config_wrapper_order.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "events/leaderboard_icons.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "quests/quest_links.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/tovi_behaviour.h"
#include "ui/fly/item_prop.h"

namespace isle::events {
namespace {
using frame::QenMessageType;
using Season = sdk::ToviLeaderboadSeason;
constexpr const char* LOG = LeaderboardController::LOG;
// This is the tick value of 1970-01-01, with ticks of 100 nanoseconds counted from 0001-01-01.
// Subtracting it moves a tick count onto the Unix time line.
constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }

// A missing behaviour object counts as logged out, so FetchRoutine can poll this from the first
// frame on.
bool LoggedIn() {
    auto* core = sdk::ToviBehaviour::GetInstance();
    return core && core->IsLoggedIn();
}

void SetFirstShow() { frame::PlayerPrefController::SetFirstShowLeaderboard(true); }

void Save(bool now) {
    auto* dc = data::DataController::Self();
    if (!dc) return;
    dc->SaveData(true);
    if (now) dc->CheckSaveData(true);
}

bool EventsEnabled() { return frame::FirebaseServiceController::Get().ShouldEnableEvent(); }

// Server scores and point sums are held in 64 bits while the saved score and the snapshots use
// int. Values beyond the int range stick at its limit instead of wrapping, so 3'000'000'000
// becomes 2'147'483'647.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// data[1] of OnEarnScoreRanking: any value convertible to a 32-bit integer.
std::optional<int> BaseAmount(const frame::Message& m) {
    // The payload's stored type is tried in turn, as senders may post the amount as different
    // types. A 64-bit value is clamped and text goes through the decimal parser. A payload of none
    // of these types gives no amount, which Handle logs and drops.
    if (auto* i = m.Get<int>(1)) return *i;
    if (auto* l = m.Get<int64_t>(1)) return ClampToInt(*l);
    if (auto* f = m.Get<float>(1)) return static_cast<int>(*f);
    if (auto* s = m.Get<std::string>(1)) return sdk::ToviClient::ParseDecimal<int32_t>(*s);
    return std::nullopt;
}
}  // namespace

// ---- saved state ----

data::EventState* DataWrapperLeaderBoard::GetEventState(const std::string& scoreType) {
    // The result points into the saved vector, so a StartEvent or CompleteEvent may leave it
    // dangling. Look the state up again after either call and after a wait instead of keeping the
    // pointer.
    auto* list = GetActiveEvents();
    if (!list) return nullptr;
    for (auto& e : *list)
        if (e.scoreType == scoreType) return &e;
    return nullptr;
}

bool DataWrapperLeaderBoard::GetHasShowTut(const std::string& scoreType) {
    const data::EventState* e = GetEventState(scoreType);
    return e && e->hasShowTut;
}

void DataWrapperLeaderBoard::SetHasShowTut(const std::string& scoreType, bool value) {
    if (auto* e = GetEventState(scoreType)) e->hasShowTut = value;
}

// This appends without looking for an entry of the same score type. Since GetEventState returns
// the first match, the caller has to remove an older entry first, as LeaderBoardInstance::Init
// does.
void DataWrapperLeaderBoard::StartEvent(const data::EventState& state) {
    if (auto* list = GetActiveEvents()) list->push_back(state);
}

std::vector<data::EventState>* DataWrapperLeaderBoard::GetActiveEvents() {
    data::GameData* d = Data();
    return d ? &d->activeEvents : nullptr;
}

// The string passed in must not be the scoreType of an entry in this list, because erasing moves
// the entries while the comparison still reads it. Callers pass a copy or the running instance's
// own string.
void DataWrapperLeaderBoard::CompleteEvent(const std::string& scoreType) {
    if (auto* list = GetActiveEvents())
        std::erase_if(*list, [&](const data::EventState& e) { return e.scoreType == scoreType; });
}

void DataWrapperLeaderBoard::ClaimEventMileStone(const std::string& scoreType, int index) {
    auto* list = GetActiveEvents();
    if (!list) return;
    for (auto& e : *list) {
        if (e.scoreType != scoreType) continue;
        // An index already recorded is not added again, so claiming the same milestone twice
        // leaves the list unchanged. The index is the milestone's position in the config list, the
        // same number GetMileStoneRewards looks for.
        if (std::find(e.rewardsClaimed.begin(), e.rewardsClaimed.end(), index) != e.rewardsClaimed.end()) continue;
        e.rewardsClaimed.push_back(index);
        return;
    }
}

// ---- ranking snapshot ----

std::string LeaderboardSeasonElementData::GetScore() const {
    if (score == 0) return "0";  // a player who has not scored yet reads a score, not an empty line
    const bool negative = score < 0;
    // The value is widened before its sign is flipped, because the lowest int has no positive
    // counterpart in 32 bits.
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(score) : static_cast<int64_t>(score));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three. For
        // 1234567 that is before index 1 (six left) and index 4 (three left), giving "1,234,567".
        // The test on i keeps a comma from leading, as it would for 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string GetReward(const EventData* eventData, int top) {
    if (!eventData) return {};
    // Both ends of a range are inclusive, so a range from 4 to 10 covers ranks 4 and 10. Where
    // ranges overlap, the one listed first wins.
    for (const auto& r : eventData->rewards)
        if (r.fromTop <= top && top <= r.toTop) return r.reward;
    return {};
}

std::optional<double> TicksToUnixSeconds(int64_t ticks) {
    // The bounds are checked before the subtraction, so a corrupt tick count ends as no date
    // rather than as a nonsense time. Ticks before 1970 are accepted and give negative seconds.
    if (ticks < 0 || ticks > MAX_TICKS) return std::nullopt;
    // Ten million ticks make one second. For example, 621'355'968'010'000'000 less the epoch
    // leaves 10'000'000, which is 1.0 second.
    return static_cast<double>(ticks - UNIX_EPOCH_TICKS) / 10'000'000.0;
}

LeaderboardData LeaderboardData::Build(const sdk::LeaderboardInfo& info, const EventData& eventData) {
    LeaderboardData d;
    int p = 0;
    for (const auto& row : info.leaderboard) {
        // The rank is the row's position in the answer counted from 1, so the order of the rows
        // decides both the rank and the reward text shown for it.
        ++p;
        const int score = ClampToInt(row.score);
        // The player's own row also fills the header fields. The name comes from the answer's top
        // level, while avatar and score come from the row.
        if (row.isSelf) {
            d.hasUserInList = true;
            d.username = info.username;
            d.avatar = row.avatar;
            d.score = score;
            d.top = p;
            d.reward = GetReward(&eventData, p);
        }
        d.userDatas.push_back({eventData.scoreType, p, row.userId, row.userName, row.avatar, score, row.isSelf,
                               GetReward(&eventData, p)});
    }
    // A player outside the listed rows takes score and rank from the answer's own fields, and the
    // reward text stays empty. With fewer than two rows these fields keep their defaults, and
    // UpdateLeaderboardData then deals with a rank of 0.
    if (!d.hasUserInList && info.leaderboard.size() >= 2) {
        d.username = info.username;
        d.avatar.clear();
        d.score = ClampToInt(info.score);
        d.top = info.rank;
    }
    return d;
}

// ---- running event ----

data::EventState* LeaderBoardInstance::EventState() const {
    data::EventState* s = DataWrapperLeaderBoard::GetEventState(scoreType);
    // The score type alone is not enough: a saved entry left by another event of the same type has
    // a different id, and its score must not be read or changed through this instance.
    return s && Data && s->id == Data->id ? s : nullptr;
}

LeaderBoardInstance* LeaderBoardInstance::Init(const EventData& data) {
    scoreType = data.scoreType;
    Data = data;
    const data::EventState* saved = DataWrapperLeaderBoard::GetEventState(scoreType);
    // A saved entry with the same id is resumed with its score and claimed milestones. A different
    // id means that a new event has taken over this score type, and its progress starts from 0.
    if (!saved || saved->id != data.id) {
        if (saved) {
            // The message reads the saved id, so it has to be built before CompleteEvent erases
            // the entry that the pointer refers to.
            engine::Log::Info(LOG, "Removing old event " + saved->id + " for scoreType " + scoreType +
                                       " to make way for new event " + data.id);
            DataWrapperLeaderBoard::CompleteEvent(scoreType);
            SetFirstShow();
        }
        DataWrapperLeaderBoard::StartEvent({data.id, scoreType, 0, {}, false});
        SetFirstShow();
        Save(false);
        if (auto& track = quests::QuestLinks::Get().TrackTask) track("event_progress_" + scoreType, 0, "event");
    }
    const std::string id = data.id;
    // The answer may arrive after this instance is destroyed or set up for another event. The
    // shared flag covers the first case and must be tested before any member is touched; the
    // copied id covers the second.
    auto alive = HandleLiveness();
    Season::GetLeaderBoard(
        id,
        [this, alive, id](sdk::LeaderboardInfo info) {
            if (!*alive || !Data || Data->id != id) return;
            UpdateLeaderboardData(info);
            // The server's score can only raise the saved one. With 40 saved and 55 on the server
            // it becomes 55, while with 60 saved it stays 60, so points the server has not counted
            // yet are kept.
            if (data::EventState* s = EventState(); s && s->score < leaderboardData->score) s->score = leaderboardData->score;
        },
        nullptr);
    // The flag keeps a repeated Init from subscribing twice, which could count every gain double.
    // Without a bus it stays false, so Complete has nothing to undo.
    if (auto* bus = Bus(); bus && !subscribed_) {
        bus->AddSubscriber(QenMessageType::OnEarnScoreRanking, this);
        subscribed_ = true;
    }
    return this;
}

int LeaderBoardInstance::CalculateProgressForScoreType(const std::string& scoreType, int baseValue) {
    // A base of 10 gives 3 points for "energyScore", where the division drops the remainder, and
    // 70 for the other types. The product is taken in 64 bits so that a large base is clamped
    // instead of overflowing.
    const int64_t points = scoreType == "energyScore" ? baseValue / 3 : static_cast<int64_t>(baseValue) * 7;
    return ClampToInt(points);
}

void LeaderBoardInstance::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnEarnScoreRanking) return;
    const std::string* type = message.Get<std::string>(0);
    // Each running instance listens to the same message, so the score type in the first slot picks
    // the one that reacts.
    if (!type || *type != scoreType) return;
    const std::optional<int> base = BaseAmount(message);
    if (!base) {
        engine::Log::Warn(LOG, "a score for " + scoreType + " without a number as its amount is ignored");
        return;
    }
    data::EventState* state = EventState();
    if (!state) return;
    const int points = CalculateProgressForScoreType(scoreType, *base);
    // The sum is formed in 64 bits and then clamped, so a score near the int limit stays there
    // instead of turning negative.
    state->score = ClampToInt(static_cast<int64_t>(state->score) + points);
    // The running total is sent, not the gain, so an upload that gets lost is made good by the
    // next one that arrives.
    if (auto* c = LeaderboardController::Self()) c->SendScore(state->score, scoreType, nullptr);
    if (auto& log = quests::QuestLinks::Get().LogEventJoinEvent) log(LeaderboardController::RANKING_SOURCE);
    if (LeaderboardIcon* icon = LeaderBoardIconController::GetIconByScoreType(scoreType)) {
        icon->CheckNotiActive();
        engine::GameObject* target = &icon->gameObject();
        // The third slot differs by score type: for "energyScore" it holds the object the points
        // fly from, for the others a position. If it is missing or of another type, the flying
        // item is left out and the points still count.
        if (scoreType == "energyScore") {
            if (auto* from = message.Get<engine::Ref<engine::GameObject>>(2); from && from->get())
                ui::ItemProp::Spawn("ss_007", points, *from->get(), target, true);
        } else if (auto* at = message.Get<engine::Vec3>(2)) {
            ui::ItemProp::Spawn("ss_005", points, engine::Vec2{at->x, at->y}, target, true, 0.7f);
        }
    }
    Save(false);
}

void LeaderBoardInstance::Complete() {
    // Repeated calls are harmless, which matters because the destructor calls this again after an
    // explicit Complete.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = Bus()) bus->RemoveSubscriber(QenMessageType::OnEarnScoreRanking, this);
}

void LeaderBoardInstance::UpdateLeaderboardData(const std::optional<sdk::LeaderboardInfo>& response) {
    if (!response || !Data) return;
    leaderboardData = LeaderboardData::Build(*response, *Data);
    // A rank of 0 means that none was found, and the player is then placed at the last listed row.
    // With 50 rows and no rank, top becomes 50; a rank of -1 is left as it is.
    if (!leaderboardData->userDatas.empty() && leaderboardData->top == 0)
        leaderboardData->top = static_cast<int>(leaderboardData->userDatas.size());
}

// ---- manager ----

LeaderboardController* LeaderboardController::Self() { return frame::ManagerContainer::GetManager<LeaderboardController>(); }

// Clearing the shared flag first tells pending server answers and coroutines, which hold their own
// copy of the pointer, to stop before they use the manager.
LeaderboardController::~LeaderboardController() {
    *alive_ = false;
    // The loop runs over a copy because Subscribe erases from the set while it goes on.
    for (auto t : std::set<QenMessageType>(subscribed_)) Subscribe(t, false);
}

void LeaderboardController::Subscribe(QenMessageType type, bool on) {
    auto* bus = Bus();
    // A request for the state already in force does nothing, so Initialize can switch messages off
    // and on without doubling a subscription.
    if (!bus || subscribed_.count(type) == static_cast<size_t>(on)) return;
    if (on) {
        bus->AddSubscriber(type, this);
        subscribed_.insert(type);
    } else {
        bus->RemoveSubscriber(type, this);
        subscribed_.erase(type);
    }
}

void LeaderboardController::Initialize() {
    if (!EventsEnabled() || data::FollowControllerHook::IsVisitorMode()) return;
    // Initialize can run again on the same manager. Old subscriptions and instances go first, and
    // instances are then rebuilt from a fresh fetch, while progress stays in the saved state.
    Subscribe(QenMessageType::OnLevelUp, false);
    Subscribe(QenMessageType::OnDoneLoadMap, false);
    DropExpiredEvents();
    for (auto& i : listLeaderBoardInstance) i->Complete();
    listLeaderBoardInstance.clear();
    Subscribe(QenMessageType::OnDoneLoadMap, true);
    // Below the level limit nothing is fetched yet; the level-up message starts the fetch later,
    // when the player reaches level 7.
    if (data::DataWrapperInfo::Level() > 6) {
        if (auto* c = frame::ManagerContainer::Instance()) c->StartCoroutine(FetchRoutine(), false);
    } else {
        Subscribe(QenMessageType::OnLevelUp, true);
    }
}

engine::Task LeaderboardController::FetchRoutine() {
    auto alive = alive_;
    while (!LoggedIn()) {
        co_await engine::NextFrame{};
        // The wait can outlast the manager, so the flag is read after every resume and before any
        // member is used.
        if (!*alive) co_return;
    }
    FetchActiveEvents(false);
}

void LeaderboardController::FetchActiveEvents(bool spawnIcons) {
    auto alive = alive_;
    Season::GetActiveEventsData(
        [this, alive, spawnIcons](std::vector<EventData> events) {
            if (!*alive) return;
            engine::Log::Info(LOG, "All active events: " + std::to_string(events.size()));
            StartInstances(events, spawnIcons);
        },
        nullptr);
}

void LeaderboardController::StartInstances(const std::vector<EventData>& events, bool spawnIcons) {
    for (const auto& e : events) {
        // An event whose score type already runs is skipped, so of two fetched events with one
        // score type the first is kept, and a second fetch does not replace running instances.
        if (data::DataWrapperInfo::Level() <= 6 || GetLeaderBoardInstance(e.scoreType)) continue;
        if (e.scoreType.empty() || e.id.empty()) {
            engine::Log::Warn(LOG, "an event without an id or a score type is skipped");
            continue;
        }
        auto instance = std::make_unique<LeaderBoardInstance>();
        instance->Init(e);
        // The instance joins the list before its icon is spawned, so a lookup by score type
        // already finds it at that point.
        listLeaderBoardInstance.push_back(std::move(instance));
        if (spawnIcons)
            if (auto* icons = LeaderBoardIconController::Current()) icons->SpawnIcon(e.scoreType);
    }
}

void LeaderboardController::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnLevelUp) {
        // Level 7 is the first one that passes the limit, so the fetch happens on that step alone
        // and later level-ups do not repeat it. Icons are spawned here because the map may already
        // be loaded.
        if (data::DataWrapperInfo::Level() != 7 || !LoggedIn()) return;
        FetchActiveEvents(true);
    } else if (message.type == QenMessageType::OnDoneLoadMap) {
        if (data::FollowControllerHook::IsVisitorMode()) return;
        if (auto* icons = LeaderBoardIconController::Current()) icons->Init();
    }
}

void LeaderboardController::DropExpiredEvents() {
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // Going from the back keeps the remaining indices valid after an erase.
    for (size_t i = listLeaderBoardInstance.size(); i-- > 0;) {
        LeaderBoardInstance& instance = *listLeaderBoardInstance[i];
        if (!instance.Data) continue;
        const std::optional<double> end = TicksToUnixSeconds(instance.Data->endClaimTime);
        if (!end) {
            engine::Log::Warn(LOG, "Error checking event endClaimTime for " + instance.Data->id +
                                       ": the tick count is outside the representable dates");
            continue;
        }
        // The event is still kept in the very second its claim time ends; it is dropped only once
        // the clock is past it.
        if (static_cast<double>(now) <= *end) continue;
        // The saved entry and the subscription are dealt with before the erase, because the
        // instance reference dies with its list element.
        DataWrapperLeaderBoard::CompleteEvent(instance.scoreType);
        instance.Complete();
        listLeaderBoardInstance.erase(listLeaderBoardInstance.begin() + static_cast<std::ptrdiff_t>(i));
        SetFirstShow();
    }
}

LeaderBoardInstance* LeaderboardController::GetLeaderBoardInstance(const std::string& scoreType) {
    for (auto& i : listLeaderBoardInstance)
        if (i->scoreType == scoreType) return i.get();
    return nullptr;
}

const EventData* LeaderboardController::GetEventDataByScoreType(const std::string& scoreType) {
    LeaderBoardInstance* i = GetLeaderBoardInstance(scoreType);
    return i && i->Data ? &*i->Data : nullptr;
}

const EventData* LeaderboardController::GetEventDataActive() {
    if (listLeaderBoardInstance.empty() || !listLeaderBoardInstance.front()->Data) return nullptr;
    return &*listLeaderBoardInstance.front()->Data;
}

void LeaderboardController::SendScore(int score, const std::string& scoreType,
                                      std::function<void(const EventData&)> callBack) {
    const EventData* data = GetEventDataByScoreType(scoreType);
    if (!data || data->id.empty()) return;
    // The copy lets the answer hand the event data to the callback even if the instance has been
    // removed by then.
    EventData copy = *data;
    Season::UpdateScore(
        copy.id, score,
        [copy, callBack] {
            if (callBack) callBack(copy);
        },
        nullptr);
}

void LeaderboardController::CheckHasEventCompleted(std::function<void()> onComplete) {
    auto* saved = DataWrapperLeaderBoard::GetActiveEvents();
    if (!saved || saved->empty()) return;
    auto alive = alive_;
    Season::GetFinishEvents(
        [alive, onComplete](std::vector<Season::EventFinishedData> finished) {
            if (!*alive) return;
            auto* list = DataWrapperLeaderBoard::GetActiveEvents();
            if (!list) return;
            // The saved list is read again when the answer arrives, since it may have changed
            // meanwhile. The first match ends the search, so the callback runs at most once.
            for (const auto& state : *list)
                for (const auto& f : finished)
                    if (f.id == state.id) {
                        if (onComplete) onComplete();
                        return;
                    }
        },
        nullptr);
}

bool LeaderboardController::CheckCompleteEvent() {
    std::vector<std::string> types;
    for (auto& i : listLeaderBoardInstance) types.push_back(i->scoreType);
    // Saved events without a running instance are added too, so a finished event that the server
    // no longer lists as active can still be paid. Collecting the names first keeps the loop below
    // independent of both lists.
    if (auto* saved = DataWrapperLeaderBoard::GetActiveEvents())
        for (const auto& s : *saved)
            if (std::find(types.begin(), types.end(), s.scoreType) == types.end()) types.push_back(s.scoreType);
    bool started = false;
    // The call stands left of the || so that it runs for every type; the other way round, the
    // first success would skip the rest.
    for (const auto& t : types) started = CompleteEvent(t) || started;
    return started;
}

bool LeaderboardController::CompleteEvent(const std::string& scoreType) {
    const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
    if (!state || state->score == 0) return false;
    // The name stays in the set until the page closes or the routine ends without one. Each exit
    // has to erase it, or this score type could not be completed again.
    if (!routines_.insert(scoreType).second) return false;  // one routine (or page) per score type at a time
    auto* c = frame::ManagerContainer::Instance();
    if (!c) {
        routines_.erase(scoreType);
        return false;
    }
    c->StartCoroutine(CompletionRoutine(scoreType), false);
    return true;
}

// The score type is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
engine::Task LeaderboardController::CompletionRoutine(std::string scoreType) {
    auto alive = alive_;
    auto onMap = [] {
        auto& scenes = engine::Runtime::Current().scenes();
        engine::Scene* active = scenes.GetActiveScene();
        // The map counts as showing only when a single scene is loaded and its name contains "map"
        // in any letter case, so the page does not open during a scene change or over a second
        // scene.
        if (scenes.sceneCount() != 1 || !active) return false;
        std::string name = active->name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return name.find("map") != std::string::npos;
    };
    while (!onMap()) {
        co_await engine::WaitRealtime{COMPLETION_CHECK_SECONDS};
        if (!*alive) co_return;
    }
    // The routine ends without a page: the HUD's queue goes on.
    auto endWithoutPage = [this, scoreType] {
        routines_.erase(scoreType);
        if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnClosePopup));
    };
    // The state is looked up after the wait, as it may have been paid or replaced in the meantime.
    // The id is then copied, since the pointer may not survive until the answer.
    const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
    if (!state || state->score == 0) {
        endWithoutPage();
        co_return;
    }
    const std::string id = state->id;
    Season::GetFinishEvents(
        [this, alive, scoreType, id, endWithoutPage](std::vector<Season::EventFinishedData> finished) {
            if (!*alive) return;
            for (const auto& f : finished)
                if (f.id == id) {
                    // When Pay shows the page, its close callback frees the score type and sends
                    // the popup message. When it returns false, that has to happen here instead.
                    if (!Pay(scoreType, f)) endWithoutPage();
                    return;
                }
            endWithoutPage();
        },
        [this, alive, endWithoutPage](int64_t, const std::string&) {
            if (*alive) endWithoutPage();
        });
}

bool LeaderboardController::Pay(const std::string& scoreType, const Season::EventFinishedData& finished) {
    // The answer re-checks the saved state: another routine may have paid it meanwhile.
    const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
    if (!state || state->id != finished.id || state->score == 0) return false;
    auto* popup = frame::PopupGift::Instance();
    if (!popup) return false;
    std::vector<data::CountObject> rewards =
        FormatRewards(finished.rank == -1 ? std::string(CONSOLATION_REWARD) : finished.reward);
    for (auto& m : GetMileStoneRewards(*state)) rewards.push_back(m);
    std::vector<frame::GiftReward> gifts;
    for (const auto& r : rewards) gifts.push_back({r.id, r.countValue});
    engine::Log::Info(LOG, "event " + finished.id + " of " + scoreType + " finished at rank " +
                               std::to_string(finished.rank) + ": " + std::to_string(gifts.size()) + " rewards");
    // The running entry and the icons go at once; the saved state only with the grant, so a stop before
    // the claim shows the page again at the next start, and never pays twice.
    RemoveInstance(scoreType);
    if (auto* icons = LeaderBoardIconController::Current()) icons->CompleteEvent(scoreType);
    const std::string id = finished.id;
    auto alive = alive_;
    // The grant captures plain values and no manager, so it needs no liveness check. It compares
    // the id because a newer event may by then have its own saved entry under this score type.
    auto grant = [scoreType, id] {
        if (const data::EventState* s = DataWrapperLeaderBoard::GetEventState(scoreType); s && s->id == id)
            DataWrapperLeaderBoard::CompleteEvent(scoreType);
        Save(true);
        Season::ClaimReward(id, nullptr, nullptr);
        SetFirstShow();
    };
    // Unlike the grant, this touches the manager's set and therefore checks the flag first. The
    // popup message lets the waiting HUD queue continue.
    auto closed = [this, alive, scoreType] {
        if (!*alive) return;
        routines_.erase(scoreType);
        if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnClosePopup));
    };
    popup->Show(std::move(gifts), 1, RANKING_SOURCE, "Ingame", closed, true, false, grant);
    return true;
}

void LeaderboardController::RemoveInstance(const std::string& scoreType) {
    std::erase_if(listLeaderBoardInstance, [&](const std::unique_ptr<LeaderBoardInstance>& i) {
        if (i->scoreType != scoreType) return false;
        i->Complete();
        return true;
    });
}

void LeaderboardController::GetLeaderboardData(const std::string& scoreType,
                                               std::function<void(const LeaderboardData*)> callback) {
    LeaderBoardInstance* instance = GetLeaderBoardInstance(scoreType);
    if (!instance || !instance->Data) {
        if (callback) callback(nullptr);
        return;
    }
    auto alive = alive_;
    const std::string id = instance->Data->id;
    Season::GetLeaderBoard(
        id,
        [this, alive, scoreType, id, callback](sdk::LeaderboardInfo info) {
            if (!*alive) return;
            // The instance is looked up again by score type and id, because it may have been
            // removed or replaced during the request. The callback then gets null instead of
            // another event's ranking.
            LeaderBoardInstance* i = GetLeaderBoardInstance(scoreType);
            if (!i || !i->Data || i->Data->id != id) {
                if (callback) callback(nullptr);
                return;
            }
            i->UpdateLeaderboardData(info);
            // The pointer leads into the instance's own snapshot, so it is good only until the
            // next update or removal. A caller that needs the data longer must copy it.
            if (callback) callback(i->leaderboardData ? &*i->leaderboardData : nullptr);
        },
        nullptr);
}

std::vector<data::CountObject> LeaderboardController::GetMileStoneRewards(const data::EventState& eventState) {
    std::vector<data::CountObject> out;
    const auto* milestones = data::ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType(eventState.scoreType);
    if (!milestones) return out;
    for (size_t i = 0; i < milestones->size(); ++i) {
        const auto& m = (*milestones)[i];
        // Claimed milestones are known by their position in the config list, so reordering that
        // list would change which ones a running event counts as claimed. A milestone whose score
        // equals the player's is reached.
        const bool claimed = std::find(eventState.rewardsClaimed.begin(), eventState.rewardsClaimed.end(),
                                       static_cast<int>(i)) != eventState.rewardsClaimed.end();
        if (m.score <= eventState.score && !claimed) out.insert(out.end(), m.rewards.begin(), m.rewards.end());
    }
    return out;
}

std::vector<data::CountObject> LeaderboardController::FormatRewards(const std::string& rewardText) {
    std::vector<data::CountObject> out;
    if (rewardText.empty()) return out;
    size_t start = 0;
    // The text holds pieces of item id and count split by bars. For "a,1|b,2" the bar is at 3 and
    // the next start is 4; the last piece ends at 7, start becomes 8 and the loop stops. A bar at
    // the end leaves an empty piece, which is logged and skipped.
    while (start <= rewardText.size()) {
        size_t bar = rewardText.find('|', start);
        if (bar == std::string::npos) bar = rewardText.size();
        const std::string piece = rewardText.substr(start, bar - start);
        start = bar + 1;
        const size_t comma = piece.find(',');
        std::optional<int32_t> count;
        if (comma != std::string::npos) count = sdk::ToviClient::ParseDecimal<int32_t>(piece.substr(comma + 1));
        // A bad piece costs only itself: "a,1|b|c,3" still yields a and c.
        if (comma == std::string::npos || comma == 0 || !count) {
            engine::Log::Warn(LOG, "the reward piece \"" + piece + "\" is not an item id and a count; skipped");
            continue;
        }
        out.push_back(data::CountObject{piece.substr(0, comma), *count});
    }
    return out;
}

}  // namespace isle::events
