// Test fixture of the data wrappers: a fresh runtime with a manager container and its bus, a
// small level table, a player record, a recording bus subscriber and recording analytics.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_level.h"
#include "data/save/game_data.h"
#include "data/wrappers/player_info_analytics.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"

namespace isle::data::testing {

// One line per message: "<type>" then its int and string elements, e.g. "1 ss_999 30".
struct BusRecorder : frame::IMessageHandle {
    // Lines pile up over any number of messages until Take() empties them.
    std::vector<std::string> lines;
    void Handle(const frame::Message& m) override {
        std::string line = std::to_string(static_cast<int>(m.type));
        for (size_t i = 0; i < m.size(); ++i) {
            // An element is tried as string, int and bool in turn; one that is none of these adds
            // nothing to the line.
            if (auto* s = m.Get<std::string>(i)) line += " " + *s;
            if (auto* n = m.Get<int>(i)) line += " " + std::to_string(*n);
            if (auto* b = m.Get<bool>(i)) line += *b ? " true" : " false";
        }
        lines.push_back(line);
    }
    // The exchange leaves the list empty, so a later check sees only what was sent after the
    // previous Take().
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// The runtime is the first member, so it is built before the others and destroyed after them, and
// the record and the level wrapper never outlive it.
struct DataWrapperFixture : ::testing::Test {
    engine::Runtime rt;
    std::shared_ptr<GameData> gameData;
    ConfigWrapperLevel levels;
    BusRecorder bus;
    std::vector<std::string> analytics;

    // level, expNeed, maxEnergy per row; the table ends at level 30.
    static std::string LevelTable(int maxLevel = 30) {
        std::string rows = "[";
        for (int level = 1; level <= maxLevel; ++level) {
            if (level > 1) rows += ",";
            // Both values grow with the level, so a test can tell rows apart: level 3 needs 150
            // experience and gives 103 energy.
            rows += "{\"level\":" + std::to_string(level) + ",\"expNeed\":" + std::to_string(level * 50) +
                    ",\"maxFarm\":4,\"maxEnergy\":" + std::to_string(100 + level) + "}";
        }
        return rows + "]";
    }

    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_0");
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
        // The group has to be in place before the step below, in which the container initialises
        // its managers; HasInit() then confirms it.
        c->managerGroups = {{{std::make_shared<frame::MessageManager>()}}};
        rt.StepFor(0.1f);
        ASSERT_TRUE(c->HasInit());
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        // Only these four types reach the recorder; a message of another type leaves no line.
        for (auto t : {frame::QenMessageType::OnDataChange, frame::QenMessageType::OnReceiveItem,
                       frame::QenMessageType::OnLevelUp, frame::QenMessageType::OnCompletePassiveTutorial})
            mm->AddSubscriber(t, &bus);

        LoadLevels(LevelTable());
        // A fixed clock makes times exact: 1,000,000 seconds fall in day 11 (1,000,000 / 86,400,
        // rounded down).
        frame::TimeManager::State().unixTimeNow = 1'000'000;
        gameData = std::make_shared<GameData>();

        // The hooks write into this fixture's list in call order, so tests can compare the whole
        // sequence.
        auto& a = PlayerInfoAnalytics::Get();
        a.SetUserProperty = [this](const std::string& k, const std::string& v) { analytics.push_back(k + "=" + v); };
        a.LogLevelUp = [this](int level, int s) {
            analytics.push_back("LogLevelUp " + std::to_string(level) + " " + std::to_string(s));
        };
        a.LogReachUserLevel = [this](int level) { analytics.push_back("LogReachUserLevel " + std::to_string(level)); };
        a.TrackLevel = [this](int level) { analytics.push_back("TrackLevel " + std::to_string(level)); };
    }
    void TearDown() override {
        // gtest calls TearDown before it destroys the fixture, so the runtime and the recorder
        // still exist here.
        frame::ManagerContainer::GetManager<frame::MessageManager>()->Initialize();
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    }

    // A test may call this again to swap the table, for instance for one that ends at level 12.
    void LoadLevels(const std::string& table) {
        auto source = std::make_shared<FakeConfigData>();
        source->assets["Config/ConfigLevels"] = table;
        levels.LoadConfig(MakeFakeSource(source, false));
    }
};

}  // namespace isle::data::testing
