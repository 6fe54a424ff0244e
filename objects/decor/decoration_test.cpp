/*
 * Loads small islands with decorations described in JSON, drives them through taps, presses,
 * frames and a hand-set clock, and checks what the player and the save would see. Each test adds
 * its objects and saved states first, then opens the map, since the load is what binds the two by
 * instance id. DecorFixture serves the tests of footprints, taps, charges and score; DecorMoves
 * adds the move bar, the long press and a journal of placement messages. Results are read from the
 * build grid, the path finder, the saved state, the toast and the recorded panel calls.
 */
#include "objects/decor/decoration.h"

#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "objects/harvest_fixture.h"
#include "data/wrappers/data_wrapper_item.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"
#include "world/map_objects/decor_area.h"
#include "world/map_objects/map_object_links.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;
using world::Cell;

namespace {

// The config table decides what the tests can expect: a kind's highest level is its last row, so
// d_gate, d_tall and d_25 end at level 2, d_well and d_post at level 1. Only d_well has a reward,
// with two charges and a cooldown given in minutes. Tests that need other kinds must extend the
// table before Open.
struct DecorFixture : HarvestFixture {
    std::vector<std::string> upgradePanels;
    DecorFixture() {
        tables->assets["Config/ConfigDecorations"] = R"([
            {"id":"d_gate","level":1,"cost":{"id":"ss_003","count":"250"}},{"id":"d_gate","level":2},
            {"id":"d_well","level":1,"cost":{"id":"ss_001","count":"15"},"reward":{"id":"ss_000","count":"4"},
             "cooldown":90,"maxCharge":2},
            {"id":"d_post","level":1,"cost":{"id":"ss_003","count":"100"}},
            {"id":"d_tall","level":1,"unlockLevel":5,"unlockQuest":["q_b"]},{"id":"d_tall","level":2},
            {"id":"d_25","level":1},{"id":"d_25","level":2}])";
        // Stands in for the level-up panel: an opening is recorded as the kind and its cell, for
        // example "d_gate (2,2)", so a test can count openings and see which decoration asked.
        ObjectsLinks::Get().UpgradeDecorationUIInit = [this](const std::string& id, engine::Vec2Int c) {
            upgradePanels.push_back(id + " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")");
        };
    }
    static json Label(const std::string& name) {
        return {{"name", name}, {"components", json::array({{{"type", "Text"}}})}};
    }
    // An authored decoration with its saved state at `level`; nobody walks to it unless "needPathExist" is
    // given (null: the template leaves it to the default).
    void Add(const std::string& id, const std::string& currentID, Cell c, int level, json fields = json::object()) {
        // Three cases: a missing field becomes false, so a tap needs no character on the map; null
        // removes the field, so the default of true in the class holds; a given value passes
        // through unchanged.
        if (!fields.contains("needPathExist")) fields["needPathExist"] = false;
        else if (fields["needPathExist"].is_null()) fields.erase("needPathExist");
        fields["id"] = id;
        fields["currentID"] = currentID;
        json o = Object(currentID, c, "Decoration", fields);
        o["children"] = json::array({{{"name", "avatarHolder"}}, {{"name", "canvas"}, {"components", json::array({{{"type", "RectTransform"}}})}},
                                     {{"name", "panelHarvest"}}, {{"name", "panelCountDown"}}, {{"name", "panelPutAway"}},
                                     Label("textCharge"), Label("textCountDown"), Label("textName")});
        roots.push_back(o);
        // The saved state carries the same currentID as the object, which is how the decoration
        // finds it at load. Both are only collected here, so Add has to run before Open. The false
        // is the saved flip.
        map->decoration.push_back(
            std::make_shared<data::DecorationState>(id, data::Vector2IntSerializable(c.x, c.y), currentID, false, level));
    }
    Decoration* Get(const std::string& name) {
        // Objects are named after their instance id, so the same string finds the object here and
        // its state in the data wrapper. The result is null once the object is destroyed, which
        // the put-away test relies on.
        engine::GameObject* go = rt.FindGameObject(name);
        return go ? go->GetComponent<Decoration>() : nullptr;
    }
    // Blocked asks the path finder and Occupied the build grid. The two are kept apart because a
    // gate's walkway and a pavement take their cells on the grid, so nothing else can be built
    // there, yet let characters through.
    static bool Blocked(Cell c) { return !world::IsometricPathFinding::Instance()->IsTileMoveable(c); }
    static bool Occupied(Cell c) { return !world::GridBuildSystem::Instance()->GetAllObjectAtTile(c).empty(); }
};

