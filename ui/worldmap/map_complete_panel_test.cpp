// The island-complete panel: the time it took, its reward slots, and a claim that pays once, saves and
// then plays the island's closing dialog.
#include "ui/worldmap/map_complete_panel.h"

#include "engine/sprite_catalog.h"
#include "frame/game_utils.h"
#include "frame/sprites/sprite_controller.h"
#include "ui/ui_parts.h"
#include "ui/worldmap/map_test_fixture.h"

namespace isle::ui {
namespace {

// The cases sit on the edges: 59 minutes is no whole hour yet shows "1h", 86399 s is the last
// second shown in hours alone, and 86400 s is the first shown in days.
TEST(MapCompleteTime, HoursUnderADayThenDaysAndHours) {
    struct Case {
        int64_t seconds;
        const char* shown;
    };
    for (auto c : {Case{0, "1h"}, Case{59 * 60, "1h"}, Case{2 * 3600, "2h"}, Case{86399, "23h"}, Case{86400, "1d 0h"},
                   Case{86400 + 5 * 3600, "1d 5h"}})
        EXPECT_EQ(MapCompletePanel::FormatTimeComplete(c.seconds), c.shown) << c.seconds;
}

// Saves and dialogs are both noted in `calls`, so the tests can check their order as well as their
// number.
struct MapCompleteTest : testing::MapFixture {
    MapCompletePanel* panel = nullptr;
    MapCompleteTest() {
        tables->assets["Config/ConfigMapDatas"] = R"([{"mapId":0,"dialogId":"d_map_0",
            "rewards":[{"id":"ss_001","count":"10"},{"id":"ss_003","count":"100"}]}])";
        tables->assets[frame::SpriteController::DUPLICATE_TABLE] = "[]";
        Start();
        // A container with the sprite loader beside the bus, so icons arrive.
        engine::GameObject::Destroy(&frame::ManagerContainer::Instance()->gameObject());
        Frame();
        auto* c = engine::GameObject::Create("Managers")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{std::make_shared<frame::MessageManager>(), std::make_shared<frame::SpriteController>()}}};
        Frames(0.1f);
        // Both reward ids need a catalog entry, as an icon is enabled only once its sprite has
        // been delivered.
        for (const char* id : {"ss_001", "ss_003"}) rt.Get<engine::SpriteCatalog>().Add(std::string("Icons/") + id + ".png");
        data::DataLinks::Get().SaveData = [this](bool) { calls.push_back("save"); };
        TutorialLinks::Get().DialogShow = [this](const std::string& id, std::function<void()>, bool) {
            calls.push_back("dialog " + id);
        };
        // The island began 104459 s ago: one day, five hours and 59 s. The odd seconds must drop
        // out, leaving "1d 5h".
        data::DataWrapperMap::SetMapInitTimeStamp(0, static_cast<int>(now - (86400 + 5 * 3600 + 59)));
        MapCompletePanel::AssignPrefab([](engine::GameObject* parent) {
            return engine::Runtime::Current().scenes().Instantiate("MapCompletePanel", parent);
        });
        panel = MapCompletePanel::Instance();
    }
    std::vector<engine::GameObject*> Slots() {
        std::vector<engine::GameObject*> out;
        auto* holder = engine::FindBelow(panel->gameObject(), "popup/rewardGroups");
        for (size_t i = 0; i < holder->childCount(); ++i) out.push_back(holder->GetChild(i));
        return out;
    }
};

TEST_F(MapCompleteTest, ShowsTheTimeAndOneSlotPerReward) {
    panel->Show();
    // 0.6 s outlasts OPEN_SECONDS (0.5), so the popup has finished opening.
    Frames(0.6f);
    auto slots = Slots();
    // The table pays two rewards; with fewer than three slots the loop below would have no hidden
    // slot to check.
    ASSERT_GE(slots.size(), 3u);
    EXPECT_TRUE(slots[0]->activeSelf() && slots[1]->activeSelf());
    for (size_t i = 2; i < slots.size(); ++i) EXPECT_FALSE(slots[i]->activeSelf()) << i;
    EXPECT_EQ(FindPart<engine::Text>(*slots[1], "textQuantity")->text, "100");
    EXPECT_TRUE(FindPart<engine::Image>(*slots[0], "icon")->enabled());
    EXPECT_EQ(FindPart<engine::Text>(panel->gameObject(), "popup/textTimeComplete")->text,
              frame::GameUtils::GetTranslateText("complete_island",
                                                 {frame::GameUtils::GetTranslateText("name_island_0"), "1d 5h"}));
}

// The second click comes while the popup is still closing and must be ignored. A double payment
// would show as 20 gems and 200 coins.
TEST_F(MapCompleteTest, ClaimPaysOnceSavesThenPlaysTheDialog) {
    panel->Show();
    Frames(0.6f);
    panel->OnClickClaim();
    panel->OnClickClaim();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 10);
    EXPECT_EQ(data::DataWrapperItem::Coin(), 100);
    EXPECT_EQ(Icons().size() >= 2, true);
    // Payment and save happen within the click, but the dialog waits for the closing animation, so
    // it appears only in the check after 0.6 s.
    EXPECT_EQ(Take(), (std::vector<std::string>{"save"}));
    Frames(0.6f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Take(), (std::vector<std::string>{"dialog d_map_0"}));
}

// Two pauses and a claim all reach for the same rewards; only the first pause may pay. The resume
// in between makes the second pause a new one.
TEST_F(MapCompleteTest, APauseBeforeTheClaimPaysOnce) {
    panel->Show();
    Frame();
    rt.Pause(true);
    rt.Pause(false);
    rt.Pause(true);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 10);
    panel->OnClickClaim();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 10);
    Frames(0.6f);
    // A single save proves that the claim did not pay again, while the dialog shows that it still
    // closed the panel as usual.
    EXPECT_EQ(Take(), (std::vector<std::string>{"save", "dialog d_map_0"}));
}

}  // namespace
}  // namespace isle::ui
