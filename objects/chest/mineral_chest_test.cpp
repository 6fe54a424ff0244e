/*
 * Checks the chest tables as plain functions first, then whole openings on a small island. The
 * table checks pass a hand-built row straight to OpenChestPanel::Rows and
 * MineralChest::DrawRewards. The island checks queue characters and prefabs, open the map, set the
 * owned items, then drive the chest through its tap, the panel's open button and stepped time.
 * Results are read from the item counts, recorded calls, save counter and harvest stamp, and the
 * drawn reward is taken from the reveal rather than assumed.
 */
#include "engine/bounded_json.h"
#include "objects/chest/mineral_chest.h"

#include <gtest/gtest.h>

#include "engine/input.h"
#include "objects/chest/open_chest_panel.h"
#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

// Set i holds one item, m_i, with a count of i + 1, so the id alone tells which set came out. The
// fixed reward m_fixed is present even beside sets, which makes a fall back to it recognisable.
data::ResourceData ChestRowWith(int sets, std::vector<int> rates) {
    data::ResourceData row;
    row.rewards = {{"m_fixed", 1}};
    row.randomRates = std::move(rates);
    for (int i = 0; i < sets; ++i) row.randomRewards.push_back({{{"m_" + std::to_string(i), i + 1}}});
    return row;
}

std::vector<int> RatesOf(const std::vector<ChestRow>& rows) {
    std::vector<int> out;
    for (const ChestRow& r : rows) out.push_back(r.rate);
    return out;
}

// The rates are cumulative thresholds, not shares: {60, 85} over three sets gives 60, then 85 - 60
// = 25, then 100 - 85 = 15. A closing 100 adds nothing because the last set reaches 100 anyway.
// With only {40}, the second set already runs to 100 and takes 60, which leaves 0 for the third.
TEST(ChestRows, EachSetShowsItsShareOfTheHundred) {
    struct Case {
        const char* name;
        int sets;
        std::vector<int> rates;
        std::vector<int> shown;
    } cases[] = {
        {"nine sets", 9, {30, 50, 65, 75, 85, 92, 97, 99}, {30, 20, 15, 10, 10, 7, 5, 2, 1}},
        {"three sets", 3, {60, 85}, {60, 25, 15}},
        {"a closing 100 in the table", 3, {60, 85, 100}, {60, 25, 15}},
        {"too few thresholds", 3, {40}, {40, 60, 0}},
        {"one set", 1, {}, {100}},
    };
    for (const Case& c : cases) {
        const auto rows = OpenChestPanel::Rows(ChestRowWith(c.sets, c.rates));
        EXPECT_EQ(RatesOf(rows), c.shown) << c.name;
        ASSERT_EQ(int(rows.size()), c.sets) << c.name;
        EXPECT_EQ(rows.back().item.id, "m_" + std::to_string(c.sets - 1)) << c.name;
    }
    data::ResourceData fixed = ChestRowWith(0, {});
    fixed.rewards = {{"m_01", 2}, {"ss_001", 3}};
    const auto rows = OpenChestPanel::Rows(fixed);
    EXPECT_EQ(RatesOf(rows), (std::vector<int>{100, 100}));
    EXPECT_EQ(rows[1].item.id, "ss_001");
}

// A threshold belongs to the set after it: 29 is below 30 and gives set 0, 30 is not and gives set
// 1. The roll 99 lies past all eight thresholds and falls to the ninth set.
TEST(ChestRows, TheRollPicksTheSetWhoseThresholdIsAboveIt) {
    const data::ResourceData row = ChestRowWith(9, {30, 50, 65, 75, 85, 92, 97, 99});
    EXPECT_EQ(MineralChest::DrawRewards(row, 29).at(0).id, "m_0");
    EXPECT_EQ(MineralChest::DrawRewards(row, 30).at(0).id, "m_1");
    EXPECT_EQ(MineralChest::DrawRewards(row, 99).at(0).id, "m_8");
    const data::ResourceData broken = ChestRowWith(2, {30, 50});  // no set for 50 and above
    EXPECT_EQ(MineralChest::DrawRewards(broken, 70).at(0).id, "m_fixed");
}

