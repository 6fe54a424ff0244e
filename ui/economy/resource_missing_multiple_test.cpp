// The multiple missing-item popup on its shipped template: the total rounded up once, the shop when gems
// are short, a buy that counts as crafting and saves, the close and find paths and what callers get.
#include "ui/economy/resource_missing_multiple.h"

#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "frame/player_pref_controller.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Runs the popup against recorded hooks: save, find, crafting close and gem shop only append to
// calls, so a test can compare which actions happened and in what order.
struct MissingMultipleTest : testing::UiFixture {
    ResourceMissingMultiple* popup = nullptr;
    MissingMultipleTest() {
        // m_free has no gemPerOne, the case behind the test for items without a gem value; 2.5
        // gives a total that is not whole.
        tables->assets["Config/ConfigMaterials"] = R"([{"id":"m_a","gemPerOne":2.5},{"id":"m_b","gemPerOne":1.0},{"id":"m_free"}])";
        Start();
        data::DataLinks::Get().SaveData = [this](bool) { calls.push_back("save"); };
        auto& links = ResourceMissingLinks::Get();
        links.FindSource = [this](const std::string& id) { calls.push_back("find " + id); };
        links.CraftingUIClose = Rec("CraftingUI.Close");
        PanelLinks::Get().ShopPanelShow = Rec("gem shop");
        BuildHud();
        Frames(0.1f);
        popup = ShippedPopup<ResourceMissingMultiple>(ResourceMissingMultiple::TEMPLATE_KEY);
        // Drops the bus lines and calls that setup produced, so the exact list comparisons hold
        // only what a test did itself.
        bus.lines.clear();
        Take();
    }
    void SetGems(int n) {
        // Empties the balance before adding, so the result is exactly n whatever was there.
        data::DataWrapperItem::RemoveItem("ss_001", data::DataWrapperItem::Gem());
        data::DataWrapperItem::AddItem("ss_001", n);
    }
    // 2.5 x 3 + 1.0 x 2 = 9.5 gems
    void Open(std::function<void()> onBuy = {}, std::function<void()> onClose = {}) {
        popup->Init({{"m_a", 3}, {"m_b", 2}}, std::move(onBuy), Rec("appear"), std::move(onClose));
    }
    std::vector<bool> RowsShown() {
        std::vector<bool> out;
        for (auto& e : popup->elements) out.push_back(e->gameObject().activeSelf());
        return out;
    }
};

TEST_F(MissingMultipleTest, NineAndAHalfGemsAreShortWithNineAndChargeTenWithTen) {
    int bought = 0, closed = 0;
    // One below the rounded price of 10. Rounding 9.5 down would let these 9 gems pay.
    SetGems(9);
    Open([&] { ++bought; }, [&] { ++closed; });
    EXPECT_EQ(popup->textGem->text, "10");
    // Two items use the first two of four rows; spare rows are switched off, not removed.
    EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(popup->elements[1]->textAmount->text, "x2");
    EXPECT_EQ(Take(), std::vector<std::string>{"appear"});

    popup->OnClickBuy();
    EXPECT_EQ(Take(), std::vector<std::string>{"gem shop"});
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "buy_item");
    popup->OnClickBuy();  // within 0.5 s: ignored
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(data::DataWrapperItem::Gem(), 9);

    // Passes the 0.5 s gate; a balance equal to the price is then enough to buy.
    Frames(0.6f);
    SetGems(10);
    popup->OnClickBuy();
    popup->OnClickBuy();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 0);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_a"), 3);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_b"), 2);
    // The achievement grows by the amount bought, 3, not by one per purchase.
    EXPECT_EQ(data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, "m_a")->count, 3);
    EXPECT_EQ(std::count(bus.lines.begin(), bus.lines.end(), "OnStartCrafting m_b 2"), 1);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Take(), std::vector<std::string>{"save"});
    Frames(0.6f);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(closed, 0);  // a purchase is not a close
}

TEST_F(MissingMultipleTest, CloseRunsItsCallbackBeforeTheAnimationEnds) {
    int closed = 0;
    Open({}, [&] { ++closed; });
    Frames(0.6f);
    popup->OnClickClose();
    EXPECT_EQ(closed, 1);
    // The close callback has already run here, so a caller that asks IsShown() inside it still
    // gets true.
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(ResourceMissingMultiple::IsShown());
    Frames(0.6f);
    EXPECT_FALSE(ResourceMissingMultiple::IsShown());
}

TEST_F(MissingMultipleTest, FindOnARowLooksForItsItemDropsTheHintAndClosesBothPopups) {
    // Set before Open(), because the hint must already exist when Open() returns.
    popup->passiveTutTemplate = "TextNotiProp";
    Open();
    auto* find = popup->elements[0]->btnFind.get();
    ASSERT_TRUE(popup->passiveTutObject);
    EXPECT_EQ(popup->passiveTutObject->parent(), find);
    Take();
    // The hint sits on the first row, yet finding from the second row completes it too.
    popup->elements[1]->btnFind->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Take(), (std::vector<std::string>{"find m_b", "CraftingUI.Close"}));
    EXPECT_TRUE(data::DataWrapperTutorialDialog::IsPassiveTutorialCompleted(ResourceMissingMultiple::FIND_HINT));
    Frames(0.6f);
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(MissingMultipleTest, ItemsWithoutAGemValueAreNotHandedOutAndTooManyItemsAreReported) {
    SetGems(50);
    // The total is 2.5 and 50 gems would cover it, so the refusal comes from m_free alone and
    // nothing is charged for m_a either.
    popup->Init({{"m_a", 1}, {"m_free", 4}}, Rec("bought"), {}, {});
    popup->OnClickBuy();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 50);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_free"), 0);
    EXPECT_EQ(Count("bought"), 0u);
    EXPECT_TRUE(popup->IsOpen());

    engine::LogCapture log;
    // Five entries for four rows. Merged by id they would need only two, so the error depends on
    // entries being counted one by one.
    popup->Init({{"m_a", 1}, {"m_a", 1}, {"m_a", 1}, {"m_a", 1}, {"m_b", 1}}, {}, {}, {});
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace isle::ui
