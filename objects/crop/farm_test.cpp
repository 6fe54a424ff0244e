// The crop plot on a small island: growth against the wall clock, planting by drag, harvest once,
// early finishes and the tap.
#include "objects/crop/farm.h"

#include "data/config/config_wrapper_plant.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "frame/player_pref_controller.h"
#include "frame/game_utils.h"
#include "objects/harvest_fixture.h"
#include "ui/hud/hud_seams.h"

namespace isle::objects {
namespace {

using nlohmann::json;
using testing::HarvestFixture;

// Checks plots on a test island by setting saved records and a fake wall clock, running frames,
// and reading back items, stages, bus lines and hook calls. The constructor prepares two plants,
// three plots and hooks that write to a shared call list. A test adds its records with Planted,
// loads the island with OpenFarms, then acts on the plots and uses Tick where the growth task has
// to run. Wall-clock time moves only when a test changes `now`, apart from the frames that Tick
// steps through.
struct FarmTest : HarvestFixture {
    bool planting = false, harvesting = false;
    std::string seed;

    FarmTest() {
        // The two plants lie on either side of the early rule's 1800 seconds: p_corn takes 10
        // minutes, 600 seconds, and p_long takes 60 minutes, 3600 seconds. A test can therefore
        // tell which duration was used.
        tables->assets["Config/ConfigPlants"] = R"([
            {"id":"p_corn","harvestTime":10,"reward":{"id":"m_01","count":"3"},"cost":5},
            {"id":"p_long","harvestTime":60,"reward":{"id":"m_02","count":"1"},"cost":1}])";
        AddCharacter(CharacterName::Amelia, {1, 1});
        for (int x : {4, 6, 8}) plots.push_back(PlotDoc({x, 4}));
        auto& l = ObjectsLinks::Get();
        l.PlantingUIIsPlanting = [this] { return planting; };
        l.PlantingUICurrentPlantId = [this] { return seed; };
        l.PlantingUIOnClickClose = [this] { calls.push_back("planting close"); };
        l.PlantingUIShow = [this](Farm& f, const std::string& item) {
            calls.push_back("planting " + std::to_string(f.index) + " [" + item + "]");
        };
        l.HarvestCropUIIsHarvesting = [this] { return harvesting; };
        l.HarvestCropUIShow = [this] { calls.push_back("sickle"); };
        ui::PanelLinks::Get().ShopCoinPanelShow = [this] { calls.push_back("coin shop"); };
        using T = frame::QenMessageType;
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (T t : {T::OnFinishTime, T::OnHarvestCrop, T::OnBuildHouse}) mm->AddSubscriber(t, &bus);
    }

    static json PlotDoc(Cell c) {
        json o = Object("plot", c, "Farm", json::object());
        auto text = [](const std::string& n) { return json{{"name", n}, {"components", json::array({{{"type", "Text"}}})}}; };
        // The child names have to match the default paths in Farm, because its lookups skip a
        // missing part silently and Label below reads its text without a null test.
        o["children"] = json::array(
            {{{"name", "plant"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}},
             {{"name", "detailPanel"},
              {"children", json::array({text("textTimePlant"), text("textGemComplete"), text("textAmountFertilizer"),
                                        text("textNamePlant"), {{"name", "iconGem"}}})}},
             text("textNoti"),
             {{"name", "growUpEffect"}}});
        return o;
    }

    // Loads the island with the plant table; `questDone` stands for the real-time rule's quest.
    void OpenFarms(bool questDone = false) {
        if (questDone) data.questsCompleted.push_back(Farm::QUEST_REAL_TIME);
        Start();
        started_ = true;
        // The plant table has to be in place before Open: a plot bound to a record with a crop
        // starts Grow, which ends at once if it finds no row.
        auto plants = std::make_unique<data::ConfigWrapperPlant>();
        plants->LoadConfig(data::MakeFakeSource(tables));
        configs.push_back(std::move(plants));
        Open();
        // Drops the messages and hook calls made while loading, so that a test sees only what it
        // causes itself.
        bus.Take();
        calls.clear();
    }
    Farm* Plot(int i) {
        // Searches by saved index, not by creation order, and gives null if no plot has it; the
        // tests use the result directly.
        for (Farm* f : rt.FindAll<Farm>(true))
            if (f->index == i) return f;
        return nullptr;
    }
    // Plants `id` on plot `i` `ago` seconds before now, as a saved record would have it.
    void Planted(int i, const std::string& id, int ago) {
        // The cell follows the plots made in the constructor: index 1 gives x = 6. Add records
        // before OpenFarms, since InitFarm starts growth only for a plot that already has a plant.
        auto state = std::make_shared<data::FarmState>(i, data::Vector2IntSerializable{4 + 2 * i, 4});
        state->plantId = id;
        state->timeStampPlant = int(now) - ago;
        map->farmStates.push_back(state);
    }
    std::string Label(Farm* f, const std::string& path) { return f->gameObject().Find(path)->GetComponent<engine::Text>()->text; }
    // A second of real time: the growth task's tick.
    void Tick() { rt.StepFor(1.1f, 0.05f); }
};

