/*
 * Checks how characters queue harvest commands, move, answer ground taps, stroll, start up and
 * give way to buildings. Each test describes a small map as rows of digits, one zone number per
 * cell, and usually adds characters; Open then builds the world, so rows and characters have to be
 * set before it. From there the tests act on the live objects and let time pass by stepping the
 * runtime. Callbacks append to one shared list of calls, so comparing that list checks the order
 * of events as well as their number.
 */
#include "objects/character.h"

#include <gtest/gtest.h>

#include "objects/bus.h"
#include "objects/harvest_fixture.h"
#include "world/map_objects/plain_building.h"
#include "world/grid_build_system.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct Characters : HarvestFixture {
    Characters() {
        // Six rows of 24 cells, all in zone 0: wide enough for the longest path below, 20 cells,
        // without crossing a zone border.
        rows.clear();
        for (int r = 0; r < 6; ++r) rows.push_back(std::string(24, '0'));
    }
    static data::CountObject Energy(int n) { return {"ss_000", n}; }
    // A request whose refusal and activation are written to `calls`.
    void Request(Character* c, const data::CountObject& cost, const std::string& name, bool* done = nullptr) {
        // Without a done flag the command never finishes, which is how other tests keep a
        // character busy. The refusal notes whether a toast is already up when it runs, and so
        // records which of the two came first.
        c->SubscribeHarvestCommand(
            cost, [done] { return done && *done; }, [this, name] { calls.push_back("activate " + name); },
            [this, name] { calls.push_back("refused " + name + (Toast().empty() ? "" : " after a toast")); });
    }
    engine::Vec3 World(Cell c) { return world::GridBuildSystem::Instance()->CellToWorld(c); }
};

}  // namespace

TEST_F(Characters, TheReserveCountsEveryCharactersUnfinishedCommandsOfTheSameItem) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    AddCharacter(CharacterName::Reze, {5, 1});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    Own("m_01", 1);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    Character* reze = CharacterOf(CharacterName::Reze);
    // The rows build on each other. After the first two, all 10 energy is reserved, so the third,
    // which would need 15, is refused although its character has only 5 queued. The last row uses
    // another item, with 1 owned and nothing reserved yet.
    struct Case {
        Character* who;
        data::CountObject cost;
        bool accepted;
    } cases[] = {
        {amelia, Energy(5), true},
        {reze, Energy(5), true},   // 5 reserved by Amelia + 5 = 10 owned
        {amelia, Energy(5), false},
        {reze, {"m_01", 1}, true},  // another item: its own reserve
    };
    for (const Case& c : cases) {
        // The length is taken before the request, so each row checks for exactly one new command
        // or none, whatever the earlier rows left behind.
        const size_t queued = c.who->harvestCommands.size();
        Request(c.who, c.cost, c.cost.id);
        EXPECT_EQ(c.who->harvestCommands.size(), queued + (c.accepted ? 1 : 0)) << c.cost.id;
    }
    EXPECT_EQ(Has("ss_000"), 10);  // accepting pays nothing
    EXPECT_EQ(CharacterController::Instance()->GetAllHarvestQueueCost("ss_000"), 10);
    // The refusal ran before its toast; the first energy refusal plays the energy dialog, then its tutorial.
    EXPECT_EQ(calls, (std::vector<std::string>{"refused ss_000", "dialog d_energy", "tutorial tt_energy"}));
    EXPECT_EQ(Toast(), "Not enough energy");

    // With the dialog marked as done, a further energy refusal checks the flash sale and no longer
    // plays the dialog. The earlier toast is still up, so both refusals below are recorded as
    // coming after one.
    data::DataWrapperTutorialDialog::CompleteDialog("d_energy");
    calls.clear();
    Request(amelia, Energy(1), "again");
    // The single item is already held by Reze's command, so this request would need 2 where 1 is
    // owned.
    Request(amelia, {"m_01", 1}, "item");
    EXPECT_EQ(calls, (std::vector<std::string>{"refused again after a toast", "flash sale check", "refused item after a toast"}));
    EXPECT_EQ(Toast(), "Not enough item");
}

