// The started game holds the event pass's list and the player's saved pass record, which the counted
// quest kinds reach through their seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/started_island.h"
#include "data/save/data_controller.h"
#include "events/config_wrapper_event_pass.h"
#include "events/data_wrapper_event_pass.h"
#include "quests/quest_links.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

TEST(EventPassStartup, TheListAndThePlayersRecordLoadWithTheGame) {
    const fs::path data = fs::temp_directory_path() / ("isle-event-pass-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        auto rt = StartToIsland(data);
        const auto* list = events::ConfigWrapperEventPass::GetListEventPassData();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->eventsData.size(), 2u);
        auto& player = *data::DataController::Self()->gameData;
        EXPECT_EQ(events::DataWrapperEventPass::GetEventPassState(), &player.eventPassState);
        player.eventPassState.activeDailyQuests = {data::EventPassQuestElementState("dq_harvest")};
        EXPECT_EQ(quests::QuestLinks::Get().GetEventPassQuestState("dq_harvest"), &player.eventPassState.activeDailyQuests[0]);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