// Adds two chest rows to the resource table and records the open-chest analytics. Both happen in
// the constructor, so they are in place before a test opens the island.
struct ChestTest : HarvestFixture {
    static constexpr Cell AMELIA{1, 1};
    // The same cell is written out as (6, 4) in the resourceDict lookups below; move the chest and
    // those must follow.
    static constexpr Cell CHEST{6, 4};
    // Set by OpenIsland. The panel and its reveal live under it, so destroying it tears them down.
    engine::GameObject* uiRoot = nullptr;
    std::vector<std::string> opened;  // what the analytics hook saw

    ChestTest() {
        json rows = engine::ParseJsonText(tables->assets["Config/ConfigResources"]);
        json sets = json::array();
        // Sets m_10 to m_18 hold two items each, so whichever set is drawn, a grant raises its
        // count by 2.
        for (int i = 0; i < 9; ++i)
            sets.push_back({{"array", json::array({{{"id", "m_" + std::to_string(10 + i)}, {"count", "2"}}})}});
        rows.push_back({{"id", "r_004"}, {"cost", {{"id", "ss_001"}, {"count", "4"}}}, {"randomRewards", sets},
                        {"randomRates", {30, 50, 65, 75, 85, 92, 97, 99}}});
        // No sets and a price in ss_000: the shortage test uses this row to reach the energy popup
        // instead of the gem shop.
        rows.push_back({{"id", "r_003"}, {"cost", {{"id", "ss_000"}, {"count", "5"}}},
                        {"rewards", json::array({{{"id", "m_01"}, {"count", "3"}}})}});
        tables->assets["Config/ConfigResources"] = rows.dump();
        ObjectsLinks::Get().LogOpenChest = [this](const std::string& chest, const std::string& reward, int amount,
                                                  const std::string& level, const std::string& place) {
            opened.push_back(chest + " " + reward + " " + std::to_string(amount) + " " + level + " " + place);
        };
    }
    // The id names both the prefab and its resource row. This only queues the prefab, so it comes
    // before OpenIsland.
    void AddChest(const std::string& id, Cell c) {
        json o = Object(id, c, "MineralChest", {{"id", id}, {"finishHarvestClip", "sfx_done"}});
        o["children"] = json::array({{{"name", "avatar"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}}});
        prefabs.push_back(o);
    }
    // The island, then the UI root in its scene.
    world::MapManager* OpenIsland() {
        world::MapManager* m = Open();
        uiRoot = engine::GameObject::Create("UIRoot");
        frame::UIHolder::Get().root = uiRoot;
        return m;
    }
    MineralChest* Chest(Cell c = CHEST) { return dynamic_cast<MineralChest*>(MineralAt(c)); }
    OpenChestPanel* Panel() { return OpenChestPanel::Instance(); }
    OpenChest* Reveal() { return Panel()->popupOpen.get(); }
    // The lift gets a step of its own because the reveal's Update reacts to the pointer coming up,
    // not to the press. The two steps add 0.04 s to the clock.
    void Tap() {
        engine::Input::Current().Press({10, 10});
        rt.Step(0.02f);
        engine::Input::Current().Release({10, 10});
        rt.Step(0.02f);
    }
    // The nine-set chest on the island beside Amelia, with `gems` owned; null on a failure.
    MineralChest* NineSetChest(int gems) {
        AddCharacter(CharacterName::Amelia, AMELIA);
        AddChest("r_004", CHEST);
        if (!OpenIsland() || !Chest()) return nullptr;
        Own("ss_001", gems);
        return Chest();
    }
    // The nine-set chest on the island, opened with just its price: the reward drawn ("" on a failure).
    std::string OpenNineSetChest() {
        // Four is exactly the price of r_004, so a paid opening leaves 0 of ss_001.
        if (!NineSetChest(4)) return "";
        Chest()->OnClick();
        Panel()->OnClickOpen();
        return Reveal()->rewards.empty() ? "" : Reveal()->rewards[0].id;
    }
    std::vector<std::string> ShownRates() {
        std::vector<std::string> out;
        // Tiles past the chest's last row are switched off but keep their old text, so only active
        // ones count.
        for (auto& e : Panel()->elements)
            if (e->gameObject().activeSelf()) out.push_back(e->rateText->text);
        return out;
    }
};

