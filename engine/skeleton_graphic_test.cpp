#include "engine/skeleton_graphic.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {

struct SkeletonTest : testing::Test {
    Runtime rt;
    SkeletonGraphic* sk = nullptr;
    std::vector<std::string> journal;
    void SetUp() override {
        sk = GameObject::Create("Box")->AddComponent<SkeletonGraphic>();
        sk->skins = {"default", "gold"};
        sk->animations = {"1_idle", "2_opening_soon", "3_open", "4_idle_new"};
        sk->onStart.AddListener([this](TrackEntry e) { journal.push_back("start:" + e.animation); });
        sk->onComplete.AddListener([this](TrackEntry e) { journal.push_back("complete:" + e.animation); });
        sk->onEvent.AddListener([this](TrackEntry e, std::string n) { journal.push_back("event:" + e.animation + ":" + n); });
    }
};

TEST_F(SkeletonTest, TrackZeroQueueAdvancesOnComplete) {
    ASSERT_TRUE(sk->SetAnimation(0, "3_open", false));
    sk->AddAnimation(0, "4_idle_new", true, 0.2f);
    EXPECT_EQ(sk->Queue(0).size(), 1u);
    EXPECT_FLOAT_EQ(sk->Queue(0)[0].delay, 0.2f);
    sk->FireEvent("coins");
    sk->FireComplete(0);
    EXPECT_EQ(sk->GetCurrent(0)->animation, "4_idle_new");
    sk->FireComplete(0);  // a loop with nothing queued keeps looping
    EXPECT_EQ(sk->GetCurrent(0)->animation, "4_idle_new");
    EXPECT_EQ(journal, (std::vector<std::string>{"start:3_open", "event:3_open:coins", "complete:3_open",
                                                 "start:4_idle_new", "complete:4_idle_new"}));

    sk->SetAnimation(0, "2_opening_soon", true);  // replaces the entry and the queue
    EXPECT_TRUE(sk->Queue(0).empty());
    sk->ClearTracks();
    EXPECT_EQ(sk->GetCurrent(0), nullptr);
    sk->FireComplete(0);  // nothing to complete
}

TEST_F(SkeletonTest, SkinsAndUnknownNames) {
    EXPECT_EQ(sk->skinName(), "default");
    EXPECT_TRUE(sk->SetSkin("gold"));
    LogCapture log;
    EXPECT_FALSE(sk->SetSkin("silver"));
    EXPECT_EQ(sk->skinName(), "gold");
    EXPECT_EQ(sk->SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.Contains("animation not found: dance"));
    EXPECT_EQ(sk->calls, (std::vector<std::string>{"SetSkin(gold)", "SetSkin(silver)", "SetAnimation(0,dance,true)"}));
}

TEST(SkeletonAnimationTest, WorldActorsShareTheTracks) {
    Runtime rt;
    auto* actor = GameObject::Create("Farmer")->AddComponent<SkeletonAnimation>();
    actor->ReadFields(R"({"animations": ["idle", "walk"], "startingAnimation": "idle", "startingLoop": true})"_json);
    ASSERT_NE(actor->GetCurrent(0), nullptr);
    EXPECT_TRUE(actor->GetCurrent(0)->loop);
    TrackEntry* walk = actor->SetAnimation(0, "walk", true);
    walk->timeScale = 1.5f;
    EXPECT_FLOAT_EQ(actor->GetCurrent(0)->timeScale, 1.5f);
    LogCapture log;
    actor->SetAnimation(0, "run", true);
    EXPECT_TRUE(log.Contains("SkeletonAnimation: Farmer: animation not found: run"));
}

}  // namespace
