// Local notifications scheduled at pause and cancelled at resume.
#include "shop/push_notification_controller.h"

#include <algorithm>

#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_plant.h"
#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "hosted/notifications/embedded_notifications.h"
#include "world/map/map_manager.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/tree.h"

namespace isle::shop {
namespace {
// Plans local notifications when the app is paused and withdraws them when it resumes. StartUp
// fetches the service and opens the canPush gate; OnPause then gathers running timers, daily
// rewards and fixed reminders, which all reach the service through Push and SendNotification.
// Timers pass PushTimed first, which thins them out by a stored timestamp, so the order of the
// calls in OnPause decides which of two close ones is kept. Delivery times are local clock
// readings stored as if they were UTC, and the service is driven with the same kind of reading.
constexpr const char* CLS = "PushNotificationController";
constexpr int64_t MS_PER_SECOND = 1000;
constexpr int SECONDS_PER_ENERGY = 90;
constexpr int MIN_TIMER_SECONDS = 99;  // shorter timers are not worth a notification
constexpr int DAY_SECONDS = 86400;

// Keeps the calendar day of the date and replaces its time. The result is dereferenced unchecked,
// so hour and minute must form a valid time, as the fixed ones passed here do.
frame::DateTime At(const frame::DateTime& date, int hour, int minute) {
    return *frame::DateTime::FromParts(date.Year(), date.Month(), date.Day(), hour, minute);
}

// Works in 64-bit milliseconds; when the sum is no valid date, the starting time comes back
// unchanged.
frame::DateTime AddSeconds(const frame::DateTime& t, int64_t seconds) {
    return frame::DateTime::FromUnixMilliseconds(t.UnixMilliseconds() + seconds * MS_PER_SECOND).value_or(t);
}

// Today's hh:mm when it is still ahead, else tomorrow's.
frame::DateTime Next(const frame::DateTime& now, int hour, int minute) {
    const auto today = At(now, hour, minute);
    // The comparison is strict: at exactly 19:55 a reminder for 19:55 moves to tomorrow.
    return now < today ? today : today.AddDays(1);
}

std::string ItemName(const std::string& id) { return frame::GameUtils::GetTranslateText("name_" + id); }

// A candidate for the harvest or tool push. The remaining time is in seconds, the id gives the
// item's translated name, and key is the common ending of the title and body text keys; it must
// point to a string that outlives the timer, here a literal.
struct Timer {
    int64_t remaining = 0;
    std::string id;
    PushNotiType type;
    const char* key;
};
}  // namespace

// The position in the table is the notification's id, so names must stay in the order of the
// enum's values. Daily rewards start above 100: 103 gives "Daily_reward_push_3", while an id
// outside both ranges, such as 50, comes back as plain digits.
std::string PushNotiTypeName(int id) {
    static constexpr const char* NAMES[] = {"EnergyFull", "CompleteTool", "Daily_1_1",     "Daily_1_2",
                                            "Daily_2",    "Day_3",        "Day_5",         "HarvestAnimal",
                                            "HarvestPlant", "HarvestTree", "TradeboatReturn"};
    if (id >= 0 && id < static_cast<int>(std::size(NAMES))) return NAMES[id];
    if (id > 100 && id <= 100 + PushNotificationController::MAX_DAILY_REWARD_PUSHES)
        return "Daily_reward_push_" + std::to_string(id - 100);
    return std::to_string(id);
}

// Shifts the UTC clock by the device's offset, so that the date's hour and day read as on the
// player's wall clock. An offset of 120 minutes adds 7,200,000 ms. The result must not be compared
// with a true Unix time unless the offset is taken off again.
frame::DateTime PushNotificationController::LocalNow() {
    auto& rt = engine::Runtime::Current();
    const int64_t ms = rt.clock().NowMs() + int64_t{rt.device().utcOffsetMinutes} * 60 * MS_PER_SECOND;
    return frame::DateTime::FromUnixMilliseconds(ms).value_or(frame::DateTime{});
}

void PushNotificationController::Start() { StartCoroutine(StartUp()); }

engine::Task PushNotificationController::StartUp() {
    manager = engine::Runtime::Current().Get<hosted::NotificationHost>().service;
    if (manager) {
        const std::vector<int64_t> pattern{0, 100};
        manager->Initialize({
            {ChannelId, "Default Game Channel", "Generic notifications", true, true, false, true, pattern, false, true},
            {NewsChannelId, "News Channel", "News feed notifications", true, true, false, true, pattern, false, true},
            {ReminderChannelId, "Reminder Channel", "Reminder notifications", true, true, false, true, pattern, false, true},
        });
        // Nothing to do on either event; subscribed as the service expects a listener.
        delivered_ = manager->onDelivered.Subscribe([](const hosted::LocalNotification&) {});
        expired_ = manager->onExpired.Subscribe([](const hosted::LocalNotification&) {});
    }
    // Closed for the first second, so that a pause during start-up schedules nothing that the
    // CancelAll below would wipe out.
    canPush = false;
    co_await engine::WaitRealtime{1.0f};
    if (manager) {
        // The notification that opened the app is logged before everything still pending is
        // cancelled.
        if (auto opening = manager->OpeningNotification()) Log("push_local_click", opening->data);
        manager->CancelAll();
    }
    frame::PlayerPrefController::SetPushNotiTimestamp(0);
    canPush = true;
}

void PushNotificationController::Update() {
    // The service gets local milliseconds because deliveryLocalMs is filled from local readings as
    // well; a true UTC value here would shift deliveries by the device's offset.
    if (manager) manager->Update(LocalNow().UnixMilliseconds());
}

// The manager is a shared service, so the two listeners are taken off with the tokens kept from
// StartUp. Without a manager nothing was subscribed.
void PushNotificationController::OnDestroy() {
    if (!manager) return;
    manager->onDelivered.Unsubscribe(delivered_);
    manager->onExpired.Unsubscribe(expired_);
}

void PushNotificationController::OnApplicationPause(bool paused) {
    if (!frame::PlayerPrefController::Notification()) return;
    if (paused) OnPause();
    else OnResume();
}

void PushNotificationController::Log(const std::string& name, const std::string& source) const {
    engine::Log::Info(CLS, name + " " + source);
    if (auto& log = NotificationLinks::Get().LogPushLocal) log(name, source);
}

// The last step of each push. It quietly does nothing when there is no service or no notification
// could be created. An empty channel id falls back to the default game channel, and testers'
// pushes are scheduled but not reported.
void PushNotificationController::SendNotification(const std::string& title, const std::string& body,
                                                  const frame::DateTime& deliveryTime, const std::string& data,
                                                  int badgeNumber, bool reschedule, int id, const std::string& channelId,
                                                  const std::string& smallIcon, const std::string& largeIcon) {
    if (!manager) return;
    auto n = manager->CreateNotification();
    if (!n) return;
    n->title = title;
    n->body = body;
    n->group = channelId.empty() ? ChannelId : channelId;
    n->deliveryLocalMs = deliveryTime.UnixMilliseconds();
    n->data = data;
    n->smallIcon = smallIcon;
    n->largeIcon = largeIcon;
    n->badgeNumber = badgeNumber;
    n->id = id;
    n->reschedule = reschedule;
    manager->Schedule(*n);
    engine::Log::Info(CLS, "Lumbrook Push noti " + data + " at " + deliveryTime.ToString());
    if (!frame::FirebaseServiceController::Get().isTester) Log("push_local_send", data);
    // Remembered so that OnResume can report which pushes it withdraws.
    notiQueued.insert(id);
}

void PushNotificationController::CancelNotification(int id) {
    if (manager) manager->Cancel(id);
}

// Translates the texts and uses the type's number as the notification's id and its name as the
// data, which is what the logs show. No spacing or night rule applies here; callers that need them
// go through PushTimed.
void PushNotificationController::Push(PushNotiType type, const std::string& titleKey, const std::string& bodyKey,
                                      const std::vector<std::string>& bodyArgs, const frame::DateTime& deliveryTime,
                                      int badge) {
    const int id = static_cast<int>(type);
    const auto body = bodyArgs.empty() ? frame::GameUtils::GetTranslateText(bodyKey)
                                       : frame::GameUtils::GetTranslateText(bodyKey, bodyArgs);
    SendNotification(frame::GameUtils::GetTranslateText(titleKey), body, deliveryTime, PushNotiTypeName(id), badge,
                     false, id, ChannelId, "icon_small", "icon_big");
}

// Refuses a delivery that follows the last accepted one by less than SPACING_SECONDS, or that
// falls between 23:00 and 04:59 local time. After a reset to 0 the gap is the whole Unix time, so
// the first push is not held back by spacing. Only an accepted time moves the mark; a refused one
// leaves it for the next candidate.
bool PushNotificationController::PassesTimedRules(const frame::DateTime& deliveryTime) {
    const auto t = static_cast<int64_t>(frame::Utils::ConvertToUnixTime(deliveryTime));
    const int64_t gap = t - frame::PlayerPrefController::PushNotiTimestamp();
    if (gap > 0 && gap < SPACING_SECONDS) return false;
    if (deliveryTime.Hour() >= 23 || deliveryTime.Hour() < 5) return false;
    frame::PlayerPrefController::SetPushNotiTimestamp(static_cast<int>(t));
    return true;
}

// One key yields both texts: "energy_full" leads to "noti_energy_full" and "noti_des_energy_full".
// An empty item name means that the body takes no argument.
void PushNotificationController::PushTimed(PushNotiType type, const std::string& key, const std::string& itemName,
                                           const frame::DateTime& deliveryTime) {
    if (!PassesTimedRules(deliveryTime)) return;
    Push(type, "noti_" + key, "noti_des_" + key, itemName.empty() ? std::vector<std::string>{} : std::vector{itemName},
         deliveryTime, 1);
}

// Clears the spacing mark so that the next pause plans from scratch. The queued ids are swapped
// out while they are logged, so the same push is not reported again at a later resume.
void PushNotificationController::OnResume() {
    frame::PlayerPrefController::SetPushNotiTimestamp(0);
    if (!manager) return;
    if (!frame::FirebaseServiceController::Get().isTester)
        for (int id : std::exchange(notiQueued, {})) Log("push_local_cancel", PushNotiTypeName(id));
    manager->CancelAll();
}

// Does nothing until the managers are initialised and StartUp has opened the gate. Two clocks are
// used: now measures what is left of saved timestamps, and localNow is the base to which those
// seconds are added for delivery.
void PushNotificationController::OnPause() {
    auto* container = frame::ManagerContainer::Instance();
    if (!container || !container->HasInit() || !canPush) return;
    const auto localNow = LocalNow();
    const int64_t now = frame::TimeManager::UnixTimeNow();

    // At 90 seconds a point, one missing point makes 90 seconds and stays under the limit of 99;
    // two make 180 and are announced.
    const int missing = data::DataWrapperInfo::MaxEnergy() - data::DataWrapperItem::GetItem("ss_000");
    if (missing >= 1 && missing * SECONDS_PER_ENERGY > MIN_TIMER_SECONDS)
        PushTimed(PushNotiType::EnergyFull, "energy_full", "", AddSeconds(localNow, int64_t{missing} * SECONDS_PER_ENERGY));

    PushLatestTimer(localNow, now);

    // The boat counts only while its completion time is still more than 99 seconds ahead. Coming
    // third, it must also keep its distance from a push accepted just before.
    if (auto boat = data::DataWrapperOrder::GetOrderSource(data::DataWrapperOrder::TRADE_BOAT_ID);
        boat && boat->isCompleted && boat->timeCompleted - now > MIN_TIMER_SECONDS)
        PushTimed(PushNotiType::TradeboatReturn, "tradeboat_return", "", AddSeconds(localNow, boat->timeCompleted - now));

    // When a reward window is known but has no push left, planning ends here without the fixed
    // reminders. Without a known window the answer is true and they are scheduled.
    if (!PushDailyReward(localNow)) return;
    InitLocalPush(localNow);
}

// Announces at most one timer, the one that ends last. Each map kind first offers its longest,
// then these compete with the crafting tool. If the winner fails the timed rules, no shorter timer
// takes its place.
void PushNotificationController::PushLatestTimer(const frame::DateTime& localNow, int64_t now) {
    std::vector<Timer> timers;
    // The largest remaining of one kind; ties keep the first met.
    auto offer = [](std::optional<Timer>& best, Timer t) {
        if (t.remaining > MIN_TIMER_SECONDS && (!best || t.remaining > best->remaining)) best = std::move(t);
    };
    if (auto tools = data::DataWrapperTool::GetAllCraftingTools(); !tools.empty() && tools.front()) {
        const auto& first = *tools.front();
        const int64_t remaining = int64_t{data::DataWrapperTool::EndTime(first)} - now;
        if (remaining > MIN_TIMER_SECONDS) timers.push_back({remaining, first.id, PushNotiType::CompleteTool, "complete_tool"});
    }
    if (auto* map = world::MapManager::Instance()) {
        std::optional<Timer> animal, crop, tree;
        for (const auto& a : map->animals) {
            if (!a) continue;
            auto state = data::DataWrapperAnimal::GetAnimalState(a->id, 0);
            const auto* row = data::ConfigWrapperAnimal::GetAnimalData(a->id);
            // A feeding time below 1 means that no timer is running; crops and trees are tested
            // the same way.
            if (!state || !row || state->timeStampFeed < 1) continue;
            // Harvest times are in minutes. An animal with 10 minutes that was fed 200 seconds ago
            // has 600 - 200 = 400 seconds left.
            offer(animal, {int64_t{row->harvestTime} * 60 - (now - state->timeStampFeed), a->id,
                           PushNotiType::HarvestAnimal, "harvest_animal"});
        }
        for (const auto& f : map->farms) {
            // Empty and ripe fields are passed over, as they have nothing left to wait for.
            if (!f || !f->HasPlant() || f->CanHarvest || !f->state || f->state->timeStampPlant < 1) continue;
            const auto* row = data::ConfigWrapperPlant::GetPlantData(f->PlantId);
            if (!row) continue;
            offer(crop, {f->state->timeStampPlant + int64_t{row->harvestTime} * 60 - now, f->PlantId,
                         PushNotiType::HarvestPlant, "harvest_plant"});
        }
        for (const auto& t : map->trees) {
            if (!t) continue;
            auto state = data::DataWrapperTree::GetTreeState(t->id, t->index);
            const auto* row = data::ConfigWrapperTree::GetTreeData(t->id);
            if (!state || !row || state->timeStampHarvest < 1) continue;
            // A tree's timestamp starts either of two waits, and isGrowing selects which duration
            // applies to it.
            const int minutes = state->isGrowing ? row->growingTime : row->harvestTime;
            offer(tree, {state->timeStampHarvest + int64_t{minutes} * 60 - now, t->id, PushNotiType::HarvestTree,
                         "harvest_tree"});
        }
        for (auto* kind : {&animal, &crop, &tree})
            if (*kind) timers.push_back(**kind);
    }
    // Points into the vector, which must not grow from here on. The strict comparison lets the
    // earlier entry win a tie, in the order tool, animal, crop, tree.
    const Timer* latest = nullptr;
    for (const auto& t : timers)
        if (!latest || t.remaining > latest->remaining) latest = &t;
    if (latest) PushTimed(latest->type, latest->key, ItemName(latest->id), AddSeconds(localNow, latest->remaining));
}

// Gives one push a day at 10:00 local time, starting tomorrow, for each full day that the window
// stays open after that. The result is empty when less than one full day is left.
std::vector<DailyRewardPush> DailyRewardPushes(int64_t windowEnd, const frame::DateTime& localNow, int utcOffsetMinutes) {
    const auto tomorrow10 = At(localNow.Date().AddDays(1), 10, 0);
    // The window's end is a true Unix time; tomorrow 10:00 is a local reading, so take the offset off.
    const int64_t t = static_cast<int64_t>(frame::Utils::ConvertToUnixTime(tomorrow10)) - int64_t{utcOffsetMinutes} * 60;
    // Whole days only: 216,000 seconds after tomorrow's 10:00 are two and a half days and give 2.
    const int64_t h = (windowEnd - t) / DAY_SECONDS;
    // With h at 3, k runs 1, 2, 3 while the second number falls 3, 2, 1. With h at 20 and the cap
    // of fourteen, k starts at 7, so the first push comes six days after tomorrow and the second
    // number runs from 14 down to 1.
    std::vector<DailyRewardPush> out;
    // Only the last fourteen days have a type of their own.
    for (int64_t k = std::max<int64_t>(1, h - PushNotificationController::MAX_DAILY_REWARD_PUSHES + 1); k <= h; ++k)
        out.push_back({static_cast<int>(k), static_cast<int>(h - k + 1), tomorrow10.AddDays(k - 1)});
    return out;
}

// The window's end comes through a link that may be unset or give no value; both count as nothing
// to plan and return true. The pushes skip the timed rules, and their ids start above 100, where
// PushNotiTypeName expects them.
bool PushNotificationController::PushDailyReward(const frame::DateTime& localNow) {
    auto& windowEnd = NotificationLinks::Get().DailyRewardWindowEnd;
    auto end = windowEnd ? windowEnd() : std::nullopt;
    if (!end) return true;
    timeEnd = *end;
    const auto pushes = DailyRewardPushes(timeEnd, localNow, engine::Runtime::Current().device().utcOffsetMinutes);
    for (const auto& p : pushes)
        Push(static_cast<PushNotiType>(100 + p.daysLeft), "noti_daily_reward", "noti_des_daily_reward",
             {std::to_string(p.count)}, p.delivery, 3);
    return !pushes.empty();
}

void PushNotificationController::InitLocalPush(const frame::DateTime& localNow) {
    if (!frame::PlayerPrefController::Notification()) return;
    const int level = data::DataWrapperInfo::Level();
    // Level 3 still gets the first text and level 4 the second, both at the next 19:55.
    const bool early = level < 4;
    Push(early ? PushNotiType::Daily_1_1 : PushNotiType::Daily_1_2, early ? "noti_daily_1_1" : "noti_daily_1_2",
         early ? "noti_des_daily_1_1" : "noti_des_daily_1_2", {std::to_string(level)}, Next(localNow, 19, 55), 1);
    Push(PushNotiType::Daily_2, "noti_daily_2", "noti_des_daily_2", {}, Next(localNow, 11, 55), 1);
    // Counted in calendar days, not in hours: a pause on Monday at 22:00 leads to Thursday at
    // 19:55.
    Push(PushNotiType::Day_3, "noti_day_3", "noti_des_day_3", {}, At(localNow.AddDays(3), 19, 55), 5);
    Push(PushNotiType::Day_5, "noti_day_5", "noti_des_day_5", {}, At(localNow.AddDays(5), 19, 55), 6);
}

// A service already registered is kept, and the embedded one only fills the gap. This is settled
// before the controller is added, because StartUp reads the service just once and without it every
// push is dropped.
void InstallNotifications(engine::GameObject& host) {
    auto& rt = engine::Runtime::Current();
    auto& service = rt.Get<hosted::NotificationHost>().service;
    if (!service) service = std::make_shared<hosted::EmbeddedNotifications>(rt.files().root());
    engine::GameObject::Create("PushNotificationController", &host)->AddComponent<PushNotificationController>();
}

}  // namespace isle::shop