TEST_F(Characters, CommandsRunOneAtATimeAndAStalledOneIsActivatedEveryIdleFrame) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    bool done[3] = {false, false, false};
    // Each command reads its own flag through a pointer, so the test can finish any of them at a
    // chosen moment.
    for (int i = 0; i < 3; ++i) Request(amelia, Energy(1), std::to_string(i), &done[i]);
    rt.Step(0.02f);
    rt.Step(0.02f);
    // The first is active and Amelia stands idle: it is activated again on every frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"activate 0", "activate 0"}));
    // Any animation other than the idle one counts as working, so the active command isn't
    // activated again while it plays.
    amelia->anim->PlayAnimation("Mine");
    calls.clear();
    rt.Step(0.02f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(amelia->GetHarvestQueueCost("ss_000"), 3);
    done[0] = true;
    EXPECT_EQ(amelia->GetHarvestQueueCost("ss_000"), 2);  // finished, not yet replaced: no longer held
    // The second command is already finished before its turn, yet it is still activated once
    // before the third replaces it. The mining animation is still playing, so a new command gets
    // its first activation without an idle character, and the third isn't repeated.
    done[1] = true;
    rt.Step(0.02f);
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"activate 1", "activate 2"}));
    EXPECT_TRUE(amelia->IsHarvesting());
    // The answer changes with the flag itself; no frame has to pass first.
    done[2] = true;
    EXPECT_FALSE(amelia->IsHarvesting());
}

TEST_F(Characters, MoveWalksRunsOrJumpsByLengthQueueAndFlags) {
    AddCharacter(CharacterName::Amelia, {0, 1});
    ASSERT_NE(Open(), nullptr);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    // The expected index is the length less 4: 9 cells jump to 5 and 20 to 16. Four cells with
    // three commands queued would give 0 and are held at 1. Ten cells with two queued jump without
    // the lift, as an ordinary long walk; a third command turns that into the lifted run.
    struct Case {
        int cells, queued;
        bool isMining, forceWalk;
        int jumpTo;  // -1: no jump
        bool lifted;
    } cases[] = {
        {1, 0, true, false, -1, false},  {4, 0, true, false, -1, false}, {4, 3, true, false, 1, true},
        {5, 0, false, false, -1, false}, {8, 0, false, false, -1, false}, {9, 0, false, false, 5, false},
        {9, 0, false, true, -1, false},  {10, 2, true, false, 6, false},  {10, 3, true, false, 6, true},
        {11, 0, true, false, 7, true},   {20, 0, true, false, 16, true},  {20, 0, false, true, -1, false},
    };
    for (const Case& c : cases) {
        const std::string why = std::to_string(c.cells) + " cells, " + std::to_string(c.queued) + " queued";
        // All cases share one character, so queue, place and body height are reset each time; a
        // lift left over from the case before would spoil the height check. Only the number of
        // queued commands matters, so empty ones will do.
        amelia->harvestCommands.clear();
        for (int i = 0; i < c.queued; ++i) amelia->harvestCommands.push_back({});
        amelia->SetPosition({0, 1});
        amelia->anim->transform().localPosition = {};
        std::vector<Cell> path;
        for (int x = 0; x < c.cells; ++x) path.push_back({x, 1});
        int arrivals = 0;
        ASSERT_TRUE(amelia->Move(path, [&] { ++arrivals; }, c.isMining, c.forceWalk)) << why;
        const Cell startsOn = c.jumpTo < 0 ? Cell{0, 1} : path[size_t(c.jumpTo)];
        // Checked before any frame passes: the jump happens inside Move itself, and only the rest
        // of the way takes time.
        EXPECT_EQ(amelia->transform().position(), World(startsOn)) << why;
        EXPECT_EQ(amelia->BodyAlpha() < 1, c.jumpTo >= 0) << why;
        EXPECT_FLOAT_EQ(amelia->anim->transform().localPosition.y, c.lifted ? Character::LIFT_Y : 0) << why;
        EXPECT_FLOAT_EQ(amelia->anim->animator->GetFloat("Speed"), c.isMining ? 4 : 2) << why;
        // One cell: already there, arrived at once.
        EXPECT_EQ(arrivals, c.cells == 1 ? 1 : 0) << why;
        // Long enough for the slowest case, 20 cells at walking speed, and for the fade to end
        // before the next case.
        rt.StepFor(12, 0.05f);
        EXPECT_EQ(arrivals, 1) << why;
        EXPECT_EQ(amelia->CellPos(), path.back()) << why;
        // The height is checked again after arrival, since a lifted run has to stay lifted to the
        // end and isn't lowered on the way.
        EXPECT_FLOAT_EQ(amelia->anim->transform().localPosition.y, c.lifted ? Character::LIFT_Y : 0) << why;
    }
    EXPECT_FALSE(amelia->Move({}, {}, false, false));  // an empty path fails without a change
}

