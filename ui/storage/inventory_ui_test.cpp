// The storage panel on its shipped template: what each tab lists and how locks look, the bubble's three
// cases, and the exchange by tap, by hold, slid off, run dry and across a level.
#include "ui/storage/inventory_ui.h"

#include "engine/input.h"
#include "frame/game_utils.h"
#include "engine/ui_widgets.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/levelup/levelup_ui.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// Each test starts from a level 1 player, four tiny config tables and the shipped storage panel,
// with the save and find hooks replaced by recorders. The helpers reach tiles by tab index, where
// 0 is materials, 1 is specials and 2 is tools.
struct InventoryTest : testing::UiFixture {
    InventoryUI* panel = nullptr;
    InfoInventory* info = nullptr;

    InventoryTest() {
        auto& a = tables->assets;
        // m_late comes first on purpose, so a list in table order would fail: levels 3, 1, 1 must
        // come out as m_01, m_02, m_late, with the two level 1 rows keeping their input order.
        a["Config/ConfigMaterials"] = R"([{"id":"m_late","unlockLevel":3,"toExp":2},{"id":"m_01","unlockLevel":1,"toExp":4},
            {"id":"m_fish","unlockLevel":1,"energyPerOne":5},{"id":"m_02","unlockLevel":1,"toExp":10}])";
        a["Config/ConfigTools"] = R"([{"id":"t_01","unlockLevel":1,"toExp":6},{"id":"t_hidden","unlockLevel":4,"hideIfLock":true}])";
        a["Config/ConfigSpecials"] = R"([{"id":"s_01","unlockLevel":1},{"id":"ss_000"},{"id":"s_late","unlockLevel":5}])";
        // The tables above have to be in place before this call. The base constructor already ran
        // Start once with its own tables, and this run is the one that sees these rows.
        Start();
        data::DataWrapperInfo::SetLevel(1);
        root->AddComponent<engine::Canvas>();  // the bubble asks what lies under a press
        data::DataLinks::Get().SaveData = [this](bool) { calls.push_back("save"); };
        // Replaces the hook that InstallUi set in the base constructor, so Find is recorded and
        // does not look for a map.
        ResourceMissingLinks::Get().FindSource = [this](const std::string& id) { calls.push_back("find " + id); };
        Frames(0.1f);
        panel = ShippedPopup<InventoryUI>(InventoryUI::TEMPLATE_KEY);
        info = panel->info.get();
        // Drops whatever the set-up recorded, so a test counts only its own saves and finds.
        Take();
    }
    TabInventory& TabOf(int i) { return *panel->inventoryUIGroups[i].tab->GetComponent<TabInventory>(); }
    // Throws on an unknown id, so a tile missing from a tab fails the test with its name and not
    // through a null tile.
    EleInventoryUI& Tile(int tab, const std::string& id) {
        for (auto& e : TabOf(tab).elements)
            if (e->Id == id) return *e;
        throw std::runtime_error("no tile " + id);
    }
    // Keeps the tab's own order and marks inactive tiles, so a tile that exists but is hidden
    // differs from one that was left out of the tab.
    std::vector<std::string> Listed(int tab) {
        std::vector<std::string> out;
        for (auto& e : TabOf(tab).elements) out.push_back(e->Id + (e->gameObject().activeSelf() ? "" : " hidden"));
        return out;
    }
    // Adds only the difference, so the item ends at `count` whatever an earlier case left: with 9
    // in stock and 10 asked for, it adds 1. The stock is set before Show because a tab reads its
    // counts when it is shown.
    void Open(const std::string& id, int count, int tab = 0) {
        data::DataWrapperItem::AddItem(id, count - data::DataWrapperItem::GetItem(id));
        panel->Show();
        Frames(0.4f);
        Tile(tab, id).ShowInfo();
        Frames(0.3f);
    }
    // Holds the pointer on the exchange button for `seconds`, then lifts it (or slides off first).
    void Press(float seconds, bool slideOff = false) {
        auto& input = engine::Input::Current();
        const engine::Vec2 at = engine::ScreenCenterOf(info->buttonExchangeExp->gameObject());
        // The pointer goes down in the engine's input as well as in the button's handler, because
        // the bubble looks at what lies under a press to decide whether to close.
        input.Press(at);
        Frame();
        // The hold is timed from here, after the frame that delivers the press, so `seconds` is
        // the whole time between touch and release or slide-off.
        info->OnTouchExchange();
        rt.StepFor(seconds, 0.05f);  // the hold's tenths land on frames
        // Leaving the button comes before the release, so the release that follows must find the
        // press already given up and exchange nothing.
        if (slideOff) info->OnExitExchange();
        input.Release(at);
        Frame();
        info->OnReleaseExchange();
    }
};

// At level 1 the three tabs treat a locked item differently: m_late stays listed but grey, s_late
// is hidden without asking for it in its row, and t_hidden is hidden by its hideIfLock.
TEST_F(InventoryTest, TabsListTheirKindByUnlockLevelAndLockedTilesLookLocked) {
    EXPECT_EQ(Listed(0), (std::vector<std::string>{"m_01", "m_02", "m_late"}));  // fish left out
    EXPECT_EQ(Listed(1), (std::vector<std::string>{"s_01", "s_late hidden"}));   // "ss_" left out
    EXPECT_EQ(Listed(2), (std::vector<std::string>{"t_01", "t_hidden hidden"}));
    EXPECT_EQ(Tile(0, "m_late").icon->materialKey, "gray");
    EXPECT_EQ(Tile(0, "m_01").icon->materialKey, "");

    panel->Show();
    EXPECT_TRUE(panel->inventoryUIGroups[0].tab->activeSelf());
    panel->Tab(2);
    EXPECT_FALSE(panel->inventoryUIGroups[0].tab->activeSelf());
    EXPECT_TRUE(panel->inventoryUIGroups[2].btnActive->activeSelf());
    // Level 4 equals the unlock level of t_hidden, so this also checks that the limit itself
    // counts as unlocked.
    data::DataWrapperInfo::SetLevel(4);
    panel->Tab(0);
    panel->Tab(2);  // shown again: counts and locks are read anew
    EXPECT_EQ(Listed(2), (std::vector<std::string>{"t_01", "t_hidden"}));
}

