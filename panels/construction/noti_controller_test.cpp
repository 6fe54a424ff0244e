/*
 * Drives the badge controller through the messages it gets in play and reads the outcome from the
 * preferences and the HUD badge. Most tests make a controller by hand with a badge from the
 * fixture, send level-ups and tab showings, and compare item marks and tab flags. Whatever the
 * controller reads at its start, such as stored flags, the suggested quest and the sign-in state,
 * has to be set before Make. The last test takes the controller's description from the scene
 * documents instead and checks that its badge path resolves.
 */
#include "panels/construction/noti_controller.h"

#include "engine/scene.h"
#include "panels/construction/construction_fixture.h"
#include "ui/settings/login_panel.h"

namespace isle::panels {
namespace {

struct Badges : testing::ConstructionFixture {
    engine::GameObject* hudBadge = nullptr;
    std::string suggest = "q_12_3";
    bool signedIn = false;

    void SetUp() override {
        ConstructionFixture::SetUp();
        auto& c = ConstructionLinks::Get();
        // The links read the fixture's members at each call, so a test can change them between
        // controllers.
        c.QuestSuggestLogin = [this] { return suggest; };
        c.IsSignedIn = [this] { return signedIn; };
        hudBadge = engine::GameObject::Create("Noti", uiRoot);
        hudBadge->SetActive(false);
    }
    NotiController* Make() {
        auto* go = engine::GameObject::Create("NotiController");
        auto* n = go->AddComponent<NotiController>();
        // No path is given here, so the badge is assigned after the component is added, and the
        // check is repeated to bring it in line with flags already stored.
        n->noti = hudBadge;
        n->CheckNotiActive();
        return n;
    }
    void LevelUp(int level) {
        // The level must be set before the message goes out, because the handler reads it from the
        // player data and not from the message.
        data::DataWrapperInfo::SetLevel(level);
        data::wrapper::Send(frame::Message(frame::QenMessageType::OnLevelUp));
    }
    void ShowTab(int tab) { data::wrapper::Send(frame::Message(frame::QenMessageType::OnShowTab, tab)); }
    int Flag(int tab) { return Pref(NotiController::TabFlagKey(tab)); }
};

TEST_F(Badges, TheFirstLevelUpMarksEverythingReachedEarlierUnlocksToo) {
    Make();
    LevelUp(3);
    EXPECT_EQ(Pref("buildingUI_b_h1"), 1);
    EXPECT_EQ(Pref("decor_noti_d_1"), 1);
    // -1 is what Pref gives for a key that was never written, so an item above level 3 has no mark
    // at all.
    EXPECT_EQ(Pref("decor_noti_d_5"), -1);
    EXPECT_EQ(Pref("animal_noti_a_cow"), 1);
    EXPECT_EQ(Pref("animal_noti_a_pig"), -1);
    EXPECT_EQ(Pref("tree_noti_tr_1"), 1);
    EXPECT_EQ(Pref("tree_noti_tr_9"), -1);
    for (int tab : {0, 1, 2, 3}) EXPECT_EQ(Flag(tab), 1) << tab;
    // A level-up raises the four shop tabs only; the storage flag waits for a decoration to be
    // stored.
    EXPECT_EQ(Flag(4), -1);
    EXPECT_TRUE(hudBadge->activeSelf());
}

TEST_F(Badges, ShowingATabMarksItsItemsSeenAndClearsItsFlagOnly) {
    struct Case {
        int tab;
        const char* key;
        // Buildings return to 0 while the other kinds move on to 2, and both values must survive
        // the next level-up.
        int after;
    } cases[] = {
        {0, "buildingUI_b_h1", 0},
        {1, "animal_noti_a_cow", 2},
        {2, "tree_noti_tr_1", 2},
        {3, "decor_noti_d_1", 2},
    };
    Make();
    LevelUp(3);
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Pref(c.key), 1);
        ShowTab(c.tab);
        EXPECT_EQ(Pref(c.key), c.after);
        EXPECT_NE(Flag(c.tab), 1);
        // Tabs are shown in ascending order, so those after the current one must still have their
        // flags up.
        for (int later = c.tab + 1; later < 4; ++later) EXPECT_EQ(Flag(later), 1);
        LevelUp(3);  // seen stays seen
        EXPECT_EQ(Pref(c.key), c.after);
    }
    // The fourth tab took down the last flag, and the badge goes with it.
    EXPECT_FALSE(hudBadge->activeSelf());
}

TEST_F(Badges, StorageRaisesItsFlagAndTheHudBadgeShowsOnTheHomeIslandOnly) {
    auto* n = Make();
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDecorToStorage));
    EXPECT_EQ(Flag(NotiController::DecorStorage), 1);
    EXPECT_TRUE(hudBadge->activeSelf());
    // Changing the map sends no message here, so the check is called directly.
    map->id = 1;
    n->CheckNotiActive();
    EXPECT_FALSE(hudBadge->activeSelf());
    // Back on map 0 first, so that the badge closing next is due to the cleared flag and not to
    // the map.
    map->id = 0;
    ShowTab(NotiController::DecorStorage);
    EXPECT_FALSE(hudBadge->activeSelf());
}

