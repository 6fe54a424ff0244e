// The shipped tutorials of the home island as a new player finds it: every helper action's target is on
// the island, and every tutorial a quest row or a dialog's hook line asks for is in the island's scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "app/started_island.h"
#include "data/config/config_wrapper_dialog.h"
#include "data/config/config_wrapper_quest.h"
#include "isle/source_dir.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/tutorial_action_list.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_helper.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// Who asks for which tutorial on island `mapId`: its quest rows, and the hook lines of their dialogs and
// of the dialogs asked for by name on any island.
std::vector<std::pair<std::string, std::string>> RequestedTutorials(int mapId) {
    std::vector<std::pair<std::string, std::string>> requests;
    const auto hooks = [&](const std::string& dialogId) {
        const auto& lines = data::ConfigWrapperDialog::GetDialogById(dialogId);
        for (const auto& line : lines)
            if (auto id = quests::DialogController::TutorialBeforeLine(line.dialogTranslationKey); !id.empty())
                requests.emplace_back(dialogId + " line " + line.dialogTranslationKey, id);
        if (auto id = quests::DialogController::TutorialAfterDialog(lines.back().dialogTranslationKey); !id.empty())
            requests.emplace_back(dialogId + " at its end", id);
    };
    for (const auto& quest : data::ConfigWrapperQuest::GetAllQuest()) {
        if (quest.mapId != mapId) continue;
        for (const auto& id : quest.tutorialId) requests.emplace_back(quest.id, id);
        if (!quest.dialogId.empty()) hooks(quest.dialogId);
    }
    for (const char* dialogId : {"d_energy", "ds_nhanvatma", "d_battlepass", "d_active"}) hooks(dialogId);
    // a harvest refused for want of energy, once its dialog ends, on either island
    requests.emplace_back("the energy refusal after d_energy", "tt_energy");
    return requests;
}

struct NewPlayerIsland : testing::Test {
    fs::path data = fs::temp_directory_path() / ("isle-tutorials-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt;
    void SetUp() override {
        fs::remove_all(data);
        rt = StartToIsland(data);
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

TEST_F(NewPlayerIsland, EveryTutorialActionResolvesAndEveryRequestedTutorialIsInTheScene) {
    auto* controller = quests::TutorialController::Instance();
    ASSERT_NE(controller, nullptr);
    int actions = 0;
    for (auto* helper : rt->FindAll<quests::TutorialHelper>(true))
        for (const auto* list : {&helper->onTutorialElementAppear, &helper->onTutorialElementDisappear})
            for (const auto& action : *list) {
                ++actions;
                EXPECT_EQ(quests::ResolveTutorialTarget(action), "") << helper->gameObject().Path();
            }
    EXPECT_GT(actions, 0);

    const auto inScene = [&](const std::string& id) {
        for (const auto& holder : controller->tutorials)
            if (holder.id == id && holder.stateObject && holder.stateObject->childCount() > 0) return true;
        return false;
    };
    for (const auto& [who, id] : RequestedTutorials(0)) EXPECT_TRUE(inScene(id)) << who << " asks for " << id;
    for (const char* id : {"tt0_1", "tt0_1_2"}) EXPECT_TRUE(inScene(id)) << id;
}

// Island 1 from its shipped scene: a tutorial state with at least one step for every request.
TEST_F(NewPlayerIsland, EveryTutorialIslandOneAsksForIsInItsScene) {
    const auto scene = engine::ParseJsonText(engine::ReadFile(fs::path(ISLE_SOURCE_DIR) / "content/scenes/MAP_1.json").value_or(""));
    std::set<std::string> authored;
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.value("name", "") == "states")
            for (const auto& state : o.value("children", nlohmann::json::array()))
                if (!state.value("children", nlohmann::json::array()).empty()) authored.insert(state.value("name", ""));
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& root : scene.at("objects")) walk(root);
    const auto requests = RequestedTutorials(1);
    EXPECT_FALSE(requests.empty());
    for (const auto& [who, id] : requests) EXPECT_TRUE(authored.count(id)) << who << " asks for " << id;
}

TEST_F(NewPlayerIsland, ATargetTheIslandOrTheTablesDoNotHoldIsNamed) {
    using nlohmann::json;
    const struct {
        quests::TutorialAction action;
        const char* expect;
    } cases[] = {
        {{"FocusCamera", {"b_9_9"}}, "FocusCamera(\"b_9_9\"): not on this island"},
        {{"ClickDecoration", {"d_01_999"}}, "not on this island"},
        {{"ClickBuilding", {"tr_01"}}, "names no animal, building or decoration"},
        {{"ClickMineral", {json::array({999, 999})}}, "ClickMineral([999,999]): not on this island"},
        {{"ShowDialog", {"d_nope"}}, "no such dialog"},
        {{"GoToMap", {42}}, "GoToMap(42): no such island"},
    };
    for (const auto& c : cases) EXPECT_NE(quests::ResolveTutorialTarget(c.action).find(c.expect), std::string::npos)
        << quests::DescribeTutorialAction(c.action);
    EXPECT_EQ(quests::ResolveTutorialTarget({"FocusCamera", {"b_0_1"}}), "");  // the first plot
}

}  // namespace
}  // namespace isle::app
