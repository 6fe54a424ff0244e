// Sprite lookup: catalogue keys per folder, the shared-picture remap, answers on later frames, and the
// theme pictures of map objects on islands 3 and up.
#include "frame/sprites/sprite_controller.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite_catalog.h"
#include "frame/player_pref_controller.h"
#include "frame/sprites/sprite_atlas_loader.h"

namespace isle::frame {
namespace {

// The runtime is declared first because members are built in order and catalog is taken from it at
// once.
struct SpriteControllerTest : ::testing::Test {
    engine::Runtime rt;
    engine::SpriteCatalog& catalog = rt.Get<engine::SpriteCatalog>();
    SpriteController controller;

    void SetUp() override { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    void Table(const std::string& json) {
        rt.assets().Set(SpriteController::DUPLICATE_TABLE, json);
        controller.Initialize();
    }
};

// Two rows name bs_02; the lookup has to give bs_01 from the first, and other.png from the second
// must not replace it. A key with no row of its own, such as bs_01, comes back unchanged.
TEST_F(SpriteControllerTest, ADuplicateKeyLoadsItsSourcePictureAndTheFirstRowWins) {
    Table(R"([{"duplicateAssetKey": "Icons/bs_02.png", "sourceKey": "Icons/bs_01.png"},
              {"duplicateAssetKey": "Icons/bs_02.png", "sourceKey": "Icons/other.png"},
              {"duplicateAssetKey": "Cards/c_2.png", "sourceKey": "Cards/c_1.png"}])");
    catalog.Add("Icons/bs_01.png");
    catalog.Add("Cards/c_1.png");
    EXPECT_EQ(controller.TryGetDuplicateAssetKey("Icons/bs_02.png"), "Icons/bs_01.png");
    EXPECT_EQ(controller.TryGetDuplicateAssetKey("Icons/bs_01.png"), "Icons/bs_01.png");
    std::vector<std::string> keys;
    // An empty answer is kept as a dash, so the list shows the order of the answers as well as
    // their content.
    auto keep = [&](std::optional<engine::Sprite> s) { keys.push_back(s ? s->key : "-"); };
    controller.GetIconSprite("bs_02", keep);
    controller.GetCardSprite("c_2", keep);
    controller.GetGameplaySprite("rock_1", keep);
    rt.Step(1.0f / 60);
    EXPECT_EQ(keys, (std::vector<std::string>{"Icons/bs_01.png", "Cards/c_1.png", "-"}));
    // The remap is applied before the catalogue is asked: bs_02 and c_2 do not appear among the
    // requested keys.
    EXPECT_EQ(catalog.requestedKeys, (std::vector<std::string>{"Icons/bs_01.png", "Cards/c_1.png", "Gameplay/rock_1.png"}));
}

TEST_F(SpriteControllerTest, EveryRequestIsANewLoadAnsweredOnALaterFrame) {
    Table("[]");
    catalog.Add("Icons/ss_001.png");
    int calls = 0;
    // A sprite adds 1 and an empty answer adds 100, so a sum of 2 can come only from two
    // successful loads.
    controller.GetIconSprite("ss_001", [&](std::optional<engine::Sprite> s) { calls += s ? 1 : 100; });
    controller.GetIconSprite("ss_001", [&](std::optional<engine::Sprite> s) { calls += s ? 1 : 100; });
    EXPECT_EQ(calls, 0);
    rt.Step(1.0f / 60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(catalog.loadsStarted, 2);
}

TEST_F(SpriteControllerTest, AMissingIconOrCardLogsItsIdAGameplayPictureDoesNot) {
    Table("[]");
    // Capturing starts after the table is read, so the two lines counted below come from the three
    // lookups.
    engine::LogCapture log;
    int empty = 0;
    auto count = [&](std::optional<engine::Sprite> s) { empty += s ? 0 : 1; };
    controller.GetIconSprite("m_404", count);
    controller.GetCardSprite("card_404", count);
    controller.GetGameplaySprite("rock_404", count);
    rt.Step(1.0f / 60);
    EXPECT_EQ(empty, 3);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "m_404");
    EXPECT_EQ(lines[1].text, "card_404");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
}

TEST_F(SpriteControllerTest, AMissingOrMalformedTableLeavesTheRemapEmptyWithALogLine) {
    for (const char* text : {"", "[{\"duplicateAssetKey\": ", "{\"not\": \"an array\"}"}) {
        // A good table is loaded first, so an empty remap afterwards shows that Initialize dropped
        // the old row and did not just fail to add one.
        Table(R"([{"duplicateAssetKey": "Icons/a.png", "sourceKey": "Icons/b.png"}])");
        ASSERT_EQ(controller.duplicateAssetKey().size(), 1u);
        engine::LogCapture log;
        if (*text) rt.assets().Set(SpriteController::DUPLICATE_TABLE, text);
        else {
            // Removing the entry is not enough by itself, because the default content has a
            // shipped table that Initialize could read instead.
            rt.assets().Remove(SpriteController::DUPLICATE_TABLE);
            rt.assets().SetRoot(rt.files().root());  // a content folder without the table
        }
        controller.Initialize();
        EXPECT_TRUE(controller.duplicateAssetKey().empty()) << text;
        EXPECT_TRUE(log.Contains("DuplicateAssetKey")) << text;
        EXPECT_EQ(controller.TryGetDuplicateAssetKey("Icons/a.png"), "Icons/a.png");
    }
}

TEST_F(SpriteControllerTest, TheShippedTableReadsWithoutComplaint) {
    engine::LogCapture log;
    controller.Initialize();
    EXPECT_FALSE(controller.duplicateAssetKey().empty());
    EXPECT_TRUE(log.Lines().empty());
}

// ---- theme pictures ------------------------------------------------------------------------------

struct SpriteAtlasLoaderTest : SpriteControllerTest {
    // The object is inactive while it is put together, so the loader meets a finished renderer and
    // sprite when the test switches it on.
    engine::GameObject* MapObject(const std::string& spriteKey) {
        auto* go = engine::GameObject::Create("rock");
        go->SetActive(false);
        go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite{spriteKey, {}};
        go->AddComponent<SpriteAtlasLoader>();
        return go;
    }
};

TEST_F(SpriteAtlasLoaderTest, FromIsland3TheThemeTexturesSameNamedPictureReplacesTheSprite) {
    catalog.AddTexture("theme_island3.png", {"rock_1"});
    // The theme gives a bare name; the expected key shows that .png is added and that the brackets
    // hold the sprite's own name without folder and extension.
    MapManagerTheme::Get().mineralMetaTexture = [] { return std::string("theme_island3"); };
    struct Case {
        int island;
        std::vector<std::string> requested;
        std::string shown;
    };
    for (const Case& c : {Case{3, {"theme_island3.png[rock_1]"}, "theme_island3.png[rock_1]"},
                          Case{1, {}, "Gameplay/rock_1.png"}}) {
        catalog.requestedKeys.clear();
        PlayerPrefController::SetCurrentMap(c.island);
        auto* go = MapObject("Gameplay/rock_1.png");
        go->SetActive(true);
        // On island 3 the request goes out during activation, before the step; the picture is
        // compared after the step, when the answer has come.
        EXPECT_EQ(catalog.requestedKeys, c.requested) << c.island;
        rt.Step(1.0f / 60);
        EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sprite->key, c.shown) << c.island;
    }
}

TEST_F(SpriteAtlasLoaderTest, WithoutARendererOrAnOpenIslandNothingIsAsked) {
    PlayerPrefController::SetCurrentMap(4);
    auto* bare = engine::GameObject::Create("bare");
    bare->AddComponent<SpriteAtlasLoader>();
    auto* rock = MapObject("Gameplay/rock_1.png");
    // Capturing starts after the bare object is set up, so the log line checked below belongs to
    // the rock, which has a renderer but no theme to ask.
    engine::LogCapture log;
    rock->SetActive(true);  // no map manager has filled the theme
    EXPECT_TRUE(catalog.requestedKeys.empty());
    EXPECT_TRUE(log.Contains("SpriteAtlasLoader"));
}

}  // namespace
}  // namespace isle::frame
