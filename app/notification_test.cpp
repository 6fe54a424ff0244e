// Local notifications in the started game: what a pause schedules on the phone's service for the
// player's state at a given local time, under three device offsets from UTC; the resume's cancel, the
// setting, the first second's guard, the opening notification; and the embedded service's schedule kept
// on disk from one run of the game to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/bounded_json.h"
#include "app/island_game.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_plant.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "hosted/notifications/embedded_notifications.h"
#include "hosted/notifications/fake_notifications.h"
#include "shop/daily_reward.h"
#include "shop/push_notification_controller.h"
#include "world/map/map_manager.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/tree.h"

namespace isle::app {
namespace {
using hosted::LocalNotification;
using shop::PushNotificationController;

constexpr int OFFSETS[] = {0, 7 * 60, -5 * 60};

int64_t LocalMs(int day, int hour, int minute, int second = 0) {
    return frame::DateTime::FromParts(2027, 1, day, hour, minute, second)->UnixMilliseconds();
}

struct Recorded {
    std::shared_ptr<hosted::FakeNotifications> phone = std::make_shared<hosted::FakeNotifications>();
    engine::LogCapture log;
    // Once a test sets the device's clock, the server answers with it too: a server time answered late
    // must not carry the game back to the real day.
    std::atomic<engine::ManualClock*> pinned{nullptr};
    int64_t ServerNowMs() const {
        if (auto* clock = pinned.load()) return clock->NowMs();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

// The started game over a recording notification service, as the phone's would be.
struct NotificationGame : Recorded, IslandGame {
    explicit NotificationGame(const char* name, const std::function<void(hosted::FakeNotifications&)>& script = {},
                              const ReturningSaveOptions& save = {})
        : IslandGame(name, save, [this, script](engine::Runtime& r) {
              if (script) script(*phone);
              r.Get<hosted::NotificationHost>().service = phone;
          }, [this] { return ServerNowMs(); }) {}

    // The device's clock at `hour`:`minute` local on 4 January 2027 with `offset`, and the game's clock with it.
    void At(int offset, int hour, int minute) {
        rt->device().utcOffsetMinutes = offset;
        const int64_t utcMs = LocalMs(4, hour, minute) - int64_t{offset} * 60'000;
        ASSERT_NE(rt->manualClock(), nullptr);
        rt->manualClock()->SetMs(utcMs);
        pinned = rt->manualClock();
        auto& clock = frame::TimeManager::State();
        clock.unixTimeNow = utcMs / 1000 - clock.alterTime;
    }
    static int64_t Now() { return frame::TimeManager::UnixTimeNow(); }

    // No timer runs, energy is full, the boat is home.
    void Quiet() {
        data::DataWrapperItem::SetEnergy(data::DataWrapperInfo::MaxEnergy());
        data::DataWrapperInfo::CurrentMap()->toolStates.clear();
        auto* map = world::MapManager::Instance();
        for (auto& f : map->farms)
            if (f && f->state) f->state->timeStampPlant = 0;
        for (auto& a : map->animals)
            if (auto s = a ? data::DataWrapperAnimal::GetAnimalState(a->id, 0) : nullptr) s->timeStampFeed = 0;
        for (auto& t : map->trees)
            if (auto s = t ? data::DataWrapperTree::GetTreeState(t->id, t->index) : nullptr) s->timeStampHarvest = 0;
        if (auto boat = data::DataWrapperOrder::GetOrderSource(data::DataWrapperOrder::TRADE_BOAT_ID)) boat->isCompleted = false;
    }
    void EnergyShort(int missing) { data::DataWrapperItem::SetEnergy(data::DataWrapperInfo::MaxEnergy() - missing); }
    void ToolIn(int seconds) {
        const auto& tool = *std::find_if(data::ConfigWrapperItem::GetAllToolData().begin(),
                                         data::ConfigWrapperItem::GetAllToolData().end(),
                                         [](const data::ToolData& t) { return t.craftTime > 0; });
        auto state = std::make_shared<data::ToolState>();
        state->id = tool.id;
        state->timeStampCreate = static_cast<int>(Now() + seconds - tool.craftTime * 60);
        data::DataWrapperInfo::CurrentMap()->toolStates.push_back(state);
    }
    bool CropIn(int seconds) {
        auto* map = world::MapManager::Instance();
        auto farm = std::find_if(map->farms.begin(), map->farms.end(), [](auto& f) { return f && f->state; });
        if (farm == map->farms.end()) return false;
        const auto& plant = data::ConfigWrapperPlant::GetAllPlants().front();
        (*farm)->PlantId = plant.id;
        (*farm)->CanHarvest = false;
        (*farm)->state->plantId = plant.id;
        (*farm)->state->timeStampPlant = static_cast<int>(Now() + seconds - plant.harvestTime * 60);
        return true;
    }
    // The boat sailed off with its orders done; a save without the boat gets its source as the game makes it.
    bool BoatIn(int seconds) {
        const char* id = data::DataWrapperOrder::TRADE_BOAT_ID;
        if (!data::DataWrapperOrder::GetOrderSource(id)) data::DataWrapperOrder::RenewOrderSource(id);
        auto boat = data::DataWrapperOrder::GetOrderSource(id);
        if (!boat) return false;
        boat->isCompleted = true;
        boat->timeCompleted = static_cast<int>(Now() + seconds);
        return true;
    }
    // What a pause as the phone sends it schedules; the game comes back afterwards.
    std::vector<LocalNotification> Pause() {
        phone->scheduled.clear();
        rt->Pause(true);
        auto out = phone->scheduled;
        rt->Pause(false);
        return out;
    }
};

const LocalNotification* Find(const std::vector<LocalNotification>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const LocalNotification& n) { return n.id == id; });
    return it == list.end() ? nullptr : &*it;
}

std::string Tr(const std::string& key) { return frame::GameUtils::GetTranslateText(key); }

TEST(LocalNotifications, APauseSchedulesTheTimedOnesByTheirRulesOnTheDevicesLocalClock) {
    NotificationGame game("noti-timed");
    ASSERT_NE(PushNotificationController::Instance(), nullptr);
    ASSERT_TRUE(PushNotificationController::Instance()->canPush);
    struct Case {
        const char* what;
        int hour, minute;
        int energyShort, toolSeconds, cropSeconds, boatSeconds;  // 0: none
        std::vector<std::pair<int, int64_t>> expected;             // id and local delivery
        std::vector<int> absent;
    };
    const Case cases[] = {
        {"energy 3 short at 14:00", 14, 0, 3, 0, 0, 0, {{0, LocalMs(4, 14, 4, 30)}}, {1, 7, 8, 9, 10}},
        {"energy 3 short at 22:58: quiet hours", 22, 58, 3, 0, 0, 0, {}, {0}},
        {"a 30-min tool and a 2-h crop: the later only", 12, 0, 0, 1800, 7200, 0, {{8, LocalMs(4, 14, 0)}}, {1, 0}},
        {"boat 30 min after the energy: spaced out", 12, 0, 40, 0, 0, 5400, {{0, LocalMs(4, 13, 0)}}, {10}},
        {"boat before the energy's stamp", 12, 0, 40, 0, 0, 1800, {{0, LocalMs(4, 13, 0)}, {10, LocalMs(4, 12, 30)}}, {}},
        {"a timer of 99 s and one energy short", 12, 0, 1, 99, 0, 0, {}, {0, 1}},
    };
    for (int offset : OFFSETS)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", offset " + std::to_string(offset));
            game.At(offset, c.hour, c.minute);
            game.Quiet();
            if (c.energyShort) game.EnergyShort(c.energyShort);
            if (c.toolSeconds) game.ToolIn(c.toolSeconds);
            if (c.cropSeconds) {
                ASSERT_TRUE(game.CropIn(c.cropSeconds)) << "the island has a plot";
            }
            if (c.boatSeconds) {
                ASSERT_TRUE(game.BoatIn(c.boatSeconds)) << "the island has the trade boat";
            }
            const auto sent = game.Pause();
            for (const auto& [id, at] : c.expected) {
                const auto* n = Find(sent, id);
                ASSERT_NE(n, nullptr) << "id " << id;
                EXPECT_EQ(n->deliveryLocalMs, at) << "id " << id;
                EXPECT_EQ(n->badgeNumber, 1);
                EXPECT_EQ(n->group, "game_channel0");
                EXPECT_EQ(n->smallIcon, "icon_small");
                EXPECT_EQ(n->largeIcon, "icon_big");
                EXPECT_FALSE(n->reschedule);
                EXPECT_EQ(n->data, shop::PushNotiTypeName(id));
            }
            for (int id : c.absent) EXPECT_EQ(Find(sent, id), nullptr) << "id " << id;
        }
}

