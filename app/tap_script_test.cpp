// The tap script's touches on UI: a finger meets only the front-most element with a size, on the screen.
#include "app/tap_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/away_clock.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"

namespace isle::app {
namespace {

using engine::Button;
using engine::GameObject;
using engine::Vec2;

// A screen of its runtime's size with one canvas at scale 1 over it, its touches wired as the game's.
struct ScriptOnUi : testing::Test {
    engine::Runtime rt;
    GameObject* canvas = nullptr;

    void SetUp() override {
        engine::RegisterUiComponents();
        engine::ConnectUiToTouchInput();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        rt.Step(1.0f / 60);
    }
    static GameObject* Widget(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, bool image = true) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<engine::RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        if (image) go->AddComponent<engine::Image>();
        return go;
    }
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, int& clicks) {
        Button* b = Widget(name, canvas, pos, size)->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Plays the script to its end (at most 70 s of frames); what it printed.
    std::string Play(const std::string& text) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        EXPECT_NE(script, nullptr) << error;
        if (!script) return {};
        testing::internal::CaptureStdout();
        bool done = false;
        for (int i = 0; i < 70 * 60 && !done; ++i) {
            done = script->Step(rt);
            rt.Step(1.0f / 60);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(done) << out;
        failed = script->failed();
        return out;
    }
    bool failed = false;
};

// Each target beside a shown button the finger reaches; each that no finger could press is waited for
// until the step times out, saying why, and its button hears nothing.
TEST_F(ScriptOnUi, ATapReachesOnlyAFrontMostTargetWithASizeOnTheScreen) {
    int open = 0, under = 0, half = 0, labelled = 0, flat = 0, bare = 0, away = 0;
    MakeButton("Open", {-300, 600}, {120, 120}, open);
    MakeButton("Under", {0, 600}, {120, 120}, under);
    Widget("Cover", canvas, {0, 600}, {300, 300});  // a panel laid over it
    // Covered across its middle only: the finger finds the part that shows.
    MakeButton("Half", {300, 300}, {200, 120}, half);
    Widget("Strip", canvas, {260, 300}, {140, 200});
    // Its label, a child over the whole of it, takes the touch for it.
    Button* withLabel = MakeButton("Labelled", {-300, 300}, {120, 120}, labelled);
    Widget("Label", &withLabel->gameObject(), {}, {120, 120});
    // A mark on a button that answers no tap itself: the finger presses the button it sits on.
    int marked = 0, hollow = 0;
    Button* markedButton = MakeButton("Marked", {300, -300}, {120, 120}, marked);
    Widget("Tick", &markedButton->gameObject(), {20, 20}, {40, 40}, false);
    // A button that nothing of takes a touch, on a panel: the panel takes the finger instead.
    GameObject* plate = Widget("Plate", canvas, {-300, -300}, {300, 300});
    Widget("Hollow", plate, {}, {120, 120}, false)->AddComponent<Button>()->onClick.AddListener([&hollow] { ++hollow; });
    MakeButton("Flat", {0, 0}, {0, 80}, flat);
    GameObject* noRect = GameObject::Create("Bare", canvas);  // a button made without a rect
    noRect->AddComponent<engine::Image>();
    noRect->AddComponent<Button>()->onClick.AddListener([&bare] { ++bare; });
    MakeButton("Away", {1400, 0}, {120, 120}, away);

    struct Case {
        const char* target;
        int* clicks;
        const char* why;  // null: tapped
    } cases[] = {
        {"Open", &open, nullptr},
        {"Half", &half, nullptr},
        {"Labelled", &labelled, nullptr},
        {"Tick", &marked, nullptr},
        {"Hollow", &hollow, "Hollow is covered by Canvas/Plate"},
        {"Under", &under, "Under is covered by Canvas/Cover"},
        {"Flat", &flat, "Flat has no size"},
        {"Bare", &bare, "Bare has no size"},
        {"Away", &away, "Away is off the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string out = Play(std::string("tap ") + c.target + "\n");
        EXPECT_EQ(failed, c.why != nullptr) << out;
        EXPECT_EQ(*c.clicks, c.why ? 0 : 1) << out;
        if (c.why) {
            EXPECT_NE(out.find(std::string("timed out: ") + c.why), std::string::npos) << out;
        }
    }
    EXPECT_EQ(under + flat + bare + away, 0);
}

// A drag and a hold start on the same terms, and the first of several targets that a finger reaches is
// the one tapped.
TEST_F(ScriptOnUi, DragsHoldsAndTapFirstSkipWhatAFingerCannotReach) {
    int under = 0, open = 0;
    MakeButton("Under", {0, 600}, {120, 120}, under);
    Widget("Cover", canvas, {0, 600}, {300, 300});
    MakeButton("Open", {-300, 600}, {120, 120}, open);

    std::string out = Play("tap-first Under Open\n");
    EXPECT_FALSE(failed) << out;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(under, 0);
    for (const char* line : {"hold Under 0.5\n", "drag Under Open\n"}) {
        SCOPED_TRACE(line);
        out = Play(line);
        EXPECT_TRUE(failed) << out;
        EXPECT_NE(out.find("Under is covered by Canvas/Cover"), std::string::npos) << out;
    }
    EXPECT_EQ(under, 0);
}

// Keys reach only a field a tap has focused: without one the step waits (and times out); a covered field
// takes no tap, so no keys.
TEST_F(ScriptOnUi, TypeKeysIntoTheFieldATapFocused) {
    auto field = [&](const std::string& name, Vec2 pos) {
        return Widget(name, canvas, pos, {300, 80})->AddComponent<engine::InputField>();
    };
    engine::InputField* open = field("Open", {-300, 600});
    engine::InputField* under = field("Under", {300, 600});
    Widget("Cover", canvas, {300, 600}, {400, 200});

    std::string out = Play("type ABC\n");
    EXPECT_TRUE(failed) << out;
    EXPECT_NE(out.find("timed out: a focused text field"), std::string::npos) << out;
    out = Play("tap Open\ntype AB C12\n");
    EXPECT_FALSE(failed) << out;
    EXPECT_EQ(open->text(), "AB C12");
    out = Play("tap Under\n");
    EXPECT_TRUE(failed) << out;
    EXPECT_EQ(under->text(), "");
}

// Time away moves the in-process servers' clock on across a pause of the game; a game whose servers keep
// their own clock refuses the step.
TEST_F(ScriptOnUi, AwayPausesTheGameAndMovesTheServersClockOn) {
    std::string out = Play("away 6\n");
    EXPECT_TRUE(failed) << out;
    EXPECT_NE(out.find("this game's servers keep their own clock"), std::string::npos) << out;
    auto& clock = rt.Get<AwayClock>();
    std::vector<bool> paused;
    rt.applicationPaused.Subscribe([&](bool p) { paused.push_back(p); });
    out = Play("away 1.5\n");
    EXPECT_FALSE(failed) << out;
    EXPECT_EQ(clock.shiftMs->load(), int64_t{5'400'000});
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace isle::app
