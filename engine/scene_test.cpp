#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

using namespace isle::engine;

TEST(SceneManager, ScriptedTemplateDeliveriesArriveLateFailOrNever) {
    Runtime rt;
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    for (const char* key : {"slow", "broken", "lost", "plain"})
        rt.scenes().RegisterTemplate(key, nlohmann::json{{"name", key}});
    rt.scenes().templateDeliveries["slow"] = {.delaySeconds = 2};
    rt.scenes().templateDeliveries["broken"] = {.fails = true};
    rt.scenes().templateDeliveries["lost"] = {.neverArrives = true};
    GameObject* parent = GameObject::Create("Map");
    std::vector<std::pair<std::string, bool>> arrivals;  // key, object present
    for (const char* key : {"slow", "broken", "lost", "plain"})
        rt.scenes().InstantiateAsync(key, parent, [&arrivals, key](GameObject* g) { arrivals.push_back({key, g != nullptr}); });
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(arrivals, (std::vector<std::pair<std::string, bool>>{{"broken", false}, {"plain", true}}));
    rt.StepFor(1.2f, 0.1f);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[2], (std::pair<std::string, bool>{"slow", true}));
    rt.StepFor(60, 1);
    EXPECT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(parent->childCount(), 2u);
}
