// A new player's first minutes, through the shipped tap script: the landing dialog, then the first two
// tutorials to their ends, each step logged and each end announced on the bus.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/shipped_script.h"
#include "app/tap_script.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_quest.h"
#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_tree.h"
#include "data/save/game_data.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui_widgets.h"
#include "engine/touch_input_gate.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/tutorial_controller.h"
#include "ui/popup/ui_holder.h"
#include "world/map/map_manager.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;
using data::DataWrapperTutorialDialog;

TEST(NewPlayer, PlaysTheLandingDialogAndTheFirstTwoTutorialsToTheirEnds) {
    const fs::path data = fs::temp_directory_path() / ("isle-new-user-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto script = ShippedScript("new_user_first_tutorials.tap");
    ASSERT_NE(script, nullptr);
    {
        auto rt = StartToIsland(data);
        const std::string out = RunScriptToEnd(*rt, *script, 150);
        ASSERT_FALSE(HasFailure());
        // In order: the dialog, tt0_1's two steps and its end, then tt0_1_2's two steps and its end.
        size_t at = 0;
        for (const char* line : {"isle: dialog d_0_01", "isle: bus 25", "isle: tutorial step tt0_1_1\n",
                                 "isle: bus 3 r_001", "isle: tutorial step tt0_1_2\n", "isle: bus 20 tt0_1\n",
                                 "isle: bus 25", "isle: tutorial step tt0_1_2_1\n", "isle: press-hint tt0_1_2 step 2",
                                 "isle: tutorial step tt0_1_2_2\n", "isle: bus 20 tt0_1_2\n"}) {
            const size_t found = out.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
            at = found + 1;
        }
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_0_01"));
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1"));
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1_2"));
        EXPECT_TRUE(quests::TutorialController::Active().empty());
        EXPECT_FALSE(engine::TouchInputGate::Current().HasBlockers());  // the world takes taps again
        ASSERT_NE(ui::UIHolder::Instance(), nullptr);
        EXPECT_TRUE(ui::UIHolder::Instance()->IsUIActive());  // the HUD is back after tt0_1_2
        rt->Pause(true);  // the player leaves the game
    }
    EXPECT_TRUE(fs::exists(data / "data.dat"));
    std::error_code ec;
    fs::remove_all(data, ec);
}

// A new player plays the introduction to its end by touches alone; the save written on leaving holds it,
// so the next start continues that player instead of beginning a new one.
TEST(NewPlayer, FinishesTheIntroductionAndTheNextStartContinuesThatPlayer) {
    const fs::path data = fs::temp_directory_path() / ("isle-new-intro-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto script = ShippedScript("new_player_introduction.tap");
    ASSERT_NE(script, nullptr);
    int stones = 0;
    {
        auto rt = StartToIsland(data);
        const std::string out = RunScriptToEnd(*rt, *script, 300);
        ASSERT_FALSE(HasFailure());
        size_t at = 0;
        for (const char* line : {"isle: bus 20 tt0_1_2\n", "isle: bus 3 r_001", "isle: bus 3 r_001", "isle: dialog d_daophu1",
                                 "isle: press-hint tt0_1_7", "isle: bus 20 tt0_1_7\n"}) {
            const size_t found = out.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
            at = found + 1;
        }
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_01"));
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_daophu1"));
        stones = data::DataWrapperItem::GetItem("m_01");
        EXPECT_GT(stones, 0);
        rt->Pause(true);  // the player leaves the game
    }
    {
        engine::LogCapture log;
        auto rt = StartToIsland(data);
        EXPECT_FALSE(log.Contains("ResetData")) << "the finished introduction began a new player";
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1_7"));
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_01"));
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_01"), stones);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// The first island played through by a new player's touches alone: the quests end in their order, and
// the script's closing report names them with the level reached. The game then starts again on the same
// save, and the second half goes on from where the first left it: the main house upgraded, the scene's
// gate raised, a voyage to island 1 and back, the trade dock built and a bundle bought there; then the
// fishing sites built, two fish caught for q_0_71 and one of them sold at the fish stall. The next
// morning the third part plays the island's other kinds: a tree, the pig's product, a chest, the bomb
// stone and the supply crate; later that morning Palm Cove, island 1, is played to its completion.
TEST(NewPlayer, PlaysTheFirstIslandThroughWithAPlayersHandsAlone) {
    const fs::path data = fs::temp_directory_path() / ("isle-first-island-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto script = ShippedScript("first_island_playthrough.tap");
    ASSERT_NE(script, nullptr);
    size_t lanternsAfter = 0;
    int64_t leftAt = 0;
    // Every start's morning is on one server day, so that a midnight of the machine's during the test
    // cannot make a return the next day's.
    const int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t serverDayMs = UtcDayStartMs(nowMs);
    {
        // Game time runs well ahead of the server's; a server morning keeps the next midnight (and the
        // daily reward it brings) out of the replay.
        auto rt = StartToIsland(data, {}, ServerClockFrom(serverDayMs + 2 * 3'600'000));
        auto* map = world::MapManager::Instance();
        ASSERT_NE(map, nullptr);
        const size_t lanterns = map->GetAllDecorOnMapById("d_01").size();
        const std::string out = RunScriptToEnd(*rt, *script, 7200, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_01"));
        size_t at = 0;
        for (const char* quest : {"q_0_02", "q_0_03", "q_0_04", "q_0_05", "q_0_06", "q_0_07", "q_0_08", "q_0_09", "q_0_10", "q_0_11", "q_0_12", "q_0_13", "q_0_14", "q_0_15", "q_0_16", "q_0_17", "q_0_18", "q_0_19", "q_0_41", "q_0_20", "q_0_95"}) {
            const size_t found = out.find("isle: quest " + std::string(quest) + " done", at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << quest << "\n" << out;
            at = found;
        }
        EXPECT_NE(out.find("isle: quests completed: q_0_01 q_0_02 q_0_03 q_0_04 q_0_05 q_0_06", at), std::string::npos) << out;
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_beach") && data::DataWrapperQuest::IsQuestCompleted("q_0_hill"));
        EXPECT_GE(data::DataWrapperInfo::Level(), 6);
        EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_12"), 1) << "the order board, built";
        // three orders given, one of them for the crops of the plots, sown by drag and harvested by tap
        EXPECT_NE(out.find("isle: drag Plant_p_02"), std::string::npos);
        EXPECT_NE(out.find("isle: bus 1 m_36 2"), std::string::npos);
        EXPECT_NE(out.find("isle: bus 62 orderScore"), std::string::npos);
        // the pig's feed made from the wheat, the pig bought from the build shop and standing in the save,
        // the kitchen built on its site and its three bars cooked into energy
        EXPECT_NE(out.find("isle: bus 2 m_35 2"), std::string::npos);
        EXPECT_NE(data::DataWrapperAnimal::GetAnimalState("a_01", 0), nullptr);
        EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_11"), 1);
        auto kitchen = data::DataWrapperBuilding::GetBuildingState("b_0_11");
        ASSERT_NE(kitchen, nullptr);
        ASSERT_GE(kitchen->cookingStates.size(), 3u);
        for (const auto& bar : kitchen->cookingStates) EXPECT_GT(bar.timeStampRefresh, 0) << "each bar was cooked full";
        {
            // and each full bar paid its energy
            const size_t from = out.rfind("isle: tap b_0_11"), to = out.find("isle: quest q_0_41 done", from);
            ASSERT_NE(to, std::string::npos);
            int paid = 0;
            for (size_t p = out.find("isle: bus 1 ss_000 ", from); p < to; p = out.find("isle: bus 1 ss_000 ", p + 1)) ++paid;
            EXPECT_EQ(paid, 3) << out.substr(from, to - from);
        }
        // the island's completion claimed, and the two lanterns standing on it
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_map_0"));
        EXPECT_EQ(map->GetAllDecorOnMapById("d_01").size(), lanterns + 2);
        lanternsAfter = map->GetAllDecorOnMapById("d_01").size();
        leftAt = rt->clock().NowMs();
        rt->Pause(true);  // the player leaves the game, the shop's next lantern still in the hand
    }
    ASSERT_FALSE(HasFailure());
    // The game started again on the same folder, a minute later: the second half goes on from the save.
    auto resumed = ShippedScript("first_island_playthrough_resumed.tap");
    ASSERT_NE(resumed, nullptr);
    // Each return comes on the same server morning, later than the last half's game time reached.
    auto comeBack = [&](int64_t at, int serverHour) {
        return StartToIsland(
            data, [at](engine::Runtime& r) {
                if (auto* clock = r.manualClock()) clock->SetMs(at);
            },
            ServerClockFrom(serverDayMs + int64_t{serverHour} * 3'600'000));
    };
    {
        auto rt = comeBack(leftAt + 60'000, 5);
        auto* map = world::MapManager::Instance();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_95"));
        // the lantern the shop held out at the quit was never set down: it is not in the save
        EXPECT_EQ(map->GetAllDecorOnMapById("d_01").size(), lanternsAfter);
        EXPECT_EQ(data::DataWrapperDecoration::GetAllDecorationStateOnMap("d_01").size(), lanternsAfter);
        const std::string out = RunScriptToEnd(*rt, *resumed, 3600, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        size_t at = 0;
        for (const char* step : {"tap btnCloseStarterPack", "tap btnCloseSale", "tap b_0_2", "tap d_06_001", "travel 1", "isle: island 1\n", "tap r_006", "travel 0",
                                 "isle: island 0\n", "tap b_0_13", "tap UI/SkyTradeUI/Popup/CollectButton", "isle: bus 3 r_013", "isle: bus 3 r_005",
                                 "tap b_0_4", "isle: bus 1 t_30 1", "tap b_0_17", "tap b_0_19", "isle: bus 1 m_40 1", "isle: item m_40 1", "isle: bus 1 m_40 1", "isle: item m_40 2",
                                 "isle: quest q_0_71 done", "tap FishStallElement0", "tap ButtonSell", "quests completed:"}) {
            const size_t found = out.find(step, at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << step << "\n" << out;
            at = found;
        }
        EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_2"), 2) << "the main house, upgraded";
        EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_13"), 1) << "the trade dock, built";
        EXPECT_NE(out.find("isle: bus 62 energyScore"), std::string::npos) << "a bundle bought for energy";
        // the fishing sites built, two fish caught for q_0_71, and one of them sold at the stall for its energy,
        // all without a purchase
        for (const char* site : {"b_0_4", "b_0_17", "b_0_19"}) EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel(site), 1) << site;
        const auto& player = *data::DataController::Self()->gameData;
        EXPECT_TRUE(player.iapPackBought.empty() && player.iapTransactionIds.empty()) << "nothing bought in the store";
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_71"));
        const data::MaterialData* fish = data::ConfigWrapperItem::GetMaterialData("m_40");
        ASSERT_NE(fish, nullptr);
        const size_t sale = out.find("tap ButtonSell");
        ASSERT_NE(sale, std::string::npos);
        const std::string energyLine = "isle: item ss_000 ";
        auto energyRead = [&](size_t at) { return std::atoi(out.c_str() + at + energyLine.size()); };
        const size_t before = out.rfind(energyLine, sale), after = out.find(energyLine, sale);
        ASSERT_TRUE(before != std::string::npos && after != std::string::npos) << out;
        EXPECT_EQ(energyRead(after), energyRead(before) + fish->energyPerOne) << "the stall pays the fish's energy";
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_40"), 1) << "two caught, one sold";
        leftAt = rt->clock().NowMs();
        rt->Pause(true);
    }
    ASSERT_FALSE(HasFailure());
    // The next morning, its energy full again: the third part gathers what it spends itself, so it reads
    // what it changed, not what the halves before left.
    auto third = ShippedScript("first_island_playthrough_third.tap");
    ASSERT_NE(third, nullptr);
    {
        auto rt = comeBack(leftAt + 60'000, 24 + 5);
        auto* map = world::MapManager::Instance();
        ASSERT_NE(map, nullptr);
        const data::TreeData* tree = data::ConfigWrapperTree::GetTreeData("tr_01");
        const data::AnimalData* pig = data::ConfigWrapperAnimal::GetAnimalData("a_01");
        ASSERT_TRUE(tree && pig && !pig->rewards.empty());
        const size_t trees = map->GetAllTreeById("tr_01").size();
        const int fruit = data::DataWrapperItem::GetItem(tree->reward.id);
        const int pigProduct = data::DataWrapperItem::GetItem(pig->rewards[0].id);
        const int picks = data::DataWrapperItem::GetItem("t_01");
        ASSERT_NE(rt->FindGameObject("r_002"), nullptr) << "the chest stands unopened";
        const std::string out = RunScriptToEnd(*rt, *third, 1200, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        // In order: the tree paid in coins, skipped and picked; the pig's feed bought and eaten, its
        // product collected; the chest paid in energy and its draw taken; the bomb stone paid in gems and
        // its energy given; the crate's picks paid in gems.
        size_t at = 0;
        for (const std::string& step : std::vector<std::string>{"tap dailyRewardDay2", "tap PopupGift", "isle: bus 1 ss_001 80", "tap TreeElement",
                                       "isle: bus 2 ss_003 " + std::to_string(tree->cost), "tap Grid/Tree/tr_01/countDownPanel/btnSkip",
                                       "isle: bus 2 ss_001", "isle: bus 1 " + tree->reward.id, "tap btnBuy", "isle: bus 2 t_55 1",
                                       "tap Grid/Animal/a_01/panelGrow/btnSkip", "isle: bus 1 " + pig->rewards[0].id,
                                       "tap openChestBtn", "isle: bus 2 ss_000 3", "isle: bus 3 r_002", "tap continueText", "isle: bus 1 ",
                                       "confirm r_020", "isle: bus 2 ss_001 5", "isle: bus 1 ss_000 20", "isle: bus 3 r_020",
                                       "confirm r_021_0_6", "isle: bus 2 ss_001 3", "isle: bus 1 t_01 3", "quests completed:"}) {
            const size_t found = out.find(step, at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << step << "\n" << out;
            at = found;
        }
        EXPECT_EQ(map->GetAllTreeById("tr_01").size(), trees + 1) << "the tree, set down";
        EXPECT_EQ(data::DataWrapperItem::GetItem(tree->reward.id), fruit + tree->reward.countValue) << "its fruit";
        EXPECT_EQ(data::DataWrapperItem::GetItem(pig->rewards[0].id), pigProduct + pig->rewards[0].countValue) << "the pig's product";
        EXPECT_EQ(data::DataWrapperItem::GetItem("t_01"), picks + 3) << "the crate's picks";
        EXPECT_EQ(rt->FindGameObject("r_002"), nullptr) << "the chest, gone from the map once opened";
        // the tap that took the chest's draw lifted on the reveal, not on the island under it
        const size_t reveal = out.find("tap continueText");
        EXPECT_EQ(out.substr(reveal, out.find("confirm r_020") - reveal).find("toast"), std::string::npos) << out;
        leftAt = rt->clock().NowMs();
        rt->Pause(true);
    }
    {
        // what the second half and the third part did is in the save
        auto rt = comeBack(leftAt + 60'000, 24 + 7);
        auto gate = data::DataWrapperDecoration::GetDecorationStateByCurrentID("d_06_001");
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->level, 2) << "the gate, raised from the scene's level 0 by its deliveries";
        EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_2"), 2);
        EXPECT_GT(data::DataWrapperItem::GetItem("s_01"), 0) << "the sky trader's bundle";
        EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_71"));
        EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_17"), 1) << "the fishing building";
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_40"), 1) << "the fish left after the sale";
        auto tree = data::DataWrapperTree::GetTreeState("tr_01", 0);
        ASSERT_NE(tree, nullptr) << "the tree";
        EXPECT_FALSE(tree->isGrowing) << "grown up, bearing fruit again";
        auto pig = data::DataWrapperAnimal::GetAnimalState("a_01", 0);
        ASSERT_NE(pig, nullptr);
        EXPECT_EQ(pig->harvestTime, 1) << "one product collected from the pig";
        EXPECT_EQ(rt->FindGameObject("r_002"), nullptr) << "the chest stays opened";
        EXPECT_EQ(rt->FindGameObject("r_021_0_6"), nullptr) << "the crate stays sold";
        leftAt = rt->clock().NowMs();
        rt->Pause(true);
    }
    ASSERT_FALSE(HasFailure());
    // Later that morning the player sails to Palm Cove and plays it to its completion: its chain in its
    // order, the levels it pays, its sites, bridges and gate built from its own rocks, its rewards claimed.
    auto palmCove = ShippedScript("palm_cove_playthrough.tap");
    ASSERT_NE(palmCove, nullptr);
    {
        auto rt = comeBack(leftAt + 60'000, 24 + 9);
        const data::MapData* island = data::ConfigWrapperMap::GetMapDataById(1);
        ASSERT_TRUE(island && !island->rewards.empty());
        const int level = data::DataWrapperInfo::Level();
        const int gems = data::DataWrapperItem::GetItem("ss_001");
        EXPECT_FALSE(data::DataWrapperQuest::IsQuestCompleted("q_1_01"));
        const std::string out = RunScriptToEnd(*rt, *palmCove, 1800, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        size_t at = 0;
        for (int n = 1; n <= 22; ++n) {
            const std::string quest = "q_1_" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            const size_t found = out.find("isle: quest " + quest + " done", at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << quest << "\n" << out;
            at = found;
        }
        EXPECT_NE(out.find("tap btnClaim", at), std::string::npos) << "the island's completion, claimed";
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_map_1"));
        EXPECT_GE(data::DataWrapperInfo::Level(), level + 3) << "the cove's quests pay its levels";
        EXPECT_GE(data::DataWrapperItem::GetItem("ss_001"), gems + island->rewards[0].countValue) << "its rewards";
        for (const char* site : {"b_1_1", "b_1_2", "b_1_4"}) EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel(site), 1) << site;
        auto gate = data::DataWrapperDecoration::GetDecorationStateByCurrentID("d_06_101");
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->level, 2) << "the square's gate, raised by its two deliveries";
        leftAt = rt->clock().NowMs();
        rt->Pause(true);
    }
    ASSERT_FALSE(HasFailure());
    // The next morning the player sails to Temple Isle past the remove-ads gate and plays it through: the
    // HUD's bomb bought and set beside the first rubble, the camp and shrine built from its stones.
    auto templeIsle = ShippedScript("temple_isle_playthrough.tap");
    ASSERT_NE(templeIsle, nullptr);
    {
        auto rt = comeBack(leftAt + 60'000, 48 + 9);
        const data::MapData* island = data::ConfigWrapperMap::GetMapDataById(2);
        const data::GemToEnergy* bomb = data::ConfigWrapperEnergyPack::GetEnergyPackById("bomb_1");
        ASSERT_TRUE(island && !island->rewards.empty() && bomb);
        const int level = data::DataWrapperInfo::Level();
        const std::string out = RunScriptToEnd(*rt, *templeIsle, 1200, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        size_t at = 0;
        for (const std::string& step : {std::string("tap btnCloseRemoveAd"), std::string("isle: island 2\n")})
            ASSERT_NE(at = out.find(step, at), std::string::npos) << "missing, in order: " << step << "\n" << out;
        for (int n = 1; n <= 20; ++n) {
            const std::string quest = "q_2_" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            const size_t found = out.find("isle: quest " + quest + " done", at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << quest << "\n" << out;
            at = found;
        }
        // the bomb's gems paid, then the rubble it stood beside cleared before the quest that asked for it
        const size_t paid = out.find("isle: bus 2 ss_001 " + std::to_string(bomb->gem), out.find("tap buttonYes"));
        ASSERT_NE(paid, std::string::npos) << out;
        EXPECT_LT(out.find("isle: bus 3 r_202", paid), out.find("isle: quest q_2_02 done")) << out;
        EXPECT_NE(out.find("tap btnClaim", at), std::string::npos) << "the island's completion, claimed";
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_map_2"));
        EXPECT_GE(data::DataWrapperInfo::Level(), level + 2) << "the isle's quests pay its levels";
        for (const char* site : {"b_2_1", "b_2_2"}) EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel(site), 1) << site;
        leftAt = rt->clock().NowMs();
        rt->Pause(true);
    }
    ASSERT_FALSE(HasFailure());
    // The morning after, Misty Atoll: its second quest opens the whale's; its rocks then cost more energy than
    // its quests give back, until the energy runs out and an ad watched on the energy panel pays for one more
    // boulder; short again, the flash sale offers energy and is closed.
    auto mistyAtoll = ShippedScript("misty_atoll_playthrough.tap");
    ASSERT_NE(mistyAtoll, nullptr);
    int energyLeft = 0;
    {
        auto rt = comeBack(leftAt + 60'000, 72 + 9);
        const data::QuestData* whale = data::ConfigWrapperQuest::GetQuestData("q_0_whalesave");
        ASSERT_TRUE(whale);
        EXPECT_FALSE(data::DataWrapperQuest::CanQuestUnlock(*whale));
        const std::string out = RunScriptToEnd(*rt, *mistyAtoll, 600, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        size_t at = 0;
        for (int n = 1; n <= 13; ++n) {
            const std::string quest = "q_3_" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            ASSERT_NE(at = out.find("isle: quest " + quest + " done", at), std::string::npos) << "missing, in order: " << quest << "\n" << out;
        }
        EXPECT_TRUE(data::DataWrapperQuest::CanQuestUnlock(*whale)) << "the whale's quest opens by play";
        const std::string energyLine = "isle: item ss_000 ";
        const size_t shortOf = out.find("isle: toast Not enough energy", at), ad = out.find("tap adsBuyEnergyBtn", shortOf);
        const size_t again = out.find("isle: toast Not enough energy", out.find("isle: bus 3 r_302", ad));
        ASSERT_TRUE(shortOf != std::string::npos && ad != std::string::npos && again != std::string::npos) << out;
        EXPECT_NE(out.find("tap btnNoFlashSale", again), std::string::npos) << "the flash sale, closed\n" << out;
        energyLeft = data::DataWrapperItem::Energy();
        EXPECT_LT(energyLeft, 25) << "too little for another boulder";
        leftAt = rt->clock().NowMs();
        rt->Pause(true);
    }
    ASSERT_FALSE(HasFailure());
    // That afternoon the rest has filled the energy again, and the atoll's next quests are played with it.
    auto rested = ShippedScript("misty_atoll_after_a_rest.tap");
    ASSERT_NE(rested, nullptr);
    {
        auto rt = comeBack(leftAt + 4 * 3'600'000, 72 + 13);
        EXPECT_GT(data::DataWrapperItem::Energy(), energyLeft + 100) << "refilled by waiting";
        const std::string out = RunScriptToEnd(*rt, *rested, 300, 1.0f / 30);
        ASSERT_FALSE(HasFailure());
        for (const char* quest : {"q_3_14", "q_3_15", "q_3_16", "q_3_17"}) EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted(quest)) << quest;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// Each tap on the landing dialog's next area moves it on by one line: the first line shows on landing,
// two taps bring the other two, and the dialog is still open until the third.
TEST(NewPlayer, ATapOnTheLandingDialogsNextShowsOneMoreLine) {
    const fs::path data = fs::temp_directory_path() / ("isle-dialog-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        auto rt = StartToIsland(data);
        std::string error;
        auto script = TapScript::Parse("wait-island\nwait-dialog d_0_01\nseconds 0.5\n", error);
        ASSERT_NE(script, nullptr) << error;
        RunScriptToEnd(*rt, *script, 60);
        auto* dialog = quests::DialogController::Instance();
        ASSERT_NE(dialog, nullptr);
        for (int line = 1; line <= 3; ++line) {
            SCOPED_TRACE(line);
            EXPECT_EQ(dialog->GetCurrentDialogIndex(), line);
            EXPECT_EQ(dialog->CurrentDialogId, "d_0_01");
            script = TapScript::Parse("next-dialog\nseconds 0.5\n", error);
            RunScriptToEnd(*rt, *script, 10);
        }
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_0_01"));
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// The landing dialog's words, its speaker's name and picture lie over its next area: a finger on any of
// them moves the dialog on by one line, and the speaker shows her own picture.
TEST(NewPlayer, ATapOnTheDialogsWordsNameOrSpeakerShowsTheNextLine) {
    const fs::path data = fs::temp_directory_path() / ("isle-dialog-words-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        auto rt = StartToIsland(data);
        std::string error;
        auto script = TapScript::Parse("wait-island\nwait-dialog d_0_01\nseconds 0.5\n", error);
        ASSERT_NE(script, nullptr) << error;
        RunScriptToEnd(*rt, *script, 60);
        auto* dialog = quests::DialogController::Instance();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->imageCharacter);
        EXPECT_EQ(dialog->imageCharacter->spriteKey(),
                  std::string(quests::DialogController::PORTRAIT_FOLDER) + dialog->textNameCharacter->text);
        const std::pair<const char*, engine::GameObject*> parts[] = {
            {"words", &dialog->textDialog->gameObject()},
            {"name", &dialog->textNameCharacter->gameObject()},
        };
        int line = dialog->GetCurrentDialogIndex();
        for (const auto& [what, part] : parts) {
            SCOPED_TRACE(what);
            const auto corners = part->GetComponent<engine::RectTransform>()->GetWorldCorners();
            const engine::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
            const double t = rt->time().unscaledTime;
            engine::Input::Current().Press(middle, t);
            rt->Step(1.0f / 60);
            engine::Input::Current().Release(middle, t + 0.05);
            rt->StepFor(0.5f, 1.0f / 60);
            EXPECT_EQ(dialog->GetCurrentDialogIndex(), ++line);
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// The shipped harvest script on a returning player's island: the stone's tap, the tap on its bubble,
// Amelia's walk and strike, all by touches and waiting; the energy goes and the stone's message comes.
TEST(TapScriptRun, TheShippedHarvestScriptHarvestsTheFirstStone) {
    const fs::path data = fs::temp_directory_path() / ("isle-tap-harvest-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    auto script = ShippedScript("harvest_mineral_map0.tap");
    ASSERT_NE(script, nullptr);
    {
        auto rt = StartToIsland(data);
        const int energy = data::DataWrapperItem::Energy();
        const std::string out = RunScriptToEnd(*rt, *script, 120);
        EXPECT_NE(out.find("isle: bus 3 r_001"), std::string::npos) << out;
        EXPECT_LT(data::DataWrapperItem::Energy(), energy);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// A script that fails, or is cut short, outlives its runtime harmlessly: its bus printer lets go of the
// bus with the runtime, so one failing script ends only its own test.
TEST(TapScriptRun, AScriptThatFailsOrIsCutShortOutlivesItsRuntime) {
    const fs::path data = fs::temp_directory_path() / ("isle-tap-cut-" + std::to_string(::getpid()));
    for (const char* text : {"wait-island\nwait-island x\n", "wait-island\nseconds 100\n"}) {
        SCOPED_TRACE(text);
        fs::remove_all(data);
        std::string error;
        auto script = TapScript::Parse(text, error);
        ASSERT_NE(script, nullptr) << error;
        {
            auto rt = StartToIsland(data);
            ::testing::internal::CaptureStdout();
            for (int i = 0; i < 120 && !script->Step(*rt); ++i) rt->Step(1.0f / 60);
            const std::string out = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(script->failed(), out.find("script line 2 failed: no island id x") != std::string::npos) << out;
        }
        script.reset();
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
