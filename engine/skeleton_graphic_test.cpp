/*
 * Plays skeleton tracks on a stepped Runtime and checks when start, complete and named events
 * fire. The fixture installs a small clip table and writes each event into a journal with its
 * frame number, so the expected lists pin both order and timing. Further tests cover names missing
 * from the table or from the component's own lists, stopping while inactive or disabled, and a
 * world actor whose starting animation comes from its fields.
 */
#include "engine/skeleton_graphic.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {

// Holds only two of the four animations that SetUp lists: "1_idle" passes the component's name
// check but has no clip here, which is how the default length is reached.
constexpr const char* TABLE = R"({"skeletons": [{"name": "Box", "animations": [
    {"name": "3_open", "length": 0.5, "events": [{"name": "coins", "time": 0.25}]},
    {"name": "4_idle_new", "length": 1.0}
  ]}]})";

struct SkeletonTest : testing::Test {
    Runtime rt;
    SkeletonGraphic* sk = nullptr;
    std::vector<std::string> journal;  // "<frame>:<what>"
    void SetUp() override {
        rt.assets().Set(AnimationClips::ASSET, TABLE);
        sk = GameObject::Create("Box")->AddComponent<SkeletonGraphic>();
        sk->skeleton = "Box";
        sk->skins = {"default", "gold"};
        sk->animations = {"1_idle", "2_opening_soon", "3_open", "4_idle_new"};
        const auto note = [this](const std::string& what) { journal.push_back(std::to_string(rt.time().frameCount) + ":" + what); };
        // Each listener holds its own copy of note, since the local one is gone when SetUp
        // returns.
        sk->onStart.AddListener([note](TrackEntry e) { note("start:" + e.animation); });
        sk->onComplete.AddListener([note](TrackEntry e) { note("complete:" + e.animation); });
        sk->onEvent.AddListener([note](TrackEntry e, std::string n) { note("event:" + e.animation + ":" + n); });
    }
    void Frames(int n) {
        // An eighth of a second is exact in binary, so sums of steps hit the table's times without
        // rounding: 0.25 s is frame 2 and 0.5 s is frame 4.
        for (int i = 0; i < n; ++i) rt.Step(0.125f);
    }
};

TEST_F(SkeletonTest, TheQueueAdvancesOnTheClockAfterEachDelay) {
    ASSERT_TRUE(sk->SetAnimation(0, "3_open", false));
    sk->AddAnimation(0, "4_idle_new", true, 0.25f);
    EXPECT_EQ(sk->Queue(0).size(), 1u);
    Frames(14);
    // coins at 0.25 s, the end at 0.5 s, the next 0.25 s later, then a completion per 1 s loop.
    EXPECT_EQ(journal, (std::vector<std::string>{"0:start:3_open", "2:event:3_open:coins", "4:complete:3_open",
                                                 "6:start:4_idle_new", "14:complete:4_idle_new"}));
    EXPECT_EQ(sk->GetCurrent(0)->animation, "4_idle_new");

    journal.clear();
    // Frames still count while paused, so the next start is stamped 14 + 20 = 34.
    sk->timeScale = 0;  // paused
    Frames(20);
    EXPECT_TRUE(journal.empty());
    sk->timeScale = 1;
    // At double speed each frame covers 0.25 s of the clip, which puts the event on frame 35 and
    // the end on frame 36.
    sk->SetAnimation(0, "3_open", false)->timeScale = 2;
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"34:start:3_open", "35:event:3_open:coins", "36:complete:3_open"}));
    Frames(10);  // a last entry that does not loop holds its pose
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(sk->GetCurrent(0)->animation, "3_open");

    sk->AddAnimation(0, "4_idle_new", true, 0);  // queued after the end: starts on the next frame
    // The track still holds its ended entry, so AddAnimation only queues; the next step sets a
    // wait of 0 and starts the successor at once.
    Frames(1);
    EXPECT_EQ(sk->GetCurrent(0)->animation, "4_idle_new");
    sk->ClearTracks();
    EXPECT_EQ(sk->GetCurrent(0), nullptr);
    // Stepping with no tracks left must be harmless.
    Frames(10);
}

TEST_F(SkeletonTest, AnAnimationTheTableLacksCompletesAfterTheDefaultLengthAndInactiveStops) {
    LogCapture log;
    sk->SetAnimation(0, "1_idle", false);
    // Asked for twice, yet the missing clip is logged once. Eight frames make one second, by which
    // time the default length has run out.
    sk->SetAnimation(0, "1_idle", false);
    Frames(8);
    EXPECT_EQ(journal.back(), "8:complete:1_idle");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Box has no clip '1_idle' in the clip table"));

    journal.clear();
    sk->SetAnimation(0, "4_idle_new", true);
    // Inactive object and disabled component are tried in turn; in either state the one-second
    // loop must not complete during 2.5 s of frames.
    sk->gameObject().SetActive(false);
    Frames(20);
    sk->SetEnabled(false);
    sk->gameObject().SetActive(true);
    Frames(20);
    EXPECT_EQ(journal, (std::vector<std::string>{"8:start:4_idle_new"}));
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
    // No track exists, so the animation name is empty and the journal shows two colons in a row.
    sk->FireEvent("coins");  // by hand, outside any clip
    EXPECT_EQ(journal.back(), "0:event::coins");
}

TEST(SkeletonAnimationTest, WorldActorsPlayTheirStartingAnimation) {
    Runtime rt;
    rt.assets().Set(AnimationClips::ASSET, R"({"skeletons": [{"name": "Farmer", "animations": [{"name": "idle", "length": 0.5}]}]})");
    auto* actor = GameObject::Create("Farmer")->AddComponent<SkeletonAnimation>();
    actor->ReadFields(R"({"skeleton": "Farmer", "animations": ["idle", "walk"], "startingAnimation": "idle", "startingLoop": true})"_json);
    // The starting animation is current as soon as the fields are read, before any frame has run.
    ASSERT_NE(actor->GetCurrent(0), nullptr);
    EXPECT_TRUE(actor->GetCurrent(0)->loop);
    int completes = 0;
    actor->onComplete.AddListener([&](TrackEntry) { ++completes; });
    // 1.5 s over a 0.5 s loop gives three completions, one every four steps.
    rt.StepFor(1.5f, 0.125f);
    EXPECT_EQ(completes, 3);
    // "walk" is in the actor's list but not in the table, so it is accepted and returns an entry;
    // "run" below is in neither and is refused.
    TrackEntry* walk = actor->SetAnimation(0, "walk", true);
    walk->timeScale = 1.5f;
    EXPECT_FLOAT_EQ(actor->GetCurrent(0)->timeScale, 1.5f);
    LogCapture log;
    actor->SetAnimation(0, "run", true);
    EXPECT_TRUE(log.Contains("SkeletonAnimation: Farmer: animation not found: run"));
}

}  // namespace
