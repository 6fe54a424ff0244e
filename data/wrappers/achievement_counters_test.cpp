/*
 * Exercises the counters against a runtime and an island built in memory. The fixture makes that
 * island current and marks the quest wrapper initialised, so loads act at once; the last test does
 * without the fixture to watch a load wait in the queue. Results are read from both sides, the
 * saved list as one string and the index by size or lookup, because the two must agree.
 */
#include "data/wrappers/achievement_counters.h"

#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {

using A = AchievementType;

struct AchievementTest : ::testing::Test {
    engine::Runtime rt;
    std::shared_ptr<MapState> map = std::make_shared<MapState>();
    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        DataWrapperInfo::CurrentMap() = map;
        AchievementCounters::OnQuestWrapperInitialized();
    }
    void TearDown() override { engine::Log::SetConsoleLevel(engine::LogLevel::Info); }

    static std::shared_ptr<AchievementState> State(int type, const char* id, int count) {
        return std::make_shared<AchievementState>(AchievementState{type, id, count});
    }
    // Prints type:id=count in list order, so one comparison checks order, content and length.
    std::string Saved() const {
        std::string out;
        for (const auto& s : map->achievement)
            out += std::to_string(s->type) + ":" + s->id + "=" + std::to_string(s->count) + " ";
        return out;
    }
};

TEST_F(AchievementTest, GetCreatesOncePerTypeAndId) {
    auto house = AchievementCounters::GetAchievement(A::BuildHouse, "b_0_2");
    EXPECT_EQ(house->count, -1);
    EXPECT_EQ(AchievementCounters::GetAchievement(A::BuildHouse, "b_0_1")->count, 0);
    EXPECT_EQ(AchievementCounters::GetAchievement(A::ReceiveItem, "b_0_2")->count, 0);
    // Changed through the first pointer and then looked for in the list below: index, list and
    // caller share one record.
    house->count = 3;
    EXPECT_EQ(AchievementCounters::GetAchievement(A::BuildHouse, "b_0_2"), house);
    AchievementCounters::AddAchievementIfNeeded(A::BuildHouse, "b_0_2");
    EXPECT_EQ(Saved(), "2:b_0_2=3 2:b_0_1=0 1:b_0_2=0 ");
    EXPECT_EQ(map->achievementDict.size(), 3u);

    AchievementCounters::GetAchievement(A::CompleteDailyQuest, "dq_1");
    // The list is as long as the highest type used plus one: 3 after BuildHouse (2), and 101 after
    // type 100, the last one allowed.
    EXPECT_EQ(map->achievementDict.size(), 101u);
}

TEST_F(AchievementTest, OutOfRangeTypesAndNoIslandKeepNothing) {
    engine::LogCapture log;
    // -1 and 101 lie just outside the range 0 to 100. Adding to the count also shows that a
    // refused call still returns a record.
    AchievementCounters::GetAchievement(-1, "x")->count += 5;
    AchievementCounters::GetAchievement(101, "x")->count += 5;
    EXPECT_TRUE(map->achievement.empty());
    DataWrapperInfo::CurrentMap() = nullptr;
    AchievementCounters::GetAchievement(A::ReceiveItem, "m_01")->count += 1;
    EXPECT_EQ(log.Count("DataWrapperQuest: GetAchievement"), 3u);
}

TEST_F(AchievementTest, LoadKeepsTheHighestCountPerKey) {
    // Key (1, m_01) comes with 5 and then 9 and keeps 9 in its first place; the null goes, and the
    // two equal m_02 records become one.
    map->achievement = {State(1, "m_01", 5), State(4, "m_01", 2), State(1, "m_01", 9), nullptr,
                        State(1, "m_02", 1), State(1, "m_02", 1), State(4, "m_01", 7)};
    AchievementCounters::LoadAchievementDictionary(map);
    EXPECT_EQ(Saved(), "1:m_01=9 4:m_01=7 1:m_02=1 ");
    auto counter = AchievementCounters::GetAchievement(A::ReceiveItem, "m_01");
    EXPECT_EQ(counter->count, 9);
    EXPECT_EQ(counter, map->achievement[0]);  // the index holds the saved records themselves
}

TEST_F(AchievementTest, SyncWritesTheIndexBackInTypeOrder) {
    AchievementCounters::GetAchievement(A::ConsumeItem, "m_03")->count = 2;
    AchievementCounters::GetAchievement(A::MiningResource, "r_010")->count = 4;
    AchievementCounters::GetAchievement(A::ConsumeItem, "m_01")->count = 1;
    // Emptying the list leaves the index alone, so what Saved prints next can only come from the
    // index.
    map->achievement.clear();
    AchievementCounters::SyncAchievementListFromDict(map.get());
    // Within type 4, m_03 precedes m_01 because it was added first; ids are not sorted.
    EXPECT_EQ(Saved(), "0:r_010=4 4:m_03=2 4:m_01=1 ");

    // An island whose index was never built keeps its saved list.
    MapState read;
    read.achievement = {State(1, "m_01", 3)};
    AchievementCounters::SyncAchievementListFromDict(&read);
    EXPECT_EQ(read.achievement.size(), 1u);
    AchievementCounters::SyncAchievementListFromDict(nullptr);
    AchievementCounters::DeduplicateAchievementList(nullptr);
}

TEST_F(AchievementTest, LoadUpdatesAnExistingIndexAndSkipsUnknownTypes) {
    auto old = AchievementCounters::GetAchievement(A::ReceiveItem, "m_01");
    // A fresh record for a key the index already has: the load must copy 12 into the old one, not
    // swap the pointer.
    map->achievement = {State(1, "m_01", 12), State(7000, "q_x", 1)};
    engine::LogCapture log;
    AchievementCounters::LoadAchievementDictionary(map);
    EXPECT_EQ(old->count, 12);
    EXPECT_EQ(AchievementCounters::GetAchievement(A::ReceiveItem, "m_01"), old);
    EXPECT_EQ(log.Count("unknown type 7000"), 1u);
    // Type 1 made two entries; had 7000 been accepted, the list would have grown to 7001.
    EXPECT_EQ(map->achievementDict.size(), 2u);
}

TEST(AchievementQueue, LoadWaitsForTheQuestWrapper) {
    engine::Runtime rt;
    auto map = std::make_shared<MapState>();
    map->achievement = {std::make_shared<AchievementState>(AchievementState{1, "m_01", 5})};
    AchievementCounters::LoadAchievementDictionary(map);
    // Still queued: this runtime has not been marked initialised, so nothing has been indexed.
    EXPECT_TRUE(map->achievementDict.empty());
    AchievementCounters::OnQuestWrapperInitialized();
    ASSERT_EQ(map->achievementDict.size(), 2u);
    EXPECT_EQ(map->achievementDict[1].Find("m_01")->get()->count, 5);
    AchievementCounters::LoadAchievementDictionary(map);  // now at once
    EXPECT_TRUE(AchievementCounters::IsQuestWrapperInitialized());
}

}  // namespace
}  // namespace isle::data
