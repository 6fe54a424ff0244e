/*
 * Drives animators through whole runtime frames and checks which event falls on which frame, so
 * the expected lists pin the clock's cheap path and its full step together. The fixture installs a
 * small clip table and records events with the frame number; the tests then play states, set
 * parameters, disable, copy or destroy animators and compare. Frame numbers count from the
 * runtime's first step, so adding a frame early in a test shifts every later expectation. The last
 * test feeds the table loader and the field reader malformed input directly.
 */
#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {

// Two states: "Swing" loops for 1 s with "hit" at 0.3 s and "done" at its end; "Fall" plays 0.5 s
// once and hands over to "Rest". "Explode" (a trigger) leaves any state for "Fall", "open" (a boolean)
// and "tab" (an integer) leave "Rest".
constexpr const char* TABLE = R"({"controllers": [{"name": "Test", "states": [
    {"name": "Swing", "length": 1.0, "loop": true, "events": [{"name": "done", "time": 1.0}, {"name": "hit", "time": 0.3}]},
    {"name": "Fall", "length": 0.5, "next": "Rest", "events": [{"name": "land", "time": 0.5}]},
    {"name": "Rest", "length": 1.0},
    {"name": "Open", "length": 1.0},
    {"name": "Tab2", "length": 1.0}
  ], "transitions": [
    {"trigger": "Explode", "to": "Fall"},
    {"from": "Rest", "bool": "open", "value": true, "to": "Open"},
    {"from": "Rest", "int": "tab", "value": 2, "to": "Tab2"}
  ]}]})";

struct AnimatorTest : testing::Test {
    Runtime rt;
    Animator* anim = nullptr;
    std::vector<std::string> events;  // "<frame>:<event>"
    void SetUp() override {
        // Must be set before anything asks for the clip table, because the table is read from the
        // asset on first use.
        rt.assets().Set(AnimationClips::ASSET, TABLE);
        anim = GameObject::Create("Actor")->AddComponent<Animator>();
        anim->controller = "Test";
        anim->onAnimationEvent.AddListener([this](std::string e) {
            events.push_back(std::to_string(rt.time().frameCount) + ":" + e);
        });
    }
    // Frames of 1/8 s.
    void Frames(int n) {
        // 0.125 is exact in binary, so eight frames add up to exactly 1.0 and an event at a clip's
        // end falls on a predictable frame.
        for (int i = 0; i < n; ++i) rt.Step(0.125f);
    }
};

TEST_F(AnimatorTest, EventsFallOnTheirFramesOncePerLoopNotWhilePausedTwiceAsOftenAtSpeedTwo) {
    Frames(1);  // frame 1: nothing plays yet
    anim->Play("Swing");
    // Frame 2 brings the clip to 0.125 s, so 0.3 is crossed on frame 4 (0.375) and 1.0 is reached
    // on frame 9. The next cycle repeats this eight frames later: 12 and 17, then 20.
    Frames(20);  // frames 2..21: 2.5 s of the loop
    EXPECT_EQ(events, (std::vector<std::string>{"4:hit", "9:done", "12:hit", "17:done", "20:hit"}));

    events.clear();
    rt.time().timeScale = 0;
    Frames(30);
    EXPECT_TRUE(events.empty());
    rt.time().timeScale = 1;

    anim->SetSpeed(2);
    anim->PlayFromStart("Swing");
    // Frames 22 to 51 were paused yet counted. At speed 2 a frame is 0.25 s: frame 52 stands at
    // 0.25, 53 crosses 0.3 and 55 reaches 1.0.
    Frames(10);  // 2.5 s of clip in 1.25 s
    EXPECT_EQ(events, (std::vector<std::string>{"53:hit", "55:done", "57:hit", "59:done", "61:hit"}));
}

TEST_F(AnimatorTest, ParametersMoveBetweenStatesAndAClipThatEndsHandsOver) {
    anim->Play("Swing");
    Frames(1);
    anim->SetTrigger("Explode");
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Fall");
    EXPECT_FALSE(anim->GetTrigger("Explode"));  // consumed
    // Frame 2 entered Fall and already advanced it to 0.125 s, so its end at 0.5 s comes on frame
    // 5. Frames 6 and 7 are spent in Rest, where no condition holds yet.
    Frames(5);
    EXPECT_EQ(anim->currentState(), "Rest");
    EXPECT_EQ(events.back(), "5:land");

    anim->SetInteger("tab", 1);
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Rest");
    anim->SetInteger("tab", 2);
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Tab2");
    anim->SetInteger("tab", 0);
    // No transition leads from Tab2 back to Rest, so the test plays it directly before trying the
    // boolean.
    anim->Play("Rest");
    anim->SetBool("open", true);
    Frames(1);
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_FLOAT_EQ(anim->GetClipLength("Fall"), 0.5f);
}

