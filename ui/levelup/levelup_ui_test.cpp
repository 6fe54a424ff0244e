// The level-up popup: the staggered appearance, the two-second guard, the grant of each level once, on
// the tap or on a pause, and the dialog that steps aside.
#include "ui/levelup/levelup_ui.h"

#include <set>

#include "engine/input.h"
#include "engine/sprite_catalog.h"
#include "frame/game_utils.h"
#include "frame/sprites/sprite_controller.h"
#include "ui/ui_parts.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Sets up one popup on small config tables that the tests pick from by level: 2 and 3 pay rewards,
// 3 and 5 unlock things, 4 does neither. The ss_001 reward lands in Gem(), which the tests read to
// see what was granted.
struct LevelupTest : testing::UiFixture {
    LevelupUI* popup = nullptr;

    LevelupTest() {
        auto& a = tables->assets;
        a["Config/ConfigLevels"] = R"([{"level":1,"expNeed":10},
            {"level":2,"expNeed":10,"rewards":[{"id":"ss_001","count":"5"}]},
            {"level":3,"expNeed":10,"rewards":[{"id":"ss_001","count":"3"},{"id":"ss_002","count":"20"},{"id":"m_01","count":"1"}]},
            {"level":4,"expNeed":10},{"level":5,"expNeed":10}])";
        // Seven buildings unlock at level 5, one more than MAX_UNLOCKS. At level 3 b_b has two
        // entries and b_hidden is marked unbuildable, so b_a and b_b are left.
        a["Config/ConfigBuildings"] = R"([{"id":"b_a","level":1,"unlockLevel":3},{"id":"b_b","level":1,"unlockLevel":3},
            {"id":"b_b","level":2,"unlockLevel":3},{"id":"b_hidden","level":1,"unlockLevel":3,"buildable":false},
            {"id":"b_1","level":1,"unlockLevel":5},{"id":"b_2","level":1,"unlockLevel":5},{"id":"b_3","level":1,"unlockLevel":5},
            {"id":"b_4","level":1,"unlockLevel":5},{"id":"b_5","level":1,"unlockLevel":5},{"id":"b_6","level":1,"unlockLevel":5},
            {"id":"b_7","level":1,"unlockLevel":5}])";
        a["Config/ConfigTools"] = R"([{"id":"t_01","unlockLevel":3}])";
        a[frame::SpriteController::DUPLICATE_TABLE] = "[]";
        Start();
        // A container with the sprite loader beside the bus, so icons arrive.
        engine::GameObject::Destroy(&frame::ManagerContainer::Instance()->gameObject());
        Frame();
        auto* c = engine::GameObject::Create("Managers")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{std::make_shared<frame::MessageManager>(), std::make_shared<frame::SpriteController>()}}};
        Frames(0.1f);
        auto& catalog = rt.Get<engine::SpriteCatalog>();
        // A building's icon is its id, an x and its level: b_b at level 2 needs b_bx2. The level 5
        // buildings get no icon, as their test counts active elements and does not wait for them
        // to appear.
        for (const char* id : {"ss_001", "ss_002", "m_01", "b_ax1", "b_bx2", "t_01"}) catalog.Add(std::string("Icons/") + id + ".png");
        data::DataLinks::Get().SaveData = [this](bool) { calls.push_back("save"); };
        LevelupUI::AssignPrefab(&LevelupUI::BuildTemplate);
        popup = LevelupUI::Instance();
    }

    engine::GameObject& Panel(const char* name) { return *engine::FindBelow(popup->gameObject(), std::string("popup/") + name); }
    std::vector<engine::GameObject*> Shown(const char* panel) {
        std::vector<engine::GameObject*> out;
        auto& p = Panel(panel);
        for (size_t i = 0; i < p.childCount(); ++i)
            if (p.GetChild(i)->activeSelf()) out.push_back(p.GetChild(i));
        return out;
    }
    // The message carries no level, so the data must hold the new one before it is sent.
    void LevelUp(int level) {
        data::DataWrapperInfo::SetLevel(level);
        Send(frame::Message(frame::QenMessageType::OnLevelUp));
    }
    // Press and release fall in separate frames, so the popup's Update gets to see both; a tap
    // thus costs two frames of test time.
    void Tap() {
        engine::Input::Current().Press({10, 10});
        Frame();
        engine::Input::Current().Release({10, 10});
        Frame();
    }
};

