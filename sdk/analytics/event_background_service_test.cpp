// The background sender's passes against a scripted transport: paging and stamping, spilling refused
// pages and replaying them, the pause writer, the runner's waits, and the saved-login post.
#include "sdk/analytics/event_background_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/time.h"
#include "sdk/analytics/scheduled_task_runner_service.h"
#include "sdk/core/sdk_test_support.h"

namespace isle::sdk {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::FakeWebClient;

// Calls the sender's functions directly on the test thread, with a fake web client, a clock that
// stands still and a temporary folder for each test. The BackgroundPass fixture fills an
// AnalyticsContext by hand, without a runtime. A test queues numbered events, runs a pass, then
// compares the recorded requests, the spill files, the queue and the wait left on the runner. The
// ScheduledTaskRunner tests at the end are the ones that start a runner.
constexpr int64_t START_MS = 1'704'067'200'000;  // 2024-01-01 00:00:00 UTC

// The queue journal and the EventData spill folder both live under root, so removing root clears
// what a test left on disk.
class BackgroundPass : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("isle_pass_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Has to come before the queue is made below, so that it does not open a journal left by
        // an earlier run.
        fs::remove_all(root);
        fs::create_directories(root);
        auto shared = std::make_shared<ToviSharedState>();
        shared->webClient = web;
        shared->clock = clock;
        shared->requestContentType = RequestContentType::MessagePack;
        shared->SetToken("token");
        roots.SetBuildRoots(BuildRoots{ROOT, ROOT, ROOT, ROOT, ROOT, ROOT, ROOT, ROOT});
        ctx.shared = shared;
        ctx.queue = std::make_shared<EventQueue>(root / "EventQueue.journal");
        ctx.constants = &constants;
        ctx.roots = &roots;
        ctx.applicationFolder = root.string();
        ctx.SetInstallChannel("store");
        // The two waits differ so that runner.delay() shows whether a pass counted as good (5000)
        // or bad (10000).
        ctx.shared->backgroundInterval = 5000;
        ctx.shared->backgroundIntervalMax = 10000;
    }
    void TearDown() override {
        fs::remove_all(root);
        engine::Log::SetConsoleEnabled(true);
    }
    // The seq numbers go on across calls within a test, so each queued event can be told apart and
    // its order checked.
    void Queue(int n) {
        for (int i = 0; i < n; ++i) ctx.queue->Enqueue(EventItem("e", {{"seq", next++}}));
    }
    // The folder does not exist until something is spilled, which reads here as no files.
    std::vector<std::string> SpillFiles() const {
        std::vector<std::string> out;
        if (!fs::exists(root / "EventData")) return out;
        for (const auto& p : engine::ListFiles(root / "EventData")) out.push_back(p.filename().string());
        return out;
    }
    // Decodes each recorded body as a MessagePack event page, so it fits tests whose requests are
    // all event posts in that format.
    std::vector<size_t> PostedSizes() const {
        std::vector<size_t> out;
        for (const auto& r : web->Requests()) out.push_back(EventPage::FromMessagePack(r.body).size());
        return out;
    }

    static constexpr const char* ROOT = "http://127.0.0.1:9";
    fs::path root;
    std::shared_ptr<FakeWebClient> web = std::make_shared<FakeWebClient>();
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(START_MS);
    // Constants and roots are declared before ctx, which holds plain pointers to them; members are
    // destroyed in reverse order, so the pointers outlive their use.
    Constants constants;
    DomainRoots roots;
    AnalyticsContext ctx;
    // Never started, so the null pass function is not called. It serves to hold the delay that
    // DoWorkBackground sets.
    ScheduledTaskRunnerService runner{5000, nullptr, [] { return 10000; }};
    int next = 0;
};

TEST_F(BackgroundPass, PostsPagesOfLogBatchSizeWithTheChannelStampedLast) {
    Queue(25);
    EventBackgroundService::DoWorkBackground(ctx, &runner);
    EXPECT_EQ(PostedSizes(), (std::vector<size_t>{10, 10, 5}));
    const auto requests = web->Requests();
    EXPECT_EQ(requests[0].url, std::string(ROOT) + "/api/analytic/log/event/batch");
    EXPECT_EQ(requests[0].method, "POST");
    // Collected over the whole header list, because the order of headers is not part of what is
    // checked.
    bool msgpack = false, bearer = false;
    for (const auto& [k, v] : requests[0].headers) {
        msgpack |= k == "Content-Type" && v == "application/x-msgpack";
        bearer |= k == "Authorization" && v == "Bearer token";
    }
    EXPECT_TRUE(msgpack && bearer);
    const auto first = EventPage::FromMessagePack(requests[0].body);
    // The number was queued as an integer; Parameter keeps values as text.
    EXPECT_EQ(first[0].Find("seq")->value, "0");
    EXPECT_EQ(first[0].parameters.back(), Parameter("installChannel", "store"));
    EXPECT_EQ(runner.delay(), 5000);
    EXPECT_EQ(ctx.queue->unsettled(), 0);
    EXPECT_TRUE(SpillFiles().empty());
}

