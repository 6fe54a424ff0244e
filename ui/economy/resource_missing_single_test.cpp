// The single missing-item popup: the price from the item's row, the shop when gems are short, a buy that
// counts as crafting and saves, and an item that has no gem value.
#include "ui/economy/resource_missing_single.h"

#include "data/wrappers/data_wrapper_quest.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Same recording approach as the other popup's fixture, but with a panel built in code and a
// single price of 1.2 gems; m_free has no price at all.
struct MissingSingleTest : testing::UiFixture {
    ResourceMissingSingle* popup = nullptr;
    MissingSingleTest() {
        tables->assets["Config/ConfigMaterials"] = R"([{"id":"m_12","gemPerOne":1.2},{"id":"m_free"}])";
        Start();
        data::DataLinks::Get().SaveData = [this](bool) { calls.push_back("save"); };
        ResourceMissingLinks::Get().FindSource = [this](const std::string& id) { calls.push_back("find " + id); };
        PanelLinks::Get().ShopPanelShow = Rec("gem shop");
        BuildHud();
        Frames(0.1f);
        // Registers the builder before Instance() asks for the popup.
        ResourceMissingSingle::AssignPrefab(&ResourceMissingSingle::BuildTemplate);
        popup = ResourceMissingSingle::Instance();
        bus.lines.clear();
        Take();
    }
    int Gems() { return data::DataWrapperItem::Gem(); }
    void SetGems(int n) { data::DataWrapperItem::RemoveItem("ss_001", Gems()); data::DataWrapperItem::AddItem("ss_001", n); }
};

TEST_F(MissingSingleTest, TwoUnitsAtOnePointTwoCostThreeAndShortGemsGoToTheShopFirst) {
    int bought = 0;
    // 1.2 × 2 = 2.4 is charged as 3. Rounding down or to the nearest would give 2 and let this
    // balance pay.
    SetGems(2);
    popup->Show("m_12", 2, [&] { ++bought; });
    EXPECT_EQ(popup->textPrice->text, "3");
    EXPECT_EQ(popup->textAmount->text, "x2");
    popup->OnClickBuy();
    EXPECT_EQ(Take(), std::vector<std::string>{"gem shop"});
    popup->OnClickBuy();  // within 0.5 s: ignored
    EXPECT_TRUE(Take().empty());
    Frames(0.6f);
    // Exactly the price, so the purchase must go through and leave 0.
    SetGems(3);
    popup->OnClickBuy();
    // hasClick stops this second press; otherwise, with 0 gems left, it would go on to the shop.
    popup->OnClickBuy();
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_12"), 2);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Count("save"), 1u);
    EXPECT_EQ(data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, "m_12")->count, 2);
    // Two units make one message carrying the amount, not two messages.
    EXPECT_EQ(std::count(bus.lines.begin(), bus.lines.end(), "OnStartCrafting m_12 2"), 1);
    Frames(0.6f);
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(MissingSingleTest, AnItemWithoutAGemValueIsNotSoldAndNothingMissingClosesThePopup) {
    SetGems(50);
    popup->Show("m_free", 4, {});
    EXPECT_EQ(popup->textPrice->text, "");
    // The price is 0, so the press returns before gems are compared and the popup stays open for
    // Find.
    popup->OnClickBuy();
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_free"), 0);
    EXPECT_TRUE(popup->IsOpen());
    // Zero missing hides without an animation, which is why no frames run before the check.
    popup->Show("m_12", 0, {});
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(MissingSingleTest, FindLooksForTheItemAndCloses) {
    popup->Show("m_12", 1, {});
    popup->OnClickFind();
    // Lets the closing animation finish, as IsOpen() stays true until then.
    Frames(0.6f);
    EXPECT_EQ(Take(), std::vector<std::string>{"find m_12"});
    EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace isle::ui