TEST_F(DecorFixture, ABuiltGateIsAWalkwayAlongItsMiddleRowAndABuildingOneAPlainObstacleUntilItsLevelUp) {
    Add("d_gate", "d_gate_001", {2, 2}, 2, {{"size", {1, 3}}, {"decorCategory", 1}});
    Add("d_gate", "d_gate_002", {6, 2}, 1, {{"size", {1, 3}}, {"decorCategory", 1}});
    Open();
    // The area is 1 wide and 3 deep, narrower than deep, so the walkway is the row across x in the
    // middle: of the rows 2, 3 and 4 that is row 3. The rows on both sides stay obstacles.
    for (int y = 2; y < 5; ++y) EXPECT_TRUE(Occupied({2, y})) << y;
    EXPECT_TRUE(Blocked({2, 2}));
    EXPECT_FALSE(Blocked({2, 3}));  // the walkway
    EXPECT_TRUE(Blocked({2, 4}));

    // A 1 x 3 has no inner cell, so all three block until the gate is built.
    for (int y = 2; y < 5; ++y) EXPECT_TRUE(Blocked({6, y})) << y;
    // The saved level is raised first because LevelUp works from the state. It then has to swap
    // the plain obstacle for the walkway footprint: row 3 opens for paths while all three cells
    // stay occupied.
    data::DataWrapperDecoration::GetDecorationStateByCurrentID("d_gate_002")->level = 2;
    Get("d_gate_002")->LevelUp();
    EXPECT_TRUE(Blocked({6, 2}));
    EXPECT_FALSE(Blocked({6, 3}));
    EXPECT_TRUE(Blocked({6, 4}));
    for (int y = 2; y < 5; ++y) EXPECT_TRUE(Occupied({6, y})) << y;
}

TEST(DecorationCoolDown, LabelsShowHoursAndMinutesThenMinutesAndSecondsThenSeconds) {
    struct Case {
        // The cases sit on both sides of each change of form. Hours appear only above 3600 s and
        // minutes only above 60 s, so the limits themselves still read "60m00s" and "60s". The
        // hour form drops the seconds: 5399 s is 1 h, 29 min and 59 s and reads "1h29m".
        int64_t seconds;
        const char* label;
    } cases[] = {{5399, "1h29m"}, {3600, "60m00s"}, {3599, "59m59s"}, {61, "1m01s"}, {60, "60s"}, {1, "1s"}};
    for (const auto& c : cases) EXPECT_EQ(Decoration::FormatCoolDown(c.seconds), c.label) << c.seconds;
}

TEST_F(DecorFixture, OnlyGatesAndOneNamedInstanceOpenTheLevelUpPanelBeforeTheOpeningQuest) {
    Add("d_gate", "d_gate_001", {2, 2}, 1, {{"decorCategory", 1}});
    Add("d_25", "d_25_032", {4, 2}, 1);
    Add("d_25", "d_25_001", {6, 2}, 1);
    Add("d_tall", "d_tall_001", {8, 2}, 1);
    Add("d_post", "d_post_001", {10, 2}, 1);  // at its highest level
    Open();
    // The checks below build on one another: first the opening quest is completed, then the player
    // level rises to 5, then q_b is completed. Moving one of these steps changes what the later
    // lines prove.
    data::DataWrapperInfo::SetLevel(1);
    EXPECT_TRUE(Get("d_gate_001")->CanUpgrade());
    EXPECT_TRUE(Get("d_25_032")->CanUpgrade());
    EXPECT_FALSE(Get("d_25_001")->CanUpgrade());
    data::DataWrapperQuest::Instance()->questCompleted.insert(Decoration::OPEN_ALL_QUEST);
    EXPECT_TRUE(Get("d_25_001")->CanUpgrade());
    EXPECT_FALSE(Get("d_post_001")->CanUpgrade());
    EXPECT_FALSE(Get("d_tall_001")->CanUpgrade());  // player level 1 of 5
    data::DataWrapperInfo::SetLevel(5);
    EXPECT_FALSE(Get("d_tall_001")->CanUpgrade());  // its quest is open
    data::DataWrapperQuest::Instance()->questCompleted.insert("q_b");
    EXPECT_TRUE(Get("d_tall_001")->CanUpgrade());
    // The tap goes through the same check as CanUpgrade and hands the panel the kind and the cell,
    // not the instance id.
    Get("d_gate_001")->OnClick();
    EXPECT_EQ(upgradePanels, (std::vector<std::string>{"d_gate (2,2)"}));
}