TEST_F(BackgroundPass, ARefusedPageSpillsItAndEveryLaterOneThenTheReplayTriesThemAtOnce) {
    std::atomic<int> calls{0};
    // Just the second call is refused. The third page is spilled without a call, so calls three
    // and four are the replay of the two files within the same pass.
    web->answer = [&](const WebRequest&) { return Answer(++calls == 2 ? 503 : 200, "1"); };
    Queue(25);
    EventBackgroundService::DoWorkBackground(ctx, &runner);
    // 10 accepted, 10 refused and spilled with the 5 after them, then both files replayed whole.
    EXPECT_EQ(PostedSizes(), (std::vector<size_t>{10, 10, 10, 5}));
    EXPECT_EQ(runner.delay(), 5000);  // one page got through: a good pass
    EXPECT_EQ(ctx.lastReplay.filesSent, 2);
    EXPECT_TRUE(SpillFiles().empty());
    EXPECT_EQ(ctx.queue->unsettled(), 0);
}

TEST_F(BackgroundPass, WithoutLoginEverythingSpillsAndTheNextWaitIsLong) {
    ctx.shared->SetToken("");
    Queue(15);
    EventBackgroundService::DoWorkBackground(ctx, &runner);
    // The empty token stops each page before the web client is reached.
    EXPECT_EQ(web->Count(), 0u);
    // The clock does not move between the two pages, so this also checks that two files written at
    // the same instant get different names in page order.
    EXPECT_EQ(SpillFiles(), (std::vector<std::string>{"20240101_000000_000.jsonl", "20240101_000000_001.jsonl"}));
    EXPECT_EQ(runner.delay(), 10000);
    EXPECT_EQ(ctx.queue->unsettled(), 0);  // on disk in the spill files now

    // Logged in later, a pass with an empty queue is good and replays them.
    ctx.shared->SetToken("token");
    EventBackgroundService::DoWorkBackground(ctx, &runner);
    EXPECT_EQ(PostedSizes(), (std::vector<size_t>{10, 5}));
    EXPECT_EQ(runner.delay(), 5000);
    EXPECT_TRUE(SpillFiles().empty());
}

TEST_F(BackgroundPass, AFailedSpillWritePutsTheEventsBackStampedOnce) {
    ctx.shared->SetToken("");
    // A plain file can't hold a subfolder, so the spill write fails even for a user with full
    // rights. The journal stays in root and is not affected.
    std::ofstream(root / "blocker") << "a file where the folder should be";
    ctx.applicationFolder = (root / "blocker").string();
    Queue(3);
    EventBackgroundService::DoWorkBackground(ctx, &runner);
    EXPECT_EQ(ctx.queue->Count(), 3u);

    // Changing the channel between the two takes shows that the second stamp replaces "store"
    // rather than joining it.
    ctx.SetInstallChannel("web");
    auto batch = EventBackgroundService::TakeBatch(ctx);
    ASSERT_EQ(batch.size(), 3u);
    int stamps = 0;
    for (const auto& p : batch[0].item.parameters) stamps += p.name == "installChannel";
    EXPECT_EQ(stamps, 1);
    EXPECT_EQ(batch[0].item.parameters.back(), Parameter("installChannel", "web"));
}

// The first page already throws, so the catch puts back all three pages, 10 + 10 + 5, and the
// count is 25 again.
TEST_F(BackgroundPass, AnErrorMidPassKeepsTheUnhandledPages) {
    roots.SetBuildRoots(BuildRoots{"", "", "", "", "", "", "", ""});  // no usable address
    Queue(25);
    engine::LogCapture log;
    EXPECT_FALSE(EventBackgroundService::SendOrSaveEventQueueToFile(ctx, false));
    EXPECT_EQ(ctx.queue->Count(), 25u);
    EXPECT_TRUE(log.Contains("event pass failed"));
}