TEST_F(Characters, TheNearestIdleCharacterWinsAndTiesGoToTheEarlierListed) {
    AddCharacter(CharacterName::Reze, {2, 1});
    AddCharacter(CharacterName::Amelia, {8, 1});
    AddCharacter(CharacterName::Frank, {5, 4});   // unlocked, but hidden on island 0
    AddCharacter(CharacterName::Robert, {5, 5});  // locked
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    CharacterController* controller = CharacterController::Instance();
    Character* reze = CharacterOf(CharacterName::Reze);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    ASSERT_EQ(controller->characters.size(), 4u);
    EXPECT_FALSE(controller->characters[2]->gameObject().activeSelf());
    EXPECT_FALSE(controller->characters[3]->gameObject().activeSelf());
    // Hidden or locked: the first listed stands in, and neither is ever the nearest idle one.
    EXPECT_EQ(CharacterOf(CharacterName::Frank), reze);
    EXPECT_EQ(CharacterOf(CharacterName::Robert), reze);
    // Cell {5, 1} is three cells from both, so the tie goes to Reze, who was added first; one cell
    // further on, Amelia wins. At {5, 4} Frank stands on the very spot but is hidden, and the
    // other two tie again.
    struct Case {
        Cell at;
        Character* nearest;
    } cases[] = {{{3, 1}, reze}, {{5, 1}, reze}, {{6, 1}, amelia}, {{5, 4}, reze}};
    for (const Case& c : cases) EXPECT_EQ(controller->GetNearestIdleCharacter(c.at), c.nearest) << c.at.x << "," << c.at.y;
    // A queued command alone makes Reze unavailable, even before a frame has run and while she
    // still stands on the cell asked for.
    Request(reze, Energy(1), "busy");
    EXPECT_EQ(controller->GetNearestIdleCharacter({2, 1}), amelia);
    Request(amelia, Energy(1), "busy too");
    EXPECT_EQ(controller->GetNearestIdleCharacter({2, 1}), nullptr);
}

TEST_F(Characters, ABestWalkableCellOfAnAreaMayBeTheOrigin) {
    rows = {"000", "000", "000"};
    ASSERT_NE(Open(), nullptr);
    auto* finder = world::IsometricPathFinding::Instance();
    world::GridOccupant rock("r_rock");
    // Blocks every cell of the area except {0, 0}, so the right answer equals a default cell and
    // must not be mistaken for "nothing found".
    for (Cell c : world::GridBound{{0, 0}, {2, 2}}.AllPositionsWithin())
        if (c != Cell{0, 0}) finder->SubscribeObstacle({c}, &rock);
    const world::GridBound area{{0, 0}, {2, 2}};
    EXPECT_EQ(CharacterController::FindBestWalkablePositionInArea(&area), (Cell{0, 0}));
    finder->SubscribeObstacle({{0, 0}}, &rock);
    EXPECT_EQ(CharacterController::FindBestWalkablePositionInArea(&area), std::nullopt);
    // A width of zero leaves no cell to look at, and the result is again no value rather than the
    // area's corner.
    const world::GridBound empty{{1, 1}, {0, 2}};
    EXPECT_EQ(CharacterController::FindBestWalkablePositionInArea(&empty), std::nullopt);
}

TEST_F(Characters, AGroundTapWalksTheNearestIdleCharacterOrSaysWhyNot) {
    // Columns 0 to 5 belong to zone 0 and columns 6 to 8 to zone 1, so the first tap at {7, 1}
    // falls in the locked zone.
    rows = {"000000111", "000000111", "000000111"};
    AddCharacter(CharacterName::Amelia, {1, 1});
    ASSERT_NE(Open(), nullptr);  // zone 1 has no decoration area: locked
    CharacterController* controller = CharacterController::Instance();
    Character* amelia = CharacterOf(CharacterName::Amelia);
    controller->MoveCharacterToPosition({7, 1}, {});
    EXPECT_EQ(Toast(), "Notis_cannotmove");
    EXPECT_FALSE(amelia->IsMoving());
    world::GridOccupant rock("r_rock");
    world::IsometricPathFinding::Instance()->SubscribeObstacle({{4, 1}}, &rock);
    // Toasts are dismissed between the taps so that each check sees only the message of its own
    // tap.
    DismissToast();
    controller->MoveCharacterToPosition({4, 1}, {});  // unreachable
    EXPECT_NE(Toast(), "");
    DismissToast();
    controller->MoveCharacterToPosition({5, 2}, {});
    EXPECT_TRUE(amelia->IsMoving());
    rt.StepFor(5, 0.05f);
    EXPECT_EQ(amelia->CellPos(), (Cell{5, 2}));
    // A price of zero is accepted with nothing owned, and with no done flag the command keeps
    // Amelia busy for the last tap.
    Request(amelia, {"ss_004", 0}, "busy");
    controller->MoveCharacterToPosition({1, 1}, {});  // all busy: nothing, not even a toast
    EXPECT_FALSE(amelia->IsMoving());
    EXPECT_EQ(Toast(), "");
}

