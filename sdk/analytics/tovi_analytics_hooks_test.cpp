// The analytics behind the core: the runner works for the live core, stamps the channel of the
// moment, lets a quit end while a post hangs, and keeps the session of a core that a duplicate met.
#include "sdk/analytics/tovi_analytics_hooks.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/files.h"
#include "sdk/analytics/analytics_test_support.h"
#include "sdk/analytics/event_background_service.h"
#include "sdk/analytics/tovi_play_time.h"

namespace isle::sdk {
namespace {

namespace fs = std::filesystem;
using testing::BootedSdk;
using testing::FakeWebClient;
using testing::PumpUntil;

// Each test builds its own runtime as a local, so it is destroyed before TearDown deletes the
// folder it wrote to.
class AnalyticsHooks : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override {
        fs::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
    static std::string Header(const WebRequest& r, const std::string& name) {
        for (const auto& [k, v] : r.headers) {
            if (k == name) return v;
        }
        return "<none>";
    }
    // Flattens the event batches among the requests into one list, in sending order. Requests to
    // other addresses are skipped, so their bodies are never decoded as event pages.
    static std::vector<EventItem> Events(const std::vector<WebRequest>& requests) {
        std::vector<EventItem> out;
        for (const auto& r : requests) {
            if (r.url.find("/api/analytic/log/event/batch") == std::string::npos) continue;
            for (auto& e : EventPage::FromMessagePack(r.body)) out.push_back(std::move(e));
        }
        return out;
    }
    fs::path folder = testing::TestFolder("hooks");
};

// The event is logged while the channel is "store" and must arrive with "ads", which shows that
// the channel is read when the page is made and not when the event is queued or the context built.
TEST_F(AnalyticsHooks, ThePageGetsTheChannelCurrentWhenItIsMade) {
    BootedSdk sdk(folder);
    sdk.core->SetInstallChannel("store");
    AnalyticsContext& ctx = AnalyticsStatics::Current().Context(*sdk.core);
    ToviAnalytics::LogEvent("e", {});
    sdk.core->SetInstallChannel("ads");  // after the runner's context was made, before its pass
    // The pass runs on a thread of its own, as with the real runner, so it has to work from the
    // context alone. Joining before the requests are read makes the check deterministic.
    std::thread pass([&] { EventBackgroundService::DoWorkBackground(ctx, nullptr); });
    pass.join();
    const auto events = Events(sdk.web->Requests());
    ASSERT_EQ(events.size(), 1u);
    // The channel is looked for at the back because it is appended after the parameters the event
    // was queued with.
    EXPECT_EQ(events[0].parameters.back(), Parameter("installChannel", "ads"));
}

// A decoy core stands in until settings are loaded. The test lets it start a runner first, then
// checks that pages made after the swap carry the real core's token.
TEST_F(AnalyticsHooks, PagesFollowTheRealCoreThatReplacedADecoy) {
    engine::Runtime rt(engine::RuntimeOptions{folder, {}, 1, nullptr, true});
    auto web = std::make_shared<FakeWebClient>();
    // The fake client goes in before the first step, so that neither the decoy's runner nor the
    // real one reaches the network.
    rt.Get<ToviStatics>().webClient = web;
    ToviAnalyticsHooks::Install();
    ASSERT_TRUE(ToviCore::Instance().isDecoy);
    rt.Step(0.25f);  // the decoy starts its runner

    rt.assets().Set("sdk/ToviSettings",
                    R"({"appId":"isle","backendRoot":"http://127.0.0.1:9","backgroundInterval":20})");
    // The settings asset must be in place before this call. The instance fetched afterwards is the
    // real core, so a reference to the decoy must not be kept across it.
    ToviInitialization::LoadSettings();
    ToviCore& real = ToviCore::Instance();
    ASSERT_FALSE(real.isDecoy);
    real.GetSharedState()->SetToken("real");
    rt.Step(0.25f);
    ToviAnalytics::LogEvent("after_decoy", {});
    // The page is sent from the runner's side, so the test keeps pumping the runtime until a batch
    // shows up instead of expecting it after a fixed number of steps.
    ASSERT_TRUE(PumpUntil(rt, [&] { return !Events(web->Requests()).empty(); }));
    // Checking each request, not just the last, also catches one sent with the decoy's
    // credentials.
    for (const auto& r : web->Requests()) EXPECT_EQ(Header(r, "Authorization"), "Bearer real") << r.url;
    EXPECT_FALSE(fs::exists(folder / "EventData"));  // nothing had to be spilled
}

// A server that takes the connection and never answers.
class SilentServer {
public:
    // The address is zeroed, so the port asked for is 0 and the system picks a free one;
    // getsockname then reads it back. Parallel test runs therefore don't compete for a fixed port.
    SilentServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        // No connection may have been accepted, in which case client_ is still -1 and must not be
        // closed.
        if (client_ >= 0) ::close(client_);
        ::close(listen_);
    }
    int port() const { return port_; }
    // True once a request has arrived (and is left unanswered).
    bool AwaitRequest(int ms) {
        // Two waits in a row, one for the connection and one for its first bytes, each with the
        // full limit: with 5000 the call can take up to about 10 seconds before it gives up.
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) return false;
        client_ = ::accept(listen_, nullptr, nullptr);
        pollfd c{client_, POLLIN, 0};
        return ::poll(&c, 1, ms) == 1;
    }

private:
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Destroying the runtime while a post is stuck must neither wait for the post's own time-out nor
// drop its events.
TEST_F(AnalyticsHooks, QuitEndsWithinAboutASecondWhileAPostHangsAndLosesNothing) {
    SilentServer server;
    std::optional<engine::Runtime> rt;
    rt.emplace(engine::RuntimeOptions{folder, {}, 1, nullptr, true});
    rt->assets().Set("sdk/ToviSettings", R"({"appId":"isle","backendRoot":"http://127.0.0.1:)" +
                                             std::to_string(server.port()) + R"("})");
    ToviInitialization::LoadSettings();
    ToviCore::Instance().GetSharedState()->SetToken("t");
    // Three events give the final count something exact to match: one lost or stored twice would
    // make it differ from 3.
    for (int i = 0; i < 3; ++i) ToviAnalytics::LogEvent("unconfirmed", {{"seq", i}});
    rt->Step(0.25f);  // the core starts its runner, whose first pass posts the page
    // Quitting before the request has arrived would test an idle runner, so the test first makes
    // sure that the post is really hanging.
    ASSERT_TRUE(server.AwaitRequest(5000));

