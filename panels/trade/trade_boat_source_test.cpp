/*
 * Checks how the trade boat on the map follows its stored request state: docked for twelve hours
 * after a draw, away until the eighteenth, and renewed when it is loaded later than that. Apart
 * from the last test, each one writes the state with Drawn and then builds the boat with Place,
 * because the boat takes its first look at the state during the frames Place runs. The test then
 * moves time, sends a message or taps, and reads the result from the boat's two child objects. The
 * last test builds the boat from shipped scene data and taps it through the input layer.
 */
#include "panels/trade/trade_boat_source.h"

#include "data/wrappers/data_wrapper_order.h"
#include "engine/camera.h"
#include "engine/engine_components.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "world/touch/touch_grid_controller.h"
#include "frame/dev/confirmed_tester.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"
#include "panels/trade/trade_boat_ui.h"
#include "panels/trade/trade_boat_wait_ui.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {
using T = frame::QenMessageType;
using data::CountObject;

// State and boat are tied together by the id os_1 alone: Drawn edits the stored state, and Place
// creates an object that finds it again by that id.
struct BoatOnMap : testing::PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        // Drawn casts this to int, so it has to stay below 2,147,483,647 even after the 64800
        // seconds are added.
        now = 1'700'000'000;
    }
    std::shared_ptr<data::OrderSourceState> Source() { return data::DataWrapperOrder::GetOrderSource("os_1"); }
    // A boat drawn `ago` seconds before now, with one request of m_01.
    void Drawn(int ago) {
        // The renewal comes first so that Source() has a state to return; the lines below then
        // overwrite the drawn times and requests with known ones.
        data::DataWrapperOrder::RenewOrderSource("os_1");
        auto s = Source();
        s->initTimeStamp = static_cast<int>(now) - ago;
        // 64800 seconds are eighteen hours, twelve docked and six away. With ago = 43200 the
        // return therefore lies 21600 seconds ahead of now.
        s->timeCompleted = s->initTimeStamp + 64800;
        s->orders = {data::OrderState("r0", {CountObject("m_01", 2)}, 0)};
    }
    TradeBoatSource* Place(int unlockLevel = 1) {
        auto* go = engine::GameObject::Create("os_1");
        // Nothing here assigns sourceObject, sourceInactiveObject or tickIcon, so these child
        // names have to stay as they are for the boat to have its parts.
        engine::GameObject::Create("SourceObject", go);
        engine::GameObject::Create("SourceInactiveObject", go);
        engine::GameObject::Create("TickIcon", go);
        MakeText(go, "TextCountDown");
        auto* boat = go->AddComponent<TradeBoatSource>();
        // The id and level are set before Frames runs, so the boat's first frame already works
        // with them.
        boat->id = "os_1";
        boat->unlockLevel = unlockLevel;
        Frames(0.05f);
        return boat;
    }
    // Docked and Away test both objects, so a boat that shows neither, as one below its level
    // does, is neither docked nor away.
    static bool Docked(TradeBoatSource* b) { return b->sourceObject->activeSelf() && !b->sourceInactiveObject->activeSelf(); }
    static bool Away(TradeBoatSource* b) { return !b->sourceObject->activeSelf() && b->sourceInactiveObject->activeSelf(); }
};

TEST_F(BoatOnMap, ABoatDrawnTwelveHoursAgoIsAwayUntilEighteenHoursAfterItsDraw) {
    Drawn(43200);
    const int draw = Source()->initTimeStamp;
    auto* boat = Place();
    EXPECT_EQ(Source()->initTimeStamp, draw) << "not renewed before its return";
    EXPECT_TRUE(Away(boat));
    // The return is 21600 seconds off: 21599 leaves the boat one second short, and the two seconds
    // after that carry it past.
    Pass(21599);
    EXPECT_TRUE(Away(boat));
    Pass(2);
    EXPECT_TRUE(Docked(boat));
    EXPECT_EQ(boat->animatorState, "Appear");
    EXPECT_EQ(Source()->initTimeStamp, draw) << "the return does not renew";
}

