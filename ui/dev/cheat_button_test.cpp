// The developer panel over the real data wrappers and save controller, with recording fakes of the
// quest list, the tutorial, the dialogs and the ad hub.
#include "ui/dev/cheat_button.h"

#include <filesystem>
#include <fstream>

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_state_fixture.h"
#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "frame/cloud_seams.h"
#include "frame/dev/tester_gate.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "engine/log.h"
#include "frame/time_manager.h"
#include "ui/dev/cheat_services.h"

namespace isle::ui {
namespace {

using Strings = std::vector<std::string>;
using engine::GameObject;

// Builds a working, unlocked panel for each test. The record is shared by the wrappers and the
// save controller, so a test can change it through a command and check it directly in `data`.
struct CheatPanel : data::testing::StateWrapperFixture {
    std::unique_ptr<data::DataController> dc;
    CheatButton* panel = nullptr;
    Strings calls;  // the fakes' calls, in order

    CheatPanel() {
        auto& a = tables->assets;
        // Island 0 has one quest for each unlock level from 1 to 3, chained by `previous`. The
        // middle one has neither dialog nor tutorials, so a quest line rebuilt past it must add
        // nothing to those lists.
        a["Config/ConfigQuests_0"] = R"([
            {"id":"q_0_01","mapId":0,"unlockLevel":1,"dialogId":"dlg_a","tutorialId":["tt_a","tt_b"]},
            {"id":"q_0_02","mapId":0,"unlockLevel":2,"previous":["q_0_01"]},
            {"id":"q_0_03","mapId":0,"unlockLevel":3,"previous":["q_0_02"],"dialogId":"dlg_c"}])";
        // A second island shows that the level jump covers all islands and that clearing one
        // leaves the other alone.
        a["Config/ConfigQuests_1"] = R"([
            {"id":"q_1_01","mapId":1,"unlockLevel":1,"dialogId":"dlg_i1"},
            {"id":"q_1_02","mapId":1,"unlockLevel":2}])";
        Start();
        dc = std::make_unique<data::DataController>();
        dc->Initialize();
        // Writes queued by Initialize finish here. The save flags are lowered afterwards, so a
        // raised flag in a test comes from the command under test.
        dc->WaitForIslandWrites();
        dc->gameData = gameData;  // the record the wrappers work on
        dc->shouldSave = dc->shouldSaveMap = false;

        // By default the cloud service is ready, the device is a tester and the build is a
        // developer one, so commands pass the gate. Tests that need a refusal or a wait change
        // these values first.
        auto& fb = frame::FirebaseServiceController::Get();
        fb.exists = fb.hasCompleteInitFirebase = fb.isTester = true;
        frame::TesterGate::Get().buildKind = frame::BuildKind::Developer;
        auto& s = CheatServices::Get();
        // The hooks only record their names in `calls`, which lets tests check their order. The ad
        // hook is not set here.
        s.RecycleAllElements = [this] { calls.push_back("RecycleAllElements"); };
        s.SpawnAllQuestIcons = [this](bool b) { calls.push_back(std::string("SpawnAllQuestIcons ") + (b ? "true" : "false")); };
        s.SkipTutorial = [this] { calls.push_back("SkipTutorial"); };
        s.OnClickSkip = [this] { calls.push_back("OnClickSkip"); };

        auto* go = GameObject::Create("CheatPanel");
        panel = go->AddComponent<CheatButton>();
        // The fields are assigned directly, without paths from a scene document, so Awake has
        // nothing to look up.
        for (auto* f : {&panel->inputFieldQuestLevel, &panel->inputFieldGem, &panel->inputFieldExp,
                        &panel->inputFieldCoin, &panel->inputFieldItem, &panel->inputFieldMapClear})
            *f = GameObject::Create("Field", go)->AddComponent<engine::InputField>();
        // Gives the panel time to run Start and its wait before the test body begins.
        rt.StepFor(0.1f);
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (auto t : {frame::QenMessageType::OnLevelUp, frame::QenMessageType::OnSkipTutorial}) mm->AddSubscriber(t, &bus);
        // Throws away the messages from set-up, so each test sees only its own.
        bus.Take();
    }
    ~CheatPanel() override {
        // Pending island writes must end before the controller is destroyed.
        if (dc) dc->WaitForIslandWrites();
    }
    static void Type(engine::Ref<engine::InputField>& f, const std::string& text) { f->SetText(text); }
    std::filesystem::path File(const std::string& name) { return rt.files().Path(name); }
    // Creates parent folders too, as "aside/MAP_1.dat" needs them. The content is a dummy, since
    // tests check only whether the file exists.
    void Plant(const std::string& name) {
        std::filesystem::create_directories(File(name).parent_path());
        std::ofstream(File(name)) << "x";
    }
};

