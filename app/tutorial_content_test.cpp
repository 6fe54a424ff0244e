// The shipped tutorials of the home island as a new player finds it: every helper action's target is on
// the island, and every tutorial a quest row or a dialog's hook line asks for is in the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/started_island.h"
#include "data/config/config_wrapper_dialog.h"
#include "data/config/config_wrapper_quest.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/tutorial_action_list.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_helper.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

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
    for (const auto& quest : data::ConfigWrapperQuest::GetAllQuest()) {
        if (quest.mapId != 0) continue;
        for (const auto& id : quest.tutorialId) EXPECT_TRUE(inScene(id)) << quest.id << " asks for " << id;
        if (quest.dialogId.empty()) continue;
        const auto& lines = data::ConfigWrapperDialog::GetDialogById(quest.dialogId);
        for (const auto& line : lines)
            if (auto id = quests::DialogController::TutorialBeforeLine(line.dialogTranslationKey); !id.empty())
                EXPECT_TRUE(inScene(id)) << quest.dialogId << " line " << line.dialogTranslationKey << " asks for " << id;
        if (auto id = quests::DialogController::TutorialAfterDialog(lines.back().dialogTranslationKey); !id.empty())
            EXPECT_TRUE(inScene(id)) << quest.dialogId << " asks at its end for " << id;
    }
    for (const char* id : {"tt0_1", "tt0_1_2"}) EXPECT_TRUE(inScene(id)) << id;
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