TEST(LocalNotifications, TheTimedOnesCarryTheirTableKeysAndTheItemsName) {
    NotificationGame game("noti-keys");
    game.At(0, 12, 0);
    game.Quiet();
    game.EnergyShort(10);
    ASSERT_TRUE(game.CropIn(7200));
    ASSERT_TRUE(game.BoatIn(3 * 3600));
    const auto sent = game.Pause();
    const auto* energy = Find(sent, 0);
    const auto* crop = Find(sent, 8);
    const auto* boat = Find(sent, 10);
    ASSERT_TRUE(energy && crop && boat);
    EXPECT_EQ(energy->title, Tr("noti_energy_full"));
    EXPECT_EQ(energy->body, Tr("noti_des_energy_full"));
    const std::string plant = data::ConfigWrapperPlant::GetAllPlants().front().id;
    EXPECT_EQ(crop->title, Tr("noti_harvest_plant"));
    EXPECT_EQ(crop->body, frame::GameUtils::GetTranslateText("noti_des_harvest_plant", {Tr("name_" + plant)}));
    EXPECT_EQ(boat->title, Tr("noti_tradeboat_return"));
    EXPECT_TRUE(game.log.Contains("Lumbrook Push noti HarvestPlant at 2027-01-04 14:00:00"));
}

