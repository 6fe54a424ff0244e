// The cloud cover: closing before a change, and opening once per scene after the island has loaded.
#include "ui/worldmap/cloud_open_scene.h"

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "ui/worldmap/map_test_fixture.h"

namespace isle::ui {
namespace {

// The subscription made here belongs to this one cover, so a test that puts another cover in its
// place has to subscribe again.
struct CloudTest : testing::MapFixture {
    CloudOpenScene* cloud = nullptr;
    int opened = 0;
    CloudTest() {
        cloud = AddCloud();
        cloud->OnZoomComplete.Subscribe([this] { ++opened; });
    }
    void Loaded() { Send(frame::Message(frame::QenMessageType::OnDoneLoadMap)); }
};

TEST_F(CloudTest, OpensAfterTheLoadInTheTimeTheTutorialAllows) {
    // Each time is the matching zoom constant plus 0.3 s: 3.55 gives 3.85 and 2 gives 2.3. The
    // checks fall 0.05 s before and 0.05 s after it.
    for (auto [shortOpening, seconds] : {std::pair{false, 3.85f}, std::pair{true, 2.3f}}) {
        SCOPED_TRACE(seconds);
        // A cover opens once, so the second pass needs a new one, made after the tutorial step is
        // completed. The count restarts with it.
        if (shortOpening) {
            data::DataWrapperTutorialDialog::CompleteTutorial("tt0_1_6");
            engine::GameObject::Destroy(&cloud->gameObject());
            Frame();
            cloud = AddCloud();
            opened = 0;
            cloud->OnZoomComplete.Subscribe([this] { ++opened; });
        }
        EXPECT_EQ(CloudOpenScene::Instance(), cloud);
        EXPECT_EQ(CloudCalls(*cloud).back(), "SetAnimation(0,idle,false)");
        Loaded();
        Frames(seconds - 0.05f);
        EXPECT_TRUE(cloud->isZooming);
        EXPECT_EQ(opened, 0);
        Frames(0.1f);
        EXPECT_FALSE(cloud->isZooming);
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(engine::FindBelow(cloud->gameObject(), "cloud")->activeSelf());
        // The next load message of the same scene changes nothing.
        Loaded();
        Frames(5);
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(cloud->isZooming);
    }
}

TEST_F(CloudTest, InClosesThenCallsBackAfterOnePointThreeSeconds) {
    int done = 0;
    cloud->In([&] { ++done; });
    EXPECT_EQ(CloudCalls(*cloud).back(), "SetAnimation(0,start,false)");
    // 1.25 s is still short of COVER_SECONDS (1.3); the next 0.1 s brings the total to 1.35 and
    // passes it.
    Frames(1.25f);
    EXPECT_EQ(done, 0);
    Frames(0.1f);
    EXPECT_EQ(done, 1);
    // An empty callback must be accepted, and the earlier one must not run a second time.
    cloud->In({});  // closing alone
    Frames(2);
    EXPECT_EQ(done, 1);
}

TEST_F(CloudTest, AOneShotHandlerRunsOnceWhenTheCloudsHaveOpened) {
    int runs = 0;
    CloudOpenScene::AddOnZoomCompleteOnce([&] { ++runs; });
    Loaded();
    Frames(4);
    EXPECT_EQ(runs, 1);
    // Raising the event again by hand shows that the one-shot handler was dropped after its first
    // run.
    cloud->OnZoomComplete.Invoke();
    EXPECT_EQ(runs, 1);
    engine::GameObject::Destroy(&cloud->gameObject());
    Frame();
    CloudOpenScene::AddOnZoomCompleteOnce([&] { ++runs; });  // no cover: at once
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace isle::ui