// Unless its template says otherwise, a decoration opens only when Amelia can walk up to it.
struct ReachCase {
    const char* what;
    json needPathExist;  // null: the default
    bool amelia;
    bool opens;
};
// GoogleTest finds this by its name and prints the case's text when a parameter fails; without it
// the report would show the struct in a generic form.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }
struct DecorReach : DecorFixture, ::testing::WithParamInterface<ReachCase> {};

TEST_P(DecorReach, ADecorationOpensOnlyWhereAmeliaCanReachItUnlessItsTemplateSaysOtherwise) {
    const ReachCase& c = GetParam();
    Add("d_25", "d_25_032", {4, 2}, 1, {{"needPathExist", c.needPathExist}});
    if (c.amelia) AddCharacter(CharacterName::Amelia, {6, 2});
    Open();
    // No frame runs between the tap and the checks, so the panel or the toast has to come from the
    // tap itself; the path only has to exist and nobody has to walk it first. Exactly one of the
    // two may appear.
    Get("d_25_032")->OnClick();
    EXPECT_EQ(upgradePanels.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(Toast().empty(), c.opens) << "the no-path toast: " << Toast();
}

INSTANTIATE_TEST_SUITE_P(Cases, DecorReach,
                         ::testing::Values(ReachCase{"by default, without Amelia", nullptr, false, false},
                                         ReachCase{"by default, Amelia beside it", nullptr, true, true},
                                         ReachCase{"no path asked for", false, false, true}));

TEST_F(DecorFixture, ADecorationOfALockedGroupShowsTheToastAndOpensNothing) {
    Add("d_gate", "d_gate_001", {2, 2}, 1, {{"decorCategory", 1}});
    Open();
    world::DecorArea* area = rt.FindAll<world::DecorArea>().front();
    // The gate is put on the area's list by hand, before the lock is switched, so that the switch
    // reaches it. Unlocking afterwards shows that the same tap then works and that the refused one
    // left nothing behind.
    area->decorations.emplace_back(Get("d_gate_001"));
    area->SetUnlockDecoration(false);
    Get("d_gate_001")->OnClick();
    EXPECT_EQ(Toast(), "area_not_unlock");
    EXPECT_TRUE(upgradePanels.empty());
    area->SetUnlockDecoration(true);
    Get("d_gate_001")->OnClick();
    EXPECT_EQ(upgradePanels.size(), 1u);
}

TEST_F(DecorFixture, ChargesAreCollectedByTapWithACooldownOnRealTimeAndNeverRefill) {
    Add("d_well", "d_well_001", {2, 2}, 1);
    // The cooldown of 90 minutes is 5400 s, well below this clock value, so the first charge is
    // ready as soon as the map opens.
    now = 100000;  // long after the (never) last collection
    Open();
    Decoration* well = Get("d_well_001");
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->panelHarvest->activeSelf());
    // The label written at set-up and the one written after a cooldown use different keys,
    // CHARGES_AT_INIT and CHARGES_AT_READY. The expected texts therefore differ here and further
    // down, and both are compared letter for letter.
    EXPECT_EQ(well->textCharge->text, "chargers remaining : 2");
    const int energy = Has("ss_000");
    well->OnClick();
    EXPECT_EQ(Has("ss_000"), energy + 4);
    // Stepping runs frames but leaves the clock in "now" alone. Half a second is enough for the
    // harvest bubble to hide after HIDE_HARVEST_DELAY, while the cooldown still has its full 5400
    // s.
    rt.StepFor(0.5f, 0.05f);
    EXPECT_FALSE(well->panelHarvest->activeSelf());
    EXPECT_EQ(well->textCountDown->text, "1h30m");  // 5400 s left reads as hours

    well->OnClick();  // cooling down: the bubble, no second reward
    EXPECT_EQ(Has("ss_000"), energy + 4);
    EXPECT_TRUE(well->panelCountDown->activeSelf());

    // The clock jumps to one second before the end, 5400 - 5399 = 1, and the 1.1 s of frames gives
    // the countdown task time to notice. One second more brings the rest to 0, which already
    // counts as ready.
    now += 5399;
    rt.StepFor(1.1f, 0.05f);
    EXPECT_EQ(well->textCountDown->text, "1s");
    now += 1;
    rt.StepFor(1.1f, 0.05f);
    EXPECT_TRUE(well->panelHarvest->activeSelf());
    EXPECT_EQ(well->textCharge->text, "charges remaining : 1");

    well->OnClick();
    EXPECT_EQ(Has("ss_000"), energy + 8);
    // 6000 s is longer than the cooldown, so time no longer holds the bubble back: it stays hidden
    // because rewardCollected has reached maxCharge, 2 of 2. A tap then falls through to the name
    // label.
    now += 6000;
    rt.StepFor(2, 0.05f);
    EXPECT_FALSE(well->panelHarvest->activeSelf());  // no charge left
    well->OnClick();
    EXPECT_EQ(Has("ss_000"), energy + 8);
    EXPECT_TRUE(well->textName->gameObject().activeSelf());  // the name instead
    EXPECT_EQ(well->textName->text, "name_d_well");
    EXPECT_EQ(data::DataWrapperDecoration::GetDecorationStateByCurrentID("d_well_001")->rewardCollected, 2);
}

