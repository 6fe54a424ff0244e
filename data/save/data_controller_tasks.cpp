// The save controller's timing tasks: energy regeneration (one unit per 90 s of server time, with
// catch-up after absence), the stored interface language, and the once-a-day level report.
#include <algorithm>

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
using frame::PlayerPrefController;
// The earn log uses this id, and the tests read the same id from the inventory as the energy
// count.
constexpr const char* ENERGY_ID = "ss_000";

}  // namespace

// Moves the stamp by one period per unit instead of setting it to now, so a period already begun
// keeps its progress. With 1000 s elapsed, 11 units move it 990 s and 10 s still count towards the
// next unit.
void DataController::AddEnergy(int n, int64_t now) {
    GameData& data = *gameData;
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + n);
    const int64_t stamp = static_cast<int64_t>(data.energyAddTimeStamp) + int64_t{ENERGY_PERIOD_SECONDS} * n;
    // The sum is made in 64 bits and held between 0 and now before it is narrowed to the int
    // field.
    data.energyAddTimeStamp = static_cast<int>(std::clamp<int64_t>(stamp, 0, now));
    frame::GameUtils::LogCurrencyEarn(ENERGY_ID, "auto_replenish", n, "Auto_Replenish");
    if (auto& links = DataLinks::Get(); links.logRefillEnergy) links.logRefillEnergy("Auto_Replenish");
}

// One step of the regeneration, run by CountDownTime once a second. It returns early on a full bar
// or a running period, so the save and the message happen only when units are added.
void DataController::EnergyPass() {
    if (!gameData) return;
    GameData& data = *gameData;
    const int64_t now = frame::TimeManager::UnixTimeNow();
    const int max = DataWrapperInfo::MaxEnergy();
    const int energy = DataWrapperItem::Energy();
    if (energy >= max) {
        // A full bar keeps the stamp fresh: the first unit after spending comes a full period later.
        data.energyAddTimeStamp = static_cast<int>(now);
        return;
    }
    // A stamp ahead of the clock just lengthens the wait: 50 s in the future gives 140.
    const int64_t coolDown = data.energyAddTimeStamp + int64_t{ENERGY_PERIOD_SECONDS} - now;
    DataWrapperInfo::EnergyCoolDown() = static_cast<int>(coolDown);
    if (coolDown > 0) return;
    // Whole periods elapsed, at least 1 here: for 200 s, (200 - 90) / 90 + 1 = 2.
    const int64_t due = (now - data.energyAddTimeStamp - ENERGY_PERIOD_SECONDS) / ENERGY_PERIOD_SECONDS + 1;
    const int n = static_cast<int>(std::min<int64_t>(due, max - energy));
    AddEnergy(n, now);
    SaveData(false);
    // A single unit sends no message; only a catch-up of two or more does.
    if (n >= 2) {
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            bus->SendMessage(frame::Message(frame::QenMessageType::OnDataChange, true));
    }
}

// Waits for the server time first, because the catch-up subtracts the stamp from it. The catch-up
// itself requests no save.
engine::Task DataController::CountDownTime() {
    while (!frame::TimeManager::HasInit()) co_await engine::NextFrame{};
    if (gameData) {
        const int64_t now = frame::TimeManager::UnixTimeNow();
        const int64_t elapsed = now - gameData->energyAddTimeStamp;
        // Zero or negative when the bar is full or overfull, which the check below filters out.
        const int64_t n = std::min<int64_t>(DataWrapperInfo::MaxEnergy() - DataWrapperItem::Energy(), elapsed / ENERGY_PERIOD_SECONDS);
        if (n > 0) AddEnergy(static_cast<int>(n), now);
    }
    // EnergyPass returns before writing the countdown when the bar is full, so this value is what
    // remains then.
    DataWrapperInfo::EnergyCoolDown() = ENERGY_PERIOD_SECONDS;
    for (;;) {
        EnergyPass();
        co_await engine::WaitRealtime{1};
    }
}

void DataController::CountDountTime() { StartTask(CountDownTime()); }

// Repeats the selection for five seconds of frame time, so a different locale set meanwhile is
// replaced by the stored one. A stored name that matches no locale changes nothing.
engine::Task DataController::LoadLanguage() {
    const std::string stored = PlayerPrefController::CurrentLanguage();
    if (stored.empty()) co_return;
    float timer = 5;
    while (timer > 0) {
        auto& table = frame::Localization::Get().Table();
        const engine::Locale* selected = table.SelectedLocale();
        if (!selected || selected->name != stored) {
            for (const auto& locale : table.AvailableLocales()) {
                if (locale.name == stored) {
                    table.SelectLocaleByName(locale.name);
                    break;
                }
            }
        }
        co_await engine::NextFrame{};
        timer -= engine::Runtime::Current().time().deltaTime;
    }
}

engine::Task DataController::LogLevel() {
    co_await engine::WaitRealtime{1};
    const int64_t now = frame::TimeManager::UnixTimeNow();
    const auto last = frame::Utils::ConvertFromUnixTime(static_cast<double>(PlayerPrefController::LogLevelTimeStamp()));
    // Compares calendar dates, not 24 hours: 23:59 and 00:01 count as two days.
    if (last.Date() != frame::Utils::ConvertFromUnixTime(static_cast<double>(now)).Date()) {
        if (auto& links = DataLinks::Get(); links.trackLevel) links.trackLevel();
        PlayerPrefController::SetLogLevelTimeStamp(static_cast<int>(now));
    }
}

}  // namespace isle::data
