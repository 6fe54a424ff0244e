/*
 * Checks the pool through its public calls, with a new Runtime for each test, so no pooled
 * instance carries over from one test to the next. The fixture supplies an inactive template and a
 * page to parent instances under. The tests follow instances through preloading, taking, returning
 * and delayed returning, then cover templates found by name, objects the pool did not make, and
 * instances that join the active scene. Time moves only when a test steps the runtime.
 */
#include "engine/instance_pool.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {

struct Tile : Clonable<Tile> {
    int uses = 0;
};

struct PoolTest : testing::Test {
    Runtime rt;
    GameObject* tpl = nullptr;
    GameObject* page = nullptr;
    void SetUp() override {
        tpl = GameObject::Create("CardElement");
        tpl->AddComponent<Tile>();
        // With the template inactive, an active instance shows that Take did the activating.
        tpl->SetActive(false);
        page = GameObject::Create("Page");
    }
};

TEST_F(PoolTest, MadeInAdvanceTakenAndReturned) {
    InstancePool::AddTemplate(tpl, 24);
    EXPECT_EQ(InstancePool::IdleCount("CardElement"), 24);
    EXPECT_EQ(InstancePool::FindTemplate("CardElement"), tpl);

    GameObject* a = InstancePool::Take(tpl, page);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->parent(), page);
    EXPECT_NE(a->GetComponent<Tile>(), nullptr);
    EXPECT_EQ(InstancePool::IdleCount("CardElement"), 23);

    InstancePool::Return(a);
    InstancePool::Return(a);  // twice is once
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(InstancePool::IdleCount("CardElement"), 24);
    // The instance returned last is the first to be taken again, so the same pointer is expected
    // although 23 others are idle.
    EXPECT_EQ(InstancePool::Take("CardElement", page), a);  // reused, not made anew

    InstancePool::AddTemplate(tpl, 24);  // set up again at the next opening: no growth
    EXPECT_EQ(InstancePool::IdleCount("CardElement"), 23);
}

TEST_F(PoolTest, ReturnAfterADurationSparesAnInstanceTakenAgain) {
    GameObject* fx = InstancePool::Take(tpl, page);
    InstancePool::Return(fx, 1.0f);
    rt.StepFor(0.5f, 0.1f);
    EXPECT_TRUE(fx->activeSelf());
    InstancePool::Return(fx);
    GameObject* again = InstancePool::Take(tpl, page);
    ASSERT_EQ(again, fx);
    // Brings the total to 1.5 seconds, past the 1.0 second delay set during the first use.
    rt.StepFor(1.0f, 0.1f);  // the first use's timer ends: it must not pull the object from its new user
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), page);

    // A timer set during the current use does fire: 0.3 seconds fall within the 0.5 stepped.
    InstancePool::Return(again, 0.3f);
    rt.StepFor(0.5f, 0.1f);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(PoolTest, TemplatesByNameAndStrangers) {
    rt.scenes().RegisterTemplate("ItemProp", R"({"name": "ItemProp"})"_json);
    GameObject* icon = InstancePool::Take("ItemProp", page);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "ItemProp");
    EXPECT_EQ(InstancePool::FindTemplate("ItemProp"), InstancePool::FindTemplate("ItemProp"));  // loaded once

    LogCapture log;
    EXPECT_EQ(InstancePool::Take("Nothing", page), nullptr);
    EXPECT_TRUE(log.Contains("InstancePool: no template named 'Nothing'"));

    GameObject* stranger = GameObject::Create("Stranger", page);
    InstancePool::Return(stranger);
    // The destroyed object is looked for only after a frame has run.
    rt.Step(0.016f);
    EXPECT_EQ(page->Find("Stranger"), nullptr);  // destroyed instead of pooled
}

}  // namespace

namespace {
TEST_F(PoolTest, TakenWithoutParentBelongsToTheActiveScene) {
    rt.scenes().RegisterBuilder("Island", [](Scene&) {});
    ASSERT_NE(rt.scenes().LoadScene("Island"), nullptr);
    // Preloading one makes the Take below reuse an idle instance from the persistent set, which is
    // the path that has to move it between scenes.
    InstancePool::AddTemplate(tpl, 1);
    GameObject* fx = InstancePool::Take(tpl);
    rt.Step(0.016f);
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_EQ(fx->scene(), rt.scenes().GetActiveScene());
    EXPECT_EQ(rt.scenes().GetActiveScene()->roots().size(), 1u);  // no helper object left behind
    rt.scenes().LoadScene("Island");  // unloading the scene takes the instance with it
    EXPECT_EQ(InstancePool::IdleCount("CardElement"), 0);
    // The template outlived the scene change, so its entry can still make copies.
    EXPECT_NE(InstancePool::Take(tpl), nullptr);  // and the pool makes a new one
}
}  // namespace
