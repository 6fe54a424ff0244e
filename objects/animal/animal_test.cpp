// The animal on a small island: feeding, production, collection up to retirement, early finishes and
// the count of its kind.
#include "objects/animal/animal.h"

#include "world/map_objects/map_object_links.h"

#include <set>

#include "data/config/config_wrapper_animal.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map_objects/plain_building.h"
#include "objects/bus.h"
#include "objects/harvest_fixture.h"

namespace isle::objects {
namespace {

using nlohmann::json;
using testing::HarvestFixture;

// Runs the real animal on a small test island with a clock the tests move by hand. A test opens
// the island, places animals through the same creation path as the game, then taps them and reads
// back items, states and the messages logged by the bus. The popup for missing food is replaced by
// one that records its request and keeps the callback, so a test decides when the purchase
// completes. StrollTest adds views and wandering on top and steps frames to watch walks.
struct AnimalTest : HarvestFixture {
    AnimalTest() {
        // Producing 10 min on one m_02; three harvests, then the farewell pays coins and experience.
        tables->assets["Config/ConfigAnimals"] = R"([{"id":"a_cow","requirement":{"id":"m_02","count":"1"},"harvestTime":10,
            "rewards":[{"id":"m_01","count":"3"}],"limitHarvestTime":3,
            "deathRewards":[{"id":"ss_003","count":"50"},{"id":"ss_999","count":"20"}]}])";
        Template("a_cow", "Animal", {{"id", "a_cow"}});
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        // The bus logs these two as text with the type's number first, such as "4 a_cow 1" or "37
        // feed", and the tests compare those lines.
        for (auto t : {frame::QenMessageType::OnFinishTime, frame::QenMessageType::OnBuildHouse}) mm->AddSubscriber(t, &bus);
        ObjectsLinks::Get().ResourceMissingMultipleInit = [this](const std::vector<data::CountObject>& m, std::function<void()> done) {
            calls.push_back("missing " + m.at(0).id + " " + std::to_string(m.at(0).countValue));
            // Held rather than called, so a test can look at the animal between the request and
            // the purchase.
            onBought = std::move(done);
        };
    }
    std::function<void()> onBought;

    // Start runs once per test, while Open may be repeated to act as a reload. Messages sent while
    // opening are dropped so tests see just their own.
    void OpenAnimals() {
        if (!started_) {
            Start();
            started_ = true;
        }
        Open();
        bus.Take();
    }
    Animal* Place(Cell c) {
        engine::GameObject* o = rt.scenes().Instantiate("a_cow");
        // The half offsets put it in the middle of the cell. Transform and area are both set
        // before CreateGridObject, which saves the current cell as the animal's place.
        o->transform().SetPosition({c.x + 0.5f, c.y + 0.5f, 0});
        rt.Step(0.05f);
        Animal* a = o->GetComponent<Animal>();
        a->area->position = c;
        a->CreateGridObject();
        return a;
    }
    Animal* First() {
        for (Animal* a : rt.FindAll<Animal>(true))
            if (a->gameObject().activeSelf()) return a;
        return nullptr;
    }
    // Slightly longer than the one second Produce waits between looks at the clock, so a change of
    // `now` is noticed.
    void Tick() { rt.StepFor(1.1f, 0.05f); }
    std::vector<std::string> BuildHouse() {
        std::vector<std::string> out;
        for (auto& l : bus.Take())
            if (l.rfind("4 ", 0) == 0) out.push_back(l);
        return out;
    }
};

// Three rounds use three food and give 3, 6 and 9 products, which brings the harvest count to the
// limit of 3. The tap after that pays the farewell.
TEST_F(AnimalTest, ThreeHarvestsThenTheFourthTapRetiresItAndPaysOnce) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    Own("m_02", 3);
    const int exp = data::DataWrapperInfo::Exp();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        a->OnClick();  // feed
        EXPECT_FALSE(a->state->IsHungry());
        // 600 seconds are the 10 minutes of the config. Moving the clock alone isn't enough:
        // Produce has to wake up in Tick before canHarvest changes.
        now += 600;
        Tick();
        ASSERT_TRUE(a->canHarvest);
        a->OnClick();  // collect
        EXPECT_EQ(Has("m_01"), 3 * (round + 1));
    }
    EXPECT_TRUE(a->IsDead());
    // The panel is optional in the template, so its absence passes too.
    EXPECT_TRUE(a->gameObject().Find("panelReward") == nullptr || a->gameObject().Find("panelReward")->activeSelf());
    // Coins are set to zero so that the 50 can come from the farewell alone.
    Own("ss_003", 0);
    a->OnClick();
    EXPECT_EQ(Has("ss_003"), 50);
    // Experience goes to the player's total and must not turn up as an item as well.
    EXPECT_EQ(Has("ss_999"), 0);
    EXPECT_EQ(data::DataWrapperInfo::Exp(), exp + 20);
    EXPECT_TRUE(data::DataWrapperAnimal::GetAnimalState("a_cow", 0) == nullptr);
}

