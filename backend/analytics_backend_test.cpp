// The analytics against the in-process back-end over loopback: pages stored as sent, the session-time
// report recorded, a bad report refused, a saved login of an earlier day posted by a pass.
#include <gtest/gtest.h>

#include <httplib.h>

#include <set>

#include "backend/backend_server.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/save_login_service.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"

namespace isle::sdk {
namespace {

using backend::BackendServer;
using testing::PumpUntil;

// Runs the SDK core in an engine runtime against a real server on loopback. SetUp starts the
// server first, because its root goes into the settings asset, and that asset must be in place
// before LoadSettings reads it. Init is left to the tests, so they can log events or change the
// core beforehand. The server is declared before the runtime and is therefore destroyed after it,
// so it is still there while the runtime quits and sends its last requests, if there are any.
class AnalyticsAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        ASSERT_TRUE(server.Start());
        rt.prefs().SetString("CountryCode", "VN");
        rt.assets().Set("sdk/ToviSettings", R"({"appId":"isle","requestTimeOut":2,"backgroundInterval":20,)"
                                            R"("backgroundIntervalMax":40,"backendRoot":")" + server.Root() + R"("})");
        ToviInitialization::LoadSettings();
        rt.Step(0.02f);
        core = &ToviCore::Instance();
    }
    void TearDown() override {
        rt.Quit();
        engine::Log::SetConsoleEnabled(true);
    }
    // Adds up the event counts of the stored pages, whatever the events' names, so it can exceed
    // the number a test logged itself.
    int64_t StoredEvents() {
        int64_t n = 0;
        for (const auto& p : server.Pages()) n += p.eventCount;
        return n;
    }

    BackendServer server;
    engine::Runtime rt;
    ToviCore* core = nullptr;
};

TEST_F(AnalyticsAgainstBackend, PagesArriveStampedAndTheSessionIsRecorded) {
    // Logged before Init, so these events have to be kept until the core can send them.
    for (int i = 0; i < 25; ++i) ToviAnalytics::LogEvent("e", {{"seq", i}});
    core->IsNewUser = true;
    core->Init();
    ASSERT_TRUE(PumpUntil(rt, [&] { return StoredEvents() >= 25; }));
    std::set<int> seqs;  // the queue goes before older spill files, so the order across pages varies
    int received = 0;
    for (const auto& page : server.Pages()) {
        for (const auto& e : EventPage::FromMessagePack(page.body)) {
            // Pages may also carry events the test did not log; those are skipped.
            if (e.eventName != "e") continue;
            seqs.insert(std::stoi(e.Find("seq")->value));
            ++received;
            // The test passed only seq, so a last parameter of another name shows that the event
            // was stamped after it was logged.
            EXPECT_EQ(e.parameters.back().name, "installChannel");
        }
    }
    EXPECT_EQ(received, 25);
    // 25 received and 25 distinct values mean no event came twice; with 0 as the lowest and 24 as
    // the highest, none is missing.
    ASSERT_EQ(seqs.size(), 25u);
    EXPECT_EQ(*seqs.begin(), 0);
    EXPECT_EQ(*seqs.rbegin(), 24);

    rt.StepFor(10, 0.25f);
    // Pausing after ten seconds of game time is what brings the session report, hence the lower
    // bound of 10 on its duration.
    rt.Pause(true);
    ASSERT_TRUE(PumpUntil(rt, [&] { return !server.SessionTimes().empty(); }));
    const auto reports = server.SessionTimes();
    EXPECT_GE(reports[0].duration, 10);
    EXPECT_TRUE(reports[0].isFirstSessionTime);
    EXPECT_FALSE(reports[0].userId.empty());
}

TEST_F(AnalyticsAgainstBackend, ABadSessionReportIsRefused) {
    core->Init();
    // The access token used below exists only after login.
    ASSERT_TRUE(PumpUntil(rt, [&] { return core->IsLoggedIn(); }));
    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers auth{{"Authorization", "Bearer " + core->GetAccessToken()}};
    // The token is valid here, so the 400 comes from the duration, which is not a number.
    auto bad = client.Get("/api/analytic/log/sessiontime?duration=ten&isFirstSessionTime=True", auth);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    // Well-formed values but no token: refused with 401 for the missing login.
    auto anonymous = client.Get("/api/analytic/log/sessiontime?duration=5&isFirstSessionTime=False");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401);
    EXPECT_TRUE(server.SessionTimes().empty());
}

TEST_F(AnalyticsAgainstBackend, ASavedLoginOfAnEarlierDayIsPostedAndRemoved) {
    LoginInfo old = core->GetLoginInfo(core->GetAppId());
    old.deviceId = "offline-device";
    // 24 * 60 * 60 * 1000 milliseconds, so the file belongs to the previous day by the runtime's
    // clock.
    const int64_t yesterday = rt.clock().NowMs() - 86'400'000;
    // Counted before the file exists: the replay may post it as soon as it is written.
    const size_t loginsBefore = server.RequestCount(BackendServer::LOGIN_MSGPACK_PATH);
    ASSERT_TRUE(SaveLoginService::WriteFileSync(core->GetApplicationFolder(), old, yesterday));
    // Built from the same time stamp as the write, so it names the very file just saved.
    const auto file = std::filesystem::path(core->GetApplicationFolder()) / "LoginData" /
                      SaveLoginService::FileName(yesterday);
    // The file's removal marks the end of the replay; the request count then shows that a login
    // was posted, not merely the file deleted.
    ASSERT_TRUE(PumpUntil(rt, [&] { return !std::filesystem::exists(file); }));
    EXPECT_GT(server.RequestCount(BackendServer::LOGIN_MSGPACK_PATH), loginsBefore);
    EXPECT_FALSE(core->IsLoggedIn());  // the replay does not log the core in
}

}  // namespace
}  // namespace isle::sdk