TEST(LocalNotifications, TheFixedRemindersFollowTheLocalClockAndTheLevel) {
    NotificationGame game("noti-fixed");
    struct Case {
        int hour, level;
        int evening;  // id
        int64_t eveningAt, noonAt;
    };
    const Case cases[] = {
        {20, 3, 2, LocalMs(5, 19, 55), LocalMs(5, 11, 55)},
        {10, 4, 3, LocalMs(4, 19, 55), LocalMs(4, 11, 55)},
        {12, 4, 3, LocalMs(4, 19, 55), LocalMs(5, 11, 55)},
    };
    for (int offset : OFFSETS)
        for (const Case& c : cases) {
            SCOPED_TRACE("at " + std::to_string(c.hour) + ", level " + std::to_string(c.level) + ", offset " +
                         std::to_string(offset));
            game.At(offset, c.hour, 0);
            game.Quiet();
            data::DataWrapperInfo::SetLevel(c.level);
            const auto sent = game.Pause();
            ASSERT_EQ(sent.size(), 4u) << "the fixed four only";
            EXPECT_EQ(sent[0].id, c.evening);
            EXPECT_EQ(sent[0].deliveryLocalMs, c.eveningAt);
            EXPECT_EQ(sent[0].body, frame::GameUtils::GetTranslateText(c.evening == 2 ? "noti_des_daily_1_1" : "noti_des_daily_1_2",
                                                                      {std::to_string(c.level)}));
            EXPECT_EQ(sent[1].id, 4);
            EXPECT_EQ(sent[1].deliveryLocalMs, c.noonAt);
            EXPECT_EQ(sent[2].id, 5);
            EXPECT_EQ(sent[2].deliveryLocalMs, LocalMs(7, 19, 55));
            EXPECT_EQ(sent[3].id, 6);
            EXPECT_EQ(sent[3].deliveryLocalMs, LocalMs(9, 19, 55));
            EXPECT_EQ(std::vector<int>({sent[0].badgeNumber, sent[1].badgeNumber, sent[2].badgeNumber, sent[3].badgeNumber}),
                      std::vector<int>({1, 1, 5, 6}));
            EXPECT_EQ(sent[1].title, Tr("noti_daily_2"));
        }
}