// The waits run on across the three panels: three rewards at 1.00, 1.08 and 1.16 s, two buildings
// at 1.24 and 1.32, the tool at 1.40.
TEST_F(LevelupTest, RewardsThenBuildingsThenToolsAppearEightyMillisecondsApart) {
    LevelUp(3);
    std::vector<engine::GameObject*> order;
    for (auto* panel : {"rewardPanel", "unlockPanel", "unlockItemPanel"})
        for (auto* e : Shown(panel)) order.push_back(e);
    ASSERT_EQ(order.size(), 6u);  // the unbuildable building and b_b's first level are left out
    EXPECT_EQ(FindPart<engine::Text>(*Shown("unlockPanel")[1], "textName")->text, frame::GameUtils::GetTranslateText("name_b_b"));
    std::vector<float> appeared(order.size(), -1);
    for (float t = DT; t < 2.0f; t += DT) {
        Frame();
        for (size_t i = 0; i < order.size(); ++i)
            if (appeared[i] < 0 && order[i]->transform().localScale.x > 0) appeared[i] = t;
    }
    // Each element shows a few frames after its wait ends (icon, tween, frame), the same lag for all.
    EXPECT_NEAR(appeared[0], 1.0f, 3 * DT);
    // Neighbours share the same lag, so it cancels out in the difference and one frame of
    // tolerance is enough.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NEAR(appeared[i] - appeared[i - 1], 0.08f, DT) << i;
}

TEST_F(LevelupTest, OnlySixUnlocksOfAKindShow) {
    LevelUp(5);
    EXPECT_EQ(Shown("unlockPanel").size(), 6u);
    EXPECT_TRUE(Shown("rewardPanel").empty());
    LevelUp(3);  // refilled in place: the surplus elements go
    EXPECT_EQ(Shown("unlockPanel").size(), 2u);
    EXPECT_EQ(Shown("rewardPanel").size(), 3u);
}

TEST_F(LevelupTest, TapsCloseOnlyAfterTwoSecondsAtFullScaleAndGrantOnce) {
    bool closed = false;
    LevelUp(3);
    popup->SubscribeOnClose([&] { closed = true; });
    // The first tap lands short of CLOSABLE_AFTER. The 0.6 s after it go past that limit, so the
    // second refusal comes from the panel's scale alone.
    Frames(1.5f);
    Tap();
    EXPECT_TRUE(popup->IsOpen());
    Frames(0.6f);
    engine::FindBelow(popup->gameObject(), "popup")->transform().localScale = {0.9f, 0.9f, 1};
    Tap();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(data::DataWrapperItem::Gem(), 0);
    engine::FindBelow(popup->gameObject(), "popup")->transform().localScale = {1, 1, 1};
    Tap();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 3);
    EXPECT_EQ(data::DataWrapperItem::GetItem("ss_002"), 20);
    std::set<std::string> flying;
    for (auto* icon : Icons()) flying.insert(icon->itemId);
    EXPECT_EQ(flying, (std::set<std::string>{"ss_001", "ss_002", "m_01"}));
    EXPECT_EQ(Count("save"), 1u);
    // Lands within CLOSE_SECONDS, while the popup is still up; the 0.6 s that follow outlast the
    // close.
    Tap();  // closing: nothing more
    Frames(0.6f);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(closed);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 3);
}

TEST_F(LevelupTest, EveryLevelReachedBeforeTheCloseIsGrantedOnce) {
    LevelUp(2);
    Frames(1);
    LevelUp(3);
    // Counted from the second level-up, so the guard is over whether or not showing level 3
    // restarts it.
    Frames(2.1f);
    Tap();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 5 + 3);
    Frames(1);
    // Level 4 pays nothing, so a total still at 8 shows that levels 2 and 3 have left the pending
    // list.
    LevelUp(4);
    Frames(2.1f);
    Tap();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 8);
}

TEST_F(LevelupTest, APauseGrantsWhatTheTapHasNotAndTheTapThenGrantsNothing) {
    LevelUp(3);
    Frames(0.5f);
    // At 0.5 s a tap would still be refused, but the pause grants and saves at once. The second
    // pause finds nothing pending, and the later tap closes without another save.
    popup->OnApplicationPause(true);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 3);
    EXPECT_EQ(Count("save"), 1u);
    popup->OnApplicationPause(true);
    Frames(2);
    Tap();
    Frames(0.6f);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(data::DataWrapperItem::Gem(), 3);
    EXPECT_EQ(Count("save"), 1u);
}

TEST_F(LevelupTest, ADialogOnScreenStepsAsideAndReturnsInsteadOfTheQueue) {
    auto* dialog = engine::GameObject::Create("DialogPopup", root);
    // A plain object is enough here, since the test reads just its active flag: off while the
    // popup shows, on after the close.
    LevelupLinks::Get().DialogControllerPopup = [dialog] { return dialog; };
    LevelUp(2);
    EXPECT_FALSE(dialog->activeSelf());
    Frames(2.1f);
    Tap();
    Frames(0.6f);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(dialog->activeSelf());
}

}  // namespace
}  // namespace isle::ui