TEST_F(ChestTest, AnOpeningPaysOnceRevealsAndLeavesTheMapFourSecondsLater) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddChest("r_004", CHEST);
    ASSERT_NE(OpenIsland(), nullptr);
    Own("ss_001", 10);
    MineralChest* chest = Chest();
    ASSERT_NE(chest, nullptr);

    chest->OnClick();
    ASSERT_TRUE(Panel()->IsOpen());
    EXPECT_EQ(ShownRates(), (std::vector<std::string>{"30%", "20%", "15%", "10%", "10%", "7%", "5%", "2%", "1%"}));
    EXPECT_EQ(Panel()->quantityBtnText->text, "4");
    EXPECT_TRUE(Panel()->chest4->activeSelf());
    EXPECT_FALSE(Panel()->chest2->activeSelf());

    journal.Take();
    Panel()->OnClickOpen();
    Panel()->OnClickOpen();  // a second open pays and draws nothing
    chest->OnClick();        // nor does a tap on the opened chest
    EXPECT_EQ(Has("ss_001"), 6);
    ASSERT_TRUE(Reveal()->gameObject().activeSelf());
    ASSERT_EQ(Reveal()->rewards.size(), 1u);
    const data::CountObject won = Reveal()->rewards[0];
    EXPECT_EQ(Has(won.id), 0) << "nothing is granted before the tap";

    rt.StepFor(2, 0.1f);
    Tap();  // too early: the reveal stays
    EXPECT_TRUE(Reveal()->gameObject().activeSelf());
    EXPECT_EQ(Has(won.id), 0);
    EXPECT_TRUE(chest->gameObject().activeSelf());

    // 2 + 0.04 + 2.2 = 4.24 s since the opening, which also exceeds TAP_DELAY, so the next tap
    // counts.
    rt.StepFor(2.2f, 0.1f);  // past the four seconds: the chest leaves the map
    EXPECT_FALSE(chest->gameObject().activeSelf());
    EXPECT_NE(map->resourceDict.at(data::Vector2IntSerializable(6, 4))->timeStampHarvest, 0);
    EXPECT_EQ(Achievement(data::AchievementType::MiningResource, "r_004"), 1);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"0", "3 r_004"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "r_004 " + won.id + " 2 1 0_0");

    calls.clear();
    const int savesBefore = saves;
    Tap();
    EXPECT_EQ(Has(won.id), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"flyout overlay " + won.id + " 2"}));
    EXPECT_GT(saves, savesBefore) << "the tap's grant is saved";
    EXPECT_FALSE(Reveal()->gameObject().activeSelf());
    EXPECT_FALSE(Panel()->IsOpen());
    Own("ss_001", 10);
    chest->CompleteHarvestResource(false);
    EXPECT_EQ(Has("ss_001"), 10);
}

// A chest a bomb clears was never shown in the panel: it still reveals what it drew, and the tap grants it.
TEST_F(ChestTest, AChestClearedByABombRevealsAndGrantsWhatItDrew) {
    MineralChest* chest = NineSetChest(10);
    ASSERT_NE(chest, nullptr);
    ASSERT_FALSE(OpenChestPanel::Instance()->IsOpen());
    chest->CompleteHarvestResource(true);
    EXPECT_EQ(Has("ss_001"), 10) << "the bomb's budget paid for it";
    // activeInHierarchy, not activeSelf: the reveal is a child of the panel, which was closed
    // here, so it shows only if PopupGiftInit switched the panel on too.
    ASSERT_TRUE(Reveal()->gameObject().activeInHierarchy());
    ASSERT_EQ(Reveal()->rewards.size(), 1u);
    const data::CountObject won = Reveal()->rewards[0];
    rt.StepFor(4.2f, 0.1f);
    Tap();
    EXPECT_EQ(Has(won.id), won.countValue);
    EXPECT_FALSE(chest->gameObject().activeSelf());
}

