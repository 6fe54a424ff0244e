/*
 * Checks the shortage popup on its own: the order board is replaced by links that write their
 * calls to a shared list. A test sets the inventory, opens the popup for one fixed order, empties
 * the list with Take, presses a control and compares the calls and amounts that follow. Take has
 * to come after Init, or the opening's own calls would be compared too.
 */
#include "panels/trade/not_enough_resource_popup.h"

#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct MissingPopup : testing::PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        auto& board = PanelOrderBoardLinks::Get();
        board.UpdatePopupInfo = [this] { calls.push_back("OrderBoard.UpdatePopupInfo"); };
        board.Close = [this](bool hud) { calls.push_back(hud ? "OrderBoard.Close hud" : "OrderBoard.Close"); };
    }
    NotEnoughResourcePopup* Ui() { return NotEnoughResourcePopup::Instance(); }
    std::vector<data::CountObject> order{{"m_02", 2}, {"m_01", 3}, {"m_novalue", 1}};
};

TEST_F(MissingPopup, ShowsARowPerShortLineWithOnePriceForThemAll) {
    Own("m_02", 2);
    Ui()->Init(order);
    EXPECT_FALSE(Shown(Ui()->requirements[0]));
    EXPECT_EQ(Ui()->requirements[1]->textQuantity->text, "3");
    EXPECT_EQ(Ui()->requirements[1]->icon->spriteKey(), "Icons/m_01.png");
    EXPECT_TRUE(Shown(Ui()->requirements[2]));
    EXPECT_EQ(Ui()->textGem->text, "2");  // ceil(0.5 x 3), the valueless line free
}

TEST_F(MissingPopup, BuyingChargesTheShownPriceAddsWhatIsStillMissingAndDeliversTheOrder) {
    Own("ss_001", 2);
    Own("m_02", 1);
    // The price is fixed here at 2 + 2 = 4. By the time of the press only 2 m_01 are missing, yet
    // 4 gems are still spent, and the message carries the line's full 3.
    Ui()->Init(order);  // 1 m_02 (2 gems) and 3 m_01 (2 gems) short
    Own("ss_001", 4);
    Own("m_02", 2);
    Own("m_01", 1);  // the inventory rose meanwhile
    Ui()->textGem->text = "0";  // a label is not a price
    Take();
    Ui()->OnClickBuy();
    EXPECT_EQ(Owned("ss_001"), 0);
    EXPECT_EQ(Owned("m_01"), 3);
    EXPECT_EQ(Owned("m_02"), 2);
    EXPECT_EQ(Owned("m_novalue"), 1);
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "m_01"), 1);
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "m_02"), 0);
    auto c = Take();
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    EXPECT_LT(at("spend gem 4 buy_item_order_board"), at("OnStartCrafting m_01 3"));
    EXPECT_EQ(std::count(c.begin(), c.end(), "OnStartCrafting m_02 2"), 0);
    EXPECT_LT(at("OnStartCrafting m_01 3"), at("OnStartCrafting m_novalue 1"));
    EXPECT_LT(at("OnStartCrafting m_novalue 1"), at("OrderBoard.UpdatePopupInfo"));
    EXPECT_LT(at("OrderBoard.UpdatePopupInfo"), at("save map"));
    EXPECT_LT(at("save map"), at("sfx use_gem"));
    Frames(1);
    EXPECT_FALSE(Ui()->IsOpen());
}

// With none of the goods owned the price is 4 + 2 = 6, so 1 gem falls short and stays unspent.
TEST_F(MissingPopup, TooFewGemsTakeTheShortagePathAndBuyNothing) {
    Own("ss_001", 1);
    Ui()->Init(order);
    Take();
    Ui()->OnClickBuy();
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "buy_item");
    EXPECT_EQ(Take(), (std::vector<std::string>{"OrderBoard.Close", "GemShop", "sfx popup_disappear"}));
    EXPECT_EQ(Owned("m_01"), 0);
    EXPECT_EQ(Owned("ss_001"), 1);
}

// The order of calls matters: the source is looked up before the popup and the board close.
TEST_F(MissingPopup, ARowsFindGoesToTheSourceAndClosesTheBoardWithoutTheHud) {
    Ui()->Init(order);
    Take();
    Ui()->requirements[0]->Find();
    EXPECT_EQ(Take(), (std::vector<std::string>{"FindSource m_02 open", "sfx popup_disappear", "OrderBoard.Close"}));
}

}  // namespace
}  // namespace isle::panels
