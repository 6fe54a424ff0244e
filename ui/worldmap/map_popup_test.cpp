// The world map: which islands open and why others stay locked, the badges and the event countdown,
// the pointer to an island, and the travel with its steps in order.
#include "ui/worldmap/map_popup.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_character.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "ui/hud/hud_seams.h"
#include "ui/worldmap/map_test_fixture.h"

namespace isle::ui {
namespace {

using frame::GameUtils;

struct MapTest : testing::MapFixture {
    std::string Reason(int mapId) { return Text(mapId, "textUnlock"); }
};

TEST_F(MapTest, LockedIslandsTellTheirReason) {
    std::erase(data.unlockCharacter, static_cast<int>(data::CharacterName::Frank));
    Complete({"q4f"});
    Open();
    // Island 1 waits for level 3 and for island 0's final quest: the level is reached, the quest is not.
    EXPECT_FALSE(Tappable(1));
    EXPECT_EQ(Reason(1), GameUtils::GetTranslateText("des_lock_map_1"));
    // Island 2's level comes first even though island 1 is unfinished as well.
    EXPECT_EQ(Reason(2), GameUtils::GetTranslateText("unlock_at_level", {"5"}));
    EXPECT_EQ(EntryPart(2, "icon")->GetComponent<engine::Image>()->color, (engine::Color{0.6f, 0.6f, 0.6f, 1}));
    // Island 5 (on the next page): level and island 4 done, but Frank has not joined.
    map->OnClickNextTab();
    EXPECT_FALSE(Entry(5)->IsMapUnlocked());
    EXPECT_EQ(Reason(5), GameUtils::GetTranslateText("des_lock_map_5"));
    EXPECT_EQ(Text(5, "textName"), GameUtils::GetTranslateText("name_island_5"));

    data.unlockCharacter.push_back(static_cast<int>(data::CharacterName::Frank));
    Complete({"q0f"});
    Reopen();
    map->OnClickNextTab();
    EXPECT_TRUE(Tappable(5));
    EXPECT_FALSE(Shown(5, "textUnlock"));
    EXPECT_EQ(EntryPart(5, "icon")->GetComponent<engine::Image>()->color, engine::Color::White());
    EXPECT_TRUE(Tappable(1));
    // The island the player is on shows the marker and cannot be tapped.
    EXPECT_TRUE(Shown(0, "herePanel"));
    EXPECT_FALSE(Tappable(0));
    EXPECT_TRUE(Shown(0, "tickIcon"));
    EXPECT_FALSE(Shown(1, "tickIcon"));
}

// An island no level of the table opens (4 at 99 here) and one still to come (7) say so in words: no level
// to wait for, no tap that travels.
TEST_F(MapTest, IslandsWithoutTheirContentSayTheyAreNotOpenYet) {
    Complete({"q0f", "q1f", "q2f"});
    data::DataWrapperInfo::SetLevel(8);
    Open();
    map->OnClickNextTab();
    const std::string notOpen = GameUtils::GetTranslateText("des_lock_map_soon");
    EXPECT_FALSE(Entry(4)->IsMapUnlocked());
    EXPECT_TRUE(Shown(4, "textUnlock"));
    EXPECT_EQ(Reason(4), notOpen);
    map->OnClickNextTab();
    EXPECT_TRUE(Shown(7, "textUnlock"));
    EXPECT_EQ(Reason(7), notOpen);
    EXPECT_NE(notOpen, GameUtils::GetTranslateText("unlock_at_level", {"99"}));
}

TEST_F(MapTest, EventIslandCountsDownThenClosesAndIsHiddenOnceOver) {
    data::DataWrapperMap::SetMapEventTimeEnd(10, static_cast<int>(NOW + 1));
    map->Show();
    Frames(0.7f);  // the content is up
    ASSERT_TRUE(Entry(10)->gameObject().activeSelf());
    EXPECT_TRUE(Shown(10, "textTime"));
    EXPECT_EQ(Text(10, "textTime"), frame::Utils::FormatTimeDay(1));
    EXPECT_TRUE(Tappable(10));
    now += 1;
    Frames(1.1f);
    EXPECT_FALSE(Shown(10, "textTime"));
    EXPECT_FALSE(Tappable(10));

    now += 1;  // past its end: the next opening hides it
    Reopen();
    EXPECT_FALSE(Entry(10)->gameObject().activeSelf());
}

TEST_F(MapTest, BadgeForTheHiddenQuestOnALaterDayAndForReadyEnergy) {
    Complete({"q0f"});
    MapElement::SetEnterIslandTime(0, NOW - 86400);
    Open();
    EXPECT_TRUE(Shown(0, "notiHiddenQuest"));
    MapElement::SetEnterIslandTime(0, NOW);
    Reopen();
    EXPECT_FALSE(Shown(0, "notiHiddenQuest"));

    // The home island's energy building, collected six hours ago or one second less.
    auto& prefs = rt.prefs();
    const std::string building = Entry(0)->buildingID;
    ASSERT_FALSE(building.empty());
    prefs.SetInt(building + "Unlock", 1);
    for (auto [ago, shown] : {std::pair{21600, true}, std::pair{21599, false}}) {
        prefs.SetInt(building + "TimeStampCollect", static_cast<int>(NOW - ago));
        Reopen();
        EXPECT_EQ(Shown(0, "notiHiddenQuest"), shown) << ago;
    }
}

TEST_F(MapTest, PointingAtAnIslandOpensItsPageWithTheArrow) {
    map->PointToIsland(5);
    auto tabs = map->tabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_FALSE(tabs[0]->gameObject().activeSelf());
    EXPECT_TRUE(tabs[1]->gameObject().activeSelf());
    EXPECT_FALSE(tabs[2]->gameObject().activeSelf());
    Frames(2.2f);
    EXPECT_TRUE(Shown(5, "arrow"));
    EXPECT_FALSE(Shown(4, "arrow"));
    EXPECT_EQ(map->currentElementIndex, -1);
    Frames(5.1f);
    EXPECT_FALSE(Shown(5, "arrow"));

    // Open already: the page plays its own appearance and the arrow shows at once.
    map->PointToIsland(8);
    EXPECT_TRUE(tabs[2]->gameObject().activeSelf());
    EXPECT_TRUE(Shown(8, "arrow"));
    EXPECT_FALSE(Shown(4, "arrow"));
    Frames(1);
    EXPECT_EQ(Entry(9)->gameObject().GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(MapTest, AnIslandNotBuiltYetIsComingSoonAndNothingIsSaved) {
    Open();
    Entry(7)->OnClickGo();
    EXPECT_EQ(ToastText(), GameUtils::GetTranslateText("Coming Soon"));
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(rt.prefs().HasKey("enter_island_7"));
    EXPECT_FALSE(map->isTraveling);
}

struct TravelTest : testing::MapFixture {
    CloudOpenScene* cloud = nullptr;
    frame::SceneController* scenes = nullptr;
    std::function<void()> offerClosed;

    TravelTest() {
        Complete({"q0f"});
        data::DataWrapperMap::StartIslandSession(0);
        now += 90;
        frame::PlayerPrefController::SetCurrentMap(0);
        auto& cloudService = frame::FirebaseServiceController::Get();
        cloudService.exists = true;
        cloudService.logIslandPlayTime = [this](int id, int t) {
            calls.push_back("LogIslandPlayTime " + std::to_string(id) + " " + std::to_string(t));
        };
        auto& links = data::DataLinks::Get();
        links.isFullyAuthenticated = [] { return true; };
        links.postData = [this](bool all, bool user) {
            calls.push_back(std::string("PostData ") + (all ? "true" : "false") + (user ? " true" : " false") +
                            " enter " + std::to_string(rt.prefs().GetInt("enter_island_1")));
        };
        auto& ads = AdsLinks::Get();
        ads.IsAdFullActive = [] { return true; };
        ads.IsPopupFirst = [] { return false; };
        ads.ShowInterstitial = [this](std::function<void()> shown) {
            calls.push_back(std::string("ShowInterstitial, entries ") + (Tappable(1) ? "on" : "off"));
            shown();
        };
        ads.LogAdsFullShow = [this](const std::string& p) { calls.push_back("LogAdsFullShow " + p); };
        ads.RemoveAdShowBtn = Rec("RemoveAdShowBtn");
        PanelLinks::Get().RemoveAdPanelShowPanel = [this](std::function<void()> onClose, bool active) {
            calls.push_back(std::string("RemoveAdPanel ") + (active ? "true" : "false"));
            offerClosed = std::move(onClose);
        };
        cloud = AddCloud();
        scenes = engine::GameObject::Create("Services")->AddComponent<frame::SceneController>();
        Open();
    }
    ~TravelTest() override {
        if (scenes) engine::GameObject::Destroy(&scenes->gameObject());
    }
};

TEST_F(TravelTest, StepsRunInOrderAndTheOldIslandStaysCurrentUnderTheCover) {
    auto old = data::DataWrapperInfo::CurrentMap();
    const int64_t tapped = now;
    Entry(1)->OnClickGo();
    EXPECT_EQ(Take(), (std::vector<std::string>{"LogIslandPlayTime 0 90",
                                                "PostData false true enter " + std::to_string(tapped),
                                                "ShowInterstitial, entries off", "LogAdsFullShow popup_map"}));
    EXPECT_EQ(MapElement::EnterIslandTime(1), tapped);  // to the second
    EXPECT_EQ(CloudCalls(*cloud).back(), "SetAnimation(0,start,false)");
    for (int id : {0, 2, 3}) EXPECT_FALSE(Tappable(id)) << id;

    Entry(3)->OnClickGo();  // a second travel does not start
    EXPECT_TRUE(Take().empty());

    Frames(1.2f);
    // Under the cover the scene being left still writes into its own island.
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
    EXPECT_EQ(data::DataWrapperInfo::CurrentMap(), old);
    EXPECT_TRUE(scenes->currentSceneName.empty());
    Frames(0.15f);
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 1);
    EXPECT_EQ(scenes->currentSceneName, "MAP_1");
}

TEST_F(TravelTest, TheRemoveAdsOfferComesInsteadOfTheCover) {
    AdsLinks::Get().IsPopupFirst = [] { return true; };
    const size_t cloudCalls = CloudCalls(*cloud).size();
    Entry(1)->OnClickGo();
    auto steps = Take();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(steps.end() - 2, steps.end()),
              (std::vector<std::string>{"RemoveAdShowBtn", "RemoveAdPanel true"}));
    Frames(2);
    EXPECT_EQ(CloudCalls(*cloud).size(), cloudCalls);
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
    ASSERT_TRUE(offerClosed);
    offerClosed();
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 1);
    EXPECT_EQ(scenes->currentSceneName, "MAP_1");
}

TEST_F(TravelTest, NoCloudPushWhileNotSignedIn) {
    data::DataLinks::Get().isFullyAuthenticated = [] { return false; };
    AdsLinks::Get().IsAdFullActive = [] { return false; };
    Entry(1)->OnClickGo();
    EXPECT_EQ(Take(), (std::vector<std::string>{"LogIslandPlayTime 0 90"}));
}

}  // namespace
}  // namespace isle::ui
