// A crop through two runs of the game, by the shipped tap scripts: planted on the home island's first
// plot by a drag from the planting panel, then harvested in a later run once it has grown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/shipped_script.h"
#include "app/tap_script.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/runtime.h"
#include "objects/crop/farm.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

objects::Farm* Plot(engine::Runtime& rt) {
    engine::GameObject* go = rt.FindGameObject("Plot0");
    return go ? go->GetComponent<objects::Farm>() : nullptr;
}

TEST(PlotRoundTrip, ASeedDraggedOverAPlotInOneRunIsHarvestedInALaterOnceGrown) {
    const fs::path data = fs::temp_directory_path() / ("isle-plot-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    auto plant = ShippedScript("plant_plot_map0.tap"), harvest = ShippedScript("harvest_plot_map0.tap");
    ASSERT_TRUE(plant && harvest);
    int cropsBefore = 0;
    {
        auto rt = StartToIsland(data);
        cropsBefore = data::DataWrapperItem::GetItem("m_35");
        const std::string out = RunScriptToEnd(*rt, *plant, 120);
        EXPECT_NE(out.find("isle: drag Plant_p_01 +200,0 Plot0"), std::string::npos) << out;
        objects::Farm* plot = Plot(*rt);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->PlantId, "p_01");
        EXPECT_FALSE(plot->CanHarvest);
        EXPECT_EQ(data::DataWrapperItem::Coin(), RETURNING_COINS - 5) << "the seed's price, once";
        rt->Pause(true);  // the player leaves the game: the requested save is written
    }
    {
        auto rt = StartToIsland(data);
        objects::Farm* plot = Plot(*rt);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->PlantId, "p_01") << "the planting was saved";
        // Half an hour of play in frames of a second.
        const std::string out = RunScriptToEnd(*rt, *harvest, 2000, 1);
        EXPECT_NE(out.find("isle: confirm Plot0"), std::string::npos) << out;
        EXPECT_FALSE(plot->HasPlant());
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_35"), cropsBefore + 2);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