TEST_F(CheatPanel, ReleaseBuildHidesThePanelFromAListedDeviceTheLoginDidNotConfirm) {
    frame::TesterGate::Get().buildKind = frame::BuildKind::Release;  // isTester from test_ids, no isTest
    // A second panel is needed because the fixture's own has already been shown under the
    // developer build.
    auto* go = GameObject::Create("Other");
    auto* other = go->AddComponent<CheatButton>();
    other->inputFieldGem = GameObject::Create("Gem", go)->AddComponent<engine::InputField>();
    rt.StepFor(0.1f);
    EXPECT_FALSE(go->activeSelf());

    engine::LogCapture log;
    // The number is valid, so only the gate can stop the command. The two direct calls give the
    // two refusals counted below, and gems stay at 0.
    Type(other->inputFieldGem, "500");
    other->OnClickSetGem();  // called directly, past the hidden panel
    other->OnClickAddTime(5);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 0);
    EXPECT_FALSE(data.hasCheat);
    EXPECT_EQ(log.Count("refused - this device is not a confirmed tester"), 2u);

    // The same field text now goes through: the gate is asked again at each command, so a later
    // confirmation takes effect without a new panel.
    frame::ToviController::Get().isTest = [] { return true; };
    other->OnClickSetGem();
    EXPECT_EQ(data::DataWrapperItem::Gem(), 500);
}

TEST_F(CheatPanel, UnlockedPanelWaitsForTheCloudServiceThenShows) {
    // Lowered before the new panel is created; the fixture's panel has already finished waiting
    // and could not show this.
    frame::FirebaseServiceController::Get().hasCompleteInitFirebase = false;
    auto* go = GameObject::Create("Later");
    auto* later = go->AddComponent<CheatButton>();
    rt.StepFor(0.1f);
    EXPECT_FALSE(later->enabled());
    frame::FirebaseServiceController::Get().hasCompleteInitFirebase = true;
    rt.StepFor(0.1f);
    EXPECT_TRUE(later->enabled());
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(CheatPanel, SettersCheckTheNumberFirstThenMarkSignalAndSave) {
    // Pairs each field with its command and the getter that reads the value back, so the three
    // setters go through identical checks.
    struct Case {
        engine::Ref<engine::InputField>& field;
        std::function<void()> command;
        int (*read)();
    };
    const Case cases[] = {
        {panel->inputFieldGem, [this] { panel->OnClickSetGem(); }, data::DataWrapperItem::Gem},
        {panel->inputFieldCoin, [this] { panel->OnClickSetCoin(); }, data::DataWrapperItem::Coin},
        {panel->inputFieldExp, [this] { panel->OnClickSetExp(); }, data::DataWrapperInfo::Exp},
    };
    for (const auto& c : cases) {
        // Both flags stay raised after a successful command, so they are lowered before the next
        // setter is tried.
        dc->shouldSave = false;
        data.hasCheat = false;
        // The first three fail as whole numbers, "-3" parses but lies below 0, and the last is too
        // large for an int. Had any one of them got through, the mark, the save flag or the bus
        // would show it after the loop.
        for (const char* bad : {"", "12a", "1.5", "-3", "99999999999"}) {
            Type(c.field, bad);
            c.command();
        }
        EXPECT_FALSE(data.hasCheat);
        EXPECT_FALSE(dc->shouldSave);
        EXPECT_TRUE(bus.Take().empty());
        // The spaces check that the text is trimmed before parsing.
        Type(c.field, " 250 ");
        c.command();
        EXPECT_EQ(c.read(), 250);
        EXPECT_TRUE(data.hasCheat);
        EXPECT_TRUE(dc->shouldSave);
        const auto heard = bus.Take();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), "OnDataChange true");  // after the wrapper's own messages
    }
}

