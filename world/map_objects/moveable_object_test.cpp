// Press and hold, drag, the move bar's answers and edge scrolling, with pointer events and frames.
#include "world/map_objects/moveable_object.h"

#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/follow_controller_hook.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "engine/touch_input_gate.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/tree.h"
#include "world/map_objects/building_fixture.h"

namespace isle::world {
namespace {

using testing::BuildingFixture;
using nlohmann::json;
using T = frame::QenMessageType;

// Plays pointer events and timed frames against real map objects, then compares the grid, the
// saved records, the sounds and the bus messages. The step lengths are chosen around the two
// delays of a hold: the arrow comes 0.5 s after the press and the lift at 1 s. Hold provides two 2
// by 2 buildings for the cases on cancelling, confirming, closed zones and scrolling. Producers
// repeats the lift and save for a plot, a tree and an animal, each of which keeps its cell in a
// different record.
struct Hold : BuildingFixture {
    Hold() {
        Building("b_0_7", {2, 2}, 2, 2);
        Building("b_0_8", {6, 2}, 2, 2);
    }
    Cell Saved(const std::string& id) { return ToCell(data::DataWrapperBuilding::GetBuildingState(id)->position); }
};

TEST_F(Hold, AReleaseBeforeTheArrowChangesNothingOneAfterItPutsTheObjectBack) {
    Open();
    BuildingObject* b = Get("b_0_7");
    ASSERT_NE(b, nullptr);

    input().Press(ScreenOf(*b));
    // 0.4 s is short of the 0.5 s arrow delay, so the release only cancels a timer.
    Steps(0.4f);
    input().Release(ScreenOf(*b));
    // Waiting past both delays shows that the timers were cancelled and not merely late.
    Steps(1);
    EXPECT_FALSE(ArrowShown());
    EXPECT_TRUE(moving.types.empty());
    EXPECT_EQ(SoundsPlayed(), 0u);
    EXPECT_EQ(build().State, BuildState::Idle);

    input().Press(ScreenOf(*b));
    // 0.65 s lies between the arrow at 0.5 s and the lift at 1 s.
    Steps(0.65f);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(Count(T::OnStartHoldingBuilding), 1);
    // Without an arrow holder the arrow rises from one unit above the object by half a unit in
    // 0.25 s; it is on its way 0.1 to 0.15 s after it appeared.
    const engine::Vec3 own = b->transform().position();
    const engine::Vec3 arrow = ArrowMoveObject::Instance()->transform().position();
    EXPECT_NEAR(arrow.x, own.x, 1e-4);
    // Half a unit in 0.25 s is 2 units per second: after 0.1 s the arrow is 0.2 above its start,
    // after 0.15 s it is 0.3, hence 1.2 to 1.3 above the object.
    EXPECT_GE(arrow.y, own.y + 1.2f - 1e-4);
    EXPECT_LE(arrow.y, own.y + 1.3f + 1e-4);
    input().Release(ScreenOf(*b));
    rt.Step(DT);
    EXPECT_FALSE(ArrowShown());
    // Cancelling after the arrow runs OnStopMoving, so the put-down sound and one exit message are
    // expected although nothing was lifted.
    EXPECT_EQ(SoundsPlayed(), 1u);
    EXPECT_EQ(Count(T::OnExitMovingState), 1);
    // A second more would reveal a lift that had survived the release.
    Steps(1);
    EXPECT_EQ(Count(T::OnExitMovingState), 1);
    EXPECT_EQ(Count(T::OnEnterMovingState), 0);
    EXPECT_EQ(build().State, BuildState::Idle);
    EXPECT_EQ(Occupied(*b), Rect({2, 2}, 2, 2));
}

TEST_F(Hold, APointerThatWandersBeyondTheSlopCancelsTheHold) {
    struct Case {
        float moved;  // world units
        bool lifted;
    };
    // The two distances lie on either side of HOLD_SLOP, 0.2 world units.
    for (const Case c : {Case{0.25f, false}, Case{0.15f, true}}) {
        SCOPED_TRACE(c.moved);
        Open();
        BuildingObject* b = Get("b_0_7");
        const engine::Vec2 at = ScreenOf(*b);
        input().Press(at);
        Steps(0.3f);
        // The fixture shows 100 pixels per world unit, so 0.25 units is a move of 25 pixels.
        input().Move({at.x + c.moved * 100, at.y});
        // 0.3 + 0.9 = 1.2 s, past the lift at 1 s if the hold is still alive.
        Steps(0.9f);
        EXPECT_EQ(build().CurrentObject() == b, c.lifted);
        EXPECT_EQ(build().State, c.lifted ? BuildState::Moving : BuildState::Idle);
        input().Release({at.x + c.moved * 100, at.y});
        rt.Step(DT);
        // Releasing the pointer does not end a move; the bar has to be answered before the state
        // is idle again.
        if (c.lifted) bar().No();
        rt.Step(DT);
        EXPECT_EQ(build().State, BuildState::Idle);
    }
}

TEST_F(Hold, TheLiftTakesTheObjectOffTheGridAndYesSavesTheNewCellNoReturnsToTheOld) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        Open();
        BuildingObject* b = Get("b_0_7");
        const engine::Vec2 at = ScreenOf(*b);
        input().Press(at);
        // 1.15 s puts the test 0.15 s after the lift, while the object is still rising.
        Steps(1.15f);
        ASSERT_EQ(build().CurrentObject(), b);
        EXPECT_EQ(build().State, BuildState::Moving);
        EXPECT_TRUE(bar().isActive());
        EXPECT_FALSE(bar().isShowInfo());
        // Neither the occupied cells nor the path obstacle may remain while the object is in the
        // air.
        EXPECT_TRUE(Occupied(*b).empty());
        EXPECT_TRUE(PathBlocked(*b).empty());
        Steps(0.3f);  // the rise ends 0.35 s after the lift, and the corner arrows come
        EXPECT_NEAR(b->avatarHolder->transform().localPosition.y, 0.5f, 1e-4);
        EXPECT_EQ(frame::CornerArrowsController::Instance()->target.get(), &b->gameObject());