TEST_F(DecorFixture, TheFirstLevelAddsTheDecorationScoreOnTheHomeIslandOnly) {
    Add("d_gate", "d_gate_001", {2, 2}, 0, {{"decorCategory", 1}});
    Add("d_post", "d_post_001", {4, 2}, 0);
    Add("d_well", "d_well_001", {6, 2}, 0);
    Open();
    const int before = data::DataWrapperInfo::DecorScore();
    for (const char* name : {"d_gate_001", "d_post_001", "d_well_001"}) {
        data::DataWrapperDecoration::GetDecorationStateByCurrentID(name)->level = 1;
        Get(name)->LevelUp();
    }
    // The three prices give 3 for 250 of ss_003, 1 for 100 of ss_003 and 15 for 15 of ss_001,
    // together 19. The gate's step to level 2 below leaves the sum at 19, since only reaching
    // level 1 scores.
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), before + 3 + 1 + 15);
    data::DataWrapperDecoration::GetDecorationStateByCurrentID("d_gate_001")->level = 2;
    Get("d_gate_001")->LevelUp();
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), before + 19);
}

// ---- placement, moving and put-away ----------------------------------------------------------------

struct DecorMoves : DecorFixture {
    HarvestJournal placed;  // 32 and 46
    world::MoveObjectUI& bar() { return *world::MapObjectLinks::Get().moveObjectUI; }
    world::BuildingManager& build() { return *world::BuildingManager::Instance(); }
    void OpenIsland() {
        Open();
        // The journal joins the bus after Open, so placements announced during the load cannot
        // appear in it. Its lines start with the number of the message type, 32 for a placement
        // and 46 for a move into storage.
        auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (auto t : {frame::QenMessageType::OnPlaceDecoration, frame::QenMessageType::OnDecorToStorage})
            bus->AddSubscriber(t, &placed);
    }
    // Presses, holds and lets go: whether the decoration was lifted.
    bool Lift(Decoration& d) {
        d.OnMouseDown();
        rt.StepFor(1.45f, 0.05f);  // the lift at 1 s, then its rise
        // The current object is read while the press is still held. When this returns true the
        // decoration stays in its preview with its cells freed, so the caller has to end the move
        // with Yes, No or a put-away before lifting another.
        const bool lifted = build().CurrentObject() == &d;
        d.OnMouseUp();
        rt.Step(0.05f);
        return lifted;
    }
    static std::vector<Cell> Taken(const Decoration& d) {
        std::vector<Cell> out;
        // Rows are the outer loop, so cells come out by y and then by x. Tests compare whole
        // vectors, so their expected cells must be in that order. The bounds match the fixture's
        // map of 16 columns and 8 rows.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                if (world::GridBuildSystem::Instance()->GetAllObjectAtTile({x, y}).Contains(&d.gameObject())) out.push_back({x, y});
        return out;
    }
    static std::shared_ptr<data::DecorationState> State(const std::string& currentID) {
        return data::DataWrapperDecoration::GetDecorationStateByCurrentID(currentID);
    }
};

