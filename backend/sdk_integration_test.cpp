// The SDK core against the back-end substitute over loopback: configuration, login, server time,
// relogin after a refused token, maintenance, time-outs and undecodable answers.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "backend/backend_server.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/error_message.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"
#include "sdk/core/tovi_time.h"

namespace isle::sdk {
namespace {

using backend::BackendServer;
using backend::Fault;
using testing::PumpUntil;

constexpr int64_t SERVER_MS = 1'704'067'200'000;  // 2024-01-01 00:00:00 UTC

class SdkAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        backend::BackendOptions options;
        options.clockUnixMs = [this] { return serverMs.load(); };
        options.logBatchSize = 25;
        options.delaySendTimePlay = 0;
        server = std::make_unique<BackendServer>(options);
        ASSERT_TRUE(server->Start());
        rt = std::make_unique<engine::Runtime>();
        rt->prefs().SetString("CountryCode", "VN");
        rt->assets().Set("sdk/ToviSettings", R"({"appId":"isle","requestTimeOut":1,"backendRoot":")" +
                                                 server->Root() + R"(","geoLocationUrl":")" + server->Root() +
                                                 R"(/geo"})");
        ToviInitialization::LoadSettings();
        ASSERT_TRUE(ToviInitialization::Initialized());
        rt->Step(0.02f);
        core = &ToviCore::Instance();
        ToviStatics::Current().hooks.WriteFileSync = [this](const std::string&, const LoginInfo&) { ++spills; };
    }
    void TearDown() override {
        rt.reset();
        server.reset();
        engine::Log::SetConsoleEnabled(true);
    }
    void LogIn() {
        core->Init();
        ASSERT_TRUE(PumpUntil(*rt, [&] { return core->IsLoggedIn(); }));
    }
    // A foreground request that needs the token; waits for its outcome.
    std::pair<int64_t, std::string> Guarded(const std::string& path) {
        std::optional<std::pair<int64_t, std::string>> error;
        bool succeeded = false;
        core->StartCoroutine(core->SendRequest<std::string>(
            RequestInfo(server->Root() + path, "GET"), [&](std::string) { succeeded = true; },
            [&](int64_t c, const std::string& t) { error.emplace(c, t); }, true));
        EXPECT_TRUE(PumpUntil(*rt, [&] { return succeeded || error.has_value(); }));
        return error.value_or(std::pair<int64_t, std::string>{200, ""});
    }
    size_t Logins() const { return server->RequestCount(BackendServer::LOGIN_MSGPACK_PATH); }
    // The latest request to `path`: the reports that follow a login may arrive after the request looked for.
    backend::RecordedRequest LastTo(const std::string& path) const {
        auto requests = server->Requests();
        auto it = std::find_if(requests.rbegin(), requests.rend(),
                               [&](const backend::RecordedRequest& r) { return r.path == path; });
        EXPECT_NE(it, requests.rend()) << path;
        return it == requests.rend() ? backend::RecordedRequest{} : *it;
    }

    std::atomic<int64_t> serverMs{SERVER_MS};  // read by the server's workers
    std::unique_ptr<BackendServer> server;
    std::unique_ptr<engine::Runtime> rt;
    ToviCore* core = nullptr;
    int spills = 0;
};

TEST_F(SdkAgainstBackend, ConfigurationAppliesEnvironmentIntervalsAndAllowedRoots) {
    ConfigResponse config;
    config.environment = Environment::Development;
    config.backgroundInterval = 7000;
    config.backgroundIntervalMax = 9000;
    DomainConfig domains;
    domains.toviDev = server->Root();
    domains.sso = "http://evil.example";
    config.domains = domains;
    server->SetConfig(config);
    rt->device().deviceUniqueIdentifier = "dev 1/é&x";

    std::vector<ConfigResponse> given, seen;
    ToviBehaviour::OnGetConfig().Subscribe([&](ConfigResponse c) { seen.push_back(c); });
    core->GetConfig([&](const ConfigResponse& c) { given.push_back(c); });
    ASSERT_TRUE(PumpUntil(*rt, [&] { return !given.empty(); }));
    rt->StepFor(0.5f);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].environment, Environment::Development);
    EXPECT_EQ(seen, given);
    EXPECT_EQ(core->GetEnvironment(), Environment::Development);
    EXPECT_EQ(core->GetBackgroundInterval(), 7000);
    EXPECT_EQ(core->GetBackgroundIntervalMax(), 9000);
    EXPECT_EQ(ToviBehaviour::GetCurrentConfig(), given[0]);
    EXPECT_EQ(DomainHelper::Current().domainSSO(), server->Root());  // the foreign root was refused

    auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, BackendServer::CONFIG_PATH);
    EXPECT_NE(requests[0].query.find("deviceId=dev 1/é&x"), std::string::npos) << requests[0].query;
    EXPECT_EQ(requests[0].headers["content-type"], "application/json");
    EXPECT_EQ(requests[0].headers["packagename"], "com.isle.game");
    EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
}

