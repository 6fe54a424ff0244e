// Pointer events reach the template's events; up-as-button only for a tap with no UI under it.
#include "frame/animation/mouse_event_sender.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"

namespace isle::frame {
namespace {

TEST(MouseEventSenderTest, UpAsButtonOnlyForATapWithNoUIUnderThePointer) {
    struct Case {
        const char* what;
        double holdSeconds;
        bool overUI;
        int buttonUps;
    };
    // Each later row changes one condition of the plain tap: holding for 0.5 s, or a panel under
    // the pointer, is enough to take buttonUps from 1 to 0.
    const Case cases[] = {{"tap", 0.1, false, 1}, {"long hold", 0.5, false, 0}, {"tap under a panel", 0.1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime rt;
        rt.scenes().RegisterBuilder("map", [](engine::Scene&) {});
        rt.scenes().LoadScene("map");
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<engine::Camera>();
        auto* box = engine::GameObject::Create("GiftBox");
        box->AddComponent<engine::CircleCollider2D>()->radius = 1;
        auto* sender = box->AddComponent<MouseEventSender>();
        int downs = 0, ups = 0, buttonUps = 0;
        sender->onMouseDown.AddListener([&] { ++downs; });
        sender->onMouseUp.AddListener([&] { ++ups; });
        sender->onMouseUpAsButton.AddListener([&] { ++buttonUps; });
        auto* panel = engine::GameObject::Create("Panel");
        // A non-empty list means UI lies under the pointer. The lambda refers to c and panel by
        // reference, so it is only usable within this row.
        engine::TouchInputGate::Current().SetUIRaycaster([&](engine::Vec2) {
            return c.overUI ? std::vector<engine::GameObject*>{panel} : std::vector<engine::GameObject*>{};
        });

        engine::Input::Current().Press({540, 960}, 100);
        rt.Step(0.05f);
        // The hold length comes from the two timestamps (100 to 100.1 or 100.5), not from the 0.05
        // s steps between them.
        engine::Input::Current().Release({540, 960}, 100 + c.holdSeconds);
        rt.Step(0.05f);
        // Down and up arrive once in all three rows; the tap and UI conditions filter only the
        // up-as-button event.
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
        EXPECT_EQ(buttonUps, c.buttonUps);
    }
}

}  // namespace
}  // namespace isle::frame
