#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {

struct AnimatorTest : testing::Test {
    Runtime rt;
    Animator* anim = nullptr;
    void SetUp() override {
        anim = GameObject::Create("Popup")->AddComponent<Animator>();
        anim->AddState("Idle", 1);
        anim->AddState("SetDetailClose", 0.4f);
        anim->AddState("scroll", 2, 1);
    }
};

TEST_F(AnimatorTest, PlaysNamedStatesPerLayer) {
    anim->Play("Idle");
    anim->Play("scroll", -1, 0.3f);  // jumps within its own layer
    EXPECT_TRUE(anim->IsStatePlaying("Idle"));
    EXPECT_TRUE(anim->IsStatePlaying("scroll"));
    EXPECT_EQ(anim->currentState(1), "scroll");
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.3f);
    anim->Play("scroll");  // playing on keeps the time
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.3f);
    anim->PlayFromStart("scroll");
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0);
    EXPECT_EQ(anim->playCount("scroll"), 3);

    LogCapture log;
    anim->Play("Nope");
    EXPECT_EQ(anim->currentState(0), "Idle");
    EXPECT_TRUE(log.Contains("state 'Nope' could not be found"));

    anim->gameObject().SetActive(false);
    EXPECT_FALSE(anim->IsStatePlaying("Idle"));
}

TEST_F(AnimatorTest, ParametersClipLengthsAndEvents) {
    anim->SetFloat("speed", 2.5f);
    anim->SetBool("open", true);
    anim->SetInteger("tab", 3);
    anim->SetTrigger("show");
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 2.5f);
    EXPECT_TRUE(anim->GetBool("open"));
    EXPECT_FALSE(anim->GetBool("missing"));
    EXPECT_EQ(anim->GetInteger("tab"), 3);
    EXPECT_TRUE(anim->GetTrigger("show"));
    anim->ResetTrigger("show");
    EXPECT_FALSE(anim->GetTrigger("show"));
    EXPECT_EQ(anim->calls, (std::vector<std::string>{"SetFloat(speed,2.500000)", "SetBool(open,true)", "SetInteger(tab,3)",
                                                     "SetTrigger(show)", "ResetTrigger(show)"}));

    EXPECT_FLOAT_EQ(anim->GetClipLength("SetDetailClose"), 0.4f);
    LogCapture log;
    EXPECT_FLOAT_EQ(anim->GetClipLength("Missing"), 0);
    EXPECT_TRUE(log.Contains("no clip named 'Missing'"));

    std::vector<std::string> events;
    anim->onAnimationEvent.AddListener([&](std::string e) { events.push_back(e); });
    anim->FireEvent("OnClickClose");
    EXPECT_EQ(events, (std::vector<std::string>{"OnClickClose"}));
}

TEST(AnimatorBare, WithoutDeclaredStatesAnyNamePlays) {
    Runtime rt;
    auto* anim = GameObject::Create("Cell")->AddComponent<Animator>();
    anim->Play("Disappear");
    EXPECT_TRUE(anim->IsStatePlaying("Disappear"));
    nlohmann::json bad = R"({"states": [{"length": 1}]})"_json;
    EXPECT_THROW(anim->ReadFields(bad), FieldError);
}

}  // namespace
