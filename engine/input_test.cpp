#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {
struct MouseLog : Component, IMouseHandler {
    std::vector<std::string> events;
    void OnMouseDown() override { events.push_back("down"); }
    void OnMouseDrag() override { events.push_back("drag"); }
    void OnMouseUp() override { events.push_back("up"); }
    void OnMouseUpAsButton() override { events.push_back("button"); }
    void OnMouseEnter() override { events.push_back("enter"); }
    void OnMouseExit() override { events.push_back("exit"); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Camera at the origin, size 5, on a 1080 x 1920 screen: the screen centre is world (0, 0), and
// 192 pixels are one world unit.
struct InputTest : testing::Test {
    Runtime rt;
    Input* input = nullptr;
    MouseLog* box = nullptr;
    void SetUp() override {
        rt.scenes().RegisterBuilder("map", [](Scene&) {});
        rt.scenes().LoadScene("map");
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>();
        auto* go = GameObject::Create("Box");
        go->AddComponent<BoxCollider2D>();
        box = go->AddComponent<MouseLog>();
        input = &Input::Current();
    }
    static constexpr Vec2 CENTRE{540, 960};
    static constexpr Vec2 AWAY{540, 1500};
};
}  // namespace

TEST_F(InputTest, EventsApplyAtTheNextFrameAndFlagsLastOneFrame) {
    input->Press({100, 200}, 5.0);
    EXPECT_FALSE(input->GetPointerDown());  // not before the frame
    rt.Step(0.1f);
    EXPECT_TRUE(input->GetPointerDown());
    EXPECT_TRUE(input->GetPointer());
    input->Move({110, 200}, 5.05);
    input->Move({130, 210}, 5.08);
    rt.Step(0.1f);
    EXPECT_FALSE(input->GetPointerDown());
    const PointerState* p = input->pointer(Input::PRIMARY);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position, (Vec2{130, 210}));
    EXPECT_EQ(p->previousPosition, (Vec2{100, 200}));
    EXPECT_EQ(p->pressPosition, (Vec2{100, 200}));
    input->Release({130, 210}, 5.2);
    rt.Step(0.1f);
    EXPECT_TRUE(input->GetPointerUp());
    EXPECT_FALSE(input->GetPointer());
    EXPECT_NEAR(input->pointer(0)->releaseTime - input->pointer(0)->pressTime, 0.2, 1e-9);
    rt.Step(0.1f);
    EXPECT_FALSE(input->GetPointerUp());
    EXPECT_EQ(input->pointer(0), nullptr);

    // A tap within one frame shows both edges in that frame; stray releases are logged and dropped.
    LogCapture log;
    input->Press({1, 1}, 6.0);
    input->Release({1, 1}, 6.01);
    input->Release({1, 1}, 6.02);
    rt.Step(0.1f);
    EXPECT_TRUE(input->GetPointerDown());
    EXPECT_TRUE(input->GetPointerUp());
    EXPECT_TRUE(log.Contains("Input: pointer 0 released without a press"));
}

TEST_F(InputTest, ObjectEventsFollowThePressOnItsCollider) {
    input->Press(CENTRE);
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"enter", "down"}));
    input->Move(AWAY);
    rt.Step(0.1f);
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"exit", "drag", "drag"}));  // drags follow the press
    input->Release(AWAY);
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"up"}));  // not released over it: no button

    input->Press(CENTRE);
    input->Release(CENTRE + Vec2{3, 0});
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"enter", "down", "up", "button"}));
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"exit"}));

    input->Press(AWAY);  // a press on empty ground reaches nobody, even when released over the box
    input->Release(CENTRE);
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"enter"}));
}

// A child's collider counts as over its parents too: a finger passing from the child onto the parent's
// own collider brings the parent no second enter, and leaving both tells each once.
TEST_F(InputTest, EnterAndExitReachTheHitObjectsParents) {
    auto* child = GameObject::Create("Bubble");
    child->SetParent(&box->gameObject(), false);
    child->transform().localPosition = {0, 0, -1};  // nearer the camera: the front-most hit
    child->AddComponent<CircleCollider2D>()->radius = 0.2f;
    auto* bubble = child->AddComponent<MouseLog>();
    input->Press(CENTRE);
    rt.Step(0.1f);
    EXPECT_EQ(bubble->Take(), (std::vector<std::string>{"enter", "down"}));
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"enter"}));  // the press is the bubble's alone
    input->Move(CENTRE + Vec2{0, 80});  // off the bubble, still on the box
    rt.Step(0.1f);
    EXPECT_EQ(bubble->Take(), (std::vector<std::string>{"exit", "drag"}));
    EXPECT_EQ(box->Take(), (std::vector<std::string>{}));
    input->Move(AWAY);
    rt.Step(0.1f);
    EXPECT_EQ(box->Take(), (std::vector<std::string>{"exit"}));
}