// One food is needed and none is owned, so the popup is asked for one and the animal stays hungry
// until the callback runs.
TEST_F(AnimalTest, MissingFoodGoesThroughThePopupWhichFeedsOnceBought) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    a->OnClick();
    EXPECT_EQ(calls.back(), "missing m_02 1");
    EXPECT_TRUE(a->state->IsHungry());
    // The test supplies the food the popup would have brought; feeding then uses it up, which is
    // why none is left.
    Own("m_02", 1);
    onBought();
    EXPECT_FALSE(a->state->IsHungry());
    EXPECT_EQ(Has("m_02"), 0);
}

// Both animals are fed at the same moment. At 569 seconds the first has 31 left and takes the gems
// from 3 to 2; one second later the second has 30 left and finishes without payment.
TEST_F(AnimalTest, SkipCostsAGemAtThirtyOneSecondsAndIsFreeAtThirty) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    Animal* b = Place({7, 4});
    Own("m_02", 2);
    Own(Animal::GEM, 3);
    a->OnClick();
    b->OnClick();
    now += 600 - 31;
    a->OnClickComplete();
    EXPECT_EQ(Has(Animal::GEM), 2);
    now += 1;
    // Clears the paid finish of the first animal, so the check at the end sees just what the free
    // one sent.
    bus.Take();
    b->OnClickComplete();
    EXPECT_EQ(Has(Animal::GEM), 2);
    EXPECT_TRUE(b->canHarvest);
    for (auto& l : bus.Take()) EXPECT_NE(l, "37 feed");
}

// The first placement logs the counter at 0 and then at 1, the second logs 2. After that a reload
// compares 2 with two animals on the island and has nothing to announce.
TEST_F(AnimalTest, TheKindsCounterRisesOncePerPlacedAnimalAndNotAtReloads) {
    OpenAnimals();
    Place({5, 4});
    EXPECT_EQ(BuildHouse(), (std::vector<std::string>{"4 a_cow 0", "4 a_cow 1"}));
    Place({7, 4});
    EXPECT_EQ(BuildHouse(), (std::vector<std::string>{"4 a_cow 2"}));
    for (int reload = 0; reload < 2; ++reload) {
        Open();
        EXPECT_EQ(BuildHouse(), std::vector<std::string>{});
    }
}

// ---- strolls ------------------------------------------------------------------------------------

// An animal with a front and a back view that strolls.
struct StrollTest : AnimalTest {
    // Registers the kind again under the same name, after the base constructor has run, so that
    // Place now builds an animal with two views and strolling on.
    StrollTest() {
        auto view = [](const char* name) {
            return json{{"name", name}, {"components", json::array({{{"type", "Animator"}, {"fields", {{"states", {"Idle", "Touch", "Walk", "Eat"}}}}},
                                                                    {{"type", "MecanimAnimationController"}}})}};
        };
        rt.scenes().RegisterTemplate("a_cow", {{"name", "a_cow"},
                                               {"components", json::array({{{"type", "Animal"}, {"fields", {{"id", "a_cow"}, {"canWandering", true}}}}})},
                                               {"children", json::array({{{"name", "avatarHolder"}, {"children", {view("front"), view("back")}}}})}});
    }
    static engine::GameObject* View(Animal* a, const char* name) { return a->gameObject().Find(std::string("avatarHolder/") + name); }
    static bool Playing(Animal* a, const char* view, const char* anim) {
        auto* c = View(a, view)->GetComponent<frame::MecanimAnimationController>();
        return c && c->IsPlayingAnimation(anim);
    }
    static bool Occupied(Cell c) {
        const world::OccupantSet* set = nullptr;
        // A tile can have a set with nobody left in it, so being found isn't enough to count as
        // occupied.
        return world::GridBuildSystem::Instance()->TryGetObjectsAtTile(c, set) && set && !set->empty();
    }
};