TEST_F(DecorMoves, OnlyAFullyBuiltMovableDecorationOfAnOpenGroupIsLifted) {
    struct Case {
        const char* name;
        int level;
        bool groupOpen, canMove, lifts;
    } cases[] = {{"d_tall_001", 2, true, true, true},
                 {"d_tall_002", 1, true, true, false},  // one level short
                 {"d_tall_003", 2, false, true, false},
                 {"d_tall_004", 2, true, false, false}};
    int x = 1;
    for (const Case& c : cases) {
        Add("d_tall", c.name, {x, 2}, c.level, {{"canMove", c.canMove}});
        x += 3;
    }
    OpenIsland();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration* d = Get(c.name);
        ASSERT_NE(d, nullptr);
        // Set on the decoration itself after the load, so each case has its own open or closed
        // group although all of them stand in the same area. Each refused case breaks just one
        // condition: level, group or canMove.
        d->SetUnlock(c.groupOpen);
        EXPECT_EQ(Lift(*d), c.lifts);
        // Called for the refused cases too. Either way the decoration must end up on exactly one
        // cell: a cancelled lift takes its cell back, and a refused one never gave it up.
        bar().No();
        rt.Step(0.05f);
        EXPECT_EQ(Taken(*d).size(), 1u) << "back on its cell";
    }
}

TEST_F(DecorMoves, AMovedDecorationTakesItsOwnKindOfFootprintAtTheNewCellAndFreesTheOld) {
    struct Case {
        const char* id;
        const char* name;
        int level, category, h;
        std::vector<int> blockedRows;  // rows of the 1 x h footprint that block paths afterwards
    } cases[] = {{"d_gate", "d_gate_001", 2, 1, 3, {0, 2}},  // a built gate: walkway in the middle
                 {"d_post", "d_post_001", 1, 4, 2, {}},      // a pavement
                 {"d_post", "d_post_002", 1, 0, 2, {0, 1}}};  // plain: no inner cell, all block
    int x = 1;
    for (const Case& c : cases) {
        Add(c.id, c.name, {x, 1}, c.level, {{"size", {1, c.h}}, {"decorCategory", c.category}});
        x += 2;
    }
    OpenIsland();
    x = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration* d = Get(c.name);
        ASSERT_TRUE(Lift(*d));
        // The old footprint starts at row 1 and the new one at row 5. With at most three rows they
        // cover rows 1 to 3 and 5 to 7, so they never overlap and a cell left blocked by the old
        // place cannot be mistaken for the new one.
        const Cell to{x, 5};
        d->MoveToCell(to);
        d->DrawPreview();
        bar().Yes();
        rt.Step(0.05f);
        std::vector<Cell> taken;
        for (int y = 0; y < c.h; ++y) {
            taken.push_back({x, 5 + y});
            const bool blocks = std::count(c.blockedRows.begin(), c.blockedRows.end(), y) > 0;
            EXPECT_EQ(Blocked({x, 5 + y}), blocks) << y;
            EXPECT_FALSE(Blocked({x, 1 + y})) << "old " << y;
        }
        // Checked apart from the blocking: the pavement blocks no path and the gate leaves its
        // middle row open, yet each takes every cell of its footprint on the grid.
        EXPECT_EQ(Taken(*d), taken);
        EXPECT_EQ(world::ToCell(State(c.name)->position), to);
        x += 2;
    }
}

TEST_F(DecorMoves, ThePutAwayButtonShowsWhileMovingOnlyWithoutChargesLeft) {
    struct Case {
        const char* id;
        const char* name;
        int collected;
        bool shown;
    } cases[] = {{"d_well", "d_well_001", 0, false}, {"d_well", "d_well_002", 1, false},
                 {"d_well", "d_well_003", 2, true}, {"d_post", "d_post_001", 0, true}};  // d_post has no charges
    int x = 1;
    for (const Case& c : cases) {
        Add(c.id, c.name, {x, 2}, 1);
        // The state just added is the last in the list. The count has to be set before the island
        // opens, so that the decoration loads with its charges already used.
        map->decoration.back()->rewardCollected = c.collected;
        x += 3;
    }
    OpenIsland();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoration* d = Get(c.name);
        ASSERT_TRUE(Lift(*d));
        EXPECT_EQ(d->panelPutAway->activeSelf(), c.shown);
        // Calls the handler directly, also where the button is hidden, so the refusal must come
        // from the handler and not from the button. With 1 of 2 charges collected the decoration
        // stays on the map; with 2 of 2 it is stored.
        d->OnClickPutAway();  // refused while charges are left
        bar().No();
        rt.Step(0.05f);
        EXPECT_FALSE(d->panelPutAway->activeSelf());
        EXPECT_EQ(State(c.name)->isInStorage, c.shown);
    }
}

