// The home island's side quest in the started game: its icon in the HUD opens the shipped set, whose
// tasks count what the player does on the island.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "quests/side/side_quest_icon.h"
#include "quests/side/side_quest_panel.h"

namespace isle::app {
namespace {

struct SideQuestGame : IslandGame {
    SideQuestGame() : IslandGame("side-quest") {}
    quests::SideQuestIcon* Icon(int mapId) {
        // The search has to include inactive objects: the test also asks for island 1's icon,
        // which exists but is hidden.
        for (auto* icon : rt->FindAll<quests::SideQuestIcon>(true))
            if (icon->mapId == mapId) return icon;
        return nullptr;
    }
    std::string Label(const std::string& row, const char* part) {
        auto* go = rt->FindGameObject(row);
        auto* text = go && go->Find(part) ? go->Find(part)->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string("<none>");
    }
};

TEST(SideQuestOnIsland, APlayerOpensTheHomeSetFromItsIconAndItsEnergyTaskCountsAStoneMined) {
    SideQuestGame game;
    std::string out = game.Run("wait-island\nseconds 2\n");
    auto* home = game.Icon(0);
    ASSERT_NE(home, nullptr) << "the HUD holds the home island's side-quest icon";
    ASSERT_TRUE(home->gameObject().activeInHierarchy()) << "a new player's home island has its side quest\n" << out;
    ASSERT_NE(game.Icon(1), nullptr);
    EXPECT_FALSE(game.Icon(1)->gameObject().activeInHierarchy()) << "island 1 is still closed";
    const data::SideQuestMapData* set = data::ConfigWrapperQuest::GetSideQuestData(0);
    ASSERT_NE(set, nullptr);

    out = game.Run("tap sideQuestIcon0\nseconds 1\n");
    // Read from the icon after the tap, since the tap is what has to bring the panel up.
    quests::SideQuestPanel* panel = home->panel.get();
    ASSERT_NE(panel, nullptr) << out;
    ASSERT_TRUE(panel->gameObject().activeInHierarchy()) << out;
    ASSERT_EQ(panel->elements.size(), set->quests.size());
    for (const auto& task : set->quests) {
        EXPECT_NE(game.Label(task.id, "TextDescription"), "") << task.id;
        // The count is text in the config and is joined as it stands, so a task that needs 400
        // must read "0/400".
        EXPECT_EQ(game.Label(task.id, "TextProgress"), "0/" + task.requirement[0].count) << task.id;
    }
    EXPECT_EQ(panel->rewardElements.size(), set->milestones.size());
    EXPECT_EQ(panel->textName->text, "Home Island");

    const int energy = data::DataWrapperItem::Energy();
    // The panel is closed first so that the tap can reach the stone. Amelia's Mine state is
    // awaited before Idle because she may be idle already, and waiting for Idle alone could end
    // before the mining began. The panel is then opened again to read its labels.
    out = game.Run(R"(tap UI/SideQuestPanel/Popup/BtnClose
seconds 1
tap r_001
confirm r_001
wait-state Amelia Mine
wait-state Amelia Idle
seconds 1
tap sideQuestIcon0
seconds 1
)", 60);
    const int spent = energy - data::DataWrapperItem::Energy();
    // Without energy spent, the checks below would compare zero with zero and prove nothing.
    ASSERT_GT(spent, 0) << out;
    // The same amount is checked in the saved quest state and on the label: 3 energy spent must
    // give progress 3 and "3/400".
    EXPECT_EQ(data::DataWrapperQuest::GetSideQuestElementState("sq_0_01")->progress, spent) << out;
    EXPECT_EQ(game.Label("sq_0_01", "TextProgress"), std::to_string(spent) + "/400") << out;
    EXPECT_EQ(game.Label("sq_0_02", "TextProgress"), "0/30") << "a stone is no wheat";
}

}  // namespace
}  // namespace isle::app