TEST_F(SdkAgainstBackend, BrokenConfigurationGivesTheDefaultOnce) {
    Fault garbage;
    garbage.path = BackendServer::CONFIG_PATH;
    garbage.body = "<html>oops</html>";
    server->AddFault(garbage);
    engine::LogCapture capture;
    std::vector<ConfigResponse> given;
    core->GetConfig([&](const ConfigResponse& c) {
        given.push_back(c);
        throw std::runtime_error("caller bug");  // still called once only
    });
    ASSERT_TRUE(PumpUntil(*rt, [&] { return !given.empty(); }));
    rt->StepFor(0.5f);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].environment, Environment::Production);
    EXPECT_EQ(given[0].data, std::string());
    EXPECT_EQ(capture.Count("GetConfig Error2: "), 1u);
}

TEST_F(SdkAgainstBackend, LoginKeepsTokenClockOffsetAndTuning) {
    int successes = 0;
    ToviBehaviour::OnLoginSuccess().Subscribe([&] { ++successes; });
    ToviBehaviour::OnLoginSuccess().Subscribe([] { throw std::runtime_error("subscriber bug"); });
    int versionReports = 0;
    ToviStatics::Current().hooks.SetSDKVersion = [&] { ++versionReports; };
    LogIn();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(versionReports, 1);
    EXPECT_EQ(Logins(), 1u);
    EXPECT_TRUE(core->IsNewUser);
    ASSERT_TRUE(core->UserId);
    EXPECT_EQ(core->GetAccessToken().size(), core->UserId->size() + 1 + 64);  // "<user>.<secret>"
    EXPECT_FALSE(core->UserId->empty());
    EXPECT_EQ(ToviStatics::Current().constants.LogBatchSize.load(), 25);
    EXPECT_EQ(ToviStatics::Current().constants.DelaySendTimePlay.load(), 0);
    EXPECT_NEAR(core->GetServerUtcTime().UnixSeconds(), SERVER_MS / 1000.0, 5.0);
    EXPECT_EQ(core->GetInstallDate(), DateTime::FromUnixMilliseconds(SERVER_MS));
    EXPECT_EQ(spills, 0);

    auto login = LastTo(BackendServer::LOGIN_MSGPACK_PATH);
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.headers["content-type"], "application/x-msgpack");
    EXPECT_EQ(login.headers.count("authorization"), 0u);

    // After login every request carries the token.
    EXPECT_EQ(Guarded("/api/nothing").first, 404);
    EXPECT_EQ(LastTo("/api/nothing").headers["authorization"], "Bearer " + core->GetAccessToken());

    std::optional<DateTime> serverTime;
    ToviTime::GetUTCTime([&](DateTime t) { serverTime = t; }, [](const std::string&) {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return serverTime.has_value(); }));
    EXPECT_EQ(*serverTime, DateTime::FromUnixMilliseconds(SERVER_MS));
    EXPECT_EQ(serverTime->ticks, 638'396'640'000'000'000);
}

TEST_F(SdkAgainstBackend, CountryCodeComesFromTheGeolocationServiceOnce) {
    rt->prefs().DeleteKey("CountryCode");
    Fault geo;
    geo.path = "/geo";
    geo.body = R"({"country":"FR"})";
    server->AddFault(geo);
    LogIn();
    EXPECT_EQ(rt->prefs().GetString("CountryCode"), "FR");
    EXPECT_EQ(core->GetLoginInfo().countryCode, "FR");
    EXPECT_EQ(server->RequestCount("/geo"), 1u);
    EXPECT_EQ(server->Requests()[0].headers.count("packagename"), 0u);  // no SDK headers to outsiders
}