        // Two cells up: the object follows the pointer and snaps on release.
        input().Move({at.x, at.y + 200});
        Steps(0.3f);
        input().Release({at.x, at.y + 200});
        rt.Step(DT);
        // 200 pixels are two cells, so {2, 2} becomes {2, 4}.
        EXPECT_EQ(b->CurrentCellPos(), (Cell{2, 4}));
        EXPECT_TRUE(bar().yesInteractable());
        // The drop is tentative: the saved record keeps the old cell until Yes.
        EXPECT_EQ(Saved("b_0_7"), (Cell{2, 2}));

        const size_t soundsBefore = SoundsPlayed();
        if (confirm) bar().Yes(); else bar().No();
        rt.Step(DT);
        const Cell expected = confirm ? Cell{2, 4} : Cell{2, 2};
        EXPECT_EQ(b->CurrentCellPos(), expected);
        // OriginPos must match the outcome, because the next cancelled move returns there.
        EXPECT_EQ(b->OriginPos, expected);
        EXPECT_EQ(Saved("b_0_7"), expected);
        EXPECT_EQ(Occupied(*b), Rect(expected, 2, 2));
        // Either answer puts the object down, with exactly one sound.
        EXPECT_EQ(SoundsPlayed(), soundsBefore + 1);
        EXPECT_EQ(build().State, BuildState::Idle);
        EXPECT_FALSE(bar().isActive());
        EXPECT_EQ(Count(T::OnExitMovingState), 1);
        EXPECT_FALSE(frame::CornerArrowsController::Instance()->target);
        Steps(0.5f);
        EXPECT_NEAR(b->avatarHolder->transform().localPosition.y, 0, 1e-4);
        // The group is back at the order it had before the overlay raised it to 20.
        EXPECT_EQ(b->gameObject().GetComponent<engine::SortingGroup>()->sortingOrder, 5);
    }
}

