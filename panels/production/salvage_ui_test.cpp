/*
 * Plays through the salvage panel by pressing recipes and slots, then reads back the queue, the
 * owned counts, the popups and a log of recorded calls. The fixture adds the salvage building and
 * one ad reward row, and the tests press recipes only after the panel has been opened on that
 * building. A recipe that is not yet selected takes two presses, one to show its details and one
 * to queue it. Tests that compare the log empty it first with Take, so that only the calls of the
 * step under test remain.
 */
#include "panels/production/salvage_ui.h"

#include "data/wrappers/data_wrapper_tool.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct Salvage : testing::PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        AddBuilding("b_17", BuildingKind::Salvage);
        // 600 is more than the 200 s left in the ad test below, so there the remaining time limits
        // the cut, not this value.
        rt.assets().Set("ads_reward", R"([{"adsName":"reduce_time","intValue":600}])");
    }
    SalvageUI* Ui() { return SalvageUI::Instance(); }
    SalvageUI* Open() {
        Ui()->Init("b_17");
        Frames(1);
        return Ui();
    }
    std::vector<std::shared_ptr<data::ToolState>> Queue() { return data::DataWrapperTool::GetCraftingToolsByBuildingId("b_17"); }
    // Throws on an unknown id, so a wrong recipe name fails the test with that id in the message.
    ToolUI& Recipe(const std::string& id) {
        for (auto& e : Ui()->toolElements)
            if (e->ID == id) return *e;
        throw std::runtime_error("no element " + id);
    }
    // Completing an entry changes only the data here, so the message is sent by hand, as the
    // slot's own ForceComplete does after the same call.
    void Finish(size_t i) {
        data::DataWrapperTool::ForceCompleteTool(Queue().at(i));
        data::wrapper::Send(frame::Message(frame::QenMessageType::OnAlterCrafting));
    }
};

TEST_F(Salvage, TheFirstSalvageOfARecipeGoesAheadWithWhatIsOwnedAndTheSecondNeedsItsMaterials) {
    Own("m_02", 1);
    Open();
    Recipe("t_60").OnClick();  // details only
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Ui()->toolDetail->ToolId, "t_60");
    Recipe("t_60").OnClick();
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Owned("m_02"), 0);
    EXPECT_FALSE(Shown(Ui()->toolDetail) && Ui()->toolDetail->ToolId != "t_60");

    // With m_02 now at 0 the free first salvage is used up, so these presses must leave the queue
    // at one and name both missing m_02.
    Recipe("t_60").OnClick();
    Recipe("t_60").OnClick();
    EXPECT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Missing(), "m_02x2");
    // The popup's buy pays the two in gems, and the salvage goes ahead with them.
    Own("ss_001", 10);
    BuyMissing();
    EXPECT_EQ(Queue().size(), 2u);
    // Two m_02 cost 4 gems, so 10 become 6; the bought pair is spent at once, which is why m_02 is
    // 0 again below.
    EXPECT_EQ(Owned("ss_001"), 6);
    EXPECT_EQ(Owned("m_02"), 0);
}

TEST_F(Salvage, ShortEnergyAndGemsOpenTheirPanelsAndOnlyItemsGoToTheMissingPopup) {
    Own("ss_000", 20);
    Open();
    Recipe("t_61").OnClick();
    Recipe("t_61").OnClick();  // the first goes ahead
    Own("ss_000", 0);
    // Drops the calls logged so far, because the check below compares the whole log with a single
    // entry.
    Take();
    Recipe("t_61").OnClick();
    // One press meets several shortages: energy opens its own panel, gems open the shop, and the
    // popup lists only the m_02 line.
    EXPECT_TRUE(EnergyPanelOpen());
    EXPECT_EQ(Take(), (std::vector<std::string>{"ShopPanel.Show"}));
    EXPECT_EQ(Missing(), "m_02x1");
    EXPECT_EQ(Queue().size(), 1u);
}

TEST_F(Salvage, ACollectDrawsARewardSetGrantsItThroughTheGiftPopupAndAddsTheRecipesExperience) {
    Open();
    Recipe("t_60").OnClick();
    Recipe("t_60").OnClick();
    Finish(0);
    int exp = data::DataWrapperInfo::Exp();
    // The set is drawn from three, so the counts before the collect are kept and only the
    // differences are judged.
    const int m01 = Owned("m_01"), m02 = Owned("m_02"), m24 = Owned("m_24");
    Take();
    Ui()->slot[0]->Harvest();
    const std::string gift = Gift();
    EXPECT_TRUE(gift == "3 salvage_craft Ingame m_01x1" || gift == "3 salvage_craft Ingame m_02x2" ||
                gift == "3 salvage_craft Ingame m_24x3")
        << gift;
    EXPECT_EQ(data::DataWrapperInfo::Exp(), exp + 7);
    auto c = Take();
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    // Pins the order in which a collect reports: the collected tool first, then the queue change,
    // then the save.
    EXPECT_LT(at("OnCollectToolCraft t_60"), at("OnAlterCrafting"));
    EXPECT_LT(at("OnAlterCrafting"), at("save"));
    EXPECT_TRUE(Queue().empty());
    // The salvaged tool itself is not handed over; only the drawn set is.
    EXPECT_EQ(Owned("t_60"), 0);
    // The set drawn is the player's once claimed.
    ClaimGift();
    EXPECT_EQ(Gift(), "");
    // Each term is 1 only for its own set, so a sum of 1 means one set was granted: three m_24,
    // for example, give 0 + 0 + 3/3.
    EXPECT_EQ((Owned("m_01") - m01) + (Owned("m_02") - m02) / 2 + (Owned("m_24") - m24) / 3, 1);
}

