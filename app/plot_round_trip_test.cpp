// A crop through two runs of the game, by the shipped tap scripts: planted on the home island's first
// plot, then, with the developer clock moved past its growth, harvested in a later run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/tap_script.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/runtime.h"
#include "objects/crop/farm.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

std::unique_ptr<TapScript> Shipped(const char* name) {
    std::ifstream in(fs::path(ISLE_APP_SOURCE) / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = TapScript::Parse(text.str(), error);
    EXPECT_NE(script, nullptr) << name << ": " << error;
    return script;
}

// Runs the script to its end within two minutes of frames; what it printed.
std::string ScriptOutput(engine::Runtime& rt, TapScript& script) {
    ::testing::internal::CaptureStdout();
    const bool done = RunScript(rt, script, 120);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(done) << out;
    EXPECT_FALSE(script.failed()) << out;
    return out;
}

objects::Farm* Plot(engine::Runtime& rt) {
    engine::GameObject* go = rt.FindGameObject("Plot0");
    return go ? go->GetComponent<objects::Farm>() : nullptr;
}

TEST(PlotRoundTrip, ASeedPlantedInOneRunIsHarvestedInTheNextOnceTheClockIsPastItsGrowth) {
    const fs::path data = fs::temp_directory_path() / ("isle-plot-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    auto plant = Shipped("plant_plot_map0.tap"), harvest = Shipped("harvest_plot_map0.tap");
    ASSERT_TRUE(plant && harvest);
    int cropsBefore = 0;
    {
        auto rt = StartToIsland(data);
        cropsBefore = data::DataWrapperItem::GetItem("m_35");
        const std::string out = ScriptOutput(*rt, *plant);
        EXPECT_NE(out.find("isle: plant Plot0 p_01"), std::string::npos) << out;
        objects::Farm* plot = Plot(*rt);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->PlantId, "p_01");
        EXPECT_FALSE(plot->CanHarvest);
        EXPECT_EQ(data::DataWrapperItem::Coin(), 100 - 5) << "the seed's price, once";
        rt->Pause(true);  // the player leaves the game: the requested save is written
    }
    {
        auto rt = StartToIsland(data);
        objects::Farm* plot = Plot(*rt);
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->PlantId, "p_01") << "the planting was saved";
        const std::string out = ScriptOutput(*rt, *harvest);
        EXPECT_NE(out.find("isle: confirm Plot0"), std::string::npos) << out;
        EXPECT_FALSE(plot->HasPlant());
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_35"), cropsBefore + 2);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