TEST_F(CheatPanel, AddItemGivesAHundred) {
    Type(panel->inputFieldItem, "m_01");
    panel->OnClickAddItem();
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_01"), 100);
    EXPECT_TRUE(dc->shouldSave);
}

TEST_F(CheatPanel, QuestLineRebuiltBelowTheLevel) {
    struct Case { int level; Strings completed, tutorials, dialogs; };
    // Level 1 completes nothing, because no quest unlocks below it. Level 2 completes the first
    // quest of each island. Level 3 adds q_0_02 and q_1_02, which carry no dialog or tutorial, so
    // those two lists stay as they were for level 2.
    const Case cases[] = {
        {1, {}, {}, {}},
        {2, {"q_0_01", "q_1_01"}, {"tt_a", "tt_b"}, {"dlg_a", "dlg_i1"}},
        {3, {"q_0_01", "q_0_02", "q_1_01", "q_1_02"}, {"tt_a", "tt_b"}, {"dlg_a", "dlg_i1"}},
    };
    for (const auto& c : cases) {
        // The "old" entries and the leftover experience show that the command replaces earlier
        // progress instead of adding to it.
        data.tutorials = {"old"};
        data.dialogs = {"old"};
        data.questsCompleted = {"old"};
        data.exp = 40;
        calls.clear();
        Type(panel->inputFieldQuestLevel, std::to_string(c.level));
        panel->OnClickGoQuest();
        Strings sorted = data.questsCompleted;
        // Sorted on a copy, so the order of completed quests in the record is not part of the
        // check.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.completed) << c.level;
        EXPECT_EQ(data.tutorials, c.tutorials) << c.level;
        EXPECT_EQ(data.dialogs, c.dialogs) << c.level;
        EXPECT_EQ(data.level, c.level);
        EXPECT_EQ(data.exp, 0);
        // The wrapper's own set has to match the saved list in size, as the command fills both.
        EXPECT_EQ(data::DataWrapperQuest::GetAllCompleteQuest().size(), c.completed.size());
        EXPECT_EQ(calls, (Strings{"RecycleAllElements", "SpawnAllQuestIcons true"}));
        EXPECT_EQ(bus.Take(), (Strings{"12", "OnDataChange true"}));  // OnLevelUp, then the data change
        EXPECT_TRUE(data.hasCheat);
    }
    // At level 3 the quest whose unlockLevel is 3 is the one now open on island 0.
    Strings active;
    for (auto& q : data::DataWrapperQuest::GetAllActiveQuests()) active.push_back(q->id);
    EXPECT_EQ(active, Strings{"q_0_03"});

    Type(panel->inputFieldQuestLevel, "0");
    panel->OnClickGoQuest();
    EXPECT_EQ(data.level, 3);  // refused before anything changed
}

TEST_F(CheatPanel, ClockShiftAddsFortyEnergyAnHourWithinTheCap) {
    data::DataWrapperInfo::MaxEnergy() = 500;
    const int cap = 500;
    struct Case { int start; int hours; int energy; };
    // In turn: 10 + 200 = 210; 450 + 200 = 650, cut to 500; 570 + 40 = 610, cut to 500; and 30 -
    // 80 = -50, raised to 0.
    for (auto c : {Case{10, 5, 210}, Case{cap - 50, 5, cap}, Case{cap + 70, 1, cap}, Case{30, -2, 0}}) {
        data::DataWrapperItem::SetEnergy(c.start);
        // Adds whatever is still lacking after SetEnergy, so the third case really starts at 570,
        // above the cap.
        if (c.start > cap) data::DataWrapperItem::AddItem("ss_000", c.start - data::DataWrapperItem::Energy());
        const auto before = frame::TimeManager::State().alterTime;
        dc->shouldSave = false;
        panel->OnClickAddTime(c.hours);
        EXPECT_EQ(data::DataWrapperItem::Energy(), c.energy) << c.start << " " << c.hours;
        // Compared as a difference, because the shift adds up over the cases. Two hours back must
        // give -7200 seconds.
        EXPECT_EQ(frame::TimeManager::State().alterTime - before, c.hours * 3600);
        EXPECT_FALSE(dc->shouldSave);
    }
    EXPECT_TRUE(data.hasCheat);
}