TEST_F(SdkAgainstBackend, AStaleTokenIsRefusedAndTheSdkLogsInOnceMore) {
    const auto sameDeviceLogsInElsewhere = [&] {
        httplib::Client other("127.0.0.1", server->port());
        auto r = other.Post(BackendServer::LOGIN_MSGPACK_PATH, core->GetLoginInfo().ToMessagePack(),
                            "application/x-msgpack");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    };
    struct Case {
        const char* name;
        std::function<void()> makeStale;
    } cases[] = {
        {"revoked", [&] { server->RevokeAllTokens(); }},
        {"expired", [&] { serverMs += backend::BackendOptions{}.tokenLifetimeSeconds * 1000; }},
        {"replaced by a new login of the device", sameDeviceLogsInElsewhere},
    };
    LogIn();
    std::vector<int64_t> apiErrors;
    ToviBehaviour::OnApiError().Subscribe([&](std::string, int64_t c, std::string) { apiErrors.push_back(c); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string oldToken = core->GetAccessToken();
        apiErrors.clear();
        c.makeStale();
        const size_t logins = Logins();
        EXPECT_EQ(Guarded("/api/user/get"), (std::pair<int64_t, std::string>{401, "Unauthorized"}));
        EXPECT_EQ(apiErrors, std::vector<int64_t>{401});
        ASSERT_TRUE(PumpUntil(*rt, [&] { return core->IsLoggedIn(); }));
        rt->StepFor(1);
        EXPECT_EQ(Logins(), logins + 1);
        EXPECT_NE(core->GetAccessToken(), oldToken);
        EXPECT_EQ(Guarded("/api/nothing").first, 404);  // the new token passes
    }
}

TEST_F(SdkAgainstBackend, ABackgroundRefusalAsksTheWatcherForOneRelogin) {
    LogIn();
    server->RevokeAllTokens();
    RequestInfo page(DomainHelper::Current().GetLogEventUrl(RequestContentType::MessagePack), "POST");
    page.SetBodyRaw(std::string("\x90", 1));
    page.SetMessagePackContentType();
    std::pair<bool, int64_t> first, second;
    int errors = 0;
    std::thread worker([&] {
        first = core->SendRequestAsync(page, [&] { ++errors; }, true);
        second = core->SendRequestAsync(page, [&] { ++errors; }, true);
    });
    worker.join();
    EXPECT_EQ(first, (std::pair<bool, int64_t>{false, 401}));
    EXPECT_EQ(second, (std::pair<bool, int64_t>{false, 401}));
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(core->ShouldRelogin());

    ASSERT_TRUE(PumpUntil(*rt, [&] { return !core->ShouldRelogin(); }));
    rt->StepFor(1);
    EXPECT_EQ(Logins(), 2u);
    EXPECT_TRUE(core->IsLoggedIn());

    // A third refusal within 5 s of the first does not ask again; the page now goes through.
    std::thread again([&] { core->SendRequestAsync(page, {}, true); });
    again.join();
    EXPECT_FALSE(core->ShouldRelogin());
    EXPECT_EQ(server->Pages().size(), 1u);
}

TEST_F(SdkAgainstBackend, TheWatcherBacksOffWhileLoginsFail) {
    LogIn();
    Fault down;
    down.path = BackendServer::LOGIN_MSGPACK_PATH;
    down.status = 503;
    server->AddFault(down);
    core->SetShouldRelogin(true);
    const double start = rt->time().unscaledTime;
    ASSERT_TRUE(PumpUntil(*rt, [&] { return rt->time().unscaledTime - start > 20; }, 20, 0.05f));
    // 1 + 2 + 4 + 8 s between attempts: a handful, not one every 0.1 s.
    EXPECT_GE(Logins(), 4u);
    EXPECT_LE(Logins(), 7u);
    EXPECT_TRUE(core->ShouldRelogin());
    EXPECT_EQ(spills, 0);  // the watcher never spills
}

TEST_F(SdkAgainstBackend, MaintenanceIsReportedAs600WithItsMessage) {
    LogIn();
    // The version report that follows a login must have passed, or it meets the maintenance too.
    ASSERT_TRUE(PumpUntil(*rt, [&] { return server->RequestCount(ToviApp::SET_SDK_VERSION_PATH) > 0; }));
    server->SetMaintenance("Back at 10:00");
    std::vector<std::string> maintain;
    ToviBehaviour::OnMaintain().Subscribe([&](std::string m) { maintain.push_back(m); });
    EXPECT_EQ(Guarded("/api/user/get"), (std::pair<int64_t, std::string>{600, "Back at 10:00"}));
    EXPECT_EQ(maintain, std::vector<std::string>{"Back at 10:00"});
    EXPECT_FALSE(core->IsLoggedIn());
}

TEST_F(SdkAgainstBackend, ErrorStatusesReportTheServersMessageOrTheTransportText) {
    LogIn();
    struct Case {
        const char* path;
        int status;
        std::optional<std::string> body;
        std::string message;
        std::pair<int64_t, std::string> expected;
    } cases[] = {
        {"/api/html", 404, std::string("<html>gone</html>"), "", {404, "HTTP/1.1 404 Not Found"}},
        {"/api/busy", 503, std::nullopt, "try later", {503, "try later"}},
        {"/api/empty600", 600, std::string(""), "", {600, ""}},
        {"/api/unauth", 401, std::nullopt, "token expired", {401, "Unauthorized"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Fault f;
        f.path = c.path;
        f.status = c.status;
        f.body = c.body;
        f.message = c.message;
        server->AddFault(f);
        EXPECT_EQ(Guarded(c.path), c.expected);
        if (c.status == 600) {
            EXPECT_FALSE(core->IsLoggedIn());  // logged out until the next login
            core->Init();
        }
        ASSERT_TRUE(PumpUntil(*rt, [&] { return core->IsLoggedIn(); }));  // a 401 logs in by itself
    }
}

TEST_F(SdkAgainstBackend, MultipartUploadsCarryTheTokenAndARefusalLogsInSilently) {
    LogIn();
    WWWForm form;
    form.AddField("note", "hello");
    form.AddBinaryData("file", std::string("\x00\x01", 2), "log.bin", "application/octet-stream");
    std::optional<std::pair<int64_t, std::string>> error;
    core->StartCoroutine(core->SendMultiPartFormData<std::string>(
        form, RequestInfo(server->Root() + "/api/bug/report", "POST"), true, [](std::string) {},
        [&](int64_t c, const std::string& t) { error.emplace(c, t); }));
    ASSERT_TRUE(PumpUntil(*rt, [&] { return error.has_value(); }));
    EXPECT_EQ(error->first, 404);  // a valid token reaches the (unknown) endpoint
    auto sent = LastTo("/api/bug/report");
    EXPECT_EQ(sent.headers["content-type"].rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(sent.headers["authorization"], "Bearer " + core->GetAccessToken());
    EXPECT_EQ(sent.headers.count("packagename"), 0u);

    server->RevokeAllTokens();
    error.reset();
    core->StartCoroutine(core->SendMultiPartFormData<std::string>(
        form, RequestInfo(server->Root() + "/api/bug/report", "POST"), true, [](std::string) {},
        [&](int64_t c, const std::string& t) { error.emplace(c, t); }));
    ASSERT_TRUE(PumpUntil(*rt, [&] { return Logins() == 2u && core->IsLoggedIn(); }));
    rt->StepFor(0.5f);
    EXPECT_FALSE(error.has_value());
}

TEST_F(SdkAgainstBackend, AServerThatNeverAnswersTimesOut) {
    Fault hang;
    hang.path = BackendServer::TIME_PATH;
    hang.neverAnswer = true;
    server->AddFault(hang);
    std::optional<std::string> failure;
    bool succeeded = false;
    ToviTime::GetUTCTime([&](DateTime) { succeeded = true; }, [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(PumpUntil(*rt, [&] { return failure.has_value(); }, 10));
    EXPECT_EQ(*failure, "Connection Error");
    EXPECT_FALSE(succeeded);
    server->ClearFaults();
}

TEST_F(SdkAgainstBackend, UndecodableAnswersAreErrors500) {
    LogIn();
    struct Case {
        std::string body;
        const char* error;
    } cases[] = {
        {"\xc1 not a record", "parse error"},
        {std::string(1 << 20, '['), "nesting deeper than 64"},  // refused before anything is built
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Fault garbage;
        garbage.path = "/api/user/get";
        garbage.body = c.body;
        garbage.times = 1;
        server->AddFault(garbage);
        std::optional<std::pair<int64_t, std::string>> error;
        bool succeeded = false;
        core->StartCoroutine(core->SendRequest<ErrorMessage>(
            RequestInfo(server->Root() + "/api/user/get", "GET"), [&](ErrorMessage) { succeeded = true; },
            [&](int64_t code, const std::string& t) { error.emplace(code, t); }, true));
        ASSERT_TRUE(PumpUntil(*rt, [&] { return error.has_value(); }));
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(error->first, 500);
        EXPECT_NE(error->second.find(c.error), std::string::npos) << error->second.substr(0, 200);
    }

    // A success callback that throws is logged and not reported as an error as well.
    server->ClearFaults();
    int errorsAfterThrow = 0;
    bool called = false;
    core->StartCoroutine(core->SendRequest<std::string>(
        RequestInfo(ToviTime::TimeUrl(), "GET"),
        [&](std::string) {
            called = true;
            throw std::runtime_error("caller bug");
        },
        [&](int64_t, const std::string&) { ++errorsAfterThrow; }, false));
    ASSERT_TRUE(PumpUntil(*rt, [&] { return called; }));
    rt->StepFor(0.2f);
    EXPECT_EQ(errorsAfterThrow, 0);

    // A time answer that is not a number reaches the failure callback.
    Fault words;
    words.path = BackendServer::TIME_PATH;
    words.body = "abc";
    server->AddFault(words);
    std::optional<std::string> failure;
    bool timeGiven = false;
    ToviTime::GetUTCTime([&](DateTime) { timeGiven = true; }, [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(PumpUntil(*rt, [&] { return failure.has_value(); }));
    EXPECT_FALSE(timeGiven);
}

TEST_F(SdkAgainstBackend, LoginFailuresRetryWithinTheBudget) {
    // An undecodable login answer: no spill, another attempt 10 s later.
    Fault garbage;
    garbage.path = BackendServer::LOGIN_MSGPACK_PATH;
    garbage.body = "garbage";
    garbage.times = 1;
    server->AddFault(garbage);
    core->Init();
    ASSERT_TRUE(PumpUntil(*rt, [&] { return Logins() == 1; }));
    rt->StepFor(9, 0.05f);
    EXPECT_FALSE(core->IsLoggedIn());
    EXPECT_EQ(spills, 0);
    ASSERT_TRUE(PumpUntil(*rt, [&] { return core->IsLoggedIn(); }));
    EXPECT_EQ(Logins(), 2u);

    // The server's own 500 ends the budget after one spill.
    Fault broken;
    broken.path = BackendServer::LOGIN_MSGPACK_PATH;
    broken.status = 500;
    server->AddFault(broken);
    core->Init("another-device");
    ASSERT_TRUE(PumpUntil(*rt, [&] { return spills == 1; }));
    const size_t attempts = Logins();
    rt->StepFor(35, 0.05f);
    EXPECT_EQ(Logins(), attempts);
    EXPECT_EQ(core->RetryCount(), 0);
    EXPECT_FALSE(core->IsLoggedIn());  // the other device's token went with the new session
}

TEST_F(SdkAgainstBackend, InitAgainKeepsTheSessionUnlessDeviceOrEnvironmentChange) {
    LogIn();
    const std::string token = core->GetAccessToken();
    core->Init();
    rt->StepFor(1);
    EXPECT_EQ(Logins(), 1u);
    EXPECT_EQ(core->GetAccessToken(), token);

    core->Init("second-device");
    EXPECT_FALSE(core->IsLoggedIn());  // the previous device's token is no longer used
    ASSERT_TRUE(PumpUntil(*rt, [&] { return core->IsLoggedIn(); }));
    EXPECT_EQ(Logins(), 2u);
    EXPECT_TRUE(core->IsLoggedIn());

    core->SetEnvironment(Environment::Development);  // the dev root is the same back-end here
    core->Init();
    ASSERT_TRUE(PumpUntil(*rt, [&] { return Logins() == 3u; }));
    EXPECT_TRUE(core->IsReloginWatcherRunning());
}

}  // namespace
}  // namespace isle::sdk