TEST_F(AnimatorTest, AStateTheTableLacksIsLoggedOnceAndStillEnds) {
    LogCapture log;
    anim->states.push_back({"Unlisted", 0.4f, 0, {"start_farm"}});
    anim->Play("Unlisted");
    // Refused because this animator declares states, so Unlisted stays current and the next Play
    // merely continues it. PlayFromStart then builds the clip a second time, which must not log
    // again.
    anim->Play("Ghost");  // neither declared nor in the table
    anim->Play("Unlisted");
    anim->PlayFromStart("Unlisted");
    // Four frames make 0.5 s, the first total past the declared 0.4 s; three make only 0.375.
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"4:start_farm"}));  // at its end, once: it does not loop
    EXPECT_GE(anim->normalizedTime(), 1.f);
    EXPECT_EQ(log.Count("no clip 'Unlisted'"), 1u);
    EXPECT_TRUE(log.Contains("state 'Ghost' could not be found"));

    // Without declared states a missing state plays the default length.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->Play("Anything");
    EXPECT_FLOAT_EQ(bare->GetCurrentClipLength(), AnimationClips::DEFAULT_LENGTH);
    rt.StepFor(1.2f, 0.1f);
    EXPECT_GE(bare->normalizedTime(), 1.f);
}

TEST_F(AnimatorTest, DisabledOrDestroyedMidClipRaisesNothingLater) {
    anim->Play("Swing");
    Frames(2);
    anim->SetEnabled(false);
    Frames(20);
    EXPECT_TRUE(events.empty());
    anim->SetEnabled(true);  // resumes where it stood
    // Frames 1 and 2 left the clip at 0.25 s. Time spent disabled does not count, so frame 23
    // moves it to 0.375 and crosses the hit.
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"23:hit"}));

    events.clear();
    anim->gameObject().SetActive(false);
    Frames(20);
    EXPECT_TRUE(events.empty());
    anim->gameObject().SetActive(true);

    // A handler that destroys the object stops the clip at once; the later frames raise nothing.
    anim->onAnimationEvent.AddListener([this](std::string) { GameObject::Destroy(&anim->gameObject()); });
    // The clip stands at 0.5 s, so "done" comes next and its handler destroys the object. Without
    // that, 30 frames would also bring the hits and ends of later cycles.
    Frames(30);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateStopsTheOldClip) {
    anim->onAnimationEvent.AddListener([this](std::string e) {
        // Registered after the fixture's listener, so the hit is recorded before the state
        // changes. Left alone, Swing would have raised five events in these 20 frames; Rest has
        // none.
        if (e == "hit") anim->PlayFromStart("Rest");
    });
    anim->Play("Swing");
    Frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"3:hit"}));
    EXPECT_EQ(anim->currentState(), "Rest");
}

TEST_F(AnimatorTest, DeclaredStatesPerLayerAndTheRecordedCalls) {
    anim->AddState("Idle", 1);
    anim->AddState("scroll", 2, 1);
    anim->Play("Idle");
    // scroll is declared on layer 1 with 2 s, so this lands at 0.6 s there and leaves Idle on
    // layer 0.
    anim->Play("scroll", -1, 0.3f);  // jumps within its own layer
    EXPECT_TRUE(anim->IsStatePlaying("Idle"));
    EXPECT_EQ(anim->currentState(1), "scroll");
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.3f);
    anim->Play("scroll");  // playing on keeps the time
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.3f);
    anim->PlayFromStart("scroll");
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0);
    // The jump, the Play that only continued and the restart each count.
    EXPECT_EQ(anim->playCount("scroll"), 3);
    anim->Play("Swing");  // in the table though not declared
    EXPECT_EQ(anim->currentState(0), "Swing");

    anim->SetFloat("speed", 2.5f);
    anim->SetBool("open", true);
    anim->SetInteger("tab", 3);
    anim->SetTrigger("show");
    anim->ResetTrigger("show");
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 2.5f);
    EXPECT_FALSE(anim->GetBool("missing"));
    EXPECT_EQ(anim->GetInteger("tab"), 3);
    EXPECT_FALSE(anim->GetTrigger("show"));
    EXPECT_EQ(std::vector<std::string>(anim->calls.end() - 5, anim->calls.end()),
              (std::vector<std::string>{"SetFloat(speed,2.500000)", "SetBool(open,true)", "SetInteger(tab,3)",
                                        "SetTrigger(show)", "ResetTrigger(show)"}));

    LogCapture log;
    EXPECT_FLOAT_EQ(anim->GetClipLength("Missing"), 0);
    EXPECT_TRUE(log.Contains("no clip named 'Missing'"));
    anim->FireEvent("OnClickClose");
    // No frame has run in this test, hence the 0.
    EXPECT_EQ(events.back(), "0:OnClickClose");
    anim->gameObject().SetActive(false);
    EXPECT_FALSE(anim->IsStatePlaying("Idle"));
}

