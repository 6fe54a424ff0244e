/*
 * Runs clouds in a small island scene and checks three things together: the visible object, the
 * saved state of its cell and the number of saves. The tests place clouds by cell, load the scene
 * and step one frame so that the manager starts, then lift clouds or let the old save form be
 * converted. Stepping the runtime further carries the delayed hiding. One test also writes the
 * island to JSON and reads it back.
 */
#include "world/map/cloud.h"

#include <gtest/gtest.h>

#include "world/map/island_fixture.h"

using namespace isle::world;
using namespace isle::world::testing;
using isle::data::CloudState;

namespace {

struct Clouds : IslandFixture {
    // The fixture counts y from the bottom row, so the first string is y 19. Columns 20 to 22 are
    // the strip.
    Clouds() {
        // 20 x 20 cells of zone 0 with a strip outside every zone on the right.
        for (int r = 0; r < 20; ++r) rows.push_back(std::string(20, '0') + "...");
    }
    // Searches the runtime's clouds, because the manager's index lacks those hidden before its
    // Start.
    Cloud* At(Cell c) {
        for (Cloud* cloud : rt.FindAll<Cloud>(true))
            if (cloud->CellPos == c) return cloud;
        return nullptr;
    }
    // A missing cloud also reads as not shown.
    bool Shown(Cell c) {
        Cloud* cloud = At(c);
        return cloud && cloud->gameObject().activeSelf();
    }
    // Reads the list, not the index, and gives the first match; a second state of the cell has to
    // be held by its own pointer.
    std::shared_ptr<CloudState> StateAt(Cell c) {
        for (auto& s : map->cloudStates)
            if (s->position && s->position->x == c.x && s->position->y == c.y) return s;
        return nullptr;
    }
};

TEST_F(Clouds, CheckCloudActiveLiftsTheSquareOneCellLongerBelowAndLeftThenHidesThemAndSaves) {
    // The cells sit on the borders: 4 and 15 are inside, 3 and 16 just outside.
    const Cell cells[] = {{4, 4}, {15, 15}, {4, 15}, {10, 10}, {16, 10}, {3, 10}, {10, 16}};
    for (Cell c : cells) AddCloud("c" + std::to_string(c.x) + "_" + std::to_string(c.y), c);
    Start();
    ASSERT_NE(Load(), nullptr);
    rt.Step(0.02f);
    auto* clouds = CloudManager::Instance();
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(clouds->cloudDict.size(), 7u);
    const int savesBefore = saves;
    clouds->CheckCloudActive({10, 10}, 6);
    EXPECT_EQ(saves, savesBefore + 1);
    for (Cell c : cells) {
        const bool inside = c.x >= 4 && c.x <= 15 && c.y >= 4 && c.y <= 15;
        EXPECT_EQ(StateAt(c)->active, !inside) << c.x << "," << c.y;
        EXPECT_TRUE(Shown(c));  // still playing the lift
    }
    EXPECT_TRUE(At({10, 10})->animator == nullptr || At({10, 10})->animator->enabled());
    // 0.3 s is short of the 0.4 s hide delay; the next 0.15 s passes it.
    rt.StepFor(0.3f, 0.05f);
    EXPECT_TRUE(Shown({10, 10}));
    rt.StepFor(0.15f, 0.05f);
    for (Cell c : cells) {
        const bool inside = c.x >= 4 && c.x <= 15 && c.y >= 4 && c.y <= 15;
        EXPECT_EQ(Shown(c), !inside) << c.x << "," << c.y;
    }
    clouds->CheckCloudActive({40, 40}, 1);  // nothing there: still saved
    EXPECT_EQ(saves, savesBefore + 2);
}

TEST_F(Clouds, ACloudOutsideEveryZoneIsHiddenUnsavedUnlessItIsNotABuildableCloud) {
    AddCloud("edge", {21, 3});
    AddCloud("sea", {22, 3}, false);
    Start();
    ASSERT_NE(Load(), nullptr);
    rt.Step(0.02f);
    EXPECT_FALSE(Shown({21, 3}));
    EXPECT_EQ(StateAt({21, 3}), nullptr);
    ASSERT_NE(StateAt({22, 3}), nullptr);
    EXPECT_TRUE(Shown({22, 3}));
    // The hidden edge cloud is not indexed, so the sea cloud is the one entry.
    EXPECT_EQ(CloudManager::Instance()->cloudDict.size(), 1u);
    CloudManager::Instance()->CheckCloudActive({22, 3}, 1);
    EXPECT_FALSE(StateAt({22, 3})->active);
}

TEST_F(Clouds, LiftedCloudsStayGoneAfterTheIslandIsSavedAndLoadedAgain) {
    AddCloud("a", {1, 1});
    AddCloud("b", {8, 8});
    Start();
    ASSERT_NE(Load(), nullptr);
    rt.Step(0.02f);
    // Range 1 covers cells 0 and 1 on both axes, so the cloud at 8,8 is out of reach.
    CloudManager::Instance()->CheckCloudActive({1, 1}, 1);
    rt.StepFor(0.5f, 0.05f);

    // Through the saved text, as the next launch reads it.
    nlohmann::ordered_json text = *map;
    auto reread = std::make_shared<isle::data::MapState>();
    text.get_to(*reread);
    Open(reread);
    ASSERT_NE(Load(), nullptr);
    rt.Step(0.02f);
    EXPECT_FALSE(Shown({1, 1}));
    EXPECT_TRUE(Shown({8, 8}));
    // Still two: the clouds found their saved states again and added none.
    EXPECT_EQ(map->cloudStates.size(), 2u);
    EXPECT_EQ(CloudManager::Instance()->GetCloudAtPosition({1, 1}), nullptr);
    EXPECT_NE(CloudManager::Instance()->GetCloudAtPosition({8, 8}), nullptr);
}

TEST_F(Clouds, OldSaveFormShowsTheListedCloudsHidesTheOthersAndKeepsTheFirstStateOfACell) {
    AddCloud("A", {1, 1});
    AddCloud("B", {2, 2});
    AddCloud("C", {3, 3});
    // Three entries on two distinct cells, which gives the logged 2_3.
    map->clouds = {std::make_shared<CloudState>("A", isle::data::Vector2IntSerializable(1, 1), true),
                   std::make_shared<CloudState>("B", isle::data::Vector2IntSerializable(2, 2), true),
                   std::make_shared<CloudState>("B", isle::data::Vector2IntSerializable(2, 2), true)};
    auto c1 = std::make_shared<CloudState>("C", isle::data::Vector2IntSerializable(3, 3), true);
    auto c2 = std::make_shared<CloudState>("C", isle::data::Vector2IntSerializable(3, 3), true);
    map->cloudStates = {c1, c2};
    Start();
    isle::engine::LogCapture log;
    ASSERT_NE(Load(), nullptr);
    // Counted after Load but before the step, since the manager converts and saves in that first
    // frame.
    const int savesBefore = saves;
    rt.Step(0.02f);
    EXPECT_TRUE(log.Contains("CloudManager: 2_3"));
    EXPECT_TRUE(Shown({1, 1}));
    EXPECT_TRUE(Shown({2, 2}));
    EXPECT_FALSE(Shown({3, 3}));
    EXPECT_TRUE(StateAt({1, 1})->active);
    EXPECT_FALSE(c1->active);
    EXPECT_TRUE(c2->active);  // the second state of the cell is passed over
    EXPECT_EQ(map->cloudDict.at({3, 3}), c1);
    EXPECT_TRUE(map->clouds.empty());
    EXPECT_EQ(saves, savesBefore + 1);
}

}  // namespace
