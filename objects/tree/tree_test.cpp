// The fruit tree on a small island: growth then fruit on the saved stamp, the harvest, early finishes
// and the skins.
#include "objects/tree/tree.h"

#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "objects/harvest_fixture.h"

namespace isle::objects {
namespace {

using nlohmann::json;
using testing::HarvestFixture;

// Sets up one apple tree whose waits are 600 s of growth and 300 s per fruit. Most panel parts are
// left out of its template, which the tree tolerates.
struct TreeTest : HarvestFixture {
    TreeTest() {
        // Growing 10 min, fruit every 5 min.
        tables->assets["Config/ConfigTrees"] = R"([{"id":"tr_apple","growingTime":10,"harvestTime":5,
            "reward":{"id":"m_01","count":"2"},"requiredFertilizer":2}])";
        TreeTemplate(3);
        // The bus records only the messages it subscribes to, and the tree's two are added here.
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (auto t : {frame::QenMessageType::OnFinishTime, frame::QenMessageType::OnMiningResource}) mm->AddSubscriber(t, &bus);
    }
    // Builds the skins both as child objects and as the list in the Tree's fields, under the same
    // names. A later call registers the template anew with another number of skins.
    void TreeTemplate(int skinCount) {
        json skins = json::array(), children = json::array();
        for (int i = 0; i < skinCount; ++i) {
            skins.push_back("skin" + std::to_string(i));
            children.push_back({{"name", "skin" + std::to_string(i)}});
        }
        children.push_back({{"name", "harvestUI"}});
        children.push_back({{"name", "countDownPanel"}, {"children", json::array({{{"name", "textGem"}, {"components", json::array({{{"type", "Text"}}})}}})}});
        rt.scenes().RegisterTemplate("tr_apple", {{"name", "tr_apple"},
                                                  {"components", json::array({{{"type", "Tree"}, {"fields", {{"id", "tr_apple"}, {"skins", skins}}}}})},
                                                  {"children", children}});
    }
    // A saved tree at (4, 4).
    std::shared_ptr<data::TreeState> Saved(int stamp, bool growing) {
        // The returned pointer is shared with the map's list, so a test can read what the tree
        // writes into its state.
        auto s = std::make_shared<data::TreeState>("tr_apple", data::Vector2IntSerializable{4, 4}, 0);
        s->timeStampHarvest = stamp;
        s->isGrowing = growing;
        map->treeStates.push_back(s);
        return s;
    }
    // The fixture starts once, while each call loads the tree table and opens the island again; a
    // second call therefore acts as a reload. Messages from loading are drained.
    void OpenTrees() {
        if (!started_) {
            Start();
            started_ = true;
        }
        auto trees = std::make_unique<data::ConfigWrapperTree>();
        trees->LoadConfig(data::MakeFakeSource(tables));
        configs.push_back(std::move(trees));
        Open();
        bus.Take();
    }
    Tree* TheTree() {
        auto all = rt.FindAll<Tree>(true);
        return all.empty() ? nullptr : all.front();
    }
    // Just over the one second between timer passes, so the loop runs at least once. It does not
    // move now, which the tests advance by hand.
    void Tick() { rt.StepFor(1.1f, 0.05f); }
};

TEST_F(TreeTest, AStampZeroTreeStartsGrowingWhenItsTimerRunsAndRipensAsItGrowsUp) {
    auto saved = Saved(0, true);
    now = 5000;
    OpenTrees();
    Tree* t = TheTree();
    ASSERT_TRUE(t);
    EXPECT_EQ(saved->timeStampHarvest, 5000);
    EXPECT_EQ(t->currentSkin, Tree::SAPLING);
    // 300 of 600 s is exactly half the growth, where the look changes but no fruit is ripe.
    now += 300;
    Tick();
    EXPECT_EQ(t->currentSkin, Tree::GROWN);
    EXPECT_FALSE(t->CanHarvest);
    now += 300;
    Tick();
    EXPECT_TRUE(t->CanHarvest);  // grown up with ripe fruit at once
    EXPECT_EQ(t->currentSkin, Tree::RIPE);
    EXPECT_FALSE(saved->isGrowing);

    // The harvest happens at 5600, so the next fruit is due at 5900; the two steps below land on
    // 5899 and 5900.
    t->OnClick();
    EXPECT_EQ(Has("m_01"), 2);
    EXPECT_FALSE(t->CanHarvest);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"OnReceiveItem m_01 2 false", "OnDataChange", "3 tr_apple"}));
    // The next fruit counts from the harvest.
    now += 299;
    Tick();
    EXPECT_FALSE(t->CanHarvest);
    now += 1;
    Tick();
    EXPECT_TRUE(t->CanHarvest);
}

TEST_F(TreeTest, AnEarlyFinishIsRipeAgainAfterAReload) {
    auto saved = Saved(int(now) - 10, false);
    OpenTrees();
    Own(Tree::GEM, 5);
    bus.Take();
    TheTree()->OnClickComplete();  // 290 s left: 1 gem
    EXPECT_EQ(Has(Tree::GEM), 4);
    EXPECT_TRUE(TheTree()->CanHarvest);
    // The stamp lies one full fruit wait back, 5 × 60 s, which is what lets the reload below find
    // ripe fruit without the flag.
    EXPECT_EQ(saved->timeStampHarvest, int(now) - 300);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"OnConsumeItem ss_001 1", "OnDataChange"}));  // no finish message
    OpenTrees();
    Tick();
    EXPECT_TRUE(TheTree()->CanHarvest);
}

TEST_F(TreeTest, FertilizerTakesTheRequiredCountOrLeadsToItsSource) {
    Saved(int(now), true);
    OpenTrees();
    Own(Tree::FERTILIZER, 1);
    // One fertilizer of the two required: the tree keeps waiting and the one is not used up.
    TheTree()->OnUseFertilizer();
    EXPECT_FALSE(TheTree()->CanHarvest);
    EXPECT_EQ(Has(Tree::FERTILIZER), 1);
    Own(Tree::FERTILIZER, 3);
    bus.Take();
    TheTree()->OnUseFertilizer();
    EXPECT_TRUE(TheTree()->CanHarvest);
    // Own set the count to 3, and the tree took 2.
    EXPECT_EQ(Has(Tree::FERTILIZER), 1);
    const auto lines = bus.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "37 tree"), 1);
}

TEST_F(TreeTest, WithFewerThanThreeSkinsTheRipeLookIsTheLast) {
    // Replaces the three-skin template before the island opens.
    TreeTemplate(2);
    now = 5000;
    // 1000 s is past the 300 s fruit wait, so the tree asks for RIPE (2), which is limited to the
    // last index, 1.
    Saved(int(now) - 1000, false);
    OpenTrees();
    Tick();
    EXPECT_EQ(TheTree()->currentSkin, 1);
    EXPECT_TRUE(TheTree()->gameObject().Find("skin1")->activeSelf());
    EXPECT_FALSE(TheTree()->gameObject().Find("skin0")->activeSelf());
}

}  // namespace
}  // namespace isle::objects