TEST_F(CheatPanel, ClearingAnIslandDeletesExactlyItsFilesAfterQueuedWrites) {
    // Entries of both islands are mixed, so the checks can tell removal of island 1 from emptying
    // the lists.
    data.questsCompleted = {"q_0_01", "q_1_01", "q_1_02"};
    data.dialogs = {"dlg_a", "dlg_i1"};
    auto island1 = std::make_shared<data::MapState>();
    island1->id = 1;
    data.maps.push_back(island1);
    data.sideQuestStates = {data::SideQuestState{}, data::SideQuestState{}};
    data.sideQuestStates[1].mapId = 1;
    // Apart from the friend map, these are near misses: another island, a backup, an invalid copy
    // and the same name in a subfolder. MAP_1.dat is left to the queued write below.
    for (const char* f : {"MAP_0.dat", "MAP_1_backup.dat", "MAP_1.dat.invalid", "FRIEND_MAP_1.dat",
                          "aside/MAP_1.dat"})
        Plant(f);
    dc->SaveMap(1);  // queued: it must not bring the island back
    Type(panel->inputFieldMapClear, "1");
    panel->OnClearMapData();

    EXPECT_EQ(data.questsCompleted, Strings{"q_0_01"});
    EXPECT_EQ(data.dialogs, Strings{"dlg_a"});
    ASSERT_EQ(data.maps.size(), 1u);
    EXPECT_EQ(data.maps[0]->id, 0);
    ASSERT_EQ(data.sideQuestStates.size(), 1u);
    EXPECT_EQ(data.sideQuestStates[0].mapId, 0);
    // Waiting once more gives a late write the chance to appear before the files are checked.
    dc->WaitForIslandWrites();
    EXPECT_FALSE(std::filesystem::exists(File("MAP_1.dat")));
    EXPECT_FALSE(std::filesystem::exists(File("FRIEND_MAP_1.dat")));
    for (const char* kept : {"MAP_0.dat", "MAP_1_backup.dat", "MAP_1.dat.invalid", "aside/MAP_1.dat"})
        EXPECT_TRUE(std::filesystem::exists(File(kept))) << kept;
    EXPECT_TRUE(dc->shouldSave);
}

TEST_F(CheatPanel, ClearingTheCurrentIslandOnlyMarks) {
    // Makes island 0 the current one, so the command stops after setting the mark: the map and its
    // file stay, and no save is requested.
    frame::PlayerPrefController::SetCurrentMap(0);
    Plant("MAP_0.dat");
    Type(panel->inputFieldMapClear, "0");
    panel->OnClearMapData();
    EXPECT_TRUE(data.hasCheat);
    EXPECT_EQ(data.maps.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(File("MAP_0.dat")));
    EXPECT_FALSE(dc->shouldSave);
}

TEST_F(CheatPanel, SkippingTutorialsKeepsAVisitBackup) {
    struct Case { bool visitBackup; bool snapshotCleared; };
    // The order matters: the preference set for the second case stays set, so the case without a
    // backup has to run first.
    for (auto c : {Case{false, true}, Case{true, false}}) {
        if (c.visitBackup)
            rt.prefs().SetString("visitor_mode_backup_data", "{}");
        // Both snapshots are filled again on each pass, because the first pass is expected to
        // empty them.
        dc->gameDataBackUp = "{\"own\":1}";
        dc->mapDataBackUp = "{\"id\":0}";
        data.isPlayingTutorial = true;
        data.tutorials.clear();
        calls.clear();
        panel->DisableTut();
        EXPECT_EQ(dc->gameDataBackUp.empty(), c.snapshotCleared);
        EXPECT_EQ(dc->mapDataBackUp.empty(), c.snapshotCleared);
        EXPECT_EQ(calls, (Strings{"SkipTutorial", "OnClickSkip"}));
        EXPECT_EQ(bus.Take(), Strings{"31"});  // OnSkipTutorial
        // The list was emptied above, so exactly the intro tutorial must be in it.
        EXPECT_EQ(data.tutorials, Strings{"tt0_1_7"});
        EXPECT_FALSE(data.isPlayingTutorial);
        EXPECT_TRUE(frame::PlayerPrefController::SkipTutorial());
        EXPECT_TRUE(data.hasCheat);
        EXPECT_TRUE(dc->shouldSave);
    }
    // Leaves the record alone; only the stored preference is expected to flip back.
    panel->EnableTut();
    EXPECT_FALSE(frame::PlayerPrefController::SkipTutorial());
}