TEST_F(BoatOnMap, ASentBoatLeavesSevenGameSecondsAfterDisappearingAndComesBackWhenDue) {
    Drawn(0);
    auto* boat = Place();
    EXPECT_TRUE(Docked(boat));
    Source()->isCompleted = true;
    Source()->timeCompleted = static_cast<int>(now) + 21600;
    data::wrapper::Send(frame::Message(T::OnCompleteTradeBoat));
    EXPECT_EQ(boat->animatorState, "Disappear");
    // The seven seconds run on scaled time. Eight frame-seconds at scale 0 add nothing to them, so
    // 6.9 seconds afterwards still fall short and 0.2 more reach 7.1.
    rt.time().timeScale = 0;
    Frames(8);
    EXPECT_TRUE(Docked(boat)) << "paused: the departure waits";
    rt.time().timeScale = 1;
    Frames(6.9f);
    EXPECT_TRUE(Docked(boat));
    Frames(0.2f);
    EXPECT_TRUE(Away(boat));
    Pass(21601);
    EXPECT_TRUE(Docked(boat));
}

TEST_F(BoatOnMap, TheStayEndsAfterTwelveHours) {
    // Five seconds of the stay are left, so passing six ends it without any request having been
    // sent.
    Drawn(43200 - 5);
    auto* boat = Place();
    EXPECT_TRUE(Docked(boat));
    Pass(6);
    EXPECT_EQ(boat->animatorState, "Disappear");
    Frames(7.1f);
    EXPECT_TRUE(Away(boat));
}

TEST_F(BoatOnMap, BelowItsLevelItHidesAndOnlyTheSkipTutorialPreferenceShowsItAtTheUnlock) {
    // Both passes start from a level 3 player and a boat that needs level 4; they differ only in
    // the preference, which decides whether the level-up message is enough to show the boat.
    for (bool skip : {false, true}) {
        Drawn(0);
        frame::BecomeConfirmedTester();
        frame::PlayerPrefController::SetSkipTutorial(skip);
        data::DataWrapperInfo::SetLevel(3);
        auto* boat = Place(4);
        EXPECT_FALSE(boat->sourceObject->activeSelf());
        EXPECT_FALSE(boat->sourceInactiveObject->activeSelf());
        data::DataWrapperInfo::SetLevel(4);
        data::wrapper::Send(frame::Message(T::OnLevelUp));
        EXPECT_EQ(boat->sourceObject->activeSelf(), skip);
        if (!skip) {
            // Without the preference the boat stays hidden at the unlock until Appear is called
            // directly.
            boat->Appear();
            EXPECT_TRUE(Docked(boat));
        }
        // The first pass's boat has to be gone before the second creates another os_1, or two
        // would answer the same messages.
        engine::GameObject::Destroy(&boat->gameObject());
        Frames(0.05f);
    }
}

TEST_F(BoatOnMap, LoadedPastItsReturnTheBoatIsRenewedFirst) {
    // One second past the 64800, so timeCompleted is now - 1 when the boat loads.
    Drawn(64801);
    auto* boat = Place();
    EXPECT_EQ(Source()->initTimeStamp, now);
    EXPECT_TRUE(Docked(boat));
}

TEST_F(BoatOnMap, TheTickShowsWhileTheFirstLineOfARequestIsOwned) {
    Drawn(0);
    auto* boat = Place();
    EXPECT_FALSE(boat->tickIcon->activeSelf());
    Own("m_01", 2);
    data::wrapper::Send(frame::Message(T::OnDataChange));
    EXPECT_TRUE(boat->tickIcon->activeSelf());
    // The goods are still owned here; the tick goes out because the request they were for is
    // complete.
    Source()->orders[0].isCompleted = true;
    data::wrapper::Send(frame::Message(T::OnDataChange));
    EXPECT_FALSE(boat->tickIcon->activeSelf());
}

TEST_F(BoatOnMap, PayingTheWaitBringsTheBoatBackWithNewRequests) {
    Drawn(43200);
    auto* boat = Place();
    Own("ss_001", 72);
    boat->OnClickInactiveSource();
    auto* wait = TradeBoatWaitUI::Existing();
    ASSERT_TRUE(wait && wait->gameObject().activeSelf());
    // 21600 seconds of waiting cost 72, which is 300 seconds for each gem.
    EXPECT_EQ(wait->textGem->text, "72");
    wait->OnClickEnd();
    EXPECT_EQ(Owned("ss_001"), 0);
    EXPECT_TRUE(Docked(boat));
    EXPECT_EQ(boat->animatorState, "Appear");
    EXPECT_EQ(Source()->initTimeStamp, now);
    // Drawn left exactly one request, so another count shows that the list was replaced.
    EXPECT_NE(Source()->orders.size(), 1u) << "drawn again";
    EXPECT_TRUE(Has("save map"));
}

