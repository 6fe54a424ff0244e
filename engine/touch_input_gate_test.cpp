/*
 * Drives a Runtime with simulated presses and checks what the touch gate reports about clicks, hit
 * colliders, UI under the pointer and blockers. The fixture loads an empty scene and adds a tagged
 * camera before it fetches the gate. Input is fed through Input::Current(), and rt.Step then runs
 * the frame after which the gate is asked.
 */
#include "engine/touch_input_gate.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {
struct GateTest : testing::Test {
    Runtime rt;
    TouchInputGate* gate = nullptr;
    void SetUp() override {
        rt.scenes().RegisterBuilder("map", [](Scene&) {});
        rt.scenes().LoadScene("map");
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>();
        gate = &TouchInputGate::Current();
    }
};
}  // namespace

TEST_F(GateTest, AReleaseIsAClickOnlyWhenQuickAndClose) {
    struct Case {
        double seconds;
        float pixels;
        bool click;
    };
    // The cases close in on both limits: 0.19 s and 4.9 px still click, while 0.21 s or exactly 5
    // px does not.
    const Case cases[] = {{0.19, 4, true}, {0.21, 0, false}, {0.1, 6, false}, {0.21, 6, false},
                          {0.0, 0, true},  {0.1, 5, false}, {0.1, 4.9f, true}};
    double t = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.pixels << " px");
        Input::Current().Press({300, 300}, t);
        rt.Step(0.05f);
        EXPECT_TRUE(gate->IsPointerDown());
        EXPECT_FALSE(gate->IsClick());
        // Diagonal distance: the pixels are measured, not per axis.
        Vec2 end{300 + c.pixels * 0.6f, 300 + c.pixels * 0.8f};
        // 0.6 and 0.8 form a unit vector, so 5 px becomes a move of 3 across and 4 down.
        Input::Current().Release(end, t + c.seconds);
        rt.Step(0.05f);
        EXPECT_TRUE(gate->IsPointerUp());
        EXPECT_EQ(gate->IsClick(), c.click);
        rt.Step(0.05f);
        EXPECT_FALSE(gate->IsClick());  // only in the frame of the release
        t += 10;
    }
}

TEST_F(GateTest, HitsUnderThePointerAndTheUISeam) {
    for (const char* name : {"a", "b", "c"}) {
        auto* go = GameObject::Create(name);
        go->AddComponent<CircleCollider2D>()->radius = 1;
    }
    Input::Current().Press({540, 960});
    rt.Step(0.05f);
    std::vector<std::string> first;
    for (auto* c : gate->GetAll2DHits()) first.push_back(c->gameObject().name);
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(gate->GetAll2DHits({0, 0}).empty());

    EXPECT_FALSE(gate->IsPointerOverUI());  // no widget layer yet
    auto* button = GameObject::Create("Button");
    Vec2 asked;
    // No frame is stepped after this, so the new raycaster must count at once and be given the
    // position of the press.
    gate->SetUIRaycaster([&](Vec2 screen) {
        asked = screen;
        return std::vector<GameObject*>{button};
    });
    EXPECT_TRUE(gate->IsPointerOverUI());
    EXPECT_EQ(asked, (Vec2{540, 960}));
}

TEST_F(GateTest, BlockersAreHeldOnceAndDestroyedOnesDoNotBlock) {
    auto* mover = GameObject::Create("CameraController");
    auto* other = GameObject::Create("Tutorial");
    gate->AddBlocker(mover);
    gate->AddBlocker(mover);
    EXPECT_EQ(gate->blockerCount(), 1u);
    gate->AddBlocker(other);
    // One removal has to be enough although mover was added twice.
    gate->RemoveBlocker(mover);
    EXPECT_TRUE(gate->HasBlockers());
    // Nobody removes this blocker by hand; its destruction alone must release the gate.
    GameObject::Destroy(other);
    rt.Step(0.05f);
    EXPECT_FALSE(gate->HasBlockers());
}
