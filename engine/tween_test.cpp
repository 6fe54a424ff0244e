/*
 * Runs tweens against a real Runtime and checks where the animated values land and which callbacks
 * fire. Each test builds its tweens or sequences through Tweens, advances time by hand with
 * rt.Step or rt.StepFor, then reads the transforms, colours and counters that the callbacks write.
 * Time moves only in those calls, so step lengths are chosen to land on or across the moments of
 * interest. End values are compared exactly, values on the way mostly with a float tolerance.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"

using namespace isle::engine;

namespace {
// googletest builds a new fixture for each test, so each starts with its own Runtime, a loaded
// scene and one object.
struct TweenTest : testing::Test {
    Runtime rt;
    GameObject* go = nullptr;
    void SetUp() override {
        // The builder must be registered under the name before LoadScene asks for it; it adds
        // nothing, so the tests create what they need.
        rt.scenes().RegisterBuilder("map", [](Scene&) {});
        rt.scenes().LoadScene("map");
        go = GameObject::Create("Icon");
    }
    Vec3 pos() const { return go->transform().localPosition; }
};
}  // namespace

TEST_F(TweenTest, EndValuesAreExactAndStepsSeeEveryFrame) {
    go->transform().localScale = {0.1f, 0.1f, 0.1f};
    bool done = false;
    // OutBack runs past its target before settling, so the exact 0.7 checked below has to come
    // from the last step writing the end value itself.
    Tweens::Scale(*go, 0.7f, 1.0f).SetEase(Ease::OutBack, 1.2f).OnComplete([&] { done = true; });
    std::vector<float> seen;
    Tweens::Float(0.1f, 0.7f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // 59 frames of 1/60 s stay just short of the 1 s duration. The next one must finish it,
    // although sixty float additions of 1/60 need not sum to exactly 1.
    for (int i = 0; i < 59; ++i) rt.Step(1.0f / 60);
    EXPECT_FALSE(done);
    rt.Step(1.0f / 60);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform().localScale, (Vec3{0.7f, 0.7f, 0.7f}));
    // One setter call per frame and no extra call at the start. This is an ASSERT because back()
    // on an empty vector would be undefined.
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_EQ(seen.back(), 0.7f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    rt.Step(1.0f / 60);
    EXPECT_EQ(seen.size(), 60u);  // finished tweens are gone
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

// The panels fade their canvas groups and tint their images: each reaches its end, with no complaint.
TEST_F(TweenTest, ACanvasGroupAndAGraphicFadeAndAGraphicTakesAColour) {
    // Created before the tweens, so that a complaint made while they are being set up is captured
    // too.
    LogCapture log;
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = GameObject::Create("Picture")->AddComponent<Image>();
    group->alpha = 0;
    Tweens::Fade(*group, 1, 0.5f);
    Tweens::Fade(*image, 0.25f, 0.5f);
    // Overlaps the fade on the same image. Both end on alpha 0.25, so the final colour is the same
    // whichever of them writes last.
    Tweens::ColorTo(*image, Color{1, 0, 0, 0.25f}, 1);
    // Half of the 0.5 s fade, hence an alpha strictly between 0 and 1.
    rt.Step(0.25f);
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    // Brings the total to 1.25 s, past the end of both the 0.5 s fades and the 1 s colour tween.
    for (int i = 0; i < 4; ++i) rt.Step(0.25f);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.25f}));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(TweenTest, IntTweenRoundsEachStepAndEndsOnTheTarget) {
    std::vector<int> values;
    Tweens::Int(0, 50, 3.0f, [&](int v) { values.push_back(v); }).SetEase(Ease::Linear).SetDelay(1.0f);
    // The delay comes on top of the duration: nothing until 1.0 s, then 3 s of counting, so the
    // end is at 4.0 s.
    rt.Step(0.75f);
    EXPECT_TRUE(values.empty());  // still in its delay
    rt.Step(0.75f);
    EXPECT_EQ(values, (std::vector<int>{8}));  // 0.5 / 3 of 50 = 8.33
    // Six frames, from 2.0 s to 4.5 s. The first five give 16.67, 25, 33.33, 41.67 and 50 before
    // rounding; the sixth finds the tween finished and adds nothing.
    rt.StepFor(3.0f, 0.5f);
    EXPECT_EQ(values, (std::vector<int>{8, 17, 25, 33, 42, 50}));
}

TEST_F(TweenTest, SequenceCallbackInTheMiddleFiresOnceOnItsFrame) {
    std::vector<int64_t> fired;
    auto s = Tweens::NewSequence();
    // Timeline: first move from 0 to 1 s, callback at 1 s, second move from 1 to 2 s.
    s.Append(Tweens::LocalMove(*go, {4, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { fired.push_back(rt.time().frameCount); })
        .Append(Tweens::LocalMove(*go, {4, 4, 0}, 1.0f).SetEase(Ease::Linear));
    // Three frames to 0.75 s, so x is 3 of 4 and the callback is one frame away.
    rt.StepFor(0.75f, 0.25f);
    EXPECT_TRUE(fired.empty());
    EXPECT_FLOAT_EQ(pos().x, 3);
    rt.Step(0.25f);  // frame 4 reaches 1.0 s
    EXPECT_EQ(fired, (std::vector<int64_t>{4}));
    EXPECT_EQ(pos(), (Vec3{4, 0, 0}));
    // A quarter into the second move. Had its start been taken when the sequence was built, at the
    // origin, this would give (1, 1, 0).
    rt.Step(0.25f);
    // The second move took its start where the first ended.
    EXPECT_EQ(pos(), (Vec3{4, 1, 0}));
    // Runs well past the 2 s end, to show that the callback does not fire again.
    rt.StepFor(2.0f, 0.25f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(pos(), (Vec3{4, 4, 0}));
}

TEST_F(TweenTest, SequenceJoinInsertIntervalsAndAFrameThatSkipsPastEverything) {
    std::vector<std::string> order;
    go->transform().localScale = Vec3::One();
    auto s = Tweens::NewSequence();
    // Timeline: "start" at 0, the move from 0.5 to 1.5 s, the scale joined to it from 0.5 to 0.9
    // s, "end" at 1.5 s. The joined tween is shorter than the move and so does not lengthen the
    // sequence, and the callback inserted at 0 does not shift what is appended after it.
    s.AppendInterval(0.5f)
        .Append(Tweens::LocalMoveX(*go, 2, 1.0f).OnComplete([&] { order.push_back("move"); }))
        .Join(Tweens::Scale(*go, 0.15f, 0.4f).OnComplete([&] { order.push_back("shrink"); }))
        .InsertCallback(0, [&] { order.push_back("start"); })
        .AppendCallback([&] { order.push_back("end"); })
        .OnComplete([&] { order.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // Still inside the opening interval, so only the callback at 0 is due.
    rt.Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"start"}));
    rt.Step(5.0f);  // one long frame: everything in timeline order
    EXPECT_EQ(order, (std::vector<std::string>{"start", "shrink", "move", "end", "done"}));
    EXPECT_EQ(pos().x, 2);
    EXPECT_EQ(go->transform().localScale.x, 0.15f);
}

TEST_F(TweenTest, KillByTargetSkipsTheCompletionUnlessAsked) {
    int completions = 0, kills = 0;
    Tweens::LocalMove(*go, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnKill([&] {
        ++kills;
    });
    // No OnKill here, which is why two killed tweens raise the kill count by only one.
    Tweens::Scale(*go, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    auto other = GameObject::Create("Other");
    auto untouched = Tweens::LocalMove(*other, {1, 0, 0}, 1.0f);
    rt.Step(0.5f);
    // Returns how many tweens were ended: the move and the scale on this object, not the move on
    // the other one.
    EXPECT_EQ(Tweens::Kill(go), 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(pos().x, 5);  // stays where it was
    rt.Step(1.0f);
    EXPECT_FLOAT_EQ(pos().x, 5);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(untouched.IsActive() == false);  // it simply finished
    // Starts from x = 5, where the killed move left the object. It is killed before any frame
    // runs, so the jump to the end value comes from the kill itself.
    Tweens::LocalMove(*go, {0, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(Tweens::Kill(go, true), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(pos(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, YoyoAndRestartLoops) {
    go->transform().localScale = Vec3::One();
    // A loop count of -1 repeats without end. Each leg takes 0.25 s: up to 1.2, back to 1.0, and
    // so on.
    Tweens::Scale(*go, 1.2f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    rt.Step(0.25f);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.2f);
    // Halfway down the returning leg: 1.2 - 0.1 = 1.1. A restarting loop would be at 1.1 as well,
    // so the next step, which must reach 1.0 and not 1.2, tells the two apart.
    rt.Step(0.125f);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.1f);
    rt.Step(0.125f);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.0f);
    rt.StepFor(10.0f, 0.25f);
    EXPECT_EQ(TweenManager::Current().CountByTarget(go), 1);  // endless

    auto* b = GameObject::Create("B");
    int completions = 0;
    // With no loop type given, the second loop starts again from 0, and OnComplete waits for the
    // last loop.
    Tweens::LocalMoveX(*b, 1, 1.0f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    rt.Step(1.5f);
    EXPECT_FLOAT_EQ(b->transform().localPosition.x, 0.5f);  // half of the second loop
    EXPECT_EQ(completions, 0);
    rt.Step(0.5f);
    EXPECT_EQ(b->transform().localPosition.x, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    auto* b = GameObject::Create("B");
    Tweens::LocalMoveX(*go, 1, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so a time scale of 0 stops the other tween
    // but not this one.
    Tweens::LocalMoveX(*b, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    rt.time().timeScale = 0;
    rt.StepFor(1.0f, 0.25f);
    EXPECT_EQ(pos().x, 0);
    EXPECT_EQ(b->transform().localPosition.x, 1);
    // From here 0.25 s of real time is 0.5 s for scaled tweens. The x tween is still at its
    // beginning, so both axes reach 0.5 together.
    rt.time().timeScale = 2;
    auto t = Tweens::LocalMoveY(*go, 1, 1.0f).SetEase(Ease::Linear);
    rt.Step(0.25f);
    EXPECT_FLOAT_EQ(pos().x, 0.5f);
    t.Pause();
    // Half a scaled second passes while y is paused; it must not be caught up after Play.
    rt.Step(0.25f);
    EXPECT_FLOAT_EQ(pos().y, 0.5f);
    t.Play();
    // 0.125 s at double speed adds 0.25 to the 0.5 held during the pause.
    rt.Step(0.125f);
    EXPECT_FLOAT_EQ(pos().y, 0.75f);
}

TEST_F(TweenTest, ADestroyedTargetEndsSilently) {
    int calls = 0;
    // All three handlers add to one counter, so a completion or kill callback on destruction would
    // show up as an extra call.
    Tweens::LocalMove(*go, {1, 1, 0}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; }).OnUpdate([&] {
        ++calls;
    });
    auto s = Tweens::NewSequence();
    auto* b = GameObject::Create("B");
    // Adds 100 rather than 1, so a callback reached after its nested target is gone cannot be
    // mistaken for an update.
    s.Append(Tweens::LocalMoveX(*b, 3, 0.5f)).AppendCallback([&] { calls += 100; });
    rt.Step(0.1f);
    EXPECT_EQ(calls, 1);
    // Destroy takes effect at the end of the frame, so the tweens still see a live target during
    // the next step.
    GameObject::Destroy(go);
    GameObject::Destroy(b);
    rt.Step(0.1f);  // destroyed at the end of this frame
    rt.StepFor(2.0f, 0.1f);
    EXPECT_EQ(calls, 2);  // one more update before the end of that frame; nothing after
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);  // the sequence ended with its nested target
}

TEST_F(TweenTest, CompleteAllSettlesChainsButLeavesEndlessLoops) {
    int chain = 0;
    // The completion handler starts another tween, so settling everything has to pick up work that
    // appears while it runs.
    Tweens::LocalMoveX(*go, 1, 5.0f).OnComplete([&] {
        ++chain;
        Tweens::LocalMoveY(*go, 2, 5.0f).OnComplete([&] { ++chain; });
    });
    auto* b = GameObject::Create("Arrow");
    Tweens::Scale(*b, 1.2f, 0.25f).SetLoops(-1, LoopType::Yoyo);
    // Counts the first move and the one its handler started. The endless yoyo has no end to jump
    // to, so it is neither counted nor removed.
    EXPECT_EQ(Tweens::CompleteAll(), 2);
    EXPECT_EQ(chain, 2);
    EXPECT_EQ(pos(), (Vec3{1, 2, 0}));
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 1u);
}

TEST_F(TweenTest, PathsLinearAndCatmullRom) {
    // The path starts from the object's own position, so the legs are origin to (1, 0, 0) and on
    // to (1, 1, 0), of length 1 each.
    Tweens::Path(*go, {{1, 0, 0}, {1, 1, 0}}, 2.0f, PathType::Linear, 10, true).SetEase(Ease::Linear);
    rt.Step(1.0f);
    EXPECT_NEAR(pos().x, 1, 1e-5f);  // constant speed: half the length is the corner
    EXPECT_NEAR(pos().y, 0, 1e-5f);
    rt.Step(1.0f);
    EXPECT_EQ(pos(), (Vec3{1, 1, 0}));

    auto* b = GameObject::Create("Card");
    // The first waypoint is where the card already is, as callers often pass the whole curve.
    Tweens::Path(*b, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 1.0f, PathType::CatmullRom).SetEase(Ease::InOutQuad);
    // InOutQuad gives exactly 0.5 at half time, so the easing does not move the midpoint.
    rt.Step(0.5f);
    Vec3 mid = b->transform().position();  // symmetric curve: halfway is the middle waypoint
    EXPECT_NEAR(mid.x, 1, 1e-3f);
    EXPECT_NEAR(mid.y, 1, 1e-3f);
    // A curve, not the chord: near x = 1.56 the curve is at 0.56, the chord at 0.44.
    Vec3 nearest = mid;
    // Samples the second half of the curve and keeps the point closest to x = 1.5625. That is the
    // middle of the last Catmull-Rom segment with its end point doubled: x = (-0 + 9*1 + 9*2 - 2)
    // / 16 = 1.5625 and y = 9 / 16 = 0.5625.
    for (int i = 0; i < 50; ++i) {
        rt.Step(0.01f);
        Vec3 p = b->transform().position();
        if (std::abs(p.x - 1.5625f) < std::abs(nearest.x - 1.5625f)) nearest = p;
    }
    // The tolerance allows for samples falling beside the chosen x, yet is far below the 0.125
    // that separates curve and chord there.
    EXPECT_NEAR(nearest.y, 0.5625f, 0.03f);
    EXPECT_EQ(b->transform().position(), (Vec3{2, 0, 0}));
}

TEST_F(TweenTest, MisuseIsLoggedAndACallbackThatThrowsDoesNotStopOthers) {
    LogCapture log;
    auto t = Tweens::LocalMoveX(*go, 1, 1.0f);
    auto s1 = Tweens::NewSequence();
    auto s2 = Tweens::NewSequence();
    s1.Append(t);
    // The first sequence already owns the tween, so the second Append is refused with a log entry.
    s2.Append(t);
    EXPECT_TRUE(log.Contains("already running or nested"));
    // A nested tween is driven by its sequence and cannot be killed on its own.
    t.Kill();
    EXPECT_TRUE(log.Contains("Kill ignored"));
    int later = 0;
    Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] { ++later; });
    // Both 0.1 s tweens end in this one frame, the throwing one created first, so the second
    // handler shows that the exception was contained.
    rt.Step(0.2f);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log.Contains("OnComplete threw: boom"));
}

TEST_F(TweenTest, RestartLoopsOfASequenceRewindItsTweens) {
    int beats = 0;
    go->transform().localScale = Vec3::One();
    auto s = Tweens::NewSequence();
    // One round lasts 0.5 s: down to 0.9, then back to 1.0, then the callback.
    s.Append(Tweens::ScaleY(*go, 0.9f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::ScaleY(*go, 1.0f, 0.25f).SetEase(Ease::OutBack))
        .AppendCallback([&] { ++beats; })
        .SetLoops(3);
    rt.Step(0.25f);
    EXPECT_FLOAT_EQ(go->transform().localScale.y, 0.9f);
    rt.Step(0.25f);
    EXPECT_EQ(go->transform().localScale.y, 1.0f);
    // 0.625 s in all, halfway through the first tween of round two: from 1.0 towards 0.9 gives
    // 0.95.
    rt.Step(0.125f);  // second round starts again from the first tween
    EXPECT_FLOAT_EQ(go->transform().localScale.y, 0.95f);
    // Reaches 1.625 s, past the end of three rounds at 1.5 s, with one beat from each round.
    rt.StepFor(1.0f, 0.125f);
    EXPECT_EQ(beats, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsWithoutRerunningCallbacks) {
    int hits = 0;
    bool done = false;
    auto s = Tweens::NewSequence();
    // Forward from 0 to 1 s, back from 1 to 2 s. The inserted callback sits at 0.5 s and is passed
    // in both directions.
    s.Append(Tweens::LocalMoveX(*go, 1, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++hits; })
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { done = true; });
    rt.Step(0.75f);
    EXPECT_FLOAT_EQ(pos().x, 0.75f);
    EXPECT_EQ(hits, 1);
    // From 0.75 s to 1.5 s: up to x = 1, then half the way back.
    rt.Step(0.75f);  // across the turn
    EXPECT_FLOAT_EQ(pos().x, 0.5f);
    rt.Step(0.5f);
    EXPECT_EQ(pos().x, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(hits, 1);
}

TEST_F(TweenTest, ASequenceKilledByItsOwnCallbackStopsThere) {
    bool completed = false;
    Sequence s = Tweens::NewSequence();
    // The callback is at time 0 and captures the handle by reference, so it ends the very sequence
    // that is running it.
    s.AppendCallback([&] { s.Kill(); })
        .Append(Tweens::LocalMoveX(*go, 1, 1.0f))
        .OnComplete([&] { completed = true; });
    // Long enough for the whole timeline in one frame. The move and the completion are due in it
    // too, but must not follow the kill.
    rt.Step(2.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(pos().x, 0);
}

// A panel fades in by its group while it grows, and a picture or a text fades by its colour.
TEST(TweenFade, AGroupAPictureAndATextReachTheirAlphaBesideAScaleOnTheSameObject) {
    // Not a TweenTest, so it sets up its own runtime and scene.
    Runtime rt;
    rt.scenes().RegisterBuilder("map", [](Scene&) {});
    rt.scenes().LoadScene("map");
    GameObject* panel = GameObject::Create("Popup");
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    auto* picture = GameObject::Create("Picture", panel)->AddComponent<Image>();
    auto* words = GameObject::Create("Words", panel)->AddComponent<Text>();
    Tweens::Fade(*group, 1, 0.3f);
    // Runs on the same object as the group's fade; neither may replace or stop the other.
    Tweens::Scale(*panel, 1, 0.3f);
    Tweens::Fade(*picture, 0.25f, 0.3f);
    Tweens::Fade(*words, 0, 0.3f);
    // Half a second of frames, comfortably past the 0.3 s that each tween lasts.
    for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(picture->color.a, 0.25f);
    EXPECT_EQ(words->color.a, 0);
    EXPECT_EQ(words->color.r, 1);  // only the alpha moves
}
