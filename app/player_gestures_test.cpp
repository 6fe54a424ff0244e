// A returning player's gestures on the home island, played by tap scripts through the engine's input
// only: a seed dragged from the planting panel over plots, the cutter dragged over ripe plots, a tap on
// Amelia.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "data/config/config_wrapper_plant.h"
#include "data/wrappers/data_wrapper_item.h"
#include "objects/crop/farm.h"
#include "objects/tree/tree.h"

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

// A tap on Amelia, standing in front of the house she starts at, plays her touch.
TEST_F(PlayerGestures, ATapOnAmeliaPlaysHerTouch) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string out = Play("wait-island\nseconds 3\ntap Amelia\nwait-state Amelia Touch\n", 120);
    EXPECT_NE(out.find("isle: tap Amelia"), std::string::npos) << out;
}

}  // namespace
}  // namespace isle::app
