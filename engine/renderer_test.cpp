// Renderer bounds and the visibility hooks raised after each frame.
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {

struct VisibilityProbe : Component {
    std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back("visible"); }
    void OnBecameInvisible() override { heard.push_back("invisible"); }
};

TEST(RendererTest, BoundsFollowPositionAndScale) {
    Runtime rt;
    auto* go = GameObject::Create("Actor");
    auto* r = go->AddComponent<MeshRenderer>();
    r->localBounds = {-1, 0, 2, 4};
    go->transform().localPosition = {10, 5, 0};
    go->transform().localScale = {-2, 0.5f, 1};  // mirrored
    EXPECT_EQ(r->bounds(), (Rect{8, 5, 4, 2}));
}

TEST(RendererTest, VisibilityChangesAreHeardOnceAfterTheFrame) {
    Runtime rt;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();  // size 5, 1080 x 1920: x ±2.8125
    (void)cam;
    auto* go = GameObject::Create("Actor");
    auto* r = go->AddComponent<MeshRenderer>();
    r->localBounds = {-0.5f, -0.5f, 1, 1};
    auto* probe = go->AddComponent<VisibilityProbe>();
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_TRUE(r->isVisible());
    go->transform().localPosition = {4, 0, 0};
    rt.Step(0.02f);
    EXPECT_FALSE(r->isVisible());
    // Switched off, it still hears that it is back in view.
    r->SetEnabled(false);
    go->transform().localPosition = {3, 0, 0};
    rt.Step(0.02f);
    go->SetActive(false);
    rt.Step(0.02f);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}

// The list keeps its entries in place when renderers leave: whatever goes, those that stay are still
// checked, each heard once, in the order they woke; a whole scene going leaves none behind.
TEST(RendererTest, RenderersThatStayAreStillCheckedAfterOthersLeave) {
    Runtime rt;
    GameObject::Create("Camera")->AddComponent<Camera>();
    std::vector<std::string> heard;
    struct Probe : Component {
        std::vector<std::string>* heard = nullptr;
        void OnBecameVisible() override { heard->push_back(gameObject().name); }
    };
    rt.scenes().RegisterBuilder("field", [&](Scene& s) {
        for (int i = 0; i < 40; ++i) {
            GameObject* go = s.CreateRoot("r" + std::to_string(i));
            go->transform().localPosition = {100, 0, 0};  // out of view
            go->AddComponent<MeshRenderer>()->localBounds = {-0.5f, -0.5f, 1, 1};
            go->AddComponent<Probe>()->heard = &heard;
        }
    });
    rt.scenes().RegisterBuilder("empty", [](Scene&) {});
    Scene* field = rt.scenes().LoadScene("field");
    rt.Step(0.02f);
    std::vector<GameObject*> all;
    for (int i = 0; i < 40; ++i) all.push_back(field->Find("r" + std::to_string(i)));
    // Every third one goes, from the front, the back and the middle of the list.
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) GameObject::Destroy(all[i]);
        else expected.push_back(all[i]->name);
    }
    rt.Step(0.02f);
    for (int i = 0; i < 40; ++i)
        if (i % 3) all[i]->transform().localPosition = {0, 0, 0};
    rt.Step(0.02f);
    EXPECT_EQ(heard, expected);

    // A renderer that wakes after the holes is checked too.
    auto* late = GameObject::Create("late");
    GameObject::DontDestroyOnLoad(late);
    late->AddComponent<MeshRenderer>()->localBounds = {-0.5f, -0.5f, 1, 1};
    late->AddComponent<Probe>()->heard = &heard;
    rt.Step(0.02f);
    EXPECT_EQ(heard.back(), "late");

    rt.scenes().LoadScene("empty");
    rt.Step(0.02f);
    heard.clear();
    late->transform().localPosition = {100, 0, 0};
    rt.Step(0.02f);
    late->transform().localPosition = {0, 0, 0};
    rt.Step(0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
}

}  // namespace
}  // namespace isle::engine