// Taking a tile for building and blocking it for the path finder are separate records; the animal
// makes just the first.
TEST_F(StrollTest, ItsCellsAreTakenForBuildingButCharactersStillWalkThrough) {
    OpenAnimals();
    ASSERT_NE(Place({5, 4}), nullptr);
    EXPECT_TRUE(Occupied({5, 4}));
    EXPECT_TRUE(world::IsometricPathFinding::Instance()->IsTileMoveable({5, 4}));
}

TEST_F(StrollTest, StrollsEndWithinFourCellsOfHomeOnPathsOfAtMostFiveCells) {
    // Home in a walled pocket: many cells near it are far by path.
    rows = {"0000000000000000",
            "0000000000000000",
            "000    000000000",
            "000 00 000000000",
            "000 00 000000000",
            "000  0 000000000",
            "0000000000000000",
            "0000000000000000"};
    // The map's first row is y 7 and a blank is a missing tile. Home at 4,4 lies in a pocket that
    // opens at 5,2, so a cell like 2,4 is two columns away but well over five cells by path.
    OpenAnimals();
    Animal* a = Place({4, 4});
    std::set<std::pair<int, int>> seen;
    Cell last = a->CellPos();
    // 20000 steps of 0.05 are 1000 seconds. With waits of at most 8 seconds that gives the loop
    // plenty of strolls to check.
    for (int step = 0; step < 20000; ++step) {
        const bool walking = a->IsWalking();
        rt.Step(0.05f);
        // A walk that was active before the step and isn't after it has just ended, so this is the
        // moment to compare the arrival cell with the previous one.
        if (walking && !a->IsWalking()) {
            const Cell at = a->CellPos();
            SCOPED_TRACE(::testing::Message() << "from " << last.x << "," << last.y << " to " << at.x << "," << at.y);
            EXPECT_LE(world::IsometricPathFinding::Instance()->FindIsometricPath(at, last).size(), Animal::WANDER_MAX_PATH);
            EXPECT_LE(std::max(std::abs(at.x - 4), std::abs(at.y - 4)), 4);
            EXPECT_EQ(a->area->position, at);
            EXPECT_TRUE(Occupied(at));
            seen.insert({at.x, at.y});
            last = at;
        }
    }
    // Without this the test would also pass for an animal that never left its cell.
    EXPECT_GE(seen.size(), 2u);
    // Strolling moves the area, but neither the home cell nor the saved position.
    EXPECT_EQ(a->OriginPos, (Cell{4, 4}));
    EXPECT_EQ(data::DataWrapperAnimal::GetAnimalState("a_cow", 0)->position->x, 4);
}

TEST_F(StrollTest, AnAnimalRetiredByItsLastHarvestStopsStrollingAtOnce) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    Own("m_02", 3);
    for (int round = 0; round < 3; ++round) {
        a->OnClick();  // feed
        now += 600;
        Tick();
        ASSERT_TRUE(a->canHarvest);
        a->OnClick();  // collect; the last one retires it
    }
    ASSERT_TRUE(a->IsDead());
    // Noted after the last harvest, which ends the stroll loop without waiting for the farewell
    // tap.
    const engine::Vec3 at = a->transform().position();
    for (int step = 0; step < 2400; ++step) {  // two minutes: many strolls' worth
        rt.Step(0.05f);
        ASSERT_FALSE(a->IsWalking()) << "strolled at step " << step;
    }
    EXPECT_EQ(a->transform().position(), at);
}

TEST_F(StrollTest, AWalkWithoutAPathIsRefusedWithAToastAndTheAnimalStays) {
    rows = {"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
            "00000000 0000000", "0000000000000000", "0000000000000000", "0000000000000000"};
    OpenAnimals();
    Animal* a = Place({5, 4});
    const engine::Vec3 before = a->transform().position();
    DismissToast();
    // The blank in the fifth row is this cell, as rows count down from y 7.
    a->Move({8, 3}, 1, {});  // a cell without a walkable tile
    ASSERT_NE(Toast(), "");
    EXPECT_FALSE(a->IsWalking());
    // A cell taken by a character's obstacle is refused the same way.
    world::IsometricPathFinding::Instance()->SubscribeObstacle({{7, 4}}, &a->gameObject());
    DismissToast();
    a->Move({7, 4}, 1, {});
    EXPECT_NE(Toast(), "");
    // Long enough for a walk to show if one had started, yet under the 4 seconds before the
    // animal's first stroll of its own.
    rt.StepFor(3, 0.05f);
    EXPECT_EQ(a->transform().position(), before);
    // A refused walk returns before releasing cells, so the animal still holds its own.
    EXPECT_TRUE(Occupied({5, 4}));
}