// The calendar's reward still waiting: a window that ends less than a day after tomorrow 10:00 leaves
// out its reminders and the fixed ones; a window of 20 days more gets the last fourteen days' reminders,
// each at 10:00 local, beside the fixed four.
TEST(LocalNotifications, APendingDailyRewardCountsTheDaysLeftInItsWindow) {
    NotificationGame game("noti-daily", {}, {.dailyLoopOpen = true});
    for (int offset : OFFSETS) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        game.At(offset, 12, 0);
        game.Quiet();
        auto& prefs = game.rt->prefs();
        prefs.SetInt(shop::daily_reward::COMPLETE, 0);
        prefs.SetInt(shop::daily_reward::START, static_cast<int>(NotificationGame::Now()));
        EXPECT_TRUE(game.Pause().empty()) << "the window ends before a whole day from tomorrow 10:00";

        prefs.SetInt(shop::daily_reward::START, static_cast<int>(NotificationGame::Now() + 20 * 86400));
        const auto sent = game.Pause();
        for (int id = 101; id <= 114; ++id) {
            const LocalNotification* n = Find(sent, id);
            ASSERT_NE(n, nullptr) << id;
            EXPECT_EQ(n->deliveryLocalMs, LocalMs(5 + 20 - (id - 100), 10, 0)) << id;
        }
        EXPECT_EQ(Find(sent, 115), nullptr);
        EXPECT_NE(Find(sent, 4), nullptr) << "the fixed reminders follow";
    }
}

TEST(LocalNotifications, AResumeReportsEachQueuedIdOnceInOrderAndCancelsEverything) {
    NotificationGame game("noti-resume");
    game.At(0, 12, 0);
    game.Quiet();
    data::DataWrapperInfo::SetLevel(3);
    game.EnergyShort(40);
    ASSERT_TRUE(game.BoatIn(1800));
    game.rt->Pause(true);
    game.rt->Pause(true);  // a second pause schedules the same ids again
    EXPECT_EQ(game.phone->pending.size(), 6u);
    const int cancels = game.phone->cancelAlls;
    game.log.Clear();
    game.rt->Pause(false);
    EXPECT_EQ(game.phone->cancelAlls, cancels + 1);
    EXPECT_TRUE(game.phone->pending.empty());
    EXPECT_TRUE(PushNotificationController::Instance()->notiQueued.empty());
    EXPECT_EQ(frame::PlayerPrefController::PushNotiTimestamp(), 0);
    std::vector<std::string> reported;
    for (const auto& line : game.log.Lines())
        if (auto at = line.text.find("push_local_cancel "); at != std::string::npos)
            reported.push_back(line.text.substr(at + 18));
    EXPECT_EQ(reported, (std::vector<std::string>{"EnergyFull", "Daily_1_1", "Daily_2", "Day_3", "Day_5", "TradeboatReturn"}));
}

TEST(LocalNotifications, NothingIsScheduledOrCancelledWhileTheSettingIsOff) {
    NotificationGame game("noti-off");
    game.At(0, 12, 0);
    game.Quiet();
    game.EnergyShort(40);
    frame::PlayerPrefController::SetNotification(false);
    const int cancels = game.phone->cancelAlls;
    EXPECT_TRUE(game.Pause().empty());
    EXPECT_EQ(game.phone->cancelAlls, cancels);
    frame::PlayerPrefController::SetNotification(true);
    EXPECT_NE(Find(game.Pause(), 0), nullptr);
}

