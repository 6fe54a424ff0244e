// A returning player's gestures on the home island, played by tap scripts through the engine's input
// only: a seed dragged from the planting panel over plots, the cutter dragged over ripe plots, the HUD's
// sickle dragged over stones, a bomb dragged beside a stone, a tap on Amelia.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_plant.h"
#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/qen_message_type.h"
#include "objects/crop/farm.h"
#include "objects/tree/tree.h"
#include "ui/popup/notify.h"
#include "world/map_objects/mineral.h"

namespace isle::app {
namespace {

constexpr const char* SEED = "p_01";

class PlayerGestures : public ReturningIslandTest {
protected:
    PlayerGestures() : ReturningIslandTest("isle-gestures") {}

    std::string Play(const std::string& text, int seconds = 60, float frame = 1.0f / 60) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        EXPECT_NE(script, nullptr) << error;
        return script ? RunScriptToEnd(*rt, *script, seconds, frame) : std::string();
    }
    objects::Farm* Plot(int i) {
        engine::GameObject* go = rt->FindGameObject("Plot" + std::to_string(i));
        return go ? go->GetComponent<objects::Farm>() : nullptr;
    }
    static int SeedCost() {
        const data::PlantData* row = data::ConfigWrapperPlant::GetPlantData(SEED);
        return row ? row->cost : -1;
    }
    // The first stone of each kind named, as a script finds it, with whether it is to be harvested, and
    // what the player owns once those are: the energy and each reward.
    struct Stone {
        const char* name;
        bool harvested;
        engine::Ref<world::Mineral> mineral;
    };
    struct Owned {
        int energy;
        std::map<std::string, int> items;
    };
    Owned Find(std::vector<Stone>& stones) {
        Owned after{data::DataWrapperItem::Energy(), {}};
        for (Stone& s : stones) {
            engine::GameObject* go = rt->FindGameObject(s.name);
            s.mineral = go ? go->GetComponent<world::Mineral>() : nullptr;
            EXPECT_TRUE(s.mineral && s.mineral->Data) << s.name;
            if (!s.harvested || !s.mineral || !s.mineral->Data) continue;
            after.energy -= s.mineral->Data->cost.countValue;
            for (const data::CountObject& r : s.mineral->Data->rewards) after.items[r.id] += r.countValue;
        }
        for (auto& [id, n] : after.items) n += data::DataWrapperItem::GetItem(id);
        return after;
    }
    static void Check(const std::vector<Stone>& stones, const Owned& after, const std::string& out) {
        for (const Stone& s : stones)
            if (s.mineral) {
                EXPECT_EQ(!s.mineral->gameObject().activeInHierarchy(), s.harvested) << s.name << "\n" << out;
            }
        EXPECT_EQ(data::DataWrapperItem::Energy(), after.energy) << "one price per stone";
        for (const auto& [id, n] : after.items) EXPECT_EQ(data::DataWrapperItem::GetItem(id), n) << id;
    }
};

// The tap on an empty plot opens its planting panel; the seed pulled sideways out of the list and over
// three plots plants each, each paying the seed's price; a fourth plot the finger never reached stays
// empty.
const char* PLANT_THREE = R"(wait-island
tap Plot0
seconds 1.5
drag Plant_p_01 +200,0 Plot0 Plot1 Plot2
seconds 1
)";

TEST_F(PlayerGestures, ASeedDraggedOverThreeEmptyPlotsPlantsEachOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_GT(SeedCost(), 0);
    const std::string out = Play(PLANT_THREE);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Plot(i), nullptr);
        EXPECT_EQ(Plot(i)->PlantId, SEED) << "Plot" << i << "\n" << out;
    }
    ASSERT_NE(Plot(3), nullptr);
    EXPECT_FALSE(Plot(3)->HasPlant());
    EXPECT_EQ(data::DataWrapperItem::Coin(), RETURNING_COINS - 3 * SeedCost()) << "one price per plot";
}

// Two plots planted and grown while the game runs: the tap on a ripe plot opens the cutter's picker;
// the cutter pulled out of it over both plots cuts each once, although the stroke crosses each twice.
TEST_F(PlayerGestures, TheCutterDraggedOverTwoRipePlotsHarvestsEachOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Play("wait-island\ntap Plot0\nseconds 1.5\ndrag Plant_p_01 +200,0 Plot0 Plot2\nseconds 1\n");
    ASSERT_TRUE(Plot(0)->HasPlant() && Plot(2)->HasPlant());
    // Half an hour of play, in frames of a second: the crops ripen.
    Play("seconds 1805\n", 2000, 1);
    ASSERT_TRUE(Plot(0)->CanHarvest && Plot(2)->CanHarvest);

    const data::CountObject crop = data::ConfigWrapperPlant::GetPlantData(SEED)->reward;
    const int crops = data::DataWrapperItem::GetItem(crop.id);
    const std::string out = Play("tap Plot0\nseconds 1.5\ndrag PopupCutter Plot0 Plot2 Plot0 Plot2\nseconds 1\n");
    EXPECT_FALSE(Plot(0)->HasPlant()) << out;
    EXPECT_FALSE(Plot(2)->HasPlant()) << out;
    EXPECT_EQ(data::DataWrapperItem::GetItem(crop.id), crops + 2 * crop.countValue) << "two plots' crops, once each";
}