TEST_F(Badges, BuildingMarksFromBeforeARestartClearAndOtherTabsKeepTheirFlags) {
    // Written before Make, as an earlier run would have left them; the new controller's own
    // buildingNew list is empty.
    Prefs().SetInt("buildingUI_b_h2", 1);
    Prefs().SetInt(NotiController::TabFlagKey(NotiController::Building), 1);
    Prefs().SetInt(NotiController::TabFlagKey(NotiController::Tree), 1);
    Make();
    ShowTab(NotiController::Building);
    EXPECT_EQ(Pref("buildingUI_b_h2"), 0);
    EXPECT_NE(Flag(NotiController::Building), 1);
    EXPECT_EQ(Flag(NotiController::Tree), 1);
    // The tree flag alone is enough to keep the badge up.
    EXPECT_TRUE(hudBadge->activeSelf());
}

TEST_F(Badges, TheSignInPopupOpensOnceAfterTheQuestForAPlayerNotSignedIn) {
    struct Case {
        const char* name;
        std::string quest;
        bool signedIn;
        bool opens;
    } cases[] = {{"not signed in", "q_12_3", false, true},
                 {"signed in", "q_12_3", true, false},
                 {"no quest configured", "", false, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are read when the controller registers and is enabled, so they have to be in
        // place before Make.
        suggest = c.quest;
        signedIn = c.signedIn;
        auto* n = Make();
        // Another quest's end must leave the popup closed.
        data::wrapper::Send(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_1_1")));
        auto* login = ui::LoginPanel::Instance();
        EXPECT_FALSE(login->gameObject().activeSelf());
        data::wrapper::Send(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_12_3")));
        EXPECT_EQ(login->gameObject().activeSelf(), c.opens);
        // Closed by hand so that a second opening by the repeated message would be noticed.
        login->gameObject().SetActive(false);
        data::wrapper::Send(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_12_3")));
        EXPECT_FALSE(login->gameObject().activeSelf()) << "once";
        // The controller goes before the next case makes its own; otherwise two of them would be
        // listening for the same quest.
        engine::GameObject::Destroy(&n->gameObject());
        Frames(DT);
    }
}

TEST_F(Badges, TheShippedIslandsControllerFindsTheHudBadgeByItsPathAndRaisesIt) {
    // The templates name the component by its type name, so it has to be registered before they
    // are instantiated.
    engine::ComponentRegistry::Register<NotiController>(NotiController::TYPE_NAME);
    for (const char* scene : {"MAP_0", "MAP_1"}) {
        SCOPED_TRACE(scene);
        nlohmann::json doc = testing::ShippedSceneObject(scene, "NotiController");
        ASSERT_FALSE(doc.is_null());
        const std::string path = doc["components"][0]["fields"].value("noti", "");
        // The badge stands in the same document, closed.
        std::string last = path.substr(path.rfind('/') + 1);
        nlohmann::json badge = testing::ShippedSceneObject(scene, last);
        ASSERT_FALSE(badge.is_null()) << path;
        EXPECT_FALSE(badge.value("active", true));

        // The HUD's chain of objects as the scene names them (the island's UI holds the first of them),
        // then the controller from the document.
        engine::GameObject* at = nullptr;
        // Walks the path one prefix at a time: "UI/Nowhere" gives "UI", then the whole path. On
        // the last part find returns npos, which min cuts to the path's length, and from then
        // passes the end and stops the loop.
        for (size_t from = 0; from <= path.size();) {
            size_t to = std::min(path.find('/', from), path.size());
            engine::GameObject* held = engine::FindUiObject(rt, path.substr(0, to));
            // An object that already exists is reused, so the chain grows below it instead of
            // beside it.
            at = held ? held : engine::GameObject::Create(path.substr(from, to - from), at);
            from = to + 1;
        }
        at->SetActive(false);
        rt.scenes().RegisterTemplate(std::string("noti_") + scene, doc);
        // The path is resolved while the controller registers, so the chain of objects must be
        // standing by now.
        auto* go = rt.scenes().Instantiate(std::string("noti_") + scene);
        auto* n = go->GetComponent<NotiController>();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->noti.get(), at);
        Prefs().SetInt(NotiController::TabFlagKey(NotiController::Tree), 1);
        n->CheckNotiActive();
        EXPECT_TRUE(at->activeSelf());
        // Lowered again so that the next scene's controller does not start with the flag up.
        Prefs().SetInt(NotiController::TabFlagKey(NotiController::Tree), 0);
        // Removes the chain from its topmost object down, or the next scene would find this
        // scene's badge at the same path.
        engine::GameObject* root = at;
        while (root->parent()) root = root->parent();
        engine::GameObject::Destroy(root);
        engine::GameObject::Destroy(go);
        Frames(0.1f);
    }
    // A path to nothing: said, and the controller still runs without its badge.
    engine::LogCapture log;
    nlohmann::json doc = {{"name", "NotiController"},
                          {"components", {{{"type", "NotiController"}, {"fields", {{"noti", "UI/Nowhere"}}}}}}};
    rt.scenes().RegisterTemplate("noti_nowhere", doc);
    auto* lost = rt.scenes().Instantiate("noti_nowhere")->GetComponent<NotiController>();
    EXPECT_EQ(lost->noti.get(), nullptr);
    EXPECT_TRUE(log.Contains("no HUD badge at UI/Nowhere"));
}

}  // namespace
}  // namespace isle::panels