TEST_F(Salvage, TheTutorialCollectGrantsOneM24AndCountsIt) {
    Open();
    Recipe("t_69").OnClick();
    Recipe("t_69").OnClick();
    Finish(0);
    ShowOtherGift();  // a reward on show does not stop the tutorial
    Ui()->slot[0]->HarvestOnTut();
    // The collect has already counted one m_24 although its gift still waits behind the other one
    // and has not been claimed.
    EXPECT_EQ(Achievement(data::AchievementType::ReceiveItem, "m_24"), 1);
    ClaimGift();
    EXPECT_EQ(Gift(), "3 salvage_craft Ingame m_24x1");
    ClaimGift();
    EXPECT_EQ(Owned("m_24"), 1);
    // The claim counts what it adds, as for any reward.
    EXPECT_EQ(Achievement(data::AchievementType::ReceiveItem, "m_24"), 2);
}

TEST_F(Salvage, AFullQueueTakesNoFifthEntryEvenWhenTheRewardPopupRefusesTheCollect) {
    Own("m_02", 20);
    Open();
    Recipe("t_69").OnClick();
    // The press before the loop selects the recipe, so each of these four queues an entry.
    for (int i = 0; i < 4; ++i) Recipe("t_69").OnClick();
    EXPECT_EQ(Queue().size(), 4u);
    Finish(0);
    ShowOtherGift();
    Recipe("t_69").OnClick();
    // The refused collect leaves the finished entry in place, so the four places stay taken and
    // the press adds nothing.
    EXPECT_EQ(map->toolStates.size(), 4u);
    ClaimGift();
    Recipe("t_69").OnClick();  // collects the finished one, then queues
    EXPECT_EQ(Queue().size(), 4u);
    EXPECT_EQ(Gift(), "3 salvage_craft Ingame m_01x5");
}

TEST_F(Salvage, TheAdCutMovesEveryEntryByTheFirstsRemainingTimeOnce) {
    Own("m_02", 20);
    Open();
    Recipe("t_60").OnClick();
    Recipe("t_60").OnClick();
    Recipe("t_60").OnClick();
    auto q = Queue();
    // Moving the start times back makes the entries 100 s older without waiting for real time.
    for (auto& t : q) t->timeStampCreate -= 100;  // first: 200 s left
    std::vector<int> before;
    for (auto& t : q) before.push_back(t->timeStampCreate);
    // The times were edited directly, so the panel has to be told before it can offer the ad
    // button.
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnAlterCrafting));
    EXPECT_TRUE(Shown(Ui()->btnReduceTime));
    Ui()->OnClickReduceTime();
    lastAdReward();
    // Every entry moves by the same 200 s, so the first ends now and the gaps between entries stay
    // as they were.
    for (size_t i = 0; i < q.size(); ++i) EXPECT_EQ(q[i]->timeStampCreate, before[i] - 200);
    EXPECT_TRUE(Has("OnWatchAdsCompleted reduce_time"));
}

TEST_F(Salvage, FinishNowShortOfGemsOpensTheGemShopAndKeepsThePanelOpen) {
    Open();
    Recipe("t_60").OnClick();
    Recipe("t_60").OnClick();
    Take();
    Ui()->slot[0]->OnClickComplete();
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "finish_time");
    EXPECT_TRUE(Has("GemShop"));
    // A close can take a frame to show, so the panel is checked only after one has passed.
    Frames(1);
    EXPECT_TRUE(Ui()->IsOpen());
}

TEST_F(Salvage, AfterACollectFromOutsideTheNextCloseIsImmediateAndTheOneAfterAnimates) {
    Ui()->EarnRewardOutside({data::CountObject("m_01", 2)});
    EXPECT_TRUE(Has("MoveTo b_17 1"));
    EXPECT_EQ(Gift(), "3 salvage_craft Ingame m_01x2");
    EXPECT_TRUE(Ui()->IsOpen());
    Frames(1);
    Take();
    Ui()->Close();
    EXPECT_FALSE(Ui()->IsOpen());
    // The missing zoom call marks the immediate close; the second close logs it and leaves the
    // panel open until the next frame.
    EXPECT_FALSE(Has("Zoom 5 1"));

    Open();
    Ui()->Close();
    EXPECT_TRUE(Ui()->IsOpen());
    EXPECT_TRUE(Has("Zoom 5 1"));
    Frames(1);
    EXPECT_FALSE(Ui()->IsOpen());
}

TEST_F(Salvage, MaterialRowsSendCurrenciesToTheShopAndOtherItemsToTheirSource) {
    Open();
    auto& row = *Ui()->toolDetail->materialUI[0];
    row.Init("ss_001", 3);
    row.Find();
    EXPECT_TRUE(Has("ShopPanel.Show"));
    EXPECT_TRUE(Ui()->IsOpen());
    row.Init("m_02", 3);
    // None of three owned: the owned part is wrapped in a colour tag and the needed part is left
    // plain.
    EXPECT_EQ(row.countText->text, "<color=#DA281D>0</color>/3");
    row.Find();
    EXPECT_TRUE(Has("FindSource m_02 open"));
    Frames(1);
    EXPECT_FALSE(Ui()->IsOpen());
}

}  // namespace
}  // namespace isle::panels
