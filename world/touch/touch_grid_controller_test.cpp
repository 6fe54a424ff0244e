/*
 * Drives the router through real input: a press and a release are queued at the screen centre, the
 * runtime is stepped after each, and the names logged by OnClick are compared. The fixture puts
 * its objects at the world origin under that point, so what differs between cases is draw order,
 * z, bubbles, UI and timing. Further tests cover a panel that hides between press and release, how
 * long the choice and the outlined object are kept, and a collect bubble over a building.
 */
#include "world/touch/touch_grid_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"
#include "world/seams/harvest_tool.h"

using namespace isle;
using namespace isle::world;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Serves as both tap target and outlined resource. It is also a component, which the outline slot
// needs in order to store it. `clicks` must be set before a tap arrives, since OnClick uses it
// unchecked.
struct Tappable : engine::Component, ITouchableGridObject, IOutlineGridObject {
    Vec3 renderPosition;
    std::vector<std::string>* clicks = nullptr;
    std::vector<bool> outlines;
    void OnClick() override { clicks->push_back(gameObject().name); }
    GameObject* GetGameObject() override { return &gameObject(); }
    Vec3 GetRenderPosition() override { return renderPosition; }
    void SetOutline(bool on) override { outlines.push_back(on); }
};

// One object under the pointer at (0, 0).
struct Piece {
    std::string name;
    Vec3 render;                         // the render position
    float z = 0;                         // world z of its collider's object
    bool bubble = false;                 // a harvest bubble child carries the collider
    bool touchable = true;               // else a bare collider (fog, scenery)
    std::optional<Vec3> sortingGroup{};  // a sorting group on an inactive child, at this position
};

struct TapRouting : ::testing::Test {
    engine::Runtime rt;
    std::vector<std::string> clicks;
    TouchGridController* router = nullptr;
    bool uiUnderPointer = false;

    void SetUp() override {
        // The builders leave the scenes empty, so the tests create what they need themselves. The
        // current scene's name holds "map", which the outline test relies on when it leaves that
        // scene.
        rt.scenes().RegisterBuilder("map_island_1", [](engine::Scene&) {});
        rt.scenes().RegisterBuilder("Loading", [](engine::Scene&) {});
        rt.scenes().LoadScene("map_island_1");
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<engine::Camera>();
        router = GameObject::Create("TouchGridController")->AddComponent<TouchGridController>();
        // The lambda reads the flag at each raycast, so a test can change what lies under the
        // pointer between press and release. The camera object merely makes the list non-empty.
        engine::TouchInputGate::Current().SetUIRaycaster([this](Vec2) {
            return uiUnderPointer ? std::vector<GameObject*>{rt.FindGameObject("Main Camera")} : std::vector<GameObject*>{};
        });
    }

    void Build(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces) {
            GameObject* go = GameObject::Create(p.name);
            go->transform().localPosition = {0, 0, p.z};
            GameObject* colliderHost = go;
            if (p.touchable) {
                auto* t = go->AddComponent<Tappable>();
                t->renderPosition = p.render;
                t->clicks = &clicks;
            }
            if (p.bubble) {
                // The collider sits on the child while the touchable stays on the parent, so a
                // bubble tap logs "rock" and not "rock/bubble".
                colliderHost = GameObject::Create(p.name + "/bubble");
                colliderHost->SetParent(go, false);
                colliderHost->AddComponent<HarvestMineralUI>();
            }
            if (p.sortingGroup) {
                GameObject* skin = GameObject::Create(p.name + "/skin");
                skin->SetParent(go, false);
                // The piece's z is taken off because the child inherits it: with z = 2 and a
                // wanted z of 0 the local z is -2.
                skin->transform().localPosition = *p.sortingGroup - Vec3{0, 0, p.z};
                skin->AddComponent<engine::SortingGroup>();
                // An inactive child shows that the router's search for a sorting group includes
                // inactive objects.
                skin->SetActive(false);
            }
            colliderHost->AddComponent<engine::CircleCollider2D>()->radius = 1;
        }
    }

    // Press at the screen centre (world (0, 0)), release after `seconds` moved by `pixels`.
    void Tap(double seconds = 0.05, float pixels = 0) {
        // Press and release carry their own time stamps, so the length of the touch comes from
        // `seconds` and not from the 0.02 s steps: 0.21 is too long for a click although only one
        // step lies between them.
        const double t = rt.time().unscaledTime + 1;
        engine::Input::Current().Press({540, 960}, t);
        // This step lets the router handle the press, and store its choice, before the release is
        // queued.
        rt.Step(0.02f);
        engine::Input::Current().Release({540 + pixels, 960}, t + seconds);
        rt.Step(0.02f);
    }
};

