// Quest goal sentences over the shipped string table.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "frame/game_utils.h"

namespace isle::frame {
namespace {

TEST(GameUtilsQuestName, KeyAndArgumentOrderByKind) {
    engine::Runtime rt;
    struct Case {
        int type;
        const char* requirement;
        int quantity;
        const char* expected;
    };
    const Case cases[] = {
        {0, "m_01", 3, "Harvest 3 Wood"},
        {0, "b_0_1", 2, "Collect energy from Farm plot 2 times"},
        {1, "m_02", 4, "Collect 4 Stone"},
        {2, "a_01", 1, "Raise a Chicken"},
        {2, "b_0_3", 2, "Build Workshop (level 2)"},
        {3, "a_01", 5, "Feed Chicken 5 times"},
        {3, "p_01", 6, "Plant 6 Wheat seeds"},
        {3, "os_01", 2, "Deliver 2 orders at name_os_01"},
        {3, "t_01", 1, "Make 1 Pickaxe"},
        {4, "m_03", 2, "Use 2 Iron ore"},
        {9, "m_03", 1, "Use 1 Iron ore"},
        {10, "b_0_11", 3, "Cook 3 times in the Kitchen"},
        {10, "m_20", 2, "Cook 2 Eggs"},
        {11, "m_05", 4, "Catch 4 Seaweed"},
        {13, "b_0_12", 5, "Deliver 5 orders on the Order board"},
        {14, "b_0_13", 2, "Load 2 crates on the Trade dock"},
        // A decoration variant is named after its base decoration.
        {15, "d_01_3", 1, "Upgrade the Flower bed"},
        {15, "d_01_3", 3, "Upgrade 3 Flower beds"},
        {15, "d_02", 2, "Upgrade 2 Stone lanterns"},
        {16, "r_01", 2, "Plant 2 name_r_01"},
        // More than one takes the name's plural form; one, and a name without a plural, the name itself.
        {0, "r_001", 3, "Harvest 3 Bushes"},
        {0, "r_001", 1, "Harvest 1 Bush"},
        {11, "m_40", 2, "Catch 2 Sardines"},
        {17, "m_01", 0, "Rescue the stranded whale"},
        {18, "m_01", 0, "Ride the whale to a friend's island"},
        // Kinds without a sentence, and requirements too short to name anything.
        {5, "m_01", 1, ""},
        {6, "m_01", 1, ""},
        {7, "m_01", 1, ""},
        {8, "m_01", 1, ""},
        {12, "m_01", 1, ""},
        {100, "m_01", 1, ""},
        {1, "m", 1, ""},
        {1, "", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtils::GetQuestName(c.type, c.requirement, c.quantity), c.expected)
            << c.type << " " << c.requirement << " " << c.quantity;
}

TEST(GameUtilsQuestName, ContainTranslateTextIgnoresArguments) {
    engine::Runtime rt;
    EXPECT_TRUE(GameUtils::ContainTranslateText("name_quest_collect", {"2", "Wood"}));
    EXPECT_FALSE(GameUtils::ContainTranslateText("name_quest_nothing", {"2"}));
    EXPECT_EQ(GameUtils::GetTranslateText("name_quest_nothing", {"2"}), "name_quest_nothing");
}

}  // namespace
}  // namespace isle::frame