TEST_F(Hold, ADragOverAClosedZoneIsAllRedAndYesIsRefused) {
    Open();
    BuildingObject* b = Get("b_0_7");
    Lift(*b);
    EXPECT_EQ(b->gameObject().GetComponent<engine::SortingGroup>()->sortingOrder, MoveableObject::OVERLAY_ORDER);
    EXPECT_FLOAT_EQ(b->avatarHolder->transform().localPosition.z, MoveableObject::OVERLAY_Z);
    // Into zone 1 (x 10..14): its tiles are free and buildable, but the zone is closed.
    const engine::Vec2 at = ScreenOf(*b);
    input().Press(at);
    rt.Step(DT);
    // 900 pixels are nine cells: from x 2 the building lands around x 11, inside the closed zone.
    input().Move({at.x + 900, at.y});
    Steps(0.3f);
    input().Release({at.x + 900, at.y});
    rt.Step(DT);
    // Checked first, since the red tiles below would prove nothing if the building had stopped
    // short of the zone.
    ASSERT_GE(b->CurrentCellPos().x, 10);
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    for (const Cell& c : b->area->AllPositionsWithin())
        EXPECT_EQ(TileMapExtension::GetTile(*grid->tempTileMap, c), grid->redTileBase.get()) << c.x << "," << c.y;
    EXPECT_FALSE(bar().yesInteractable());
    // The refused Yes leaves the bar open and the record unchanged, so the player can go on
    // dragging.
    bar().Yes();
    EXPECT_TRUE(bar().isActive());
    EXPECT_EQ(Saved("b_0_7"), (Cell{2, 2}));
}

TEST_F(Hold, DraggingNearTheScreenEdgeScrollsTheCamera) {
    struct Case {
        float fromLeft;  // pixels
        bool scrolls;
    };
    // The comparison with EDGE_SCROLL_PIXELS is strict: 99 pixels from the edge scrolls, 100 does
    // not.
    for (const Case c : {Case{99, true}, Case{100, false}}) {
        SCOPED_TRACE(c.fromLeft);
        Open();
        BuildingObject* b = Get("b_0_7");
        Lift(*b);
        const engine::Vec2 at = ScreenOf(*b);
        input().Press(at);
        rt.Step(DT);
        input().Move({c.fromLeft, 500});
        rt.Step(DT);
        // Read after one frame at the new pointer position, so that only steady scrolling is
        // measured.
        const float x0 = camera->transform().position().x;
        Steps(0.3f);
        const float moved = camera->transform().position().x - x0;
        // Scrolling goes towards the pointer, so at the left edge the camera's x falls.
        if (c.scrolls)
            EXPECT_NEAR(moved, -CameraController::EDGE_SCROLL_SPEED * 0.3f, 0.4f);
        else
            EXPECT_FLOAT_EQ(moved, 0);
        input().Release({c.fromLeft, 500});
        rt.Step(DT);
        bar().No();
        rt.Step(DT);
    }
}

TEST_F(Hold, ASecondObjectsArrowStepCancelsTheFirstsMove) {
    Open();
    BuildingObject* first = Get("b_0_7");
    BuildingObject* second = Get("b_0_8");
    Lift(*first);
    const engine::Vec2 at = ScreenOf(*first);
    input().Press(at);
    rt.Step(DT);
    input().Move({at.x, at.y + 300});
    Steps(0.2f);
    input().Release({at.x, at.y + 300});
    rt.Step(DT);
    // The first building now stands at an unconfirmed cell with the bar still open.
    ASSERT_EQ(first->CurrentCellPos(), (Cell{2, 5}));

    input().Press(ScreenOf(*second));
    // Long enough for the second building's arrow but not for its lift. The arrow step answers No
    // for the first one, which returns to {2, 2} and occupies its cells again.
    Steps(0.65f);
    EXPECT_EQ(first->CurrentCellPos(), (Cell{2, 2}));
    EXPECT_EQ(Occupied(*first), Rect({2, 2}, 2, 2));
    EXPECT_EQ(Saved("b_0_7"), (Cell{2, 2}));
    // 0.65 + 0.5 = 1.15 s, past the lift of the second building.
    Steps(0.5f);
    EXPECT_EQ(build().CurrentObject(), second);
}

