// The island reads that complete a cloud copy before the chooser opens, over a scripted document store:
// missing and empty islands, a cell held twice, a read that faults or never ends; and the chooser's
// buttons pressed twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/choose_data_panel.h"
#include "cloud/signin/signin_fixture.h"
#include "data/data_links.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"
#include "engine/json_record.h"
#include "frame/popup/base_popup.h"

namespace isle::cloud {
namespace {

// Gives each test a signed-in user, a UI root for popups and helpers that seed islands and count
// uploads in the store's request log.
struct IslandLoadsTest : SignInFixture {
    engine::GameObject* uiRoot = nullptr;
    int forgottenUploads = 0;  // commits of requests the test cleared
    void SetUp() override {
        StartSignIn();
        uiRoot = engine::GameObject::Create("UI", nullptr);
        uiRoot->AddComponent<engine::RectTransform>();
        uiRoot->AddComponent<engine::Canvas>();
        frame::UIHolder::Get().root = uiRoot;
        // Without a user id LoadMapCloudForChoicePanel would read nothing and open the panel on a
        // null copy.
        Cloud()->firebaseUser = "u1";
    }
    // What the game wrote to the cloud: its uploads.
    int Uploads() const {
        // `rfind` with position 0 is a prefix test, so reads logged as "get ..." are not counted.
        return forgottenUploads + int(std::count_if(store->requests.begin(), store->requests.end(),
                                                    [](const std::string& r) { return r.rfind("commit", 0) == 0; }));
    }
    void PutIsland(int id, const std::string& data) {
        hosted::WriteBatch b;
        b.Set("Map_" + std::to_string(id), "u1", {{"data", data}});
        store->Commit(std::move(b));
        store->requests.pop_back();  // the test's own write is no upload
        store->Update();
    }
    static std::string IslandJson(int id) {
        data::MapState m;
        m.id = id;
        // A value that differs by island, 102 for island 2, lets a test tell an island that was
        // read from a fallback.
        m.totalPlayTime = 100 + id;
        return engine::WriteJson(m);
    }
    std::shared_ptr<data::GameData> Record() {
        auto d = std::make_shared<data::GameData>();
        d->level = 7;
        // Emptied so that every island found in the result was put there by the load.
        d->maps.clear();
        return d;
    }
    ChooseDataPanel* Panel() {
        auto& reg = frame::PopupRegistry::Get();
        auto it = reg.instances.find(typeid(ChooseDataPanel));
        // Only looks the panel up and inserts nothing, so asking whether the chooser is open
        // cannot bring one into being.
        return it == reg.instances.end() ? nullptr : dynamic_cast<ChooseDataPanel*>(it->second.get());
    }
    bool ChooserOpen() { return Panel() && Panel()->gameObject().activeSelf(); }
    static std::vector<int> Ids(const data::GameData& d) {
        std::vector<int> ids;
        // Dereferences every entry, so a null island in the list is not allowed here.
        for (const auto& m : d.maps) ids.push_back(m->id);
        return ids;
    }
};

TEST_F(IslandLoadsTest, IslandsTheCloudLacksBecomeFallbacksInIdOrder) {
    PutIsland(2, IslandJson(2));
    PutIsland(0, IslandJson(0));
    PutIsland(3, "");  // an island document with empty data
    // The two modes differ in one case, the document with empty data: the chooser gets a fallback
    // for island 3, manual sync leaves it out.
    for (bool forChoice : {true, false}) {
        SCOPED_TRACE(forChoice ? "chooser" : "manual sync");
        if (forChoice) Cloud()->LoadMapCloudForChoicePanel(Record());
        else Cloud()->LoadMapCloudForManualSync(Record());
        Frames(0.5f);
        ASSERT_TRUE(ChooserOpen());
        const auto& shown = *Panel()->cloudGameData;
        EXPECT_EQ(Ids(shown), forChoice ? std::vector<int>({0, 1, 2, 3, 4, 5, 10}) : std::vector<int>({0, 1, 2, 4, 5, 10}));
        EXPECT_EQ(shown.maps[0]->totalPlayTime, 100);  // as read
        EXPECT_EQ(shown.maps[2]->totalPlayTime, 102);
        // With island 3 left out, island 4 moves from index 4 to index 3. It was never stored, so
        // it shows what a fallback holds: one bridge, already unlocked.
        const auto& island4 = *shown.maps[forChoice ? 4 : 3];
        ASSERT_EQ(island4.bridgeStates.size(), 1u);
        EXPECT_EQ(island4.bridgeStates[0]->id, "br_4_0");
        EXPECT_TRUE(island4.bridgeStates[0]->isUnlocked);
        // Not the length of the list: seven islands are shown in the first pass and six in the
        // second, with 11 expected in both.
        EXPECT_EQ(shown.mapDataCount, 11);
        EXPECT_EQ(Panel()->textLevelCloud->text, "Lv. 7");
        EXPECT_EQ(Panel()->textGemCloud->text, "0");
        // The panel instance outlives the pass, so it is hidden here; otherwise the second pass
        // would find the chooser open without having opened it.
        Panel()->gameObject().SetActive(false);
    }
}

TEST_F(IslandLoadsTest, ACloudIslandWithTwoLootsOnOneCellArrivesWithTheFirst) {
    data::MapState m;
    m.id = 0;
    m.loots.push_back(std::make_shared<data::LootState>("loot_a", std::vector<data::CountObject>{}, data::Vector2IntSerializable(3, 4)));
    m.loots.push_back(std::make_shared<data::LootState>("loot_b", std::vector<data::CountObject>{}, data::Vector2IntSerializable(3, 4)));
    PutIsland(0, engine::WriteJson(m));
    Cloud()->LoadMapCloudForChoicePanel(Record());
    Frames(0.5f);
    ASSERT_TRUE(ChooserOpen());
    const auto& island = *Panel()->cloudGameData->maps[0];
    ASSERT_EQ(island.loots.size(), 1u);
    EXPECT_EQ(island.loots[0]->id, "loot_a");
}

// Steps are used up one per read: the first answers island 0 and the second spoils island 1. A
// hung read is given up only at the deadline in LoadSingleMap.
TEST_F(IslandLoadsTest, AReadThatFaultsOrNeverEndsOpensNoChooser) {
    for (auto kind : {hosted::FakeDocumentStore::Step::Kind::Fault, hosted::FakeDocumentStore::Step::Kind::Hang}) {
        SCOPED_TRACE(kind == hosted::FakeDocumentStore::Step::Kind::Fault ? "fault" : "hang");
        store->script.push_back({});  // island 0 answers
        store->script.push_back({kind, 0, {"isle-cloud answered 503", "busy"}});
        Cloud()->LoadMapCloudForChoicePanel(Record());
        Frames(16);
        EXPECT_FALSE(ChooserOpen());
        // Nothing moved on: no further island was asked for.
        EXPECT_EQ(store->requests.back(), "get Map_1/u1");
        // Assigned and not added, because Uploads() already includes the earlier total: 1
        // forgotten and 2 new commits give 3. It has to come before the log is cleared.
        forgottenUploads = Uploads();
        store->requests.clear();
        // Leftover steps would otherwise be met by the next pass, whose script must begin at
        // island 0.
        store->script.clear();
    }
    EXPECT_EQ(Uploads(), 0);
}

TEST_F(IslandLoadsTest, TheLocalChoiceUploadsOnceAndTheCloudChoiceAfterItDoesNothing) {
    Cloud()->LoadMapCloudForChoicePanel(Record());
    Frames(0.5f);
    ASSERT_TRUE(ChooserOpen());
    // Set to pending first, so that the 0 expected below shows that the local choice cleared it.
    rt->prefs().SetInt(FirebaseServiceController::NEED_SYNC_BUTTON, 1);
    Panel()->OnClickLocal();
    Panel()->OnClickLocal();
    Panel()->OnClickCloud();
    // The panel turns inactive only when its closing motion has ended, so time has to pass before
    // it is checked.
    Frames(1);
    // One choice taken: the second press and the cloud choice found it set.
    EXPECT_TRUE(Panel()->hasClick);
    EXPECT_NE(rt->scenes().GetActiveScene()->name(), "Reset");  // no reload on a cloud copy
    EXPECT_TRUE(Cloud()->isFullyAuthenticated);
    EXPECT_EQ(Pref(FirebaseServiceController::NEED_SYNC_BUTTON), 0);
    EXPECT_FALSE(ChooserOpen());
}

TEST_F(IslandLoadsTest, ClosingTheChooserAtAFirstSignInCompletesItAndKeepsTheChoicePending) {
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // The close completes a sign-in only while it is incomplete, and the first pass leaves
        // this true.
        Cloud()->isFullyAuthenticated = false;
        rt->prefs().SetInt(FirebaseServiceController::FIREBASE_USER_HAS_CLOUD_DATA, 1);
        // The load itself does not touch this flag; the test sets what the first decision would
        // have stored, 0 for the same device and 1 for another. Either way the close must end with
        // 1.
        rt->prefs().SetInt(FirebaseServiceController::NEED_SYNC_BUTTON, flag);  // either device's copy
        Cloud()->LoadMapCloudForChoicePanel(Record());
        Frames(0.5f);
        Panel()->OnClickClose();
        Frames(1);
        EXPECT_FALSE(ChooserOpen());
        EXPECT_TRUE(Cloud()->isFullyAuthenticated);
        EXPECT_EQ(Pref(FirebaseServiceController::NEED_SYNC_BUTTON), 1);
        EXPECT_TRUE(Cloud()->ShouldShowSyncButton());
        EXPECT_EQ(Uploads(), 0);
    }
}

}  // namespace
}  // namespace isle::cloud