// Plots 0 and 1 are one second short of and just at `growth` seconds old.
void ExpectRipeAfter(FarmTest& t, int growth, bool questDone) {
    // One second short is past half of either duration, so this plot must show stage 1 and not be
    // ripe. The other plot pins the limit itself: an age equal to the duration is ripe.
    t.Planted(0, "p_corn", growth - 1);
    t.Planted(1, "p_corn", growth);
    t.OpenFarms(questDone);
    t.Tick();
    EXPECT_FALSE(t.Plot(0)->CanHarvest);
    EXPECT_EQ(t.Plot(0)->stage, 1);
    EXPECT_TRUE(t.Plot(1)->CanHarvest);
    EXPECT_EQ(t.Plot(1)->stage, 2);
}

// At an age of 1799 seconds p_corn is far beyond its own 600, so staying unripe shows that the
// early duration is in force.
TEST_F(FarmTest, BeforeItsQuestEveryCropTakesTheEarlyRule) { ExpectRipeAfter(*this, Farm::EARLY_GROWTH, false); }

// 599 seconds would still be stage 0 under the early rule, whose half is 900; stage 1 shows that
// the plant's own 600 is used.
TEST_F(FarmTest, AfterItsQuestACropTakesItsOwnTime) { ExpectRipeAfter(*this, 600, true); }

TEST_F(FarmTest, StageSwitchesAtHalfTheGrowthAndTheClockRunsAtTimeScaleZero) {
    // Half of 1800 is 900, so 899 is the last second of stage 0. The steps below bring the age to
    // 900 and then to 1800, where nothing remains and the label reads as free.
    Planted(0, "p_corn", 899);
    OpenFarms();
    Farm* f = Plot(0);
    // The stages still have to change with scaled time stopped, which holds because Grow waits in
    // real time.
    rt.time().timeScale = 0;
    Tick();
    EXPECT_EQ(f->stage, 0);
    EXPECT_EQ(Label(f, "detailPanel/textGemComplete"), "4");  // 901 s left
    now += 1;
    Tick();
    EXPECT_EQ(f->stage, 1);
    now += 900;
    Tick();
    EXPECT_TRUE(f->CanHarvest);
    EXPECT_EQ(Label(f, "detailPanel/textGemComplete"), frame::GameUtils::GetTranslateText("Free"));
}

TEST_F(FarmTest, SkipPricesTheRemainderOnThePlantsOwnDurationAndIsFreeAtThirtySeconds) {
    struct Case {
        int remaining, gems;
    } cases[] = {{31, 1}, {30, 0}, {301, 2}};
    // p_long takes 3600 s of its own while the early rule grows it in 1800: the price follows 3600.
    for (int i = 0; i < 3; ++i) Planted(i, "p_long", 3600 - cases[i].remaining);
    OpenFarms();
    // The three cases cost 1, 0 and 2 gems, so 5 are enough and no case falls into the gem shop
    // branch.
    Own(Farm::GEM, 5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].remaining);
        const int gems = Has(Farm::GEM);
        Farm* f = Plot(i);
        f->OnClickComplete();
        EXPECT_EQ(Has(Farm::GEM), gems - cases[i].gems);
        const auto lines = bus.Take();
        // The finish message goes with a payment: the free case must leave no such line although
        // the crop is finished all the same.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "37 farm"), cases[i].gems ? 1 : 0);
        EXPECT_EQ(f->TimeStampPlant(), Farm::FORCED_STAMP);
        EXPECT_TRUE(f->CanHarvest);
    }
}

TEST_F(FarmTest, SkipWithoutGemsAsksForThemAndChangesNothing) {
    Planted(0, "p_corn", 0);
    OpenFarms(true);
    Own(Farm::GEM, 1);
    Farm* f = Plot(0);
    const int stamp = f->TimeStampPlant();
    // The single gem is too little, so the call has to return before it takes the gem or rewrites
    // the stamp.
    f->OnClickComplete();  // 600 s left: 2 gems
    EXPECT_EQ(calls, (std::vector<std::string>{"gem shop"}));
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "finish_time");
    EXPECT_EQ(f->TimeStampPlant(), stamp);
    EXPECT_EQ(Has(Farm::GEM), 1);
}