TEST_F(Hold, NoHoldOverTheUIWhileVisitingOrWhilePlacing) {
    Open();
    BuildingObject* b = Get("b_0_7");
    struct Case {
        const char* what;
        std::function<void()> arrange, undo;
    };
    engine::GameObject* panel = engine::GameObject::Create("panel");
    // Each undo restores the hook or the build state its arrange changed; left in place, it would
    // block the hold in the next case for the wrong reason.
    const Case cases[] = {
        {"over the UI", [&] { engine::TouchInputGate::Current().SetUIRaycaster([&](engine::Vec2) { return std::vector<engine::GameObject*>{panel}; }); },
         [] { engine::TouchInputGate::Current().SetUIRaycaster({}); }},
        {"visiting", [] { data::FollowControllerHook::SetIsVisitorMode([] { return true; }); },
         [] { data::FollowControllerHook::SetIsVisitorMode({}); }},
        {"placing", [&] { build().OnEnterBuildingState(Get("b_0_8")); }, [&] { build().StopMoving(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        moving.types.clear();
        input().Press(ScreenOf(*b));
        // Longer than the whole 1 s hold, so a press that was wrongly accepted would have lifted
        // the building.
        Steps(1.2f);
        EXPECT_EQ(Count(T::OnStartHoldingBuilding), 0);
        // In the placing case another building is current, so the check is that b is not, rather
        // than that nothing is.
        EXPECT_NE(build().CurrentObject(), b);
        EXPECT_EQ(Occupied(*b), Rect({2, 2}, 2, 2));
        input().Release(ScreenOf(*b));
        rt.Step(DT);
        c.undo();
    }
}

// Plots, trees and animals lift and move as buildings do, and keep the new cell in their own record.
struct Producers : BuildingFixture {
    Producers() {
        map->farmStates.push_back(std::make_shared<data::FarmState>(0, data::Vector2IntSerializable(2, 1)));
        map->treeStates.push_back(std::make_shared<data::TreeState>("t_01", data::Vector2IntSerializable(5, 1)));
        map->animalStates.push_back(std::make_shared<data::AnimalState>("a_01", data::Vector2IntSerializable(8, 1)));
        // A minimal template for each type: the component with its id, a collider to receive the
        // press, a sorting group for the overlay and the avatarHolder child that the lift raises.
        for (auto [key, type] : {std::pair{"b_0_1", "Farm"}, {"t_01", "Tree"}, {"a_01", "Animal"}})
            rt.scenes().RegisterTemplate(
                key, {{"name", key},
                      {"components", json::array({{{"type", type}, {"fields", {{"id", key}}}},
                                                  {{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}},
                                                  {{"type", "SortingGroup"}}})},
                      {"children", json::array({{{"name", "avatarHolder"}}})}});
    }
    template <class T>
    T* One() {
        auto all = rt.FindAll<T>();
        // Null unless there is exactly one, so a missing or duplicated object fails the caller's
        // assertion.
        return all.size() == 1 ? all[0] : nullptr;
    }
};

TEST_F(Producers, APlotATreeAndAnAnimalAreLiftedMovedAndSavedAtTheNewCell) {
    struct Case {
        const char* what;
        std::function<MoveableObject*(Producers&)> object;
        // A function rather than a stored value, because the record is read before and after Yes.
        std::function<Cell()> saved;
    };
    auto cell = [](const data::Cell& c) { return ToCell(c); };
    const Case cases[] = {
        {"plot", [](Producers& f) -> MoveableObject* { return f.One<Farm>(); },
         [&] { return cell(data::DataWrapperPlant::GetFarmStateByIndex(0)->position); }},
        {"tree", [](Producers& f) -> MoveableObject* { return f.One<Tree>(); },
         [&] { return cell(data::DataWrapperTree::GetTreeState("t_01", 0)->position); }},
        {"animal", [](Producers& f) -> MoveableObject* { return f.One<Animal>(); },
         [&] { return cell(data::DataWrapperAnimal::GetAnimalState("a_01", 0)->position); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        MoveableObject* o = c.object(*this);
        ASSERT_NE(o, nullptr);
        const Cell from = o->CurrentCellPos();
        const engine::Vec2 at = ScreenOf(o->transform().position());
        input().Press(at);
        // 1.45 s covers the 1 s hold and the 0.35 s rise, so the drag starts with the object fully
        // lifted.
        Steps(1.45f);
        ASSERT_EQ(build().CurrentObject(), o);
        EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(from).empty());
        input().Move({at.x, at.y + 300});
        Steps(0.3f);
        input().Release({at.x, at.y + 300});
        rt.Step(DT);
        // 300 pixels are three cells upwards.
        const Cell to{from.x, from.y + 3};
        ASSERT_EQ(o->CurrentCellPos(), to);
        // As with buildings, dropping the object alone saves nothing.
        EXPECT_EQ(c.saved(), from);
        bar().Yes();
        rt.Step(DT);
        EXPECT_EQ(c.saved(), to);
        EXPECT_EQ(o->OriginPos, to);
        // The object is registered at the new cell as well as saved there.
        EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(to).Contains(&o->gameObject()));
        EXPECT_EQ(build().State, BuildState::Idle);
    }
}

}  // namespace
}  // namespace isle::world
