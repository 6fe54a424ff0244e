/*
 * Checks when the quest-unlocked character appears, by opening an island with a chosen level,
 * quest record and map id and then stepping time. The fixture replaces the forced dialog with a
 * recorder, so `calls` shows whether the dialog was requested, and `dialogEnd` lets a test finish
 * it by hand. Level and quests must be set before Open, because the unlock condition is first
 * evaluated while the island starts.
 */
#include "objects/character_grayson.h"

#include <gtest/gtest.h>

#include "objects/bus.h"
#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct Grayson : HarvestFixture {
    std::function<void()> dialogEnd;
    Grayson() {
        map->id = 1;
        // Frank's value, 2, is left out, so the character starts locked and hidden.
        data.unlockCharacter = {0, 1, 4};
        ObjectsLinks::Get().DialogControllerForceShow = [this](const std::string& id, std::function<void()> end) {
            calls.push_back("force " + id);
            dialogEnd = std::move(end);
        };
        AddCharacter(CharacterName::Amelia, {2, 2});
        AddCharacter(CharacterName::Frank, {9, 2}, "CharacterGrayson");
        AddBuilding("b_0_2", {12, 5});
        Start();  // the quest record is filled after this
        started_ = true;
    }
    // Index 1 relies on Amelia being added first and Frank second in the constructor.
    engine::GameObject& Body() { return CharacterController::Instance()->characters[1]->gameObject(); }
};

}  // namespace

TEST_F(Grayson, ShowsOnIslandOneAboveLevelSixOnceTheQuestIsDone) {
    struct Case {
        int level;
        bool questDone;
        bool shown;
    } cases[] = {{6, true, false}, {7, false, false}, {7, true, true}};
    for (const Case& c : cases) {
        calls.clear();
        // The shown case unlocks Frank, so the list is reset for each round.
        data.unlockCharacter = {0, 1, 4};
        data::DataWrapperInfo::SetLevel(c.level);
        if (c.questDone) quest.questCompleted.insert(CharacterGrayson::UNLOCK_QUEST);
        else quest.questCompleted.erase(CharacterGrayson::UNLOCK_QUEST);
        ASSERT_NE(Open(), nullptr);
        rt.StepFor(1.5f, 0.1f);
        EXPECT_EQ(Body().activeSelf(), c.shown) << c.level;
        EXPECT_EQ(data::DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Frank), c.shown) << c.level;
        EXPECT_EQ(calls, c.shown ? std::vector<std::string>{"force ds_nhanvatma"} : std::vector<std::string>{}) << c.level;
    }
    // The shown case must stay last, since this call needs the callback it stored.
    dialogEnd();
    EXPECT_FALSE(Body().activeSelf());
}

TEST_F(Grayson, TheNextCompletedQuestAfterLevelSevenUnlocksIt) {
    data::DataWrapperInfo::SetLevel(6);
    quest.questCompleted.insert(CharacterGrayson::UNLOCK_QUEST);
    ASSERT_NE(Open(), nullptr);
    Send(frame::Message(frame::QenMessageType::OnCompleteQuest, "q_other"));  // still level 6
    EXPECT_FALSE(Body().activeSelf());
    data::DataWrapperInfo::SetLevel(7);
    // The id sent is unrelated on purpose: the message only prompts a new look at the level and
    // the recorded quest.
    Send(frame::Message(frame::QenMessageType::OnCompleteQuest, "q_any"));
    rt.StepFor(1.5f, 0.1f);
    EXPECT_TRUE(Body().activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"force ds_nhanvatma"}));
}

TEST_F(Grayson, StaysHiddenOnOtherIslands) {
    map->id = 2;
    // Level and quest both satisfy the condition, so only the island id can keep the character
    // hidden.
    data::DataWrapperInfo::SetLevel(9);
    quest.questCompleted.insert(CharacterGrayson::UNLOCK_QUEST);
    ASSERT_NE(Open(), nullptr);
    rt.StepFor(1.5f, 0.1f);
    EXPECT_FALSE(Body().activeSelf());
    EXPECT_TRUE(calls.empty());
}