TEST_F(BackgroundPass, PauseWritesTheQueueAsPagesWithoutSending) {
    Queue(25);
    // False although the writes succeed: the result says that the queue was not empty.
    EXPECT_FALSE(EventBackgroundService::SaveEventQueueToFileSync(ctx));
    EXPECT_EQ(web->Count(), 0u);
    const auto files = SpillFiles();
    ASSERT_EQ(files.size(), 3u);
    std::vector<size_t> lines;
    for (const auto& f : files) {
        auto text = *engine::ReadFile(root / "EventData" / f);
        // A spill file holds one event per line, so its line breaks give the page size.
        lines.push_back(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    }
    EXPECT_EQ(lines, (std::vector<size_t>{10, 10, 5}));
    EXPECT_TRUE(EventBackgroundService::SaveEventQueueToFileSync(ctx));  // now empty
}

TEST_F(BackgroundPass, SavedLoginCountsAsDeliveredOnTheServers500Only) {
    LoginInfo info;
    info.appId = "isle";
    info.deviceId = "d";
    info.version = "1";
    struct Case {
        std::function<WebResponse(const WebRequest&)> answer;
        LoginDelivery expected;
    };
    // Carries an error and no server answer, and is expected as Refused, while a client that
    // throws is a DeviceFailure.
    WebResponse unanswered;
    unanswered.error = "connection refused";
    const std::vector<Case> cases{
        {[](const WebRequest&) { return Answer(200, "x"); }, LoginDelivery::Delivered},
        {[](const WebRequest&) { return Answer(500, "x"); }, LoginDelivery::Delivered},
        {[](const WebRequest&) { return Answer(503, "x"); }, LoginDelivery::Refused},
        {[=](const WebRequest&) { return unanswered; }, LoginDelivery::Refused},
        {[](const WebRequest&) -> WebResponse { throw std::runtime_error("client broke"); },
         LoginDelivery::DeviceFailure},
    };
    // The index is printed on failure to show which case broke.
    for (size_t i = 0; i < cases.size(); ++i) {
        web->answer = cases[i].answer;
        EXPECT_EQ(EventBackgroundService::SendLoginBackGround(ctx, info), cases[i].expected) << i;
    }
    const auto last = web->Requests().back();
    EXPECT_EQ(last.url, std::string(ROOT) + "/api/auth/sdk/login");
    EXPECT_EQ(LoginInfo::FromMessagePack(last.body)->deviceId, "d");

    // The shared transport: the bearer token when one is held, and the request line when asked.
    ctx.shared->logRuntime = true;
    // Removes the throwing script left by the last case; the fake client's own answer counts as a
    // success.
    web->answer = {};
    engine::LogCapture log;
    EXPECT_EQ(EventBackgroundService::SendLoginBackGround(ctx, info), LoginDelivery::Delivered);
    const auto headers = web->Requests().back().headers;
    EXPECT_NE(std::find(headers.begin(), headers.end(), std::pair<std::string, std::string>("Authorization", "Bearer token")),
              headers.end());
    EXPECT_TRUE(log.Contains(std::string(ROOT) + "/api/auth/sdk/login: 200 send "));
}

// The first pass replaces 5000 before any wait, so the first wait is 2000. The second pass throws,
// and the wait becomes the 10000 given by the last constructor argument. The third pass sets
// nothing, so 10000 stays.
TEST(ScheduledTaskRunner, RunsAtOnceThenAfterEachWaitAndSurvivesAFailedPass) {
    engine::Log::SetConsoleEnabled(false);
    std::vector<int> waits;
    int pass = 0;
    // The pass function needs the runner it is handed to, so it goes through this pointer, which
    // must be set before Start.
    ScheduledTaskRunnerService* self = nullptr;
    ScheduledTaskRunnerService runner(5000, [&] {
        ++pass;
        if (pass == 1) self->SetDelay(2000);  // as a configuration answer would
        if (pass == 2) throw std::runtime_error("disk full");
    }, [] { return 10000; });
    self = &runner;
    // Stands in for the real sleep and ends the loop by returning false: the list holds 1, then 2,
    // then 3 waits, so the third one stops the runner after three passes.
    runner.SetWait([&](int ms) {
        waits.push_back(ms);
        return waits.size() < 3;
    });
    engine::LogCapture log;
    runner.Start();
    runner.Join();
    EXPECT_EQ(pass, 3);
    EXPECT_EQ(waits, (std::vector<int>{2000, 10000, 10000}));
    EXPECT_TRUE(log.Contains("background pass failed: disk full"));
    engine::Log::SetConsoleEnabled(true);
}

TEST(ScheduledTaskRunner, RequestStopEndsAWait) {
    // Atomic because the runner's thread counts while the test thread reads.
    std::atomic<int> passes{0};
    ScheduledTaskRunnerService runner(60'000, [&] { ++passes; }, [] { return 60'000; });
    runner.Start();
    while (passes.load() == 0) std::this_thread::yield();
    // Called after the first pass has been counted, so a second pass could come only from the wait
    // running out.
    runner.RequestStop();
    runner.Join();  // bounded: the stop wakes the 60 s wait
    EXPECT_EQ(passes.load(), 1);
}

}  // namespace
}  // namespace isle::sdk