TEST_F(TapRouting, PressPicksTheBubbleOrTheObjectInFrontAndReleaseTapsOnlyAClean) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        double seconds = 0.05;
        float pixels = 0;
        bool ui = false;
        std::vector<std::string> clicked;
    };
    // Smaller keys win. In the first case the keys are -5, 3 and -9, yet the rock with 3 is taken
    // because it has a bubble. In the sorting group case b's own key 2 is replaced by its group's
    // 0.5, which beats a's 1. In the next one a is already chosen and counts as 1, not as its
    // group's -3, so b's 0.5 wins.
    const std::vector<Case> cases = {
        {"a bubble under a building in front wins wherever it lies",
         {{"house", {0, -5, 0}}, {"rock", {0, 3, 0}, 0, true}, {"tree", {0, -9, 0}, 0}},
         0.05, 0, false, {"rock"}},
        {"a bubble last in the hits still wins",
         {{"house", {0, -5, 0}}, {"tree", {0, -9, 0}}, {"rock", {0, 3, 0}, 0, true}}, 0.05, 0, false, {"rock"}},
        {"(10, 1.05) is in front of (0, 1)", {{"a", {0, 1, 0}}, {"b", {10, 1.05f, 0}}}, 0.05, 0, false, {"b"}},
        {"equal keys keep the earlier collider", {{"a", {0, 1, 0}}, {"b", {0, 1, 0}}}, 0.05, 0, false, {"a"}},
        {"a candidate's sorting group decides its key",
         {{"a", {0, 1, 0}}, {"b", {0, 2, 0}, 0, false, true, Vec3{0, 0.5f, 0}}}, 0.05, 0, false, {"b"}},
        {"the current choice is keyed by its render position, never its sorting group",
         {{"a", {0, 1, 0}, 0, false, true, Vec3{0, -3, 0}}, {"b", {0, 0.5f, 0}}}, 0.05, 0, false, {"b"}},
        {"a drag of 5 px delivers nothing", {{"a", {0, 1, 0}}}, 0.05, 5, false, {}},
        {"a press held past 0.2 s delivers nothing", {{"a", {0, 1, 0}}}, 0.21, 0, false, {}},
        {"4.9 px in 0.19 s is still a click", {{"a", {0, 1, 0}}}, 0.19, 4.9f, false, {"a"}},
        {"a release over a HUD button delivers nothing", {{"a", {0, 1, 0}}}, 0.05, 0, true, {}},
        {"something with a smaller z in front delivers nothing",
         {{"a", {0, 1, 0}, 0}, {"fog", {}, -1, false, false}}, 0.05, 0, false, {}},
        {"bare colliders alone are not tappable", {{"fog", {}, 0, false, false}}, 0.05, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.pieces);
        uiUnderPointer = c.ui;
        clicks.clear();
        Tap(c.seconds, c.pixels);
        EXPECT_EQ(clicks, c.clicked);
        // All cases share one runtime and one spot, so a piece left behind would be hit in the
        // next case. The step after the loop lets the destruction take effect before names such as
        // "a" are used again.
        for (const Piece& p : c.pieces) GameObject::Destroy(rt.FindGameObject(p.name));
        rt.Step(0.02f);
    }
}

// A tap that moves a dialog on may hide the dialog before the finger lifts: the island under it takes
// nothing, while the same tap with no panel at the press reaches it.
TEST_F(TapRouting, APressOnAPanelThatHidesBeforeTheReleaseTapsNothingOnTheIsland) {
    Build({{"board", {0, 1, 0}}});
    // The panel pass comes first, so the second pass also shows that a new press clears the
    // remembered UI state.
    for (bool panelAtPress : {true, false}) {
        SCOPED_TRACE(panelAtPress ? "a panel under the press" : "no panel");
        clicks.clear();
        const double t = rt.time().unscaledTime + 1;
        uiUnderPointer = panelAtPress;
        engine::Input::Current().Press({540, 960}, t);
        rt.Step(0.02f);
        uiUnderPointer = false;  // the panel hid itself on that touch
        engine::Input::Current().Release({540, 960}, t + 0.05);
        rt.Step(0.02f);
        EXPECT_EQ(clicks, panelAtPress ? std::vector<std::string>{} : std::vector<std::string>{"board"});
    }
}

