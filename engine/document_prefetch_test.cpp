// Documents parsed ahead: a load takes the parsed copy only of the text it reads itself, and a broken
// or changed document loads, or fails, as it would without the prefetch.
#include "engine/bounded_json.h"
#include "engine/document_prefetch.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {
namespace {

TEST(DocumentPrefetch, TheParsedCopyServesOnlyTheTextItWasParsedFromAndOnlyOnce) {
    const std::string text = R"({"objects": [{"name": "Dock"}]})";
    struct Case {
        const char* what;
        std::string started;  // parsed ahead; empty: nothing started
        std::string read;     // what the load reads
        bool served;
    };
    const Case cases[] = {
        {"the same text", text, text, true},
        {"the file changed after the prefetch", text, R"({"objects": []})", false},
        {"not JSON: the load parses it and reports", "{broken", "{broken", false},
        {"never started", "", text, false},
    };
    for (const Case& c : cases) {
        DocumentPrefetch prefetch;
        if (!c.started.empty()) prefetch.Start("scenes/Dock", c.started);
        auto doc = prefetch.Take("scenes/Dock", c.read);
        EXPECT_EQ(doc.has_value(), c.served) << c.what;
        if (doc) {
            EXPECT_EQ(*doc, engine::ParseJsonText(text)) << c.what;
        }
        EXPECT_FALSE(prefetch.Has("scenes/Dock")) << c.what;
        EXPECT_FALSE(prefetch.Take("scenes/Dock", c.read)) << c.what << ": taken twice";
    }
    // One never taken is waited for when the runtime goes, not left running.
    DocumentPrefetch untaken;
    untaken.Start("templates/Big", text);
}

TEST(DocumentPrefetch, ALoadReadsTheSceneAsItIsWhenItComes) {
    Runtime rt;
    rt.assets().Set("scenes/Harbour", R"({"objects": [{"name": "Old"}]})");
    PrefetchDocument(rt, "scenes", "Harbour");
    rt.assets().Set("scenes/Harbour", R"({"objects": [{"name": "New"}]})");
    Scene* harbour = rt.scenes().LoadScene("Harbour");
    ASSERT_NE(harbour, nullptr);
    ASSERT_EQ(harbour->roots().size(), 1u);
    EXPECT_EQ(harbour->roots()[0]->name, "New");

    rt.assets().Set("scenes/Broken", R"({"objects": [)");
    PrefetchDocument(rt, "scenes", "Broken");
    LogCapture log;
    EXPECT_EQ(rt.scenes().LoadScene("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("content/scenes/Broken.json: malformed JSON"));
}

}  // namespace
}  // namespace isle::engine