// s_01 is already unlocked at level 1, so it is refused for being special, while m_late has a
// toExp and is refused only for its level. m_01 is the control that may be exchanged.
TEST_F(InventoryTest, TheBubbleRefusesSpecialItemsAndLockedOnesAndShowsTheCount) {
    struct Case {
        const char* id;
        int tab;
        bool exchange;
        std::string lock;
    } cases[] = {
        {"s_01", 1, false, "Can not exchange"},
        {"m_late", 0, false, frame::GameUtils::GetTranslateText("unlock_at_level", {"3"})},
        {"m_01", 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Open(c.id, 2, c.tab);
        EXPECT_EQ(info->exchangePanel->activeSelf(), c.exchange);
        EXPECT_EQ(info->textLock->gameObject().activeSelf(), !c.exchange);
        if (!c.exchange) {
            EXPECT_EQ(info->textLock->text, c.lock);
        }
        EXPECT_EQ(info->buttonExchangeExp->raycastTarget, c.exchange);
        // The first number is the amount to exchange and the second the stock, which Open set to 2
        // for each case.
        EXPECT_EQ(info->textQuantity->text, "1/2");
    }
    // The last case left m_01 in the bubble, and its row gives 4 experience for one.
    EXPECT_EQ(info->textExp->text, "4");
}

// A press has three outcomes by length: a short one exchanges one at the release, one let go
// between 0.7 and 0.8 s exchanges nothing, and a longer one repeats. Held for 1.05 s it exchanges
// three, which fits steps at 0.8, 0.9 and 1.0 s, yet saves once.
TEST_F(InventoryTest, ATapExchangesOneAndAHoldStartsAtEightTenthsOfASecond) {
    struct Case {
        const char* name;
        float hold;
        bool slideOff;
        int exchanged;
        size_t saves;
    } cases[] = {
        {"tap", 0.3f, false, 1, 1},
        {"released between 0.7 and 0.8 s", 0.75f, false, 0, 0},
        {"slid off", 0.3f, true, 0, 0},
        {"held 1.05 s, saved at the release", 1.05f, false, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("m_01", 10);
        // Clears what opening the bubble or the case before it recorded, so the save count belongs
        // to this press alone.
        Take();
        Press(c.hold, c.slideOff);
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_01"), 10 - c.exchanged);
        EXPECT_EQ(Tile(0, "m_01").text->text, std::to_string(10 - c.exchanged));
        EXPECT_EQ(Count("save"), c.saves);
        EXPECT_EQ(info->buttonExchangeExp->color, engine::Color::White());
        EXPECT_TRUE(info->gameObject().activeSelf());  // a press on the button keeps the bubble
    }
}

TEST_F(InventoryTest, HoldingUntilTheItemRunsOutSavesOnceAndLeavesTheButtonOff) {
    Open("m_01", 2);
    Take();
    // Far longer than two items need, so most of the hold runs with nothing left to exchange and
    // must add neither a save nor a negative stock.
    Press(3.0f);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_01"), 0);
    EXPECT_EQ(Count("save"), 1u);
    EXPECT_EQ(info->buttonExchangeExp->materialKey, "gray");
    EXPECT_FALSE(info->buttonExchangeExp->raycastTarget);
    EXPECT_EQ(info->textQuantity->text, "1/0");
    // Two items at 4 each make 8, below the 10 that level 1 needs, so the experience is read
    // without a level change in between.
    EXPECT_EQ(data::DataWrapperInfo::Exp(), 8);
}

TEST_F(InventoryTest, AnExchangeCrossingALevelOpensTheLevelUpPopupAboveTheStorage) {
    // The level-up popup needs its template before the exchange, since the exchange itself is what
    // opens it.
    ShippedPopup<LevelupUI>(LevelupUI::TEMPLATE_KEY);
    // One m_02 gives 10 experience, exactly what level 1 needs, so a single tap reaches level 2.
    Open("m_02", 1);
    Press(0.1f);
    EXPECT_EQ(data::DataWrapperInfo::Level(), 2);
    auto* levelup = LevelupUI::Instance();
    ASSERT_TRUE(levelup->gameObject().activeSelf());
    // A later sibling is drawn over an earlier one, so the larger index puts the popup on top of
    // the storage panel.
    EXPECT_GT(levelup->gameObject().GetSiblingIndex(), panel->gameObject().GetSiblingIndex());
}

TEST_F(InventoryTest, APressAwayFromTheBubbleClosesItAndFindClosesThePanel) {
    Open("m_late", 1);
    engine::Input::Current().Press({-5000, -5000});
    Frame();
    engine::Input::Current().Release({-5000, -5000});
    Frames(0.3f);
    EXPECT_FALSE(info->gameObject().activeSelf());
    EXPECT_EQ(Tile(0, "m_late").icon->materialKey, "gray");  // greyed again when it closes

    Tile(0, "m_01").ShowInfo();
    info->Find();
    Frames(0.5f);
    // The whole record is compared, so this also shows that neither opening, closing nor finding
    // saved anything.
    EXPECT_EQ(Take(), std::vector<std::string>{"find m_01"});
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
}  // namespace isle::ui
