/*
 * Drives the fish stall through its popup, rows and bubbles on simulated frames, and checks item
 * counts, shown texts and recorded calls. Each test sets what is owned or received, opens the
 * stall and then calls handlers directly or presses through the engine's input. Setup has to come
 * before the stall opens or a tab is shown again, because lists and page counts are refreshed at
 * those moments. Waits are chosen around the timings under test, so changing a delay in the panel
 * can mean changing them too.
 */
#include "panels/fishing/fish_stall_ui.h"

#include "data/wrappers/data_wrapper_quest.h"
#include "engine/input.h"
#include "frame/game_utils.h"
#include "panels/fishing/fish_collection.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

// The tables are set in the constructor, which runs before SetUp. The three fish cover the sort
// cases: f_a has no unlockLevel, f_c has 1 and f_b has 2, while the table lists f_b before f_c.
// f_a and f_c, both worth 4 energy, are the two fish of page 4, whose gift is the fish_4 entry.
struct FishStall : testing::PanelFixture {
    FishStall() {
        auto& a = tables->assets;
        a["Config/ConfigMaterials"] = R"([{"id":"m_01","gemPerOne":0.5},
            {"id":"f_a","energyPerOne":4},{"id":"f_b","energyPerOne":2,"unlockLevel":2},
            {"id":"f_c","energyPerOne":4,"unlockLevel":1}])";
        a["Config/ConfigFishCollectionReward"] = R"([{"id":"fish_4","rewards":[{"id":"ss_001","count":"5"}]}])";
    }
    void SetUp() override {
        PanelFixture::SetUp();
    }
    FishStallUI* Ui() { return FishStallUI::Instance(); }
    TabSellFishStall* Sale() { return Ui()->inventoryUIGroups[0].tab->GetComponent<TabSellFishStall>(); }
    InfoFishStall* Info() { return Ui()->infoFishStall.get(); }
    std::vector<std::string> ShownRows() {
        std::vector<std::string> out;
        for (auto& e : Sale()->elements)
            if (e->gameObject().activeSelf()) out.push_back(e->Id);
        return out;
    }
    // Gives null for a fish with no visible row. The tests use the result unchecked, so ask only
    // for a fish that is owned and listed.
    FishStallElement* Row(const std::string& id) {
        for (auto& e : Sale()->elements)
            if (e->Id == id && e->gameObject().activeSelf()) return e.get();
        return nullptr;
    }
    // Passes true to search inactive children as well, since a page may be hidden when a test asks
    // for it.
    TabCollection* Page(int tier) {
        for (auto* p : Ui()->inventoryUIGroups[1].tab->GetComponentsInChildren<TabCollection>(true))
            if (p->level == tier) return p;
        return nullptr;
    }
    void Open() {
        Ui()->Show();
        Frames(0.6f);
    }
};

TEST_F(FishStall, OwnedFishAreListedByUnlockLevelAndNoFishHidesSellAll) {
    Open();
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_FALSE(Shown(Sale()->btnSellAll));
    Ui()->Close();
    Frames(0.6f);
    Own("f_a", 1);
    Own("f_b", 1);
    Own("f_c", 1);
    Open();
    // Table order would give f_a, f_b, f_c, so this result can come only from sorting by unlock
    // level, with a missing level placed first.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"f_a", "f_c", "f_b"}));
    EXPECT_TRUE(Shown(Sale()->btnSellAll));
    EXPECT_EQ(Row("f_b")->textLevel->text, "1");
}

TEST_F(FishStall, SellingAChosenQuantityPaysItsEnergyAndTheLastFishClosesTheBubble) {
    Own("f_a", 5);
    Open();
    Row("f_a")->ShowInfo();
    // Five steps up from 1 would reach 6; the cap holds at 5. Two steps down leave 3, which at 4
    // energy each makes the 12 shown and paid.
    for (int i = 0; i < 5; ++i) Info()->AddQuality();
    EXPECT_EQ(Info()->quality, 5);  // never past the owned count
    Info()->SubtractQuality();
    Info()->SubtractQuality();
    EXPECT_EQ(Info()->textEnergy->text, "12");
    Take();
    Info()->OnClickSell();
    EXPECT_EQ(Owned("ss_000"), 12);
    EXPECT_EQ(Owned("f_a"), 2);
    EXPECT_EQ(Info()->quality, 1);
    EXPECT_EQ(Row("f_a")->textAmount->text, "2");
    EXPECT_EQ(Starting("earn"), (std::vector<std::string>{"earn energy 12 Fish_Stall"}));
    EXPECT_TRUE(Has("LogRefillEnergy Fish_Stall"));
    // Two fish are left and the quantity is back at 1, so one step up makes this sale take the
    // last of them.
    Info()->AddQuality();
    Info()->OnClickSell();
    EXPECT_EQ(Owned("f_a"), 0);
    EXPECT_TRUE(ShownRows().empty());
    // The row is gone at once, but the bubble is given 0.4 s to close before it is checked.
    Frames(0.4f);
    EXPECT_FALSE(Shown(Info()->popup));
}

