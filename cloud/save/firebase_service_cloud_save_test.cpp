// The upload of the save on a scripted document store: each guard with its log lines, the retries on
// the game's clock, what a success and a third failure leave, and one upload at a time with the later
// call's data winning.
#include "cloud/firebase_service_controller.h"
#include "cloud/save/cloud_save_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/message.h"
#include "frame/player_pref_controller.h"

namespace isle::cloud {
namespace {

using Cloud = FirebaseServiceController;
using Step = hosted::FakeDocumentStore::Step;

// The store takes one step per write in script order, and writes past the end of the script
// succeed, which the tests below rely on. delayFrames holds an answer back by that many frames.
Step Answer(int delayFrames = 0) { return Step{Step::Kind::Answer, delayFrames, {}}; }
Step Cancelled() { return Step{Step::Kind::Cancel, 0, {}}; }
// The log is expected to join the two parts: "unavailable" with inner "the server is down" reads
// "unavailable: the server is down".
Step Fault(const char* message, const char* inner = "") { return Step{Step::Kind::Fault, 0, {message, inner}}; }

struct BusCount : frame::IMessageHandle {
    int count = 0;
    void Handle(const frame::Message&) override { ++count; }
};

// Starts each test with a kept user who is fully authenticated, so a player's own PostData passes
// its guards unless the test breaks one of them.
struct Upload : CloudSaveFixture {
    void SetUp() override {
        auth->Keep(User("user-u"));
        // A fatal assertion inside a helper only leaves that helper; the macro makes it end SetUp
        // too, before the code below uses a runtime that did not start.
        ASSERT_NO_FATAL_FAILURE(StartWithSave([](engine::Runtime& r) {
            r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
        }));
        FakeLaterParts();
        ASSERT_TRUE(Cloud()->IsFullyAuthenticated());
        // Start-up may have made requests of its own; dropping them lets Commits() count from zero
        // for the upload under test.
        store->requests.clear();
    }
    size_t Commits() const {
        size_t n = 0;
        // rfind with position 0 tests for a prefix, and the bool adds 0 or 1. Attempts that fail
        // are counted as well, since the store lists the request and not its result.
        for (const auto& r : store->requests) n += r.rfind("commit", 0) == 0;
        return n;
    }
    // The record's level as the cloud's Main/{uid} holds it; 0 when it holds none.
    int CloudLevel() {
        auto main = store->Peek("Main", "user-u");
        auto text = main.GetString("data");
        if (!text) return 0;
        return nlohmann::json::parse(*text).value("level", 0);
    }
    // Steps frame by frame until the upload is over, retry waits included. The limit counts frames
    // run and not the game's clock, so an upload that never ends, even at time scale 0, still
    // brings the test to its assertions.
    void RunUntilIdle(float maxSeconds = 30) {
        for (float t = 0; t < maxSeconds && Cloud()->IsUploading(); t += FRAME) Run(FRAME);
    }
};

TEST_F(Upload, EachGuardRefusesWithItsLinesAndWritesNothing) {
    // Each row breaks one condition. The rows after the first pass isUserAction as true, which
    // takes them past the check for a loaded island to the guard they are meant to reach.
    const struct {
        const char* name;
        std::function<void(Upload&)> arrange;
        bool isUserAction;
        std::vector<std::string> lines;
    } cases[] = {
        {"automatic, before the island has loaded", [](Upload&) {}, false,
         {"PostData: Blocked auto-push - map not loaded yet (HasLoadMap=). This is likely from automatic sign-in."}},
        {"nobody signed in", [](Upload& t) { t.Cloud()->firebaseUser.reset(); }, true,
         {"PostData: firebaseUser or firebaseUser.UserId is null"}},
        {"signed in, no decision yet", [](Upload& t) { t.Cloud()->isFullyAuthenticated = false; }, true,
         {"PostData: User not fully authenticated (isFullyAuthenticated=False), skipping data push",
          "PostData: firebaseUser=user-u, FIREBASE_USER_FULLY_AUTHENTICATED flag=1"}},
        {"a choice pending, even for the player's own action",
         [](Upload& t) { t.rt->prefs().SetInt(Cloud::NEED_SYNC_BUTTON, 1); }, true,
         {"PostData: Sync button flag is set - blocking data push to prevent overwriting cloud data from different device",
          "PostData: User should manually sync data through Settings first"}},
        {"visiting another player", [](Upload&) { data::FollowControllerHook::SetIsVisitorMode([] { return true; }); },
         true, {"PostData: Data push blocked - currently in visitor mode to prevent pushing friend's data to cloud"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        engine::LogCapture log;
        Cloud()->PostData(true, c.isUserAction);
        // A second of frames gives a write that was merely deferred the time to show up in the
        // count.
        Run(1);
        EXPECT_EQ(Commits(), 0u);
        std::vector<std::string> lines;
        // Cuts off whatever the logger puts before "PostData: " and skips other lines. Comparing
        // whole vectors then checks the order and catches an extra line too.
        for (const auto& l : log.Lines())
            if (l.text.find("PostData: ") != std::string::npos) lines.push_back(l.text.substr(l.text.find("PostData: ")));
        EXPECT_EQ(lines, c.lines);
        // Puts back whatever the row changed, so that the next one meets its own guard and not the
        // previous row's. The checks above are EXPECT and not ASSERT, because an early return
        // would skip this.
        data::FollowControllerHook::SetIsVisitorMode({});
        rt->prefs().DeleteKey(Cloud::NEED_SYNC_BUTTON);
        Cloud()->firebaseUser = "user-u";
        Cloud()->isFullyAuthenticated = true;
    }
    // The player's own action does not wait for the island.
    Cloud()->PostData(false, true);
    RunUntilIdle();
    EXPECT_EQ(Commits(), 2u) << "Main, then the island being played";
    EXPECT_EQ(CloudLevel(), Record().level);
}

TEST_F(Upload, MainFailingTwiceIsRetriedAfterTwoThenFourSecondsOfGameTime) {
    BusCount sync;
    frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(
        frame::QenMessageType::OnSyncButtonStatusChanged, &sync);
    // Two steps for two failed Main writes. A failed Main ends its attempt before the island is
    // written, so each of these attempts costs one commit.
    store->script = {Fault("unavailable", "the server is down"), Fault("unavailable")};
    engine::LogCapture log;
    Cloud()->PostData(false, true);
    Run(FRAME * 2);
    ASSERT_EQ(Commits(), 1u);
    EXPECT_TRUE(log.Contains("PostData: Main data save failed (attempt 1): unavailable: the server is down"));
    // The first wait is bracketed: 1.9 s after the failure is too early, and 0.2 s more passes the
    // 2 s mark.
    Run(1.9f);
    EXPECT_EQ(Commits(), 1u);
    Run(0.2f);
    EXPECT_EQ(Commits(), 2u) << "2 s after the first failure";
    // The game paused: its clock stands, and so does the wait.
    rt->time().timeScale = 0;
    Run(6);
    EXPECT_EQ(Commits(), 2u);
    rt->time().timeScale = 1;
    // This flag would block a new PostData call, yet the upload already under way goes on, and its
    // success sets the flag back to 0 and sends one message.
    rt->prefs().SetInt(Cloud::NEED_SYNC_BUTTON, 1);  // set by the device check meanwhile
    // Part of the 4 s had already passed in the 0.2 s run before the pause, so 3.8 s stays just
    // short of the mark and the next 0.3 s crosses it.
    Run(3.8f);
    EXPECT_EQ(Commits(), 2u);
    Run(0.3f);
    EXPECT_EQ(Commits(), 4u) << "4 s after the second failure: Main, then its island";
    RunUntilIdle();
    EXPECT_EQ(Commits(), 4u);
    EXPECT_EQ(rt->prefs().GetInt(Cloud::NEED_SYNC_BUTTON), 0);
    EXPECT_EQ(sync.count, 1);
    EXPECT_EQ(CloudLevel(), Record().level);
    EXPECT_TRUE(analytics->events.empty() || analytics->Names().back() != "random_error_prod");
}

TEST_F(Upload, ThreeFailuresEndWithOneReportAndACancelledMainWriteIsOneOfThem) {
    // Attempt 1 uses the cancelled step for Main. Attempt 2 saves Main with the answer but loses
    // the island to "island lost". Attempt 3 writes Main again and ends on "gone", so four commits
    // make three attempts.
    store->script = {Cancelled(), Answer(), Fault("island lost"), Fault("gone", "deadline exceeded")};
    rt->prefs().SetInt(Cloud::NEED_SYNC_BUTTON, 0);
    engine::LogCapture log;
    Cloud()->PostData(false, true);
    RunUntilIdle();
    EXPECT_EQ(Commits(), 4u) << "a cancelled Main, then Main and its island, then Main";
    EXPECT_TRUE(log.Contains("PostData: Main data save failed (attempt 1): the write was cancelled"));
    EXPECT_TRUE(log.Contains("PostData: 1 map data saves failed (attempt 2)"));
    EXPECT_TRUE(log.Contains("PostData: Failed task exception: island lost"));
    EXPECT_TRUE(log.Contains("PostData: All 3 attempts failed. Last error: gone: deadline exceeded"));
    size_t reports = 0;
    for (const auto& e : analytics->events)
        if (e.name == "random_error_prod") {
            ++reports;
            EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "PostData_Failed");
        }
    EXPECT_EQ(reports, 1u);
    // Longer than either retry wait, so a fourth attempt would have shown up by now.
    Run(10);
    EXPECT_EQ(Commits(), 4u) << "no retry until the next upload";
}

TEST_F(Upload, ACallDuringTheRetriesLeavesTheCloudWithItsData) {
    store->script = {Fault("busy")};
    Cloud()->PostData(false, true);
    // Long enough for the first write to fail and well inside the 2 s wait, so the second call
    // lands between two attempts.
    Run(0.5f);
    ASSERT_EQ(Commits(), 1u);
    // PostData has to take its copy of the record when it is called: 9 is current at the second
    // call, and the 8 set afterwards must not reach the cloud.
    Record().level = 9;
    Cloud()->PostData(false, true);
    EXPECT_EQ(Commits(), 1u) << "one upload at a time";
    Record().level = 8;  // changed after the call: not what was asked to upload
    RunUntilIdle();
    EXPECT_EQ(CloudLevel(), 9);
    EXPECT_EQ(Commits(), 3u) << "the retry takes the later data in: Main and the island once";
}

TEST_F(Upload, AnUploadAskedForWhileOneRunsFollowsItWithTheIslandsOfBoth) {
    // The first write stays open for 30 frames, so both later calls arrive while it is running and
    // have to be merged into one follow-up.
    store->script = {Answer(30)};  // a slow Main
    // A copy of the current island under another id, added to the record only after the first
    // call, so that Map_2 can reach the cloud only through the second.
    auto island2 = std::make_shared<data::MapState>(*data::DataWrapperInfo::CurrentMap());
    Cloud()->PostData(false, true);
    Run(FRAME * 2);
    island2->id = 2;
    Record().maps.push_back(island2);
    Record().level = 4;
    Cloud()->PostData(true, true);  // everything, island 2 included
    Record().level = 6;
    // This call asks for the current island alone. It replaces the waiting record, level 4 by
    // level 6, but must not drop island 2, which the call before it asked for.
    Cloud()->PostData(false, true);
    RunUntilIdle();
    EXPECT_EQ(CloudLevel(), 6) << "the newest record";
    EXPECT_TRUE(store->Peek("Map_2", "user-u").exists) << "the islands of the merged calls";
    EXPECT_TRUE(store->Peek("Map_0", "user-u").exists);
}

}  // namespace
}  // namespace isle::cloud
