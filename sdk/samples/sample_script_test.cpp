// The sample runner's script: its format, its waits for objects that are not there yet, and keys
// bound only while their sample lives.
#include "sdk/samples/sample_script.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "sdk/samples/sample_keys.h"

namespace isle::sdk::samples {
namespace {

// Each case holds one bad line, and the whole message is compared, so a change of wording in Parse
// has to be made here too.
TEST(SampleScriptFormat, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x click A", "line 1: bad delay 'x'"},
        {"\n-1 quit", "line 2: bad delay '-1'"},
        {"1", "line 1: no verb"},
        {"1 jump A", "line 1: unknown verb 'jump'"},
        {"1 click", "line 1: click needs a target"},
        {"1 type A/B", "line 1: type needs a text"},
        {"1 key S E", "line 1: unexpected 'E'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SampleScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Five lines give three steps, since the comment and the blank line add none. The text keeps
    // its inner blank but loses the two before the '#', leaving "12 34".
    std::string error;
    auto script = SampleScript::Parse("# tour\n\n0.5 type Canvas/Input 12 34  # the score\n2 key Escape\n1 quit\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->lines().size(), 3u);
    EXPECT_EQ(script->lines()[0].text, "12 34");
    EXPECT_FLOAT_EQ(script->lines()[1].delay, 2);
}

// Each test gets a fixture of its own and so a fresh runtime, with key bindings and objects not
// shared between tests. The console is silenced because some tests cause error logs on purpose.
class SampleScriptRun : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    SampleScript Script(const std::string& text) {
        std::string error;
        auto script = SampleScript::Parse(text, error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions that
        // return void. Callers must pass well-formed text, as the result is dereferenced next.
        EXPECT_TRUE(script) << error;
        return *script;
    }
    engine::Runtime rt;
};

// Follows one step through both of its waits, first the delay of 1 second and then the missing
// object. Once "Canvas/Go" exists, a single Step clicks it and also presses S, whose delay is 0.
TEST_F(SampleScriptRun, WaitsItsDelayAndForTheButtonsScene) {
    auto script = Script("1 click Canvas/Go\n0 key S\n");
    int clicks = 0, keys = 0;
    auto* holder = engine::GameObject::Create("Holder")->AddComponent<engine::Button>();
    SampleKeys::Current().Bind(*holder, "S", [&] { ++keys; });
    // This first call starts the script's clock, so the 1 second is measured from here.
    EXPECT_FALSE(script.Step(rt));
    rt.StepFor(0.5f, 0.25f);
    EXPECT_FALSE(script.Step(rt)) << "its delay has not passed";
    rt.StepFor(1.5f, 0.25f);
    EXPECT_FALSE(script.Step(rt)) << "the button's object is not there yet";
    // S is bound and has no delay of its own, yet it has not run: a waiting step holds back the
    // ones after it.
    EXPECT_EQ(keys, 0);
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("Go", canvas)->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(script.Step(rt));
    EXPECT_FALSE(script.failed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, 1);
}

// Two cases that end the script instead of making it wait: a key whose only owner was destroyed,
// and an object that is there but lacks the input field. Step returns true for both, with failed()
// set.
TEST_F(SampleScriptRun, AKeyOfAGoneSampleOrAMissingWidgetFails) {
    auto* sample = engine::GameObject::Create("Sample");
    int keys = 0;
    SampleKeys::Current().Bind(*sample->AddComponent<engine::Button>(), "E", [&] { ++keys; });
    engine::GameObject::Destroy(sample);
    rt.Step(0.1f);
    auto script = Script("0 key E\n");
    EXPECT_TRUE(script.Step(rt));
    EXPECT_TRUE(script.failed());
    EXPECT_EQ(keys, 0);

    engine::GameObject::Create("Plain");
    auto typed = Script("0 type Plain 7\n");
    EXPECT_TRUE(typed.Step(rt));
    EXPECT_TRUE(typed.failed()) << "no input field on the object";
}

// No sample binds "Never", so the script would be marked as failed if the line after quit were
// run.
TEST_F(SampleScriptRun, QuitEndsTheScriptAtOnce) {
    auto script = Script("0 quit\n0 key Never\n");
    EXPECT_TRUE(script.Step(rt));
    EXPECT_FALSE(script.failed());
}

}  // namespace
}  // namespace isle::sdk::samples
