// Test kit of the order board: the panel fixture with two materials, two tiers and the chest rows, the
// board's template, and its bus messages recorded.
#pragma once
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "panels/panel_fixture.h"
#include "panels/trade/not_enough_resource_popup.h"
#include "panels/trade/order_board_ui.h"

namespace isle::panels::testing {

// Orders made with Place need no random draw, so a test knows which lines the board holds.
struct OrderBoardFixture : PanelFixture {
    OrderBoardFixture() {
        auto& a = tables->assets;
        // The fractional values exercise rounding: one m_01 at 2.7 coins counts as 2, and three
        // count as 8.
        a["Config/ConfigMaterials"] = R"([
            {"id":"m_01","gemPerOne":0.5,"toExp":1,"coinPerOne":2.7},
            {"id":"m_02","gemPerOne":2,"toExp":3,"coinPerOne":4}])";
        a["Config/ConfigOrdersBoard"] = R"({"listItem":["m_01","m_02"],"orderBoardDatas":[
            {"level":1,"slots":3,"gemPerOrderRange":[1,4],"minItem":1,"maxItem":2,"gemPerGoldenOrder":5,"energyPerGoldenOrder":20},
            {"level":6,"slots":4,"gemPerOrderRange":[1,4],"minItem":1,"maxItem":2,"gemPerGoldenOrder":5,"energyPerGoldenOrder":20}]})";
        a["Config/ConfigOrderRewards"] = R"([
            {"id":"os_0_5","rewards":[{"id":"m_01","count":"3"}]},
            {"id":"os_0_10","rewards":[{"id":"m_02","count":"1"}]},
            {"id":"os_0_15","rewards":[{"id":"ss_001","count":"9"}]}])";
    }
    void SetUp() override {
        PanelFixture::SetUp();
        // A fixed clock makes waits and renewals exact.
        now = 1'700'000'000;
        auto& board = PanelOrderBoardLinks::Get();
        board.UpdatePopupInfo = [] { OrderBoardUI::Existing()->UpdatePopupInfo(); };
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        using T = frame::QenMessageType;
        for (T t : {T::OnCompleteOrder, T::OnEarnScoreRanking, T::OnReceiveItem}) mm->AddSubscriber(t, this);
        // With this tutorial done the detail shows its refresh button, and the double reward can
        // be offered.
        data::DataWrapperTutorialDialog::CompleteTutorial(ORDER_REFRESH_TUTORIAL);
    }
    // A board drawn now with these orders (one line list each).
    std::shared_ptr<data::OrderSourceState> Place(std::vector<std::vector<data::CountObject>> orders, int drawnAgo = 0) {
        // Draws a source first so that one exists, then sets its times and appends the given
        // orders.
        data::DataWrapperOrder::RenewOrderSource("os_0");
        auto s = Source();
        s->initTimeStamp = static_cast<int>(now) - drawnAgo;
        // Show renews a source once the clock is past this time, so a drawnAgo above 64800 makes
        // the next opening draw a new board.
        s->timeCompleted = s->initTimeStamp + 64800;
        for (size_t i = 0; i < orders.size(); ++i) s->orders.emplace_back("o" + std::to_string(i), orders[i], static_cast<int>(i));
        return s;
    }
    std::shared_ptr<data::OrderSourceState> Source() { return data::DataWrapperOrder::GetOrderSource("os_0"); }
    OrderBoardUI* Open() {
        // The opening animation takes 0.5 seconds, so 0.6 leaves the board at full size.
        OrderBoardUI::ShowStatic();
        Frames(0.6f);
        return OrderBoardUI::Existing();
    }
    OrderBoardUI* Ui() { return OrderBoardUI::Existing(); }
    // Give, then the fill and the card's animation.
    void Give() {
        Ui()->OnClickGive();
        // The fill takes 2 seconds and the card's animation at most 0.75 + 0.5 + 0.4 = 1.65, so 4
        // covers both.
        Frames(4);
    }
    // Gives n orders of a single line, one m_01 each.
    std::vector<std::vector<data::CountObject>> Simple(int n) { return std::vector<std::vector<data::CountObject>>(n, {data::CountObject("m_01", 1)}); }
};

}  // namespace isle::panels::testing