TEST_F(ChestTest, APauseDuringTheRevealGrantsOnceAndTheTapOnlyCloses) {
    const std::string won = OpenNineSetChest();
    ASSERT_FALSE(won.empty());
    rt.StepFor(1, 0.1f);
    const int savesBefore = saves;
    Reveal()->OnApplicationPause(true);
    EXPECT_EQ(Has(won), 2);
    EXPECT_GT(saves, savesBefore);
    // 1 + 3.5 = 4.5 s, late enough for the tap to close the reveal. The count staying at 2 shows
    // that neither the tap nor the OnDisable it causes grants again.
    rt.StepFor(3.5f, 0.1f);
    calls.clear();
    Tap();
    EXPECT_EQ(Has(won), 2);
    EXPECT_EQ(calls, std::vector<std::string>{}) << "no fly-out after the pause's grant";
    EXPECT_FALSE(Reveal()->gameObject().activeSelf());
}

TEST_F(ChestTest, ARevealTornDownBeforeItsTapStillGrants) {
    const std::string won = OpenNineSetChest();
    ASSERT_FALSE(won.empty());
    // Takes the reveal down with its rewards still pending, so the grant has to come from
    // OnDisable. The chest goes too, before its four-second step can run.
    engine::GameObject::Destroy(uiRoot);
    engine::GameObject::Destroy(&Chest()->gameObject());
    rt.Step(0.02f);
    EXPECT_EQ(Has(won), 2);
    EXPECT_EQ(Has("ss_001"), 0);
    EXPECT_NE(map->resourceDict.at(data::Vector2IntSerializable(6, 4))->timeStampHarvest, 0)
        << "a paid chest is not offered again";
}

TEST_F(ChestTest, AShortageRoutesByCostAndPaysNothing) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddChest("r_004", CHEST);
    AddChest("r_003", {10, 4});
    ASSERT_NE(OpenIsland(), nullptr);
    Own("ss_001", 3);
    Own("ss_000", 2);
    Chest()->OnClick();
    Panel()->OnClickOpen();
    EXPECT_EQ(calls.back(), "gem shop");
    EXPECT_FALSE(Reveal()->gameObject().activeSelf());
    EXPECT_FALSE(Chest()->isHarvesting);

    flashSaleActive = true;
    Chest({10, 4})->OnClick();
    EXPECT_TRUE(Panel()->chest3->activeSelf());
    calls.clear();
    Panel()->OnClickOpen();
    rt.Step(0.02f);
    EXPECT_EQ(calls, std::vector<std::string>{}) << "the energy panel stays shut while the flash sale shows";
    flashSaleActive = false;
    Panel()->OnClickOpen();
    rt.Step(0.02f);
    EXPECT_EQ(calls, std::vector<std::string>{"energy popup"});
    EXPECT_EQ(Has("ss_000"), 2);
    EXPECT_EQ(Has("ss_001"), 3);
}

TEST_F(ChestTest, ABoxedInMainCharacterGoesToAmeliasAnchorAndAChestNoOneReachesRefuses) {
    layout["pathFinderAnchors"] = json::array({{{"x", 2}, {"y", 6}}});
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddCharacter(CharacterName::Reze, {13, 1});
    // Wood on the four side cells leaves Reze no way out, so reaching the chest takes the move to
    // the anchor at (2, 6).
    for (Cell c : {Cell{12, 1}, Cell{14, 1}, Cell{13, 0}, Cell{13, 2}}) AddMineral("r_wood", c);
    AddChest("r_004", CHEST);
    const Cell walled{10, 5};
    AddChest("r_003", walled);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) AddMineral("r_wood", {walled.x + dx, walled.y + dy});
    ASSERT_NE(OpenIsland(), nullptr);
    MineralChest* chest = Chest();
    chest->mainCharacter = int(CharacterName::Reze);
    chest->OnClick();
    EXPECT_TRUE(Panel()->IsOpen());
    EXPECT_EQ(CharacterOf(CharacterName::Reze)->CellPos(), (Cell{2, 6}));

    Panel()->Close();
    DismissToast();
    Chest(walled)->OnClick();
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_EQ(Toast(), "No path leads there yet");
}

}  // namespace