TEST_F(CheatPanel, CullingTogglesALayerOfTheMainCamera) {
    auto* cam = GameObject::Create("Main Camera");
    // The tag is set because the command finds its camera through Camera::main.
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    const int cloud = engine::LayerMask::NameToLayer("Cloud");
    // "Cloud" is in the panel's starting list, so the first press hides it. "Mineral" shows that
    // the rebuilt mask still holds the other layers.
    panel->OnClickCulling("Cloud");
    EXPECT_FALSE(camera->DrawsLayer(cloud));
    EXPECT_TRUE(camera->DrawsLayer(engine::LayerMask::NameToLayer("Mineral")));
    panel->OnClickCulling("Cloud");
    EXPECT_TRUE(camera->DrawsLayer(cloud));
    // A layer that is switched back on goes to the end of the list, not to its former place.
    EXPECT_EQ(panel->currentMasks.back(), "Cloud");
}

TEST_F(CheatPanel, AdsProbeLogsTheHubsAnswer) {
    engine::LogCapture log;
    // The first press runs with no ad hook set and must log False instead of failing; the second
    // finds a hook that answers true.
    panel->OnClickTestAds();
    CheatServices::Get().IsInterstitialAdsReady = [] { return true; };
    panel->OnClickTestAds();
    EXPECT_TRUE(log.Contains("CheatButton: isInterstitialAdsReady: False"));
    EXPECT_TRUE(log.Contains("CheatButton: isInterstitialAdsReady: True"));
}


TEST_F(CheatPanel, MapResetPassesThroughTheCheatSceneBackToTheHomeIsland) {
    auto* services = GameObject::Create("Services");
    // The controller has to survive the loading of the Cheat scene, because ReopenHomeIsland asks
    // the same controller for the next load.
    GameObject::DontDestroyOnLoad(services);
    services->AddComponent<frame::SceneController>();
    // An empty scene is enough here, since only the order of loads and the final scene name are
    // checked.
    rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
    RegisterCheatScene(rt.scenes());
    std::vector<std::string> loaded;
    auto token = rt.scenes().sceneLoaded.Subscribe([&](const std::string& name) { loaded.push_back(name); });
    panel->OnClickGoMapReset();
    // Long enough for both loads to follow each other from a single command.
    rt.StepFor(0.5f);
    EXPECT_TRUE(data.hasCheat);
    EXPECT_EQ(loaded, (Strings{"Cheat", "MAP_0"}));
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "MAP_0");
    // The listener refers to the local `loaded`, so it must be removed before the test returns.
    rt.scenes().sceneLoaded.Unsubscribe(token);
}


TEST_F(CheatPanel, TimeSourceSwitchReportsWhatTheClockUses) {
    auto* clockObj = GameObject::Create("TimeManager");
    auto* clock = clockObj->AddComponent<frame::TimeManager>();
    // Set by hand after the panel has started, so the label needs one explicit refresh before its
    // first check.
    panel->textTimeSourceStatus = GameObject::Create("Status", &panel->gameObject())->AddComponent<engine::Text>();
    panel->UpdateTimeSourceStatus();
    EXPECT_EQ(panel->textTimeSourceStatus->text, "Time Source: Server");
    engine::LogCapture log;
    panel->OnClickTestDeviceTime();
#ifdef ISLE_DEVELOPER_BUILD
    // In a developer build the clock accepts the switch, and both label and log name the new
    // source.
    EXPECT_TRUE(clock->IsUsingDeviceTimeForTesting());
    EXPECT_EQ(panel->textTimeSourceStatus->text, "Time Source: Device");
    EXPECT_TRUE(log.Contains("CheatButton: Switched to Device Time"));
#else
    // In other builds the clock keeps server time. The log must then say so and must not contain
    // the success message.
    EXPECT_FALSE(clock->IsUsingDeviceTimeForTesting());
    EXPECT_EQ(panel->textTimeSourceStatus->text, "Time Source: Server");
    EXPECT_FALSE(log.Contains("Switched to"));
    EXPECT_TRUE(log.Contains("CheatButton: OnClickTestDeviceTime: the clock kept Server Time"));
#endif
}

}  // namespace
}  // namespace isle::ui