// The runtime keeps every animator's timing: a copy of a playing one plays on from where the original
// stood, at its speed, on its own; many destroyed around them leave both on their frames.
TEST_F(AnimatorTest, ACopyPlaysOnByItselfAndOthersDestroyedAroundLeaveItsFrames) {
    auto make = [this](const char* name) {
        auto* a = GameObject::Create(name)->AddComponent<Animator>();
        a->controller = "Test";
        a->Play("Swing");
        return a;
    };
    auto record = [this](std::string who) {
        return [this, who](std::string e) { events.push_back(who + std::to_string(rt.time().frameCount) + ":" + e); };
    };
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 100; ++i) crowd.push_back(&make("Crowd")->gameObject());
    Animator* original = make("Original");
    original->SetSpeed(2);
    original->onAnimationEvent.AddListener(record("original "));
    Frames(1);  // 0.25 s of the loop
    Animator* copy = rt.scenes().Instantiate(original->gameObject(), nullptr)->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    copy->onAnimationEvent.AddListener(record("copy "));
    // The 100 emptied slots exceed both compaction limits, so the clock closes up and the two
    // survivors move to slots 0 and 1. Wrong slot bookkeeping would show as a lost speed or events
    // on other frames.
    for (GameObject* go : crowd) GameObject::Destroy(go);
    Frames(7);  // frames 2..8: 1.75 s more
    // At 0.25 s a frame, both stand at 0.5 on frame 2 and at 1.0 on frame 4. The list also shows
    // that the copy does not raise into the original's listener.
    EXPECT_EQ(events, (std::vector<std::string>{"original 2:hit", "copy 2:hit", "original 4:done", "copy 4:done",
                                                "original 6:hit", "copy 6:hit", "original 8:done", "copy 8:done"}));
    EXPECT_FLOAT_EQ(copy->speed(), 2);
}

TEST(AnimationClipsTable, BadRowsAreLoggedAndSkipped) {
    Runtime rt;
    LogCapture log;
    AnimationClips& table = AnimationClips::Get();
    // One usable row is enough for true. The transition is dropped for naming no parameter, the
    // second controller for having no name.
    EXPECT_TRUE(table.Load(R"({"controllers": [
        {"name": "A", "states": [{"name": "ok", "length": 2}, {"name": "neg", "length": -1},
                                 {"name": "late", "length": 1, "events": [{"name": "e", "time": 3}]}],
         "transitions": [{"to": "ok"}]},
        {"states": []}]})"));
    const AnimatorControllerClips* a = table.Controller("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->states.size(), 1u);
    EXPECT_TRUE(a->transitions.empty());
    EXPECT_TRUE(log.Contains("neg: the length must be above 0"));
    EXPECT_TRUE(log.Contains("late: an event needs a name and a time within the clip"));
    EXPECT_TRUE(log.Contains("a row of 'controllers' is skipped"));
    // A failed load still replaces the table, leaving it empty, so a, taken from the earlier load,
    // must not be used from here on.
    EXPECT_FALSE(table.Load("[1, 2"));
    EXPECT_EQ(table.Controller("A"), nullptr);

    nlohmann::json bad = R"({"states": [{"length": 1}]})"_json;
    auto* anim = GameObject::Create("Cell")->AddComponent<Animator>();
    EXPECT_THROW(anim->ReadFields(bad), FieldError);
}

}  // namespace
