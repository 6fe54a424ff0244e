/*
 * Drives the animal and tree tabs through the shop panel itself, on small config tables and with
 * the outside calls logged. The player stands at level 3 and each table row serves a case: the cow
 * can be bought and has a later limit step, the pig is locked, the goat has no room yet, the swan
 * costs gems. The tests go from a quest's find to the hand on a card, then through locks and
 * limits, the tab badges, and where a tap leads.
 */
#include "panels/construction/animal_tree_tabs.h"

#include "frame/game_utils.h"
#include "panels/construction/construction_fixture.h"
#include "quests/quest_element.h"
#include "ui/hud/hud_seams.h"

namespace isle::panels {
namespace {
using frame::GameUtils;

struct LivingTabs : testing::ConstructionFixture {
    LivingTabs() {
        // The tables are replaced in the constructor because gtest runs it before SetUp, so the
        // fixture's own setup already finds these rows.
        auto& a = tables->assets;
        // The player is at level 3.
        a["Config/ConfigAnimals"] = R"([
            {"id":"a_cow","unlockLevel":1,"cost":{"id":"ss_003","count":"20"},"levelLimits":[{"level":1,"limit":2},{"level":6,"limit":4}]},
            {"id":"a_pig","unlockLevel":4,"cost":{"id":"ss_003","count":"5"},"levelLimits":[{"level":1,"limit":2}]},
            {"id":"a_goat","unlockLevel":1,"cost":{"id":"ss_003","count":"5"},"levelLimits":[{"level":5,"limit":1}]},
            {"id":"a_swan","unlockLevel":1,"cost":{"id":"ss_001","count":"3"},"levelLimits":[{"level":1,"limit":1}]}])";
        // The later unlock is listed first on purpose: the order test would prove nothing on a
        // table that is already sorted.
        a["Config/ConfigTrees"] = R"([{"id":"tr_9","level":1,"unlockLevel":9,"cost":5,"levelLimits":[{"level":1,"limit":3}]},
            {"id":"tr_1","level":1,"unlockLevel":2,"cost":15,"levelLimits":[{"level":1,"limit":3}]}])";
        a["Config/ConfigQuests_0"] = R"([{"id":"q_cow","mapId":0,"type":2,"requirement":[{"id":"a_cow","count":"1"}]}])";
    }
    void SetUp() override {
        ConstructionFixture::SetUp();
        ui::PanelLinks::Get().ShopCoinPanelShow = [this] { calls.push_back("ShopCoinPanel.Show"); };
    }
    BuildingUI* Ui() { return BuildingUI::Instance(); }
    TabAnimal* Animals() { return Ui()->TabOf<TabAnimal>(NotiController::Animal); }
    TabTree* Trees() { return Ui()->TabOf<TabTree>(NotiController::Tree); }
    bool Badge(int tab) { return Ui()->uiGroups[tab].noti->activeSelf(); }
};

TEST_F(LivingTabs, AnAnimalQuestsFindOpensTheShopOnTheAnimalTabWithTheHandOnItsAnimal) {
    // The quest list's entry, through the wiring of the quests, the HUD and the shop.
    auto state = std::make_shared<data::QuestState>(*data::ConfigWrapperQuest::GetQuestData("q_cow"));
    map->questStates.push_back(state);
    auto* entry = quests::QuestElement::BuildTemplate(uiRoot)->GetComponent<quests::QuestElement>();
    entry->Init(state, {});
    entry->OnClickFind(true);
    // The shop's opening tweens last 0.5 seconds, so 0.6 sees them through.
    Frames(0.6f);
    ASSERT_TRUE(Ui()->IsOpen());
    EXPECT_TRUE(Ui()->uiGroups[NotiController::Animal].tab->activeSelf());
    ASSERT_TRUE(Animals()->handTut);
    EXPECT_TRUE(Animals()->handTut->activeInHierarchy());
    EXPECT_EQ(Animals()->handTut->parent(), &Animals()->Row("a_cow")->gameObject());
}