TEST_F(DecorMoves, AFlipIsKeptOnConfirmAndUndoneOnCancelWithTheFootprintOfTheSavedFlip) {
    Add("d_post", "d_post_001", {2, 2}, 1, {{"size", {1, 2}}});
    OpenIsland();
    Decoration* d = Get("d_post_001");
    const std::vector<Cell> upright{{2, 2}, {2, 3}}, flipped{{2, 2}, {3, 2}};
    ASSERT_EQ(Taken(*d), upright);
    auto* bubbles = d->canvas->GetComponent<engine::RectTransform>();
    // Set before the lift because the anchor is remembered when placement starts, and a remembered
    // 0 means "not taken". A value other than 0 also makes the mirroring visible: 0.5 becomes
    // -0.5.
    bubbles->SetAnchoredPosition({0.5f, 0});

    ASSERT_TRUE(Lift(*d));
    EXPECT_TRUE(Taken(*d).empty());
    EXPECT_TRUE(bar().flipShown());
    bar().Flip();
    EXPECT_EQ(d->area->size, (engine::Vec2Int{2, 1}));
    EXPECT_FLOAT_EQ(d->avatarHolder->transform().localScale.x, -1);
    EXPECT_FLOAT_EQ(bubbles->anchoredPosition().x, -0.5f);
    bar().No();
    rt.Step(0.05f);
    EXPECT_FALSE(d->isFlip);
    EXPECT_FLOAT_EQ(d->avatarHolder->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(bubbles->anchoredPosition().x, 0.5f);
    EXPECT_EQ(Taken(*d), upright);

    ASSERT_TRUE(Lift(*d));
    bar().Flip();
    bar().Yes();
    rt.Step(0.05f);
    EXPECT_TRUE(State("d_post_001")->isFlip);
    EXPECT_FLOAT_EQ(bubbles->anchoredPosition().x, -0.5f);
    EXPECT_EQ(Taken(*d), flipped);
    // This cancel follows a confirmed flip, so it must return to the saved, flipped footprint of
    // (2,2) and (3,2), not to the size the template started with.
    ASSERT_TRUE(Lift(*d));
    bar().No();
    rt.Step(0.05f);
    EXPECT_EQ(Taken(*d), flipped);
}

TEST_F(DecorMoves, AFlipInAClosedZonePreviewsAllRedAndAWelcomeSignHasNoFlip) {
    // Columns 10 to 15 of every row become zone 1. The flipped sign at (7,2) covers columns 7 and
    // 8 and stays in zone 0, whereas at (12,2) it lies wholly in the closed zone. The second flip
    // there turns it upright again, over (12,2) and (12,3).
    for (auto& r : rows) r.replace(10, 6, "111111");  // zone 1 on the right, closed
    AddDecorArea(1, false);
    Add("d_post", "d_post_001", {7, 2}, 1, {{"size", {1, 2}}});
    Add("d_post", "d_post_002", {2, 2}, 1, {{"decorCategory", 2}});
    OpenIsland();
    Decoration* d = Get("d_post_001");
    ASSERT_TRUE(Lift(*d));
    bar().Flip();
    EXPECT_TRUE(bar().yesInteractable()) << "open zone, free cells";
    d->MoveToCell({12, 2});
    bar().Flip();
    EXPECT_FALSE(bar().yesInteractable());
    bar().Yes();  // refused
    EXPECT_TRUE(bar().isActive());
    bar().No();
    rt.Step(0.05f);
    EXPECT_EQ(Taken(*d), (std::vector<Cell>{{7, 2}, {7, 3}}));

    ASSERT_TRUE(Lift(*Get("d_post_002")));
    EXPECT_FALSE(bar().flipShown());
    bar().No();
}

TEST_F(DecorMoves, PuttingAwayStoresTheInstanceFreesItsCellsAndTakesItsScoreBack) {
    Add("d_post", "d_post_001", {2, 2}, 1);
    OpenIsland();
    Decoration* d = Get("d_post_001");
    // Counts the score from the map first, so that the later drop by 1 is measured from a known
    // value.
    world::MapManager::Instance()->UpdateDecorScore();
    const int score = data::DataWrapperInfo::DecorScore();
    ASSERT_EQ(score, 1) << "100 coins";
    const int savesBefore = saves;
    ASSERT_TRUE(Lift(*d));
    d->OnClickPutAway();
    EXPECT_FALSE(bar().isActive());
    EXPECT_TRUE(Taken(*d).empty());
    EXPECT_FALSE(Blocked({2, 2}));
    EXPECT_TRUE(world::MapManager::Instance()->GetAllDecorOnMapById("d_post").empty());
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), score - 1);
    EXPECT_TRUE(State("d_post_001")->isInStorage);
    const data::StoreObject& stored = data::DataWrapperStorage::GetObjectInStorage("d_post");
    EXPECT_EQ(stored.countValue, 1);
    EXPECT_EQ(stored.currentIDs, std::vector<std::string>{"d_post_001"});
    EXPECT_EQ(placed.Take(), std::vector<std::string>{"46 d_post"});
    EXPECT_GT(saves, savesBefore);
    // The put-away itself takes effect at once, but the object lives on for
    // DESTROY_AFTER_PUT_AWAY. After this 0.05 s step it must still be there; the next 0.1 s
    // carries it past the limit.
    rt.Step(0.05f);
    EXPECT_NE(Get("d_post_001"), nullptr) << "gone only after 0.1 s";
    rt.StepFor(0.1f, 0.05f);
    EXPECT_EQ(Get("d_post_001"), nullptr);
}