TEST_F(Characters, StrollsBeginWithTheirTutorialAndPauseWhileOneRuns) {
    rows.clear();
    // With 14 cells each way, the whole ring around {7, 7}, at 1 and 12, lies on the map.
    for (int r = 0; r < 14; ++r) rows.push_back(std::string(14, '0'));
    AddCharacter(CharacterName::Amelia, {7, 7});
    ASSERT_NE(Open(), nullptr);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    // Twice the longest stroll delay of 6 seconds, so standing still here means that no stroll
    // loop is running, not that it is still waiting.
    rt.StepFor(12, 0.1f);
    EXPECT_EQ(amelia->CellPos(), (Cell{7, 7}));  // "tt0_1_6" has not played: no stroll
    Send(frame::Message(frame::QenMessageType::OnCompleteTutorial, "tt0_1_6"));
    // The loop has been started by the message, but an active tutorial makes each round draw the
    // delay again, so the timer never runs out.
    activeTutorial = "tt_other";
    rt.StepFor(12, 0.1f);
    EXPECT_EQ(amelia->CellPos(), (Cell{7, 7}));
    activeTutorial.clear();
    rt.StepFor(8, 0.1f);
    const Cell at = amelia->CellPos();
    EXPECT_NE(at, (Cell{7, 7}));
    // The stroll ends on the ring just outside the 10 x 10 square around where it began.
    const bool onRing = (at.x == 1 || at.x == 12) ? at.y >= 2 && at.y <= 11 : (at.y == 1 || at.y == 12) && at.x >= 2 && at.x <= 11;
    // The delay is random, so after eight seconds she may still be on her way, and that counts as
    // a stroll too. The ring has no corners, hence the narrower range on the other axis.
    EXPECT_TRUE(onRing || amelia->IsMoving()) << at.x << "," << at.y;
}

TEST_F(Characters, OnTheHomeIslandAfterItsFirstTutorialTheyWaitForTheHouse) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    AddCharacter(CharacterName::Reze, {2, 1});
    // On the home island this sends the start-up into its wait for the house, so it has to be set
    // before the world opens.
    data.tutorials.push_back("tt0_1");
    ASSERT_NE(Open(), nullptr);
    // No "b_0_2" yet: hidden and unplaced.
    Character* reze = CharacterOf(CharacterName::Reze);
    EXPECT_FALSE(reze->anim->gameObject().activeSelf());
    engine::GameObject* b = engine::GameObject::Create("b_0_2");
    auto* building = b->AddComponent<world::PlainBuilding>();
    building->id = "b_0_2";
    building->area->position = {10, 2};
    // The waiting characters look the house up by id once per frame. The cell is set before the
    // building is registered, because they take their places from it as soon as they find it.
    world::MapManager::Instance()->SubscribeBuilding(building);
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_TRUE(reze->anim->gameObject().activeSelf());
    // Unlocked by default: Amelia, Reze, Frank and Cupid; Reze stands 1 * 8 / 4 = 2 cells along.
    EXPECT_EQ(reze->CellPos(), (Cell{12, 2}));
    EXPECT_EQ(CharacterOf(CharacterName::Amelia)->CellPos(), (Cell{10, 2}));
}

TEST_F(Characters, ABuildingPutDownOverACharacterMovesItOntoTheBuilding) {
    AddCharacter(CharacterName::Amelia, {3, 2});
    ASSERT_NE(Open(), nullptr);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    amelia->SetPosition(Cell{3, 2});
    auto* house = engine::GameObject::Create("house")->AddComponent<world::PlainBuilding>();
    house->area->position = {2, 2};
    house->area->size = {2, 2};
    // The footprint and the transform are set separately: the footprint decides whether the
    // character is covered, the transform where it is moved. Here the footprint covers {2, 2} to
    // {3, 3}, so {3, 2} is inside.
    house->transform().SetPosition(World({2, 2}));
    // The move bar's put-down names the object as the movable object it is.
    Send(frame::Message(frame::QenMessageType::OnExitMovingState, engine::Ref<world::MoveableObject>(house)));
    EXPECT_EQ(amelia->transform().position(), World({2, 2}));
}