TEST_F(LivingTabs, RowsCanBuyOnlyWhenUnlockedAndUnderTheLimit) {
    Ui()->Show(NotiController::Animal);
    // quantity is the count over the limit at level 3; label is the level text on the lock cover,
    // which is filled in for buyable rows too.
    struct Case {
        const char* id;
        bool canBuy;
        std::string quantity, label;
    } animals[] = {
        {"a_cow", true, "0/2", GameUtils::GetTranslateText("Level_", {"6"})},    // the next limit step
        {"a_pig", false, "0/2", GameUtils::GetTranslateText("Level_", {"4"})},   // below its unlock level
        {"a_goat", false, "0/0", GameUtils::GetTranslateText("Level_", {"5"})},  // no room at this level
    };
    for (auto& c : animals) {
        SCOPED_TRACE(c.id);
        AnimalElement* row = Animals()->Row(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->canBuy, c.canBuy);
        EXPECT_EQ(row->bgUnlock->activeSelf(), c.canBuy);
        EXPECT_EQ(row->lockPanel->activeSelf(), !c.canBuy);
        EXPECT_EQ(row->textQuantity->text, c.quantity);
        EXPECT_EQ(row->required->text, c.label);
    }
    EXPECT_EQ(Animals()->elements.front().first, "a_cow") << "table order";
    Ui()->Tab(NotiController::Tree);
    ASSERT_EQ(Trees()->elements.size(), 2u);
    EXPECT_EQ(Trees()->elements.front().first, "tr_1") << "unlock order";
    // The player's level 3 is past tr_1's unlock level of 2 and short of tr_9's 9.
    EXPECT_TRUE(Trees()->Row("tr_1")->canBuy);
    EXPECT_FALSE(Trees()->Row("tr_9")->canBuy);
    EXPECT_EQ(Trees()->Row("tr_9")->required->text, GameUtils::GetTranslateText("Level_", {"9"}));
}

TEST_F(LivingTabs, TheBadgesFollowTheRowsAsTheirTabsLastCountedThem) {
    Ui()->Show(NotiController::Building);
    EXPECT_FALSE(Badge(NotiController::Animal)) << "a tab never shown has no rows";
    EXPECT_FALSE(Badge(NotiController::Tree));
    // Enabling the tab builds and counts its rows but leaves the badge alone; the Show that
    // follows copies the result to it.
    Ui()->Tab(NotiController::Tree);
    Ui()->Show(NotiController::Building);
    EXPECT_TRUE(Badge(NotiController::Tree));
    EXPECT_FALSE(Badge(NotiController::Animal));
    data::DataWrapperInfo::SetLevel(1);  // below tr_1
    // The tree tab was off, so this Show enables it again and recounts at level 1 before it reads
    // the badge: tr_1 needs level 2, so nothing can be bought.
    Ui()->Show(NotiController::Tree);
    EXPECT_FALSE(Badge(NotiController::Tree));
}

TEST_F(LivingTabs, ATapBuysOnlyWhatCanBeBoughtAndSendsTheShortToTheRightShop) {
    // The coin cases sit on both sides of the price: 19 against 20 for the cow and 14 against 15
    // for the tree lead to the shop, while the exact amount starts a placement.
    struct Case {
        int tab;
        const char* id;
        int coins, gems;
        const char* shop;  // null: none
        bool closes;
    } cases[] = {
        {NotiController::Animal, "a_pig", 100, 100, nullptr, false},  // locked
        {NotiController::Animal, "a_goat", 100, 100, nullptr, false},  // at the limit
        {NotiController::Animal, "a_cow", 19, 100, "ShopCoinPanel.Show", true},
        {NotiController::Animal, "a_swan", 100, 2, "ShopPanel.Show", true},  // gem-priced: the gem shop
        {NotiController::Animal, "a_cow", 20, 0, nullptr, true},            // placement starts
        {NotiController::Tree, "tr_9", 100, 0, nullptr, false},             // locked
        {NotiController::Tree, "tr_1", 14, 0, "ShopCoinPanel.Show", true},
        {NotiController::Tree, "tr_1", 15, 0, nullptr, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id + std::string(" ") + std::to_string(c.coins));
        Own("ss_003", c.coins);
        Own("ss_001", c.gems);
        Ui()->Show(c.tab);
        Take();
        engine::Button* button = c.tab == NotiController::Animal ? Animals()->Row(c.id)->button.get()
                                                                 : Trees()->Row(c.id)->button.get();
        // The click event is fired directly, so what stops a locked row here is the canBuy check
        // in its OnClick.
        button->onClick.Invoke();
        Frames(0.6f);
        // The closing tween takes 0.5 seconds, so after 0.6 a shop that was told to close is
        // really off.
        EXPECT_EQ(Ui()->IsOpen(), !c.closes);
        EXPECT_EQ(Starting("Shop"), c.shop ? std::vector<std::string>{c.shop} : std::vector<std::string>{});
        EXPECT_EQ(Owned("ss_003"), c.coins) << "nothing is taken before a placement is confirmed";
        EXPECT_EQ(Owned("ss_001"), c.gems);
    }
}

}  // namespace
}  // namespace isle::panels