TEST_F(DecorMoves, ABoughtCopyGetsItsStateAtTheHighestLevelOnConfirmAndLosesItOnCancel) {
    OpenIsland();
    // The cancel runs first on purpose: the confirm pass then expects exactly one copy on the map,
    // one achievement and one message, which also proves that the cancelled copy left no trace.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        engine::GameObject* go = engine::GameObject::Create("d_tall");
        auto* d = go->AddComponent<Decoration>();
        d->id = "d_tall";
        d->UpdateLevel();
        const std::string instance = d->currentID;
        EXPECT_EQ(instance.rfind("d_tall_0", 0), 0u) << instance;
        // UpdateLevel hands the copy a state that only the decoration holds for now. It enters the
        // saved list on confirm, which is why State(instance) is still null during the preview.
        ASSERT_NE(d->state, nullptr);
        EXPECT_EQ(d->state->level, 2);
        d->MoveToCell({8, 5});
        d->OnStartBuilding();
        EXPECT_EQ(State(instance), nullptr) << "a save during the preview holds no copy the map lacks";
        // On cancel the object is destroyed, and the plain pointers go and d must not be used
        // after that. The Ref turns false instead, so it can be asked.
        const engine::Ref<engine::GameObject> alive(go);
        const int score = data::DataWrapperInfo::DecorScore();
        if (confirm) bar().Yes(); else bar().No();
        rt.Step(0.05f);
        if (!confirm) {
            EXPECT_FALSE(alive);
            EXPECT_EQ(State(instance), nullptr);
            EXPECT_TRUE(placed.Take().empty());
            continue;
        }
        ASSERT_TRUE(alive);
        EXPECT_EQ(State(instance)->level, 2);
        EXPECT_EQ(world::ToCell(State(instance)->position), (Cell{8, 5}));
        EXPECT_EQ(Taken(*d), (std::vector<Cell>{{8, 5}}));
        EXPECT_EQ(world::MapManager::Instance()->GetAllDecorOnMapById("d_tall").size(), 1u);
        EXPECT_EQ(Achievement(data::AchievementType::PlaceDecor, "d_tall"), 1);
        EXPECT_EQ(placed.Take(), std::vector<std::string>{"32 d_tall (8,5)"});
        EXPECT_EQ(data::DataWrapperInfo::DecorScore(), score) << "level 2 scores nothing";
        EXPECT_TRUE(Lift(*d)) << "placed at its highest level, it moves";
    }
}

}  // namespace