TEST(LocalNotifications, TheStartMakesTheChannelsLogsTheOpeningNotificationAndCancelsWhatWasPending) {
    NotificationGame game("noti-start", [](hosted::FakeNotifications& phone) {
        phone.opening = LocalNotification{.id = 8, .data = "HarvestPlant"};
        phone.pending.push_back(LocalNotification{.id = 0});
    });
    std::vector<std::string> ids;
    for (const auto& c : game.phone->channels) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"game_channel0", "news_channel2", "reminder_channel1"}));
    EXPECT_EQ(game.phone->channels[0].name, "Default Game Channel");
    EXPECT_EQ(game.phone->channels[2].description, "Reminder notifications");
    EXPECT_EQ(game.phone->channels[1].vibrationPattern, (std::vector<int64_t>{0, 100}));
    EXPECT_TRUE(game.log.Contains("push_local_click HarvestPlant"));
    EXPECT_TRUE(game.phone->pending.empty()) << "what the last pause left is cancelled at start";
}

TEST(LocalNotifications, APauseInTheFirstSecondSchedulesNothing) {
    const auto data = std::filesystem::temp_directory_path() / ("isle-noti-first-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    auto phone = std::make_shared<hosted::FakeNotifications>();
    {
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        engine::Runtime rt(opts);
        rt.Get<hosted::NotificationHost>().service = phone;
        ThreadPacing::Install(rt);
        StartGame(rt, StartupOptions{.acceptPrivacy = true});
        ASSERT_TRUE(StepUntil(rt, [&] { return !phone->channels.empty(); }, "the controller's start", 10));
        rt.Pause(true);
        EXPECT_TRUE(phone->scheduled.empty());
        EXPECT_FALSE(PushNotificationController::Instance()->canPush);
        rt.Pause(false);
        EXPECT_TRUE(StepUntil(rt, [] { return PushNotificationController::Instance()->canPush; }, "the first second", 3));
    }
    std::filesystem::remove_all(data);
}

TEST(LocalNotifications, TheGameLeftWithEnergyShortKeepsItsNotificationPendingUntilTheNextStart) {
    IslandGame game("noti-embedded");
    auto* embedded = dynamic_cast<hosted::EmbeddedNotifications*>(PushNotificationController::Instance()->manager.get());
    ASSERT_NE(embedded, nullptr) << "the started game has the embedded service";
    ASSERT_NE(game.rt->manualClock(), nullptr);
    game.rt->device().utcOffsetMinutes = 0;
    game.rt->manualClock()->SetMs(LocalMs(4, 14, 0));
    frame::TimeManager::State().unixTimeNow = LocalMs(4, 14, 0) / 1000 - frame::TimeManager::State().alterTime;
    data::DataWrapperItem::SetEnergy(data::DataWrapperInfo::MaxEnergy() - 3);
    game.rt->Pause(true);  // the player leaves for the home screen; the game is closed there
    game.rt.reset();

    const auto file = game.data / hosted::EmbeddedNotifications::FILE_NAME;
    auto text = engine::ReadFile(file);
    ASSERT_TRUE(text) << file;
    auto pending = engine::ParseJsonText(*text);
    auto energy = std::find_if(pending.begin(), pending.end(), [](auto& n) { return n["id"] == 0; });
    ASSERT_NE(energy, pending.end()) << *text;
    EXPECT_EQ((*energy)["deliveryLocalMs"], LocalMs(4, 14, 4, 30));
    EXPECT_EQ((*energy)["data"], "EnergyFull");

    game.rt = StartToIsland(game.data);
    auto* again = dynamic_cast<hosted::EmbeddedNotifications*>(PushNotificationController::Instance()->manager.get());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->pending().empty());
    EXPECT_EQ(engine::ParseJsonText(*engine::ReadFile(file)).size(), 0u) << "the schedule on disk is empty too";
}

}  // namespace
}  // namespace isle::app