TEST_F(TapRouting, TheChoiceSurvivesAnEmptyPressAndAStaleOneDeliversNothing) {
    Build({{"a", {0, 1, 0}}});
    Tap();
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});
    engine::Collider2D* chosen = router->latestClickCollider.get();
    ASSERT_NE(chosen, nullptr);

    // Empty ground: the earlier choice stays.
    rt.FindGameObject("a")->transform().localPosition = {50, 50, 0};
    // The object is now far from the pointer, so this press finds nothing touchable and keeps the
    // old choice. The release does not find that collider among its hits, and the count stays at
    // 1.
    Tap();
    EXPECT_EQ(router->latestClickCollider.get(), chosen);
    EXPECT_EQ(clicks.size(), 1u);

    GameObject::Destroy(rt.FindGameObject("a"));
    rt.Step(0.02f);
    EXPECT_EQ(router->latestClickCollider.get(), nullptr);  // held weakly
    // The new object lies right under the pointer, so it would log a click if the release chose a
    // target by itself.
    Build({{"b", {0, 1, 0}}});
    engine::Input::Current().Release({540, 960});  // a release with no press of its own chooses nothing
    rt.Step(0.02f);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(TapRouting, TheOutlinedObjectIsKeptPerRuntimeUntilAnIslandSceneUnloads) {
    Build({{"rock", {0, 1, 0}}});
    auto* rock = rt.FindGameObject("rock")->GetComponent<Tappable>();
    TouchGridController::SetLatestClickedObject(rock);
    EXPECT_EQ(TouchGridController::latestClickedObject(), rock);
    // Loaded additively, so the island scene and the rock stay. Unloading "Loading" must not clear
    // the slot, as that name holds no "map".
    rt.scenes().LoadScene("Loading", engine::LoadSceneMode::Additive);
    rt.scenes().UnloadScene("Loading");
    EXPECT_EQ(TouchGridController::latestClickedObject(), rock);

    auto* keeper = GameObject::Create("keeper");
    // This object outlives the scene change, so the null expected below must come from the unload
    // handler and not from the object's destruction.
    GameObject::DontDestroyOnLoad(keeper);
    auto* kept = keeper->AddComponent<Tappable>();
    TouchGridController::SetLatestClickedObject(kept);
    rt.scenes().RegisterBuilder("MAP_2", [](engine::Scene&) {});
    // The name that counts is that of the scene being unloaded, map_island_1, not the one being
    // loaded.
    rt.scenes().LoadScene("MAP_2");  // leaving the island for another one
    EXPECT_EQ(TouchGridController::latestClickedObject(), nullptr);
}

// Overrides the harvest call rather than OnClick, so a logged name shows that the tap went through
// HarvestTool to its harvest action.
struct CollectBubble : HarvestTool {
    std::vector<std::string>* clicks = nullptr;
    void OnClickHarvest() override { clicks->push_back(gameObject().name); }
};

TEST_F(TapRouting, ACollectBubbleOverABuildingCollectsAndTheBuildingBesideItStillOpens) {
    // The building is drawn in front of its bubble, yet the bubble gets the tap and the building none.
    Build({{"workshop", {0, -5, 0}}});
    GameObject* workshop = rt.FindGameObject("workshop");
    GameObject* host = GameObject::Create("bubble0");
    host->SetParent(workshop, false);
    // The bubble's z of -1 is below the building's 0, so the release step finds nothing nearer. At
    // a z above 0 the building's own collider would block the tap.
    host->transform().localPosition = {0, 0, -1};
    auto* bubble = host->AddComponent<CollectBubble>();
    bubble->clicks = &clicks;
    host->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
    Tap();
    EXPECT_EQ(clicks, (std::vector<std::string>{"bubble0"}));

    host->SetActive(false);  // a hidden bubble takes nothing
    Tap();
    EXPECT_EQ(clicks, (std::vector<std::string>{"bubble0", "workshop"}));
}

}  // namespace
