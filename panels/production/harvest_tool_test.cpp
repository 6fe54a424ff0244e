/*
 * Runs the collect bubbles against two test buildings, a clock the tests move by hand and a log of
 * calls that Take hands over. Each test queues entries through DataWrapperTool, binds a bubble
 * with Init, advances `now`, then checks what is shown, what is owned and which calls were made.
 * The collect messages go out a frame after the tap, so tests step Frames before looking for them.
 */
#include "panels/production/harvest_tool.h"

#include "data/wrappers/data_wrapper_tool.h"
#include "panels/panel_fixture.h"
#include "panels/production/salvage_ui.h"

namespace isle::panels {
namespace {

// Bubble picks its parent by index, so SetUp must add the crafting building first and the salvage
// building second.
struct Bubbles : testing::PanelFixture {
    bool visiting = false;
    void SetUp() override {
        PanelFixture::SetUp();
        AddBuilding("b_smith", BuildingKind::Crafting);
        AddBuilding("b_17", BuildingKind::Salvage);
        // Reads the member at each call, so a test can switch visiting on and off halfway through.
        PanelSocialLinks::Get().isVisitorMode = [this] { return visiting; };
    }
    HarvestTool* Bubble(bool salvage = false) { return HarvestTool::Build(buildings[salvage ? 1 : 0].drawing.get(), salvage); }
};

TEST_F(Bubbles, ABubbleIsHiddenUntilItsEntryStartsThenCountsDownThenOffersTheCollect) {
    auto first = data::DataWrapperTool::CraftTool("t_02", "b_smith");
    auto second = data::DataWrapperTool::CraftTool("t_02", "b_smith");  // starts in 10 minutes
    auto* a = Bubble();
    auto* b = Bubble();
    a->Init(first);
    b->Init(second);
    a->UpdateStatus();
    b->UpdateStatus();
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_TRUE(Shown(a->panelActive));
    EXPECT_EQ(a->textTime->text, "10m 00s");
    EXPECT_EQ(a->GetTimeRemain(), 600);

    // 700 seconds overshoot the 600-second wait by 100, which tests the clamp to zero and not just
    // an exact finish.
    now += 700;
    a->UpdateStatus();
    EXPECT_EQ(a->GetTimeRemain(), 0);  // never negative
    EXPECT_TRUE(Shown(a->panelComplete));
    EXPECT_FALSE(Shown(a->panelActive));
    a->Hide();
    EXPECT_EQ(a->GetTimeRemain(), 0);
}

TEST_F(Bubbles, ATapCollectsOneToolOnlyOnceFinishedAndNotWhileVisiting) {
    auto first = data::DataWrapperTool::CraftTool("t_02", "b_smith");
    auto second = data::DataWrapperTool::CraftTool("t_02", "b_smith");
    // Noted before the collect: taking the finished first entry must not shift the start of the
    // one behind it.
    int secondStart = second->timeStampCreate;
    auto* a = Bubble();
    a->Init(first);
    a->OnClickHarvest();
    EXPECT_EQ(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").size(), 2u);
    now += 600;
    visiting = true;
    a->OnClickHarvest();
    EXPECT_EQ(Owned("t_02"), 0);
    visiting = false;
    // Empties the log, so the exact list expected below holds the calls of the successful tap
    // alone.
    Take();
    a->OnClickHarvest();
    EXPECT_EQ(Owned("t_02"), 1);
    auto q = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], second);
    EXPECT_EQ(second->timeStampCreate, secondStart);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Spawn t_02 1", "sfx harvest_tool", "save"}));
    a->Init(second);  // rebound before the messages go
    Frames(0.05f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnCollectToolCraft t_02", "OnAlterCrafting"}));
}

TEST_F(Bubbles, TheSalvageBubbleShowsItsRecipeAndOpensThePanelBehindTheRewardPopup) {
    auto entry = data::DataWrapperTool::CraftTool("t_69", "b_17");
    auto* b = Bubble(true);
    b->Init(entry);
    EXPECT_EQ(b->iconActive->spriteKey(), "Icons/t_69.png");
    EXPECT_EQ(b->iconComplete->spriteKey(), "Icons/r_102.png");
    now += 300;
    Take();
    b->OnClickHarvest();
    auto c = Take();
    // An absent call gives c.size(), so a missing MoveTo fails its comparison instead of passing
    // as early.
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    EXPECT_LT(at("MoveTo b_17 1"), at("sfx harvest_tool"));
    EXPECT_LT(at("sfx harvest_tool"), at("save"));
    EXPECT_EQ(Gift(), "3 salvage_craft Ingame m_01x5");
    ASSERT_TRUE(SalvageUI::Instance()->IsOpen());
    // Behind it: the popup is drawn over the panel.
    auto* popup = frame::PopupGift::Instance();
    // Sibling indices can only be compared under one parent, so this is asserted before the order
    // is.
    ASSERT_EQ(popup->gameObject().parent(), SalvageUI::Instance()->gameObject().parent());
    EXPECT_GT(popup->gameObject().GetSiblingIndex(), SalvageUI::Instance()->gameObject().GetSiblingIndex());
    EXPECT_TRUE(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_17").empty());
    // Salvaging pays out the reward set; the recipe itself is never added to what the player owns.
    EXPECT_EQ(Owned("t_69"), 0);
    Frames(0.05f);
    EXPECT_TRUE(Has("OnCollectToolCraft t_69"));
}

}  // namespace
}  // namespace isle::panels