TEST_F(FarmTest, OneSeedDraggedOverThreePlotsPlantsEachAndPaysEach) {
    OpenFarms();
    Own("ss_003", 12);
    planting = true;
    seed = "p_corn";
    // Two plots take the 12 coins down to 2, less than the third plot's cost of 5. The fourth
    // visit stops at the planted check, before the coin check, so the close and shop calls appear
    // only once below.
    for (int i : {0, 1, 2, 0}) Plot(i)->TryPlanting();  // back over the first: already planted
    EXPECT_EQ(Has("ss_003"), 12 - 2 * 5);
    EXPECT_EQ(Plot(0)->PlantId, "p_corn");
    EXPECT_EQ(Plot(1)->PlantId, "p_corn");
    // The third could not be paid: the panel closes for the coin shop and the plot stays empty.
    EXPECT_FALSE(Plot(2)->HasPlant());
    EXPECT_EQ(calls, (std::vector<std::string>{"planting close", "coin shop"}));
    EXPECT_EQ(Toast(), frame::GameUtils::GetTranslateText("Not enough coin"));
    const auto lines = bus.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnStartCrafting p_corn 1"), 2);
    EXPECT_EQ(data::DataWrapperPlant::GetFarmStateByIndex(1)->timeStampPlant, int(now));
}

TEST_F(FarmTest, TheSicklePassingTwiceHarvestsOnce) {
    // 2000 seconds is past the early rule's 1800, so the first tick finds the crop ripe.
    Planted(0, "p_corn", 2000);
    OpenFarms();
    Farm* f = Plot(0);
    Tick();
    ASSERT_TRUE(f->CanHarvest);
    f->TryHarvest(false);  // the sickle panel is not dragging
    EXPECT_EQ(Has("m_01"), 0);
    harvesting = true;
    f->TryHarvest(false);
    f->TryHarvest(false);
    // One harvest gives 3; a second one slipping through would make it 6.
    EXPECT_EQ(Has("m_01"), 3);
    EXPECT_FALSE(f->HasPlant());
    EXPECT_EQ(f->TimeStampPlant(), 0);
    const auto lines = bus.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "59 p_corn 1"), 1);
}

TEST_F(FarmTest, TapOpensThePlantingPanelWithThePreselectedSeedOnce) {
    OpenFarms();
    Farm* f = Plot(0);
    f->idItem = "p_long";
    f->OnClick();
    // The first tap clears idItem, so the second one opens the panel with an empty seed.
    f->OnClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"planting 0 [p_long]", "planting 0 []"}));
}

TEST_F(FarmTest, TapOnARipeCropOpensTheSickleAndTheBubble) {
    Planted(0, "p_corn", 2000);
    OpenFarms();
    Farm* f = Plot(0);
    Tick();
    f->OnClick();
    // No bubble is open yet, so this covers the branch that shows one, and the sickle must come
    // before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"sickle", "bubble plot unlock  0"}));
}

TEST_F(FarmTest, FertilizerFinishesTheCropAndTheTutorialTapsTheNextPlot) {
    Planted(0, "p_corn", 0);
    Planted(1, "p_corn", 0);
    OpenFarms();
    Own(Farm::FERTILIZER, 1);
    // With this tutorial active, ForceComplete does not look for the next farm; OnUseFertilizer
    // taps plot 1 instead, which must not finish that plot's crop.
    activeTutorial = Farm::FERTILIZER_TUTORIAL;
    Plot(0)->OnUseFertilizer();
    EXPECT_TRUE(Plot(0)->CanHarvest);
    EXPECT_EQ(Has(Farm::FERTILIZER), 0);
    EXPECT_EQ(bus.Take().back(), "37 farm");
    Plot(1)->OnUseFertilizer();  // none left: nothing
    EXPECT_FALSE(Plot(1)->CanHarvest);
}

TEST_F(FarmTest, APlacedPlotTakesTheNextIndexAndCountsItsKind) {
    OpenFarms();
    // The three loaded plots stay on the map. The placed one is therefore the fourth: index 3, and
    // a count of 4 in the message.
    plots.clear();
    Template(world::Farm::PLOT_ID, "Farm");
    engine::GameObject* o = rt.scenes().Instantiate(world::Farm::PLOT_ID);
    o->transform().SetPosition({10.5f, 4.5f, 0});
    rt.Step(0.05f);
    Farm* f = o->GetComponent<Farm>();
    // The area is set by hand to the cell whose centre is the position given above, 10.5 and 4.5.
    f->area->position = {10, 4};
    f->CreateGridObject();
    EXPECT_EQ(f->index, 3);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"4 b_0_1 4"}));
    EXPECT_EQ(data::DataWrapperPlant::GetFarms()->size(), 4u);
}

}  // namespace
}  // namespace isle::objects
