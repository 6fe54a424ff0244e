// Buildings: footprints with flips and lifts, path obstacles, skins, the upgrade check and its
// toasts, the tap flow, the level-up, the placement of a bought building and the shared ad gate.
#include "world/map_objects/building_object.h"

#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "world/map_objects/building_fixture.h"

namespace isle::world {
namespace {

using testing::BuildingFixture;
using T = frame::QenMessageType;
using nlohmann::json;

// A kind that records what its function panel was asked.
class TappedBuilding final : public engine::Clonable<TappedBuilding, BuildingObject> {
public:
    // Counts the taps that got as far as the function panel. The override opens nothing, so tests
    // read the outcome of OnClick from this number.
    int opened = 0;
    void OpenFunctionPanel(std::optional<std::string>) override { ++opened; }
};

// Registers the recording kind in the constructor, before a test opens its map, so that the
// buildings a test describes can be created as TappedBuilding by name.
struct Buildings : BuildingFixture {
    Buildings() {
        engine::ComponentRegistry::Register<TappedBuilding>("TappedBuilding");
        buildingType = "TappedBuilding";
    }
    // dynamic_cast gives null for a building of another kind, and the tests use the result
    // unchecked, so the id must belong to a building made with buildingType.
    TappedBuilding* Tapped(const std::string& id) { return dynamic_cast<TappedBuilding*>(Get(id)); }
    // Returns the saved record itself, not a copy: writing a level through it is how the tests
    // raise a building. The record must exist, as the pointer is dereferenced unchecked.
    data::BuildingState& State(const std::string& id) { return *data::DataWrapperBuilding::GetBuildingState(id); }
    // The expected path cells come from the grid system's own helper, so these comparisons prove
    // which footprint was used. The centre rule itself is pinned with literal cells in
    // PathsAreBlockedAtTheCentreCellsOnly.
    static std::vector<Cell> Centre(Cell at, int w, int h) { return GridBuildSystem::GetCenterCells(Rect(at, w, h)); }
};

// ---- footprints ----------------------------------------------------------------------------------

TEST_F(Buildings, AFlippedBuildingTakesAndReleasesTheFootprintItHasThroughLiftsFlipsAndCancels) {
    // Both sizes are unequal in width and height, so a swapped footprint can be told from an
    // unswapped one: 2x3 flipped is 3x2.
    struct Case {
        int w, h;
    };
    for (const Case size : {Case{2, 3}, Case{3, 4}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // Both passes use the id b_0_7, and the first ends with its record unflipped. Templates
        // and saved states are emptied so that the second size starts from its own flipped record.
        buildings = json::array();
        map->buildingStates.clear();
        Building("b_0_7", {2, 2}, size.w, size.h, 0, true);
        Open();
        BuildingObject* b = Get("b_0_7");
        const Cell at{2, 2};
        // Standing means that three things agree: the area's size, the occupied cells and the
        // cells closed to walking. The origin stays at (2, 2) whichever way the building faces.
        auto expectDown = [&](int w, int h) {
            EXPECT_EQ(b->area->size, (engine::Vec2Int{w, h}));
            EXPECT_EQ(Occupied(*b), Rect(at, w, h));
            EXPECT_EQ(PathBlocked(*b), Centre(at, w, h));
        };
        // A lifted building may hold no cell on either grid. A cell left behind would stay blocked
        // with nothing standing on it.
        auto expectLifted = [&] {
            EXPECT_TRUE(Occupied(*b).empty());
            EXPECT_TRUE(PathBlocked(*b).empty());
        };
        // Loaded flipped: the swapped footprint from the start.
        expectDown(size.h, size.w);
        EXPECT_FLOAT_EQ(b->avatarHolder->transform().localScale.x, -1);

        // First round: flip, then cancel. For the 2x3 case the area goes from 3x2 to 2x3 while
        // lifted and has to be 3x2 again after No.
        Lift(*b);
        expectLifted();
        EXPECT_TRUE(bar().flipShown());
        bar().Flip();
        // Flipping in the air changes the size but must not take cells; that waits until the
        // building is put down.
        expectLifted();
        EXPECT_EQ(b->area->size, (engine::Vec2Int{size.w, size.h}));
        bar().No();
        rt.Step(DT);
        expectDown(size.h, size.w);
        EXPECT_TRUE(b->isFlip);
        EXPECT_FLOAT_EQ(b->avatarHolder->transform().localScale.x, -1);

        // Second round: flip, then confirm. Now the turned footprint stays, and the saved record
        // has to follow it, from flipped to unflipped.
        Lift(*b);
        expectLifted();
        bar().Flip();
        bar().Yes();
        rt.Step(DT);
        expectDown(size.w, size.h);
        EXPECT_FALSE(State("b_0_7").isFlip);
        EXPECT_FLOAT_EQ(b->avatarHolder->transform().localScale.x, 1);

        // Third round: cancel without a flip. The building must come back as last confirmed, not
        // as it was first loaded, so a flip remembered from an earlier lift would show here.
        Lift(*b);
        expectLifted();
        bar().No();
        rt.Step(DT);
        expectDown(size.w, size.h);
    }
}

TEST_F(Buildings, TheFlipMirrorsTheHolderTheArrowAimAndTheCanvasAlsoWhenSetUpAgain) {
    Open();
    // Assembled by hand instead of from a template, so that the arrow and the canvas have known,
    // non-zero x positions whose sign can be checked. The children exist before the component is
    // added.
    engine::GameObject* go = engine::GameObject::Create("b_0_9");
    engine::GameObject* holder = engine::GameObject::Create("avatarHolder", go);
    engine::GameObject::Create("arrowFindHolder", go)->transform().localPosition = {0.3f, 2, 0};
    auto* rect = engine::GameObject::Create("buildingCanvas", go)->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({0.8f, 1});
    auto* b = go->AddComponent<TappedBuilding>();
    b->id = "b_0_9";
    // The authored, unflipped size goes into both fields; the flip below is expected to turn 2x3
    // into 3x2.
    b->area->size = b->originSize = {2, 3};
    data::DataWrapperBuilding::CreateBuilding("b_0_9", data::Vector2IntSerializable(8, 1));
    // The flip is set in the saved record and not on the object, so a mirrored result after Init
    // shows that set-up reads it from there.
    data::DataWrapperBuilding::UpdateBuildingFlip("b_0_9", true);

    // Mirroring negates x and swaps the size: flipped, the holder's scale is -1, the arrow's 0.3
    // becomes -0.3 and the canvas's 0.8 becomes -0.8.
    auto expectMirrored = [&](bool flipped) {
        const float s = flipped ? -1.f : 1.f;
        EXPECT_EQ(b->area->size, flipped ? (engine::Vec2Int{3, 2}) : (engine::Vec2Int{2, 3}));
        EXPECT_FLOAT_EQ(holder->transform().localScale.x, s);
        EXPECT_FLOAT_EQ(b->arrowFindHolder->transform().localPosition.x, s * 0.3f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, s * 0.8f);
    };
    b->Init({8, 1});
    expectMirrored(true);
    EXPECT_TRUE(b->IsFlipOnStart());
    // A second set-up (the zone clean-up re-places buildings) keeps the authored values.
    b->Init({8, 1});
    // Had the second Init negated the current values instead of the authored ones, the arrow would
    // be back at 0.3 and the canvas at 0.8.
    expectMirrored(true);
    EXPECT_EQ(Occupied(*b), Rect({8, 1}, 3, 2));
    b->Flip();
    expectMirrored(false);
    b->Flip();
    expectMirrored(true);

    // Visiting hides the canvas.
    data::FollowControllerHook::SetIsVisitorMode([] { return true; });
    b->Init({8, 1});
    EXPECT_FALSE(rect->gameObject().activeSelf());
    // The hook is emptied again so that visitor mode ends with this test.
    data::FollowControllerHook::SetIsVisitorMode({});
}

// An even 2x2 footprint blocks all four of its cells, while a 3x3 one at (5, 1) blocks just its
// middle, (6, 2). All nine cells are still occupied for building, so walkers may cross the rim but
// nothing can be placed there.
TEST_F(Buildings, PathsAreBlockedAtTheCentreCellsOnly) {
    Building("b_0_7", {1, 1}, 2, 2);
    Building("b_0_8", {5, 1}, 3, 3);
    Open();
    EXPECT_EQ(PathBlocked(*Get("b_0_7")), Rect({1, 1}, 2, 2));
    EXPECT_EQ(PathBlocked(*Get("b_0_8")), (std::vector<Cell>{{6, 2}}));
    EXPECT_EQ(Occupied(*Get("b_0_8")), Rect({5, 1}, 3, 3));
}

TEST_F(Buildings, ABuildingClearsTheMineralsUnderItsFootprintOnTheNextFrame) {
    Building("b_0_7", {2, 2}, 2, 2);
    // The 2x2 footprint at (2, 2) covers x 2 to 3 and y 2 to 3. The mineral at (3, 3) stands on
    // its last cell, the one at (4, 3) on the first cell outside.
    prefabs.push_back(Object("r_under", {3, 3}, "Mineral", {{"id", "r_stone"}}));
    prefabs.push_back(Object("r_beside", {4, 3}, "Mineral", {{"id", "r_stone"}}));
    Open();
    engine::GameObject& layer = GridBuildSystem::Instance()->prefabTileMap->gameObject();
    engine::GameObject* under = layer.Find("r_under");
    engine::GameObject* beside = layer.Find("r_beside");
    // A cleared mineral is switched off, not destroyed, so it must still be found in the layer and
    // be inactive.
    ASSERT_TRUE(under && beside);
    EXPECT_FALSE(under->activeSelf());
    EXPECT_TRUE(beside->activeSelf());
    EXPECT_EQ(MapManager::Instance()->GetMineral({3, 3}), nullptr);
    // The mineral gives up (3, 3) when it is cleared; the building's own claim on that cell has to
    // survive this.
    EXPECT_EQ(Occupied(*Get("b_0_7")), Rect({2, 2}, 2, 2));
}

// ---- skins ---------------------------------------------------------------------------------------

TEST_F(Buildings, TheSkinIsTheLevelsClampedIntoTheList) {
    Building("b_0_7", {1, 1}, 2, 2, 5);
    Open();
    BuildingObject* b = Get("b_0_7");
    // Returns the index of the skin shown, or -1 for none. It also fails when two skins are active
    // or when CurrentSpine is not the one shown, so each call checks all three.
    auto active = [&] {
        int index = -1;
        for (size_t i = 0; i < b->spines.size(); ++i)
            if (b->spines[i]->gameObject().activeSelf()) {
                EXPECT_EQ(index, -1) << "two skins shown";
                index = int(i);
            }
        EXPECT_EQ(b->CurrentSpine.get(), index >= 0 ? b->spines[size_t(index)].get() : nullptr);
        return index;
    };
    EXPECT_EQ(active(), 2);  // the saved level at set-up
    struct Case {
        int level, skin;
    };
    // The expected indices run from 0 to 2: level -1 is raised to skin 0 and level 5 is lowered to
    // skin 2, while level 1 maps straight to skin 1.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{5, 2}}) {
        b->ActivateSkin(c.level);
        EXPECT_EQ(active(), c.skin) << c.level;
    }
}

// ---- upgrade check and refusals ------------------------------------------------------------------

TEST_F(Buildings, TheUpgradeCheckGivesTheRejectCodeAndItsToast) {
    Building("b_0_7", {1, 1}, 2, 2);
    Open();
    BuildingObject* b = Get("b_0_7");
    // One row sets up the island, the building's level, the player's level and the quest, then
    // gives the expected answer, reject code and toasts.
    struct Case {
        const char* what;
        int island, level, playerLevel;
        bool questDone;
        bool can;
        int reject;
        std::vector<std::string> toast;
    };
    // The refused rows fail on one condition and meet the others, so each code has a single cause.
    // Level 2 is the maximum here; reaching it gives code 0 and a toast on island 0, but code 3
    // and silence on island 3.
    const Case cases[] = {
        {"maximum, first island", 0, 2, 9, true, false, 0, {"Coming soon"}},
        {"maximum, island 3", 3, 2, 9, true, false, 3, {}},
        {"player level too low", 0, 0, 2, true, false, 1, {"Unlock at level 3"}},
        {"quest open", 0, 1, 9, false, false, 2, {"Not unlocked yet"}},
        {"possible", 0, 1, 9, true, true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->id = c.island;
        State("b_0_7").level = c.level;
        data::DataWrapperInfo::SetLevel(c.playerLevel);
        quest.questCompleted.clear();
        if (c.questDone) quest.questCompleted.insert("q_01");
        toasts.clear();
        upgradePanels.clear();

        // 99 is none of the expected codes, so the row that expects -1 also proves that CanUpgrade
        // writes the code when the upgrade is possible.
        int reject = 99;
        EXPECT_EQ(b->CanUpgrade(reject), c.can);
        EXPECT_EQ(reject, c.reject);
        // UpgradeStep must act on the same verdict: a refusal gives at most a toast and no panel,
        // and a possible upgrade opens the panel for this id without a toast.
        b->UpgradeStep();
        EXPECT_EQ(toasts, c.toast);
        EXPECT_EQ(upgradePanels, c.can ? std::vector<std::string>{"b_0_7"} : std::vector<std::string>{});
    }
    map->id = 0;
}

// ---- tap -----------------------------------------------------------------------------------------

TEST_F(Buildings, ATapBouncesUnlessAtTheMaximumAwayFromTheFirstIsland) {
    // The last argument is the saved level, 2, which the upgrade check treats as the maximum.
    Building("b_0_7", {1, 1}, 2, 2, 2);
    Open();
    TappedBuilding* b = Tapped("b_0_7");
    for (const int island : {0, 2}) {
        SCOPED_TRACE(island);
        map->id = island;
        b->OnClick();
        Steps(0.2f);
        // Measured 0.2 s into the bounce, where the scale stands at BOUNCE_SCALE on island 0; on
        // island 2 it must not have moved from 1. By 0.5 s it is 1 on both.
        EXPECT_NEAR(b->avatarHolder->transform().localScale.y, island == 0 ? BuildingObject::BOUNCE_SCALE : 1, 1e-3);
        Steps(0.3f);
        EXPECT_NEAR(b->avatarHolder->transform().localScale.y, 1, 1e-3);
    }
    // The bounce is decoration: the tap without one opened the function as well, hence two.
    EXPECT_EQ(b->opened, 2);
    map->id = 0;
}

TEST_F(Buildings, ATapIsRefusedWithItsToastOrOpensTheFunction) {
    Building("b_0_7", {1, 1}, 2, 2, 0, false, {{"needPathExist", true}, {"specialQuestIds", {"q_07"}}});
    // The animUpgrade child gives this building a timed construction on LevelUp. Without it the
    // level-up is a mere squash and the "under construction" row would have nothing to meet.
    buildings.back()["children"].push_back({{"name", "animUpgrade"}, {"components", json::array({{{"type", "SkeletonAnimation"}}})}});
    Open();
    TappedBuilding* b = Tapped("b_0_7");
    // Makes the special quest active by adding its state to the map. The list is cleared before
    // each row.
    auto active = [&] {
        auto q = std::make_shared<data::QuestState>();
        q->id = "q_07";
        map->questStates.push_back(q);
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> toast;
        int opened;
    };
    // The order of the checks is tested too. No special quest is active in the first three rows
    // either, yet they give their own result, so visiting, moving and a missing path must be
    // looked at before the quest.
    const Case cases[] = {
        {"visiting", [&] { ownIsland = false; }, {"owner only"}, 0},
        {"moving", [&] { build().OnEnterMovingState(b); }, {}, 0},
        {"no path", [&] { reachable = false; }, {"No path leads there yet"}, 0},
        {"no special quest active", [] {}, {"Not unlocked yet"}, 0},
        {"under construction", [&] { active(); b->LevelUp(); }, {"Under construction"}, 0},
        {"open", [&] { active(); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ownIsland = true;
        reachable = true;
        map->questStates.clear();
        // Undoes the "moving" row; otherwise the building would still count as lifted in the rows
        // after it.
        build().StopMoving();
        Steps(3);  // any construction is over
        toasts.clear();
        b->opened = 0;
        c.arrange();
        b->OnClick();
        EXPECT_EQ(toasts, c.toast);
        EXPECT_EQ(b->opened, c.opened);
    }
    EXPECT_EQ(interactAsked.back(), (std::pair<std::string, bool>{"b_0_7", true}));
}

TEST_F(Buildings, APressNeedsTheFirstCharacterToReachTheBuilding) {
    Building("b_0_7", {1, 1}, 2, 2);
    Open();
    BuildingObject* b = Get("b_0_7");
    // With the path cut off, holding the press for 1.2 s must neither announce a hold nor leave
    // the idle state.
    reachable = false;
    input().Press(ScreenOf(*b));
    Steps(1.2f);
    EXPECT_EQ(Count(T::OnStartHoldingBuilding), 0);
    EXPECT_EQ(build().State, BuildState::Idle);
    // Lets go of the press so that it does not stay down at the end of the test.
    input().Release(ScreenOf(*b));
    rt.Step(DT);
}

// ---- level-up ------------------------------------------------------------------------------------

TEST_F(Buildings, ALevelUpShowsTheNewSkinAfterTheConstructionOrTheSquash) {
    Building("b_0_7", {1, 1}, 2, 2);
    Building("b_0_8", {8, 1}, 2, 2);
    // back() is b_0_8, so that building alone gets a construction animation. The two level-ups
    // then run side by side: b_0_7 by squash, b_0_8 by construction.
    buildings.back()["children"].push_back({{"name", "animUpgrade"}, {"components", json::array({{{"type", "SkeletonAnimation"}}})}});
    // Clouds 6 cells around each building's cell are revealed by its level-up; x 7 lies within reach
    // of both, x 13 of the second only.
    for (int x : {7, 13}) AddCloud("c" + std::to_string(x), {x, 6});
    Open();
    // FindAll is asked for inactive objects too, so a lifted cloud is found and reported as
    // hidden. A cloud that does not exist also gives false, which is why both are asserted as
    // shown before the level-ups.
    auto cloudShown = [&](int x) {
        for (Cloud* cloud : rt.FindAll<Cloud>(true))
            if (cloud->CellPos == Cell{x, 6}) return cloud->gameObject().activeSelf();
        return false;
    };
    ASSERT_TRUE(cloudShown(7) && cloudShown(13));
    BuildingObject* squashed = Get("b_0_7");
    BuildingObject* built = Get("b_0_8");
    EXPECT_FALSE(built->animUpgrade->gameObject().activeSelf());
    // The saved levels are raised first, because LevelUp is expected to show the skin of the level
    // already in the record.
    State("b_0_7").level = 1;
    State("b_0_8").level = 1;
    squashed->LevelUp();
    built->LevelUp();
    // The squash path changes the skin within the call; the construction path keeps skin 0 and
    // shows its animation instead.
    EXPECT_EQ(squashed->CurrentSpine.get(), squashed->spines[1].get());
    EXPECT_EQ(built->CurrentSpine.get(), built->spines[0].get());
    EXPECT_TRUE(built->animUpgrade->gameObject().activeSelf());
    Steps(0.25f);
    EXPECT_NEAR(squashed->avatarHolder->transform().localScale.y, BuildingObject::SQUASH_Y, 0.02f);
    Steps(2.0f);  // 2.25 s in
    EXPECT_NEAR(squashed->avatarHolder->transform().localScale.y, 1, 1e-3);
    EXPECT_EQ(built->CurrentSpine.get(), built->spines[0].get());
    EXPECT_TRUE(built->animUpgrade->gameObject().activeSelf());
    // Cloud 13 depends on b_0_8 alone, so it shows that the reveal waits for the construction.
    // Cloud 7 is not asked here, since b_0_7 reaches it too and has already finished.
    EXPECT_TRUE(cloudShown(13));
    // Now 2.5 s in: the construction has to end between 2.25 s and this point.
    Steps(0.25f);
    EXPECT_FALSE(built->animUpgrade->gameObject().activeSelf());
    EXPECT_EQ(built->CurrentSpine.get(), built->spines[1].get());
    Steps(3);  // the clouds' lift
    EXPECT_FALSE(cloudShown(7));
    EXPECT_FALSE(cloudShown(13));
}

// ---- placement of a bought building --------------------------------------------------------------

TEST_F(Buildings, PlacingABoughtBuildingRegistersItAtLevelZeroAndCancellingDestroysIt) {
    Open();
    // Records each OnBuildHouse message. The fallbacks, an empty id, level -9 and a null building,
    // differ from the expected values, so a missing argument cannot pass for a level of 0.
    struct Built : frame::IMessageHandle {
        std::vector<std::tuple<std::string, int, BuildingObject*>> sent;
        void Handle(const frame::Message& m) override {
            const auto* b = m.Get<engine::Ref<BuildingObject>>(2);
            sent.push_back({m.GetOr<std::string>(0, ""), m.GetOr<int>(1, -9), b ? b->get() : nullptr});
        }
    } built;
    frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(T::OnBuildHouse, &built);

    // Cancelling goes first: it must leave no message and no building behind, so the second pass
    // can use the same id and cell.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        engine::GameObject* go = engine::GameObject::Create("b_0_9");
        auto* b = go->AddComponent<TappedBuilding>();
        b->id = "b_0_9";
        b->area->size = b->originSize = {2, 2};
        b->SetOverlay(true);
        b->MoveToCell({8, 5});
        b->OnStartBuilding();
        EXPECT_EQ(build().State, BuildState::Building);
        EXPECT_EQ(build().CurrentObject(), b);
        EXPECT_TRUE(bar().isShowInfo());
        // The reference turns false once the object is destroyed, so it can be tested after No,
        // when go and b must no longer be used.
        const engine::Ref<engine::GameObject> alive(go);
        moving.types.clear();
        if (confirm) bar().Yes(); else bar().No();
        rt.Step(DT);
        EXPECT_EQ(build().State, BuildState::Idle);
        // Putting up a bought building is not a move, so neither answer may announce the end of
        // one.
        EXPECT_EQ(Count(T::OnExitMovingState), 0);
        if (!confirm) {
            EXPECT_FALSE(alive);
            EXPECT_TRUE(built.sent.empty());
            continue;
        }
        ASSERT_TRUE(alive);
        ASSERT_EQ(built.sent.size(), 1u);
        EXPECT_EQ(built.sent[0], (std::tuple<std::string, int, BuildingObject*>{"b_0_9", 0, b}));
        EXPECT_EQ(State("b_0_9").level, 0);
        EXPECT_EQ(ToCell(State("b_0_9").position), (Cell{8, 5}));
        // Placing at level zero does not yet count as building a house, so the achievement's
        // progress stays 0.
        EXPECT_EQ(Achievement(data::AchievementType::BuildHouse, "b_0_9"), 0);
        EXPECT_EQ(Get("b_0_9"), b);
        EXPECT_EQ(Occupied(*b), Rect({8, 5}, 2, 2));
    }
}

// ---- the kinds' shared steps ---------------------------------------------------------------------

TEST_F(Buildings, TheAdGateOffersRemovingAdsFirstOrShowsAnInterstitial) {
    Building("b_0_7", {1, 1}, 2, 2);
    Open();
    BuildingObject* b = Get("b_0_7");
    auto& links = MapObjectLinks::Get();
    std::vector<std::string> calls;
    // The links capture these by reference, so changing a flag between two calls of ShowAdGate
    // changes what the gate is told.
    bool popupFirst = false, adActive = false;
    std::function<void()> onClose, onShown;
    links.IsAdFullActive = [&] { return adActive; };
    links.IsPopupFirst = [&] { return popupFirst; };
    // Keeps the close callback instead of running it, so the test decides when the panel closes.
    // The interstitial's callback is held back in the same way.
    links.RemoveAdPanelShowPanel = [&](bool full, std::function<void()> close) {
        calls.push_back(full ? "offer(full)" : "offer");
        onClose = std::move(close);
    };
    links.SetUIHolderAlpha = [&](float a) { calls.push_back("alpha " + std::to_string(int(a))); };
    links.ShowBtn = [&] { calls.push_back("button"); };
    // The recorded name tells whether a failure callback came along; the plain "interstitial"
    // expected below means that none did.
    links.ShowInterstitial = [&](std::function<void()> ok, std::function<void()> fail) {
        calls.push_back(fail ? "interstitial+fail" : "interstitial");
        onShown = std::move(ok);
    };
    links.LogAdsFullShow = [&](const std::string& source) { calls.push_back("log " + source); };

    // While no full-screen ad is active the gate must do nothing at all.
    b->ShowAdGate();
    EXPECT_TRUE(calls.empty());
    adActive = true;
    popupFirst = true;
    b->ShowAdGate();
    // Calling an empty std::function throws, so the test stops here if the gate passed no
    // callback.
    ASSERT_TRUE(onClose);
    onClose();
    // Compared after closing, so the list fixes the order of the whole sequence: the interface is
    // hidden, the button shown, and the interface brought back last.
    EXPECT_EQ(calls, (std::vector<std::string>{"offer(full)", "alpha 0", "button", "alpha 1"}));
    calls.clear();
    popupFirst = false;
    b->ShowAdGate();
    ASSERT_TRUE(onShown);
    onShown();
    EXPECT_EQ(calls, (std::vector<std::string>{"interstitial", "log building"}));
}

TEST_F(Buildings, IsInAreaSizeMatchesAnyCellOfTheFootprint) {
    Building("b_0_7", {1, 1}, 2, 3);
    Open();
    BuildingObject* b = Get("b_0_7");
    // The footprint is x 1 to 2 and y 1 to 3. One hit is enough: (9, 9) is far off, but (2, 3) is
    // the far corner. (3, 1) and (1, 4) each lie one cell outside, and an empty list matches
    // nothing.
    EXPECT_TRUE(b->IsInAreaSize({{9, 9}, {2, 3}}));
    EXPECT_FALSE(b->IsInAreaSize({{3, 1}, {1, 4}}));
    EXPECT_FALSE(b->IsInAreaSize({}));
}

}  // namespace
}  // namespace isle::world