TEST_F(BoatOnMap, ATapOpensThePanelWhileDockedAndTheWaitWhileAwayButNotForAVisitor) {
    Drawn(0);
    auto* boat = Place();
    boat->OnClick();
    EXPECT_TRUE(TradeBoatUI::IsOpen());
    EXPECT_EQ(TradeBoatWaitUI::Existing(), nullptr);
    TradeBoatUI::Existing()->Close();
    // Closing takes a 0.49 second tween, and the panel counts as open until it ends.
    Frames(1);

    Source()->isCompleted = true;
    Source()->timeCompleted = static_cast<int>(now) + 600;
    data::wrapper::Send(frame::Message(T::OnCompleteTradeBoat));
    Frames(7.1f);
    ASSERT_TRUE(boat->Away());
    bool visiting = true;
    // The hook reads visiting by reference, so changing the flag below changes its answer without
    // installing it again.
    world::MapObjectLinks::Get().CanInteractWithObject = [&](const std::string& id, bool notice) {
        calls.push_back("CanInteract " + id + (notice ? " notice" : ""));
        return !visiting;
    };
    boat->OnClick();
    EXPECT_TRUE(Has("CanInteract trade boat notice"));
    EXPECT_EQ(TradeBoatWaitUI::Existing(), nullptr);
    visiting = false;
    boat->OnClick();
    ASSERT_NE(TradeBoatWaitUI::Existing(), nullptr);
    EXPECT_TRUE(TradeBoatWaitUI::Existing()->gameObject().activeSelf());
    // At 300 seconds a gem, the 600 second wait comes to 2.
    EXPECT_EQ(TradeBoatWaitUI::Existing()->textGem->text, "2");
}

TEST_F(BoatOnMap, TheShippedBoatDocksAtItsLevelAndATapOnItThroughTheMapOpensItsPanel) {
    engine::RegisterEngineComponents();
    // Scene data that names the OrderSourceObject type now builds a TradeBoatSource, which is what
    // GetComponent looks for below.
    engine::ComponentRegistry::Register<TradeBoatSource>(world::OrderSourceObject::TYPE_NAME);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();
    engine::GameObject::Create("TouchGridController")->AddComponent<world::TouchGridController>();
    for (const char* scene : {"MAP_0", "MAP_1"}) {
        SCOPED_TRACE(scene);
        nlohmann::json doc = testing::ShippedSceneObject(scene, "os_1");
        ASSERT_FALSE(doc.is_null());
        // Moved to the origin, the boat lies straight ahead of the camera at z = -10, so its
        // screen point can be pressed.
        doc["position"] = {0, 0, 0};
        rt.scenes().RegisterTemplate(std::string("boat_") + scene, doc);
        Drawn(0);
        auto* go = rt.scenes().Instantiate(std::string("boat_") + scene);
        ASSERT_NE(go, nullptr);
        auto* boat = go->GetComponent<TradeBoatSource>();
        ASSERT_NE(boat, nullptr);
        // The level comes from the shipped boat itself, so the test holds whatever unlock level
        // the scene gives it.
        data::DataWrapperInfo::SetLevel(boat->unlockLevel);
        Frames(0.05f);
        EXPECT_EQ(boat->id, "os_1");
        ASSERT_TRUE(Docked(boat));
        ASSERT_NE(boat->tickIcon.get(), nullptr);
        ASSERT_NE(boat->textCountDown.get(), nullptr);

        engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(boat->sourceObject->transform().position());
        const double t = rt.time().unscaledTime + 1;
        // Press and release stand at one point, 0.05 seconds apart, with a step after each so that
        // they are handled in separate frames.
        engine::Input::Current().Press({at.x, at.y}, t);
        rt.Step(0.02f);
        engine::Input::Current().Release({at.x, at.y}, t + 0.05);
        rt.Step(0.02f);
        EXPECT_TRUE(TradeBoatUI::IsOpen());
        TradeBoatUI::Existing()->Close();
        engine::GameObject::Destroy(go);
        Frames(1);
    }
}

}  // namespace
}  // namespace isle::panels