// The bubble a tap opens over a growing tree or crop carries its early finishes: a tap on the gem skip
// ripens it for gems, a tap on the fertilizer for one fertilizer, and the other stock is left alone.
TEST_F(PlayerGestures, TheBubbleOverAGrowingTreeOrCropFinishesItForGemsOrFertilizer) {
    struct Case {
        const char* producer;
        const char* button;  // the path of the bubble's button from the island's root
        bool gems;           // paid in gems, else in fertilizer
    };
    const Case cases[] = {{"tr_01", "Grid/Tree/tr_01/countDownPanel/btnSkip", true},
                          {"tr_01", "Grid/Tree/tr_01/countDownPanel/btn_fertilizer", false},
                          {"Plot0", "Grid/baseFarm/Plot0/detailPanel/btnSkip", true},
                          {"Plot0", "Grid/baseFarm/Plot0/detailPanel/btn_fertilizer", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.producer) + " " + c.button);
        ASSERT_NO_FATAL_FAILURE(Start());
        const bool plot = std::string(c.producer) == "Plot0";
        // the gems bought in the gem shop first
        if (c.gems) Play("wait-island\ntap gemIcon\ntap gem_1\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 1\ntap CloseShop\nseconds 1\n");
        if (plot) Play("wait-island\ntap Plot0\nseconds 1.5\ndrag Plant_p_01 +200,0 Plot0\nseconds 1\n");
        auto ripe = [&] {
            engine::GameObject* go = rt->FindGameObject(c.producer);
            if (!go) return false;
            if (auto* farm = go->GetComponent<objects::Farm>()) return farm->HasPlant() && farm->CanHarvest;
            auto* tree = go->GetComponent<objects::Tree>();
            return tree && tree->CanHarvest;
        };
        ASSERT_FALSE(ripe()) << "grows at the start";
        const int gems = data::DataWrapperItem::Gem(), fertilizer = data::DataWrapperItem::GetItem("t_54");
        const std::string path = c.button;
        const std::string out = Play("wait-island\nseconds 2\ntap " + std::string(c.producer) + "\nwait-object " + path +
                                     "\nseconds 0.5\ntap " + path + "\nseconds 1\n");
        EXPECT_TRUE(ripe()) << out;
        if (c.gems) {
            EXPECT_LT(data::DataWrapperItem::Gem(), gems);
            EXPECT_EQ(data::DataWrapperItem::GetItem("t_54"), fertilizer);
        } else {
            EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
            EXPECT_EQ(data::DataWrapperItem::GetItem("t_54"), fertilizer - 1);
        }
        rt.reset();
        SetUp();  // the next case on a fresh save
    }
}

// The HUD's sickle: a tap on its control puts the icon out; pulled off it over the island, the icon
// harvests each energy stone under the finger at once, with nobody walking there, and once although the
// finger comes back to it; a stone that costs a tool is passed over.
TEST_F(PlayerGestures, TheSickleDraggedOverStonesHarvestsEachEnergyStoneOnceAndPassesOverOthers) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play("wait-island\n"));
    std::vector<Stone> stones{{"r_013", true, {}}, {"r_007", false, {}}, {"r_001", true, {}}};
    const Owned after = Find(stones);
    ASSERT_FALSE(HasFailure());
    for (const Stone& s : stones)
        ASSERT_EQ(s.mineral->Data->cost.id == "ss_000", s.harvested) << s.name << ": the sickle takes the energy stones";

    // Two drags, as the three stones do not fit on one screen.
    const std::string out = Play("seconds 5\ntap sickle\nseconds 1\ndrag SickleIcon r_007 r_007 r_001 r_001 r_007\nseconds 0.5\n"
                                 "drag SickleIcon r_013 r_013\nseconds 0.5\n");
    Check(stones, after, out);
    EXPECT_EQ(out.find("isle: bus " + std::to_string(int(frame::QenMessageType::OnClickMineral))), std::string::npos)
        << "no stone was tapped\n" << out;
}

// Two stones tapped and confirmed one after the other: Amelia takes both in turn, with nothing but
// waiting, and each pays once.
TEST_F(PlayerGestures, TwoStonesConfirmedInARowAreBothHarvestedByAmelia) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play("wait-island\nseconds 5\n"));
    std::vector<Stone> stones{{"r_013", true, {}}, {"r_001", true, {}}};
    const Owned after = Find(stones);
    ASSERT_FALSE(HasFailure());
    const std::string out = Play("tap r_013\nconfirm r_013\ntap r_001\nconfirm r_001\nseconds 20\n", 120);
    Check(stones, after, out);
    for (const char* id : {"r_013", "r_001"}) EXPECT_NE(out.find(std::string("isle: bus 3 ") + id), std::string::npos) << out;
}