    const auto start = std::chrono::steady_clock::now();
    // Both the quit and the destruction are timed, since either could be where a worker thread is
    // waited for.
    rt->Quit();
    rt.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);  // not the 30 s of the background time-out

    // The next start finds the page again: spilled, or still in the journal.
    rt.emplace(engine::RuntimeOptions{folder, {}, 1, nullptr, true});
    // An event may come back by either route, so the two counts are added: 3 restored and no files
    // gives 3, and so does 0 restored and three spilled lines.
    size_t lines = AnalyticsStatics::Current().Queue()->restoredCount();
    if (fs::exists(folder / "EventData")) {
        for (const auto& f : engine::ListFiles(folder / "EventData")) {
            auto text = engine::ReadFile(f);
            // A spilled event takes one line, so counting line ends counts events without decoding
            // them.
            lines += static_cast<size_t>(std::count(text->begin(), text->end(), '\n'));
        }
    }
    EXPECT_EQ(lines, 3u);
}

// Runtimes nest on one thread: the inner one is current while it lives, and the outer one is
// current again after it ends. Queue, roots and channel must each stay with their own runtime.
TEST_F(AnalyticsHooks, TwoRuntimesInOneProcessShareNothing) {
    const fs::path other = testing::TestFolder("hooks_other");
    {
        BootedSdk a(folder);
        // The queue is held directly because the lookup through the statics gives the inner
        // runtime's queue once b exists.
        auto queueA = AnalyticsStatics::Current().Queue();
        a.core->SetInstallChannel("store-a");
        {
            BootedSdk b(other);  // the current runtime from here on
            EXPECT_NE(ToviBehaviour::GetInstance(), a.core);
            ToviAnalytics::LogEvent("in_b", {});
            EXPECT_EQ(AnalyticsStatics::Current().Queue()->Count(), 1u);
            EXPECT_EQ(queueA->Count(), 0u);
            DomainHelper::Current().SetBuildRoots(BuildRoots{"http://127.0.0.1:7", "http://127.0.0.1:7", "", "", "", "",
                                                             "", ""});
            EXPECT_EQ(DomainHelper::Current().domainSSO(), "http://127.0.0.1:7");
            // The roots of a are read through its own runtime, as DomainHelper::Current() now
            // answers for b. They still show port 9 after b was moved to port 7.
            EXPECT_EQ(a.rt.Get<ToviStatics>().roots.domainSSO(), "http://127.0.0.1:9");
            EXPECT_EQ(b.core->GetInstallChannel(), "");
        }
        ToviAnalytics::LogEvent("in_a", {});  // the first runtime is the current one again
        ASSERT_EQ(queueA->Count(), 1u);
        EXPECT_EQ(a.Taken()[0].eventName, "in_a");
        EXPECT_EQ(a.core->GetInstallChannel(), "store-a");
    }
    // TearDown removes only the fixture's folder. The second one is deleted here, after the block
    // has ended both runtimes.
    fs::remove_all(other);
}

// A second core component is dropped at the next step, object included. 30 seconds before it and
// 10 after must read as about 40; a session restarted by the duplicate would read about 10.
TEST_F(AnalyticsHooks, TheSessionTimeSurvivesADuplicateCore) {
    BootedSdk sdk(folder);
    sdk.Play(30);
    auto* other = engine::GameObject::Create("Another");
    other->AddComponent<ToviCore>();
    sdk.rt.Step(0.25f);
    EXPECT_EQ(sdk.rt.FindGameObject("Another"), nullptr);
    sdk.Play(10);
    EXPECT_NEAR(ToviSessionTime::GetDuration(), 40, 1);
}

}  // namespace
}  // namespace isle::sdk
