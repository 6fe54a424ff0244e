/*
 * Checks the decoration panel on copies of one type, d_1, placed at different cells. The fixture
 * answers the panel's lookup by cell from its own map and records the level-up hook in calls,
 * while the saved states go into the map data under their currentID. Tests pay through single rows
 * or upgrade-all and then compare level, delivered list and counter. The build message is sent
 * late, so time is moved on with Frames before a test looks for it or starts the next case.
 */
#include "panels/construction/upgrade_decoration_ui.h"

#include <map>

#include "engine/log.h"
#include "panels/construction/construction_fixture.h"
#include "world/map_objects/decoration.h"

namespace isle::panels {
namespace {

struct DecorationUpgrade : testing::ConstructionFixture {
    std::map<std::pair<int, int>, engine::Ref<world::Decoration>> placed;

    void SetUp() override {
        ConstructionFixture::SetUp();
        auto& c = ConstructionLinks::Get();
        c.GetDecorationByPos = [this](world::Cell at) -> world::Decoration* {
            auto it = placed.find({at.x, at.y});
            return it == placed.end() ? nullptr : it->second.get();
        };
        c.DecorationLevelUp = [this](world::Decoration& d) { calls.push_back("Decoration.LevelUp " + d.currentID); };
    }
    // Sets up both things the panel needs: a decoration object for the lookup by cell, and a saved
    // state under the same currentID. The returned state is the shared one, so tests see the
    // panel's changes in it.
    std::shared_ptr<data::DecorationState> Place(const std::string& currentID, world::Cell at, int level) {
        auto* go = engine::GameObject::Create(currentID);
        auto* d = go->AddComponent<world::Decoration>();
        d->id = "d_1";
        d->currentID = currentID;
        placed[{at.x, at.y}] = d;
        auto state = std::make_shared<data::DecorationState>("d_1", data::Vector2IntSerializable{at.x, at.y}, currentID, false, level);
        map->decoration.push_back(state);
        return state;
    }
    UpgradeDecorationUI* Ui() { return UpgradeDecorationUI::Instance(); }
    int Built(const std::string& currentID) {
        return data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildDecoration, currentID)->count;
    }
};

TEST_F(DecorationUpgrade, TwoCopiesKeepTheirOwnLevelsListsAndCounters) {
    auto first = Place("d_1_001", {2, 3}, 1);
    auto second = Place("d_1_002", {5, 5}, 1);
    Own("m_01", 1);
    Own("m_02", 1);
    Ui()->Init("d_1", {5, 5});
    // Rows may be paid in any order; the list holds the row's index, here 1.
    Ui()->elements[1]->OnClickUse();
    EXPECT_EQ(second->upgradeCompleted, std::vector<int>{1});
    EXPECT_TRUE(first->upgradeCompleted.empty());
    Ui()->elements[0]->OnClickUse();
    // Given after the panel opened: the click reads the holding anew, so no refill is needed.
    Own("m_24", 1);
    Ui()->elements[2]->OnClickUse();
    EXPECT_EQ(second->level, 2);
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(Built("d_1_002"), 2);
    EXPECT_EQ(Built("d_1_001"), 0);
    EXPECT_TRUE(Has("Decoration.LevelUp d_1_002"));
    // The level is already raised, but the message waits 0.48 s.
    EXPECT_FALSE(Has("54 d_1 d_1_002 2"));
    Frames(0.5f);
    EXPECT_TRUE(Has("54 d_1 d_1_002 2"));
}

TEST_F(DecorationUpgrade, ASavedWholeStepLevelsUpAtOpeningAndUpgradeAllShowsDuringATutorial) {
    auto d = Place("d_1_001", {2, 3}, 1);
    d->upgradeCompleted = {0, 1, 2};
    // Covers the single requirement of the step after level 2, so upgrade-all has something to
    // deliver once the panel shows the new level.
    Own("m_01", 1);
    activeTutorial = "tt0_3";
    Ui()->Init("d_1", {2, 3});
    Frames(1);
    EXPECT_EQ(d->level, 2);
    EXPECT_TRUE(Ui()->gameObject().activeSelf());
    EXPECT_TRUE(Shown(Ui()->btnUpgrade));
}

// A scene's copy starts at level 0, under a level-1 row that holds only the shop's price: the panel asks
// for the next row that wants deliveries, and those raise it there.
TEST_F(DecorationUpgrade, DeliveriesRaiseACopyPastARowThatHoldsOnlyAShopPrice) {
    // Start level, requirement rows shown, level reached. From 0 the row of level 1 is passed
    // over, so 0 and 1 both lead to 2.
    struct Case {
        int from;
        size_t rows;
        int to;
    } cases[] = {{0, 3, 2}, {1, 3, 2}, {2, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const std::string id = "d_1_00" + std::to_string(c.from + 1);
        auto d = Place(id, {c.from, 7}, c.from);
        Own("m_01", 1);
        Own("m_02", 1);
        Own("m_24", 1);
        Ui()->Init("d_1", {c.from, 7});
        ASSERT_EQ(Ui()->RequirementCount(), c.rows);
        EXPECT_FALSE(Shown(Ui()->completePanel));
        EXPECT_TRUE(Shown(Ui()->btnUpgrade));
        Ui()->OnClickUpgradeAll();
        EXPECT_EQ(d->level, c.to);
        EXPECT_TRUE(d->upgradeCompleted.empty());
        EXPECT_EQ(Built(id), c.to);
        // Lets the 0.48 s message and the 0.49 s close run out, so neither falls into the next
        // case.
        Frames(0.6f);
    }
}

TEST_F(DecorationUpgrade, NoDecorationAtTheCellIsLoggedAndNothingOpens) {
    engine::LogCapture log;
    Ui()->Init("d_1", {9, 9});
    EXPECT_FALSE(Ui()->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("UpgradeDecorationUI: no decoration d_1 at 9,9"));
}

}  // namespace
}  // namespace isle::panels