TEST_F(StrollTest, TheViewFollowsTheDirectionOfTheWalk) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    struct Case {
        engine::Vec3 direction;
        const char* shown;
        const char* hidden;
        float scaleX;
    };
    // Covers the four diagonals and a level walk. The level one counts as front, and the scales
    // show that the two views mirror in opposite directions.
    for (const Case& c : {Case{{1, 1, 0}, "back", "front", 1}, Case{{-1, 1, 0}, "back", "front", -1},
                          Case{{1, -1, 0}, "front", "back", -1}, Case{{-1, -1, 0}, "front", "back", 1},
                          Case{{-1, 0, 0}, "front", "back", 1}}) {
        SCOPED_TRACE(::testing::Message() << c.direction.x << "," << c.direction.y);
        a->ChangePose(c.direction);
        EXPECT_TRUE(View(a, c.shown)->activeSelf());
        EXPECT_FALSE(View(a, c.hidden)->activeSelf());
        EXPECT_EQ(View(a, c.shown)->transform().localScale.x, c.scaleX);
        EXPECT_TRUE(Playing(a, c.shown, Animal::WALK));
    }
    // The idle pose brings the front back whichever view the walk ended on.
    a->EndMove();
    EXPECT_TRUE(View(a, "front")->activeSelf());
    EXPECT_FALSE(View(a, "back")->activeSelf());
    EXPECT_TRUE(Playing(a, "front", Animal::IDLE));
}

TEST_F(StrollTest, ABuildingPutDownWhereTheAnimalWalksSendsItHome) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    a->Move({8, 4}, 1, {});
    // At one unit per second it has left its cell after 1.6 seconds but is still short of the
    // target three cells away.
    rt.StepFor(1.6f, 0.05f);
    ASSERT_TRUE(a->IsWalking());
    const Cell on = a->CellPos();
    ASSERT_NE(on, (Cell{5, 4}));
    auto* house = engine::GameObject::Create("house")->AddComponent<world::PlainBuilding>();
    // The house starts one cell below the animal and is two high, so it covers the animal with its
    // second cell; a check of the origin alone would miss it.
    house->area->position = {on.x, on.y - 1};
    house->area->size = {1, 2};
    Send(frame::Message(frame::QenMessageType::OnExitMovingState, engine::Ref<world::MoveableObject>(house)));
    EXPECT_FALSE(a->IsWalking());
    EXPECT_EQ(a->CellPos(), (Cell{5, 4}));
    EXPECT_TRUE(Occupied({5, 4}));
    // The cell where the walk broke off is taken for a moment and must be free again once the
    // animal is home.
    EXPECT_FALSE(Occupied(on));
    // A building put down elsewhere leaves it walking.
    a->Move({8, 4}, 1, {});
    rt.StepFor(1.6f, 0.05f);
    house->area->position = {12, 1};
    Send(frame::Message(frame::QenMessageType::OnExitMovingState, engine::Ref<world::MoveableObject>(house)));
    EXPECT_TRUE(a->IsWalking());
}

TEST_F(StrollTest, ALiftedAnimalStopsStrollingUntilItIsPutDownAgain) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    a->Move({8, 4}, 1, {});
    rt.StepFor(0.5f, 0.05f);
    ASSERT_TRUE(a->IsWalking());
    a->OnStartMoving();
    EXPECT_FALSE(a->IsWalking());
    EXPECT_TRUE(Playing(a, "front", Animal::IDLE));
    bool walked = false;
    // 400 steps are 20 seconds, over twice the longest wait between strolls, so a loop left
    // running would show.
    for (int i = 0; i < 400; ++i) {
        rt.Step(0.05f);
        walked = walked || a->IsWalking();
    }
    EXPECT_FALSE(walked) << "no stroll while held";
    // Declining the move puts the animal down again, which restarts its strolls.
    world::MapObjectLinks::Get().moveObjectUI->No();
    EXPECT_TRUE(Occupied(a->OriginPos));
    for (int i = 0; i < 400 && !walked; ++i) {
        rt.Step(0.05f);
        walked = a->IsWalking();
    }
    EXPECT_TRUE(walked) << "strolls again once put down";
}

}  // namespace
}  // namespace isle::objects