// Far enough on for the HUD's bomb, a player opens its panel, buys the small bomb on its row, drags it
// beside a stone and confirms: it counts down, clears the energy stones in its range for free (the
// stone among them), pays their rewards and gives the rest of its energy; the gems are paid once.
TEST_F(PlayerGestures, ABombBoughtOnTheBombPanelAndSetBesideAStoneClearsItAndGivesTheRestOfItsEnergy) {
    saveOptions.level = 21;
    saveOptions.questsDone = {"q_2_01"};  // the bomb's quest can open
    saveOptions.items = {{"ss_001", 50}};
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play("wait-island\nseconds 5\n"));
    const data::GemToEnergy* pack = data::ConfigWrapperEnergyPack::GetEnergyPackById("bomb_1");
    ASSERT_NE(pack, nullptr);
    engine::GameObject* stone = rt->FindGameObject("r_013");
    ASSERT_NE(stone, nullptr);
    std::map<std::string, int> owned;
    for (const data::ResourceData& row : data::ConfigWrapperResource::GetAllResources())
        for (const data::CountObject& r : row.rewards) owned[r.id] = data::DataWrapperItem::GetItem(r.id);
    const int energy = data::DataWrapperItem::Energy(), gems = data::DataWrapperItem::Gem();
    // one cell on from the stone, down its right-hand side: the stone stands in the bomb's range
    const std::string out = Play("tap bombIcon\nwait-object buttonBuy\nseconds 1\ntap buttonBuy\nseconds 2\n"
                                 "drag bomb_1 r_013 +96,48\nseconds 1\ntap buttonYes\nseconds 5\n");
    EXPECT_FALSE(stone->activeInHierarchy()) << out;
    // what it cleared, as the bus told it
    int price = 0;
    std::map<std::string, int> paid;
    const std::string CLEARED = "isle: bus 3 ";
    for (size_t at = out.find(CLEARED); at != std::string::npos; at = out.find(CLEARED, at + 1)) {
        const size_t from = at + CLEARED.size();
        const std::string id = out.substr(from, out.find_first_of(" \n", from) - from);
        const data::ResourceData* row = data::ConfigWrapperResource::GetResourceData(id);
        ASSERT_TRUE(row && row->randomRewards.empty()) << id;
        price += row->cost.countValue;
        for (const data::CountObject& r : row->rewards) paid[r.id] += r.countValue;
    }
    EXPECT_FALSE(paid.empty()) << out;
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + pack->energy - price) << "its budget, less what it cleared";
    for (const auto& [id, n] : paid) EXPECT_EQ(data::DataWrapperItem::GetItem(id), owned[id] + n) << id;
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems - pack->gem);
}

// A tap on Amelia, standing in front of the house she starts at, plays her touch.
TEST_F(PlayerGestures, ATapOnAmeliaPlaysHerTouch) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string out = Play("wait-island\nseconds 3\ntap Amelia\nwait-state Amelia Touch\n", 120);
    EXPECT_NE(out.find("isle: tap Amelia"), std::string::npos) << out;
}

// A player below a stone's level taps it: its bubble opens on its lock, and a tap on the bubble says
// why nothing happens; no energy goes and the stone stands.
TEST_F(PlayerGestures, ATapOnTheBubbleOfAStoneAboveThePlayersLevelSaysSoAndTakesNothing) {
    saveOptions.level = 1;
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play("wait-island\nseconds 5\n"));
    engine::GameObject* stone = rt->FindGameObject("r_013");
    ASSERT_NE(stone, nullptr);
    auto* mineral = stone->GetComponent<world::Mineral>();
    ASSERT_TRUE(mineral && mineral->Data && mineral->Data->unlockLevel > 1);
    const int energy = data::DataWrapperItem::Energy();
    const std::string out = Play("tap r_013\nconfirm r_013\nseconds 1\n", 60);
    auto* toast = ui::Notify::Instance();
    ASSERT_TRUE(toast && toast->conten) << out;
    EXPECT_TRUE(toast->gameObject().activeInHierarchy()) << out;
    EXPECT_EQ(toast->conten->text, "Not enough level") << out;
    EXPECT_NE(out.find("isle: toast Not enough level"), std::string::npos) << "the script tells what the player reads\n" << out;
    ASSERT_NO_FATAL_FAILURE(Play("seconds 12\n"));
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy);
    EXPECT_TRUE(stone->activeInHierarchy());
    EXPECT_EQ(out.find("isle: bus 3 r_013"), std::string::npos) << out;
}

}  // namespace
}  // namespace isle::app