TEST_F(FishStall, HoldingSellsTheQuantityAtEightTenthsThenOneEveryTenth) {
    Own("f_a", 10);
    Open();
    Row("f_a")->ShowInfo();
    Info()->AddQuality();
    Info()->AddQuality();
    auto& input = engine::Input::Of(rt);
    // The handler is called directly below, so the pointer must also be put down in the input
    // state for the hold to look like a real one.
    input.Press({0, 0});
    Frames(DT);
    Info()->OnTouchExchange();
    std::vector<int> owned;
    // The samples fall at 0.75, 0.85, 0.95 and 1.05 s, midway between the sales due at 0.8, 0.9
    // and 1.0 s, so rounding to whole frames cannot change the counts.
    for (float t : {0.75f, 0.1f, 0.1f, 0.1f}) {
        Frames(t);
        owned.push_back(Owned("f_a"));
    }
    EXPECT_EQ(owned, (std::vector<int>{10, 7, 6, 5}));
    input.Release({0, 0});
    Take();
    Info()->OnReleaseExchange();
    // Long enough for about three more sales if the hold were still running; the count staying at
    // 5 shows that it stopped and that the release added no sale.
    Frames(0.3f);
    EXPECT_EQ(Owned("f_a"), 5);
    EXPECT_TRUE(Has("save map"));

    input.Press({0, 0});
    Frames(DT);
    Info()->OnTouchExchange();
    // Shorter than the 0.8 s hold, so the single sale has to come from the release.
    Frames(0.5f);
    input.Release({0, 0});
    Take();
    Info()->OnReleaseExchange();
    EXPECT_EQ(Owned("f_a"), 4);  // a short press sells once
    EXPECT_TRUE(Has("save map"));
}

TEST_F(FishStall, SellAllSkipsSoldOutRowsSellsTheRestAndSaves) {
    Own("f_a", 1);
    Own("f_c", 3);
    Open();
    Row("f_a")->ShowInfo();
    Info()->OnClickSell();
    Sale()->OnClickPopupSellAll();
    EXPECT_EQ(Sale()->popupSellAll->textEnergy->text, "12");
    Take();
    Sale()->popupSellAll->OnClickSellAll();
    // 4 from the f_a sold singly plus 3 x 4 from f_c. The popup's 12 covers f_c alone.
    EXPECT_EQ(Owned("ss_000"), 16);
    EXPECT_EQ(Owned("f_c"), 0);
    EXPECT_FALSE(Shown(Sale()->btnSellAll));
    EXPECT_TRUE(Has("save map"));
}

TEST_F(FishStall, APageCountsFishReceivedOnThisIslandAndPaysItsGiftOnce) {
    Own("f_a", 1);
    data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, "f_a")->count = 1;
    Open();
    Ui()->Tab(1);
    auto* page = Page(4);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->textQuantity->text, "1/2");
    Take();
    const std::string box = page->giftBox->Path();  // the page's press
    ASSERT_TRUE(engine::ClickButton(rt, box));
    EXPECT_EQ(Gift(), "");  // a preview only
    EXPECT_TRUE(Shown(page->popupGiftInfo));

    // Progress follows the ReceiveItem count, not the stock: f_c is never owned here, yet it
    // completes the page. The count is set behind the page's back, so the tabs are switched to
    // make it read again.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, "f_c")->count = 1;
    Ui()->Tab(0);
    Ui()->Tab(1);
    EXPECT_EQ(page->textQuantity->text, "2/2");
    const int gems = Owned("ss_001");
    ASSERT_TRUE(engine::ClickButton(rt, box));
    EXPECT_EQ(Gift(), "1 fish_collection_fish_4 Ingame ss_001x5");
    ClaimGift();
    page->OnClickGiftInfo(nullptr);  // the box is hidden by now; its handler pays once all the same
    EXPECT_EQ(Gift(), "");
    ClaimGift();
    EXPECT_EQ(Owned("ss_001"), gems + 5);
    EXPECT_FALSE(Shown(page->giftBox));

    // A fresh map state brings back both the 0/2 count and the gift box, so progress and the
    // claimed gift belong to the island's state.
    StateWrapperFixture::Open(std::make_shared<data::MapState>());
    Ui()->Tab(0);
    Ui()->Tab(1);
    EXPECT_EQ(page->textQuantity->text, "0/2");
    EXPECT_TRUE(Shown(page->giftBox));
}

TEST_F(FishStall, ACollectionCellOpensItsBubbleWhichATouchElsewhereCloses) {
    Open();
    Ui()->Tab(1);
    auto* cell = Page(4)->elements[0].get();
    auto* info = Ui()->infoFishCollection.get();
    ASSERT_TRUE(info);
    cell->ShowInfo();
    Frames(0.3f);
    EXPECT_TRUE(Shown(info->popup));
    EXPECT_EQ(info->id, "f_a");
    EXPECT_EQ(info->nameText->text, frame::GameUtils::GetTranslateText("name_f_a"));
    EXPECT_EQ(info->description->text, frame::GameUtils::GetTranslateText("des_f_a"));
    EXPECT_FLOAT_EQ(info->transform().position().x, cell->transform().position().x - 0.75f);

    auto& input = engine::Input::Of(rt);
    engine::Vec3 find = info->buttonFind->transform().position();
    input.Press({find.x, find.y});
    Frames(0.4f);
    EXPECT_TRUE(Shown(info->popup));  // the find button keeps it open
    input.Release({5, 5});            // let go off it: no tap on the find, which would put it away
    Frames(DT);
    EXPECT_TRUE(Shown(info->popup));

    input.Press({5, 5});
    Frames(0.4f);
    input.Release({5, 5});
    EXPECT_FALSE(Shown(info->popup));

    // Reopened in the frame it was closed, it stays open.
    cell->ShowInfo();
    // Close and ShowInfo run with no frame between them, so a close still pending from the first
    // call would show up in the wait below.
    info->Close();
    cell->ShowInfo();
    Frames(0.4f);
    EXPECT_TRUE(Shown(info->popup));

    Take();
    info->Find();
    EXPECT_FALSE(Shown(info->popup));
    EXPECT_TRUE(Has("FindSource f_a open"));
    // Find hides the bubble at once, but the stall itself takes time to close, hence the wait.
    Frames(0.6f);
    EXPECT_FALSE(Ui()->gameObject().activeSelf());
}

}  // namespace
}  // namespace isle::panels
