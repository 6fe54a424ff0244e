/*
 * Checks how the scene manager builds objects from templates, first through scripted asynchronous
 * deliveries and then from asset text that changes between uses. Each test owns a fresh Runtime
 * and loads an empty scene, so the objects seen are the ones the test made. Outcomes are read from
 * the returned object or callback and, for failures, from the captured log.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/log.h"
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
    // One second is short of the two that "slow" needs, so only "broken" (with a null object) and
    // "plain" have called back; the next 1.2 s pass that mark.
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(arrivals, (std::vector<std::pair<std::string, bool>>{{"broken", false}, {"plain", true}}));
    rt.StepFor(1.2f, 0.1f);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[2], (std::pair<std::string, bool>{"slow", true}));
    // A lost delivery makes no callback at all, not even a null one, so the count stays at three.
    rt.StepFor(60, 1);
    EXPECT_EQ(arrivals.size(), 3u);
    // The children are "plain" and "slow"; the failed and lost deliveries leave nothing under the
    // parent.
    EXPECT_EQ(parent->childCount(), 2u);
}

namespace {
// Carries one template field into the built object, so a test can tell which text it came from. A
// label that is not a string makes the build fail.
struct Named : Component {
    std::string label;
    void ReadFields(const nlohmann::json& f) override { ReadField(f, "label", label); }
};
}  // namespace

// A template's file is read at every use: the parsed copy kept for the next one serves only the text it
// was parsed from, and a broken template fails naming its own file and object, as on its first use.
TEST(SceneManager, ATemplateBuildsFromTheTextItHasAtEachUse) {
    Runtime rt;
    ComponentRegistry::Register<Named>("Named");
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    auto hut = [](const char* label) {
        return std::string(R"({"name": "Hut", "components": [{"type": "Named", "fields": {"label": ")") + label +
               R"("}}], "children": [{"name": "Roof"}]})";
    };
    // Gives "-" for a missing object or component, so a failed build shows up as a mismatch
    // instead of a null dereference.
    auto labelOf = [](GameObject* g) { return g && g->GetComponent<Named>() ? g->GetComponent<Named>()->label : "-"; };
    rt.assets().Set("templates/hut", hut("old"));
    GameObject* first = rt.scenes().Instantiate("hut");
    GameObject* second = rt.scenes().Instantiate("hut");
    EXPECT_EQ(labelOf(first), "old");
    EXPECT_EQ(labelOf(second), "old");
    ASSERT_NE(second, first);
    EXPECT_NE(second->Find("Roof"), first->Find("Roof"));

    // Same key, new text: a parsed copy reused by key alone would still give "old" here.
    rt.assets().Set("templates/hut", hut("new"));
    EXPECT_EQ(labelOf(rt.scenes().Instantiate("hut")), "new");

    struct Case {
        const char* text;  // none: the template is gone
        const char* expect;
    } cases[] = {
        {R"({"name": "Hut", "children": [{"name": "Roof", "components": [{"type": "Named", "fields": {"label": 3}}]}]})",
         "content/templates/hut.json: object 'Hut/Roof': component Named: field 'label'"},
        {R"({"name": "Hut", "children": [)", "template 'hut': content/templates/hut.json: malformed JSON"},
        {nullptr, "template 'hut': content/templates/hut.json: not found"},
    };
    for (const Case& c : cases) {
        if (c.text) rt.assets().Set("templates/hut", c.text);
        else rt.assets().Remove("templates/hut");
        // A new capture per case keeps an earlier case's message from satisfying a later check.
        LogCapture log;
        EXPECT_EQ(rt.scenes().Instantiate("hut"), nullptr) << c.expect;
        EXPECT_TRUE(log.Contains(c.expect)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}
