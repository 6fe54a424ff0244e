// The core's bootstrap, single-instance rules, life events and clocks, with a scripted web client.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"
#include "sdk/core/tovi_time.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::FakeWebClient;
using testing::PumpUntil;

// Drives the core through an in-process engine runtime, with a fake web client that counts
// requests and scripts their answers. SetUp puts the client and a settings asset in place but
// makes no core, so a test can change assets, device, preferences or hooks before it calls
// LoadSettings. After that the tests step the runtime by hand and read the result from the core,
// the recorded hook calls or the requests that were sent. The static SDK calls act on the current
// runtime, so a test that builds a second Runtime moves them over to that one.
class ToviCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        statics().webClient = web;
        // The spaces around the app id are deliberate: GetAppId must return it as written, while
        // login records and request urls must carry the trimmed "isle".
        SetSettings(R"({"appId":" isle ","requestTimeOut":3,"backgroundInterval":4000,
                        "backendRoot":"http://127.0.0.1:1","autoInit":true,"firebaseSDKVersion":"11.0"})");
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    void SetSettings(const std::string& json) { rt.assets().Set("sdk/ToviSettings", json); }
    ToviStatics& statics() { return rt.Get<ToviStatics>(); }

    // Building the runtime makes it the one that ToviInitialization and ToviCore::Instance work
    // on, so it has to exist before SetUp fills its assets.
    engine::Runtime rt;
    std::shared_ptr<FakeWebClient> web = std::make_shared<FakeWebClient>();
};

TEST_F(ToviCoreTest, BootstrapMakesOnePersistentCoreWithTheSettings) {
    // OnRuntimeInitialized is not called here, so autoInit starts nothing and the test sees only
    // what the bootstrap itself builds.
    ToviInitialization::LoadSettings();
    ASSERT_TRUE(ToviInitialization::Initialized());
    auto* go = rt.FindGameObject("ToviObject");
    ASSERT_NE(go, nullptr);
    ToviCore& core = ToviCore::Instance();
    EXPECT_EQ(&core.gameObject(), go);
    // The base class and the concrete class must hand out the same object, since callers reach the
    // core through either of them.
    EXPECT_EQ(ToviBehaviour::GetInstance(), &core);
    EXPECT_FALSE(core.isDecoy);
    EXPECT_EQ(core.GetAppId(), " isle ");
    EXPECT_EQ(core.GetRequestTimeOut(), 3);
    EXPECT_EQ(core.GetBackgroundInterval(), 4000);
    // The settings asset does not name this value, so it shows the default that applies when a key
    // is left out.
    EXPECT_EQ(core.GetBackgroundIntervalMax(), 10000);
    EXPECT_EQ(core.GetFirebaseSdkVersion(), "11.0");
    EXPECT_EQ(core.GetRequestContentType(), RequestContentType::MessagePack);
    EXPECT_EQ(DomainHelper::GetLoginUrl(), "http://127.0.0.1:1/api/auth/sdk/login");
    EXPECT_EQ(core.GetLoginInfo(core.GetAppId()).appId, "isle");

    std::vector<std::string> scenes;
    statics().hooks.CounterLogSceneActive = [&](const std::string& s) { scenes.push_back(s); };
    // The builder makes an empty scene, so an object still found after the load must have survived
    // from before it.
    rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
    ASSERT_NE(rt.scenes().LoadScene("MAP_0"), nullptr);
    rt.Step(0.02f);
    EXPECT_EQ(rt.FindGameObject("ToviObject"), go);
    // Comparing the whole list shows that one scene load gives one report, with the name the scene
    // was loaded by.
    EXPECT_EQ(scenes, std::vector<std::string>{"MAP_0"});

    // A second core destroys its own object and changes nothing.
    auto* other = engine::GameObject::Create("Another");
    // The first core is real, not a decoy, so it keeps its place. The newcomer takes its whole
    // game object with it, which is why the lookup of "Another" after one step must find nothing.
    other->AddComponent<ToviCore>();
    rt.Step(0.02f);
    EXPECT_EQ(rt.FindGameObject("Another"), nullptr);
    EXPECT_EQ(&ToviCore::Instance(), &core);
}

// The three ways to have no usable settings share one course: LoadSettings logs an error and makes
// no object, Instance then supplies a decoy, and a real core added later takes over. A blank app
// id has its own message, while an asset that cannot be read as settings is reported like an
// absent one.
TEST_F(ToviCoreTest, MissingSettingsOrAppIdLeaveADecoyThatARealCoreReplaces) {
    struct Case {
        const char* name;
        std::optional<std::string> settings;
        const char* error;
    } cases[] = {
        {"no asset", std::nullopt, "Tovi Setting is not created"},
        {"empty app id", R"({"appId":"  "})", "Tovi AppId is null or empty"},
        {"malformed", R"({"appId":5})", "Tovi Setting is not created"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty content folder keeps the "no asset" case from finding a settings file on disk.
        // The process id in its name keeps test processes that run side by side apart.
        auto empty = std::filesystem::temp_directory_path() / ("isle_no_content_" + std::to_string(::getpid()));
        std::filesystem::create_directories(empty);
        engine::RuntimeOptions options;
        options.contentFolder = empty;
        // Each case gets its own runtime, so neither the cached settings nor the core of the case
        // before can leak into it.
        engine::Runtime local(options);
        if (c.settings) local.assets().Set("sdk/ToviSettings", *c.settings);
        engine::LogCapture capture;
        ToviInitialization::LoadSettings();
        EXPECT_TRUE(capture.Contains(c.error));
        EXPECT_FALSE(ToviInitialization::Initialized());
        EXPECT_EQ(local.FindGameObject("ToviObject"), nullptr);
        ToviInitialization::OnRuntimeInitialized();  // does nothing

        // This first call to Instance is what creates the decoy; the lookup above shows that
        // LoadSettings alone left no core object behind.
        ToviCore& decoy = ToviCore::Instance();
        EXPECT_TRUE(decoy.isDecoy);
        EXPECT_EQ(decoy.gameObject().name, "Tovi Decoy");
        EXPECT_TRUE(capture.Contains("Tovi is NOT set up!!! Please drag ToviObject to the scene and fill in appId"));
        decoy.Init();  // an empty app id never logs in
        local.Step(0.02f);

        // A decoy yields to a real core, the reverse of two real cores, where the first one stays.
        // The decoy's object must be gone after the next step.
        auto* real = engine::GameObject::Create("Real")->AddComponent<ToviCore>();
        local.Step(0.02f);
        EXPECT_EQ(&ToviCore::Instance(), real);
        EXPECT_EQ(local.FindGameObject("Tovi Decoy"), nullptr);
    }
    EXPECT_EQ(web->Count(), 0u);
}

TEST_F(ToviCoreTest, AutomaticStartAsksForTheConfigurationOnlyWhenAutoInit) {
    ToviInitialization::LoadSettings();
    ToviInitialization::OnRuntimeInitialized();
    // The answer to a request arrives outside the frame loop, so the runtime is pumped until the
    // client has seen one instead of stepping a fixed number of frames.
    ASSERT_TRUE(PumpUntil(rt, [&] { return web->Count() >= 1; }));
    auto first = web->Requests()[0];
    // rfind with position 0 is a starts-with test. The rest of the device id is left open, as only
    // its "headless-" prefix is fixed here.
    EXPECT_EQ(first.url.rfind("http://127.0.0.1:1/api/config?appId=isle&deviceId=headless-", 0), 0u) << first.url;
    EXPECT_NE(first.url.find("&platform=1"), std::string::npos);

    // This runtime becomes the current one, so the same two bootstrap calls now read its settings,
    // where autoInit is off, and would send through its own quiet client.
    engine::Runtime other;
    auto quiet = std::make_shared<FakeWebClient>();
    other.Get<ToviStatics>().webClient = quiet;
    other.assets().Set("sdk/ToviSettings", R"({"appId":"isle","autoInit":false,"backendRoot":"http://127.0.0.1:1"})");
    ToviInitialization::LoadSettings();
    ToviInitialization::OnRuntimeInitialized();
    // One second of frames gives a request that was started late the time to show up before the
    // count is checked.
    other.StepFor(1);
    EXPECT_EQ(quiet->Count(), 0u);
}

TEST_F(ToviCoreTest, TickCounterFollowsRealTimeAndFixedStepsDriveScoreAndPlayTime) {
    ToviInitialization::LoadSettings();
    ToviCore& core = ToviCore::Instance();
    // With the time scale at 0 game time stands still, so a counter that still advances must
    // follow real time.
    rt.time().timeScale = 0;
    // 3.05 s in steps of 0.05 s is 61 frames, a little past the third whole second, so rounding in
    // the summed steps cannot hide the third tick.
    rt.StepFor(3.05f, 0.05f);
    EXPECT_EQ(core.TimeCount(), 3);
    rt.time().timeScale = 1;

    std::vector<float> playLogs;
    statics().hooks.TimePlayRealTimeLog = [&](float s) { playLogs.push_back(s); };
    core.ResetTimeSendScore();
    EXPECT_FALSE(core.IsAllowSendScore());
    // The two runs bracket the 20 s limit: 19.9 s is still too early, and 0.2 s more makes 20.1 s,
    // which is enough.
    rt.StepFor(19.9f, 0.02f);
    EXPECT_FALSE(core.IsAllowSendScore());
    rt.StepFor(0.2f, 0.02f);
    EXPECT_TRUE(core.IsAllowSendScore());
    EXPECT_TRUE(playLogs.empty());  // DelaySendTimePlay is 0

    statics().constants.DelaySendTimePlay = 30;
    // 61 s holds two whole periods of 30 s with a second to spare, hence two logs. The first is
    // compared with a tolerance because the play time is a sum of small float steps.
    rt.StepFor(61, 0.02f);
    ASSERT_EQ(playLogs.size(), 2u);
    EXPECT_NEAR(playLogs[0], 30, 0.05);
}

TEST_F(ToviCoreTest, LifeEventsReachTheTrackersInTheirOrder) {
    // All fakes append to one list, so the test checks the order across hooks and not just that
    // each was called.
    std::vector<std::string> calls;
    auto& hooks = statics().hooks;
    struct Runner : IBackgroundTaskRunner {
        std::vector<std::string>* calls;
        int delay = 0;
        void Start() override { calls->push_back("runner start"); }
        // The delay is stored but not added to the list, so a change of delay would not disturb
        // the expected order.
        void SetDelay(int ms) override { delay = ms; }
        void RequestStop() override { calls->push_back("runner stop"); }
    };
    // The factory records the interval it is given; 4000 is the backgroundInterval from the
    // settings in SetUp.
    hooks.CreateBackgroundRunner = [&](ToviBehaviour&, int interval) {
        calls.push_back("runner " + std::to_string(interval));
        auto r = std::make_unique<Runner>();
        r->calls = &calls;
        return r;
    };
    hooks.LoadTrackers = [&] { calls.push_back("load"); };
    hooks.SessionTimeLog = [&](bool) { calls.push_back("session log"); };
    hooks.SaveEventQueueToFileSync = [&] { calls.push_back("spill queue"); };
    hooks.PauseTrackers = [&](bool p) { calls.push_back(p ? "pause" : "resume"); };
    hooks.SessionTimeRestart = [&] { calls.push_back("session restart"); };
    hooks.SaveTrackers = [&] { calls.push_back("save"); };
    hooks.AdPauseMark = [&](bool open) { calls.push_back(open ? "ad open" : "ad closed"); };

    // The hooks are set before this call because the core loads its trackers and starts its runner
    // while it comes up; later fakes would miss those calls.
    ToviInitialization::LoadSettings();
    rt.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "runner 4000", "runner start"}));
    calls.clear();
    // Pausing gives "session log", "spill queue", "pause", so the session is logged and the queue
    // written before the trackers stop. Resuming gives "resume", then "session restart".
    rt.Pause(true);
    rt.Pause(false);
    // Called directly on the core, these two give only the ad marks, unlike the runtime's own
    // pause and resume above.
    ToviCore::Instance().OnApplicationPause();
    ToviCore::Instance().OnApplicationResume();
    // Quitting gives the last three entries: the trackers are saved, the session is logged, and
    // the runner is asked to stop at the end.
    rt.Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"session log", "spill queue", "pause", "resume", "session restart",
                                               "ad open", "ad closed", "save", "session log", "runner stop"}));
}

TEST_F(ToviCoreTest, OfflineConfigurationGivesTheDefaultOnceAndServerTimeIsTheDevicesBeforeLogin) {
    ToviInitialization::LoadSettings();
    ToviCore& core = ToviCore::Instance();
    // Exact equality works because the runtime's clock moves only when the test steps it, and
    // before a login there is no server offset to add.
    EXPECT_EQ(core.GetServerUtcTime(), DateTime::FromUnixMilliseconds(rt.clock().NowMs()));

    rt.reachability().Set(engine::NetworkReachability::NotReachable);
    std::vector<ConfigResponse> seen, given;
    ToviBehaviour::OnGetConfig().Subscribe([&](ConfigResponse c) { seen.push_back(c); });
    // Development is set first so that the change back to Production, which the default
    // configuration carries, can be seen.
    core.SetEnvironment(Environment::Development);
    core.GetConfig([&](const ConfigResponse& c) { given.push_back(c); });
    // The callback has run although no frame was stepped: offline, GetConfig answers within the
    // call. The event subscriber must have received that same single configuration.
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].environment, Environment::Production);
    EXPECT_EQ(seen, given);
    EXPECT_EQ(ToviBehaviour::GetCurrentConfig(), given[0]);
    EXPECT_EQ(core.GetEnvironment(), Environment::Production);

    // Offline requests never reach the network.
    int64_t code = 0;
    std::string text;
    core.StartCoroutine(core.SendRequest<std::string>(
        RequestInfo(ToviTime::TimeUrl(), "GET"), [](std::string) {},
        [&](int64_t c, const std::string& t) { code = c, text = t; }, false));
    // A refused coroutine request also reports within StartCoroutine, so no step is needed. It
    // uses 504, while the background send below returns 502 and calls its error callback once.
    EXPECT_EQ(code, 504);
    EXPECT_EQ(text, "Network is not available");
    RequestInfo bg("http://127.0.0.1:1/x", "POST");
    int bgErrors = 0;
    EXPECT_EQ(core.SendRequestAsync(bg, [&] { ++bgErrors; }, false), (std::pair<bool, int64_t>{false, 502}));
    EXPECT_EQ(bgErrors, 1);
    EXPECT_EQ(web->Count(), 0u);
}

TEST_F(ToviCoreTest, LoginRequiredBeforeLoginIsRefusedLocally) {
    // The settings are loaded but Init is never called, so there is a core without a session, and
    // requests that need a login must stop before the web client.
    ToviInitialization::LoadSettings();
    ToviCore& core = ToviCore::Instance();
    std::vector<std::pair<int64_t, std::string>> errors, apiErrors;
    ToviBehaviour::OnApiError().Subscribe(
        [&](std::string url, int64_t c, std::string t) { apiErrors.emplace_back(c, url + " " + t); });
    auto onError = [&](int64_t c, const std::string& t) { errors.emplace_back(c, t); };
    core.StartCoroutine(core.SendRequest<std::string>(RequestInfo("http://127.0.0.1:1/api/user", "GET"),
                                                      [](std::string) {}, onError, true));
    core.StartCoroutine(core.SendMultiPartFormData<std::string>(
        WWWForm{}, RequestInfo("http://127.0.0.1:1/api/bug", "POST"), true, [](std::string) {}, onError));
    RequestInfo bg("http://127.0.0.1:1/x", "POST");
    // The background send reports its refusal only in the return value. That is why the error
    // event below counts two entries for three refused calls.
    EXPECT_EQ(core.SendRequestAsync(bg, {}, true), (std::pair<bool, int64_t>{false, 401}));
    EXPECT_EQ(errors, (std::vector<std::pair<int64_t, std::string>>{{403, "Tovi is not Init"}, {403, "Not Logged"}}));
    ASSERT_EQ(apiErrors.size(), 2u);
    EXPECT_EQ(apiErrors[0].second, "http://127.0.0.1:1/api/user Tovi is not Init");
    EXPECT_EQ(web->Count(), 0u);
}

TEST_F(ToviCoreTest, TheLoginRecordDescribesTheDeviceAndTheAnswerIsApplied) {
    // 330 minutes east of UTC, which the record must carry as the whole hours "5".
    rt.device().utcOffsetMinutes = 5 * 60 + 30;
    rt.device().deviceUniqueIdentifier = "device-42";
    // A stored country code lets the login skip the country lookup, so the login request goes out
    // directly and carries "VN".
    rt.prefs().SetString("CountryCode", "VN");
    rt.prefs().SetString("tovi_install_channel", "store");
    std::string loginBody;
    web->answer = [&](const WebRequest& r) {
        // Other requests that follow a login get a 404, so only the login itself shapes the state
        // checked below.
        if (r.url.find("/api/auth/sdk/login") == std::string::npos) return Answer(404, "");
        loginBody = r.body;
        LoginResponse answer;
        answer.accessToken = " a b c ";
        answer.logBatchSize = 0;
        answer.delayTimeSendScore = 25;
        // The server time is set 90 000 ms after the manual clock's start, which makes the
        // expected offset 90 s.
        answer.utcTime = DateTime::FromUnixMilliseconds(engine::ManualClock::DEFAULT_START_MS + 90'000).ticks;
        return Answer(200, answer.ToMessagePack());
    };
    ToviInitialization::LoadSettings();
    ToviCore& core = ToviCore::Instance();
    core.SetUserClassify("whale");
    // Read before Init, because the record is stamped when it is made and the clock moves on while
    // the test pumps for the answer.
    const int64_t madeAt = rt.clock().NowMs();
    core.Init();
    ASSERT_TRUE(PumpUntil(rt, [&] { return core.IsLoggedIn(); }));

    auto sent = LoginInfo::FromMessagePack(loginBody);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->appId, "isle");
    EXPECT_EQ(sent->deviceId, "device-42");
    EXPECT_EQ(sent->version, rt.device().appVersion);
    EXPECT_EQ(sent->os, 1);
    EXPECT_EQ(sent->pkName, "com.isle.game");
    EXPECT_EQ(sent->sdkVersion, "1.2.4.0");
    EXPECT_EQ(sent->processorCount, rt.device().processorCount);
    EXPECT_EQ(sent->userClassify, "whale");
    EXPECT_EQ(sent->loginDate, DateTime::FromUnixMilliseconds(madeAt).ticks);
    EXPECT_EQ(sent->countryCode, "VN");
    EXPECT_EQ(sent->installChannel, "store");
    EXPECT_EQ(sent->utcOffset, "5");

    EXPECT_EQ(core.GetAccessToken(), "abc");
    EXPECT_EQ(statics().constants.LogBatchSize.load(), 10);  // 0 leaves it
    EXPECT_EQ(statics().constants.DelayTimeSendScore.load(), 25);
    // The server ran 90 s ahead when the answer was read.
    EXPECT_NEAR(core.GetDiffSecondWithServer(), 90.0, 1.0);
}

// The host's time zone as the device reports it; POSIX zone strings, so no zone database is needed.
TEST_F(ToviCoreTest, TheLoginRecordCarriesTheHostsWholeHoursOfUtcOffset) {
    struct Case {
        const char* tz;
        const char* utcOffset;
    };
    // POSIX zone strings count westward, so "JST-9" lies nine hours east. Half hours are cut
    // toward zero: 5:30 east gives "5", and 3:30 west gives "-3", not "-4".
    const Case cases[] = {{"JST-9", "9"}, {"IST-5:30", "5"}, {"NST+3:30", "-3"}, {"UTC0", "0"}};
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned. The pointer
    // itself later serves only to tell an unset variable from an empty one.
    const std::string savedTz = saved ? saved : "";
    ToviInitialization::LoadSettings();
    ToviCore& core = ToviCore::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        ::setenv("TZ", c.tz, 1);
        rt.device() = engine::DeviceInfo::FromHost();
        // Encoding and decoding the record checks the offset in the form in which it is sent, not
        // just in memory.
        auto sent = LoginInfo::FromMessagePack(core.GetLoginInfo("isle").ToMessagePack());
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->utcOffset, c.utcOffset);
    }
    if (saved) {
        ::setenv("TZ", savedTz.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(ToviCoreTest, LoginRecordsTakeThePlatformOfTheRunningDevice) {
    rt.device().operatingSystem = "Linux 6.1";
    struct Case {
        const char* platform;
        int os;
        const char* pkName;
    };
    // The package name is empty on WebGL, while both mobile platforms share one.
    const Case cases[] = {{"Android", 1, "com.isle.game"}, {"IPhonePlayer", 2, "com.isle.game"}, {"WebGL", 3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        rt.device().platform = c.platform;
        const LoginInfo info(" isle ");
        EXPECT_EQ(info.appId, "isle");
        EXPECT_EQ(info.os, c.os);
        EXPECT_EQ(info.pkName, c.pkName);
        EXPECT_EQ(info.deviceId, rt.device().deviceUniqueIdentifier);
        EXPECT_EQ(info.loginDate, DateTime::FromUnixMilliseconds(rt.clock().NowMs()).ticks);
    }
    // The loop left the device on WebGL, so a 1 here shows that a platform passed in wins over the
    // device's.
    EXPECT_EQ(LoginInfo("isle", Platform::ANDROID).os, 1);  // the core's, on any platform
    const LoginInfo given("isle", "d-1", "2.0", Platform::IOS, "com.other");
    EXPECT_EQ(given.deviceId, "d-1");
    EXPECT_EQ(given.version, "2.0");
    EXPECT_EQ(given.os, 2);
    EXPECT_EQ(given.pkName, "com.other");
    EXPECT_EQ(LoginInfo::GetOperatingSystem(), "Linux 6.1");
    EXPECT_EQ(LoginInfo().loginDate, 0);  // the bare record is for decoding
}

TEST_F(ToviCoreTest, UserClassifyIsSetOnceAndTheInstallChannelIsKept) {
    ToviInitialization::LoadSettings();
    ToviCore& core = ToviCore::Instance();
    engine::LogCapture capture;
    // The second value must be ignored with a log line, so the record keeps "a".
    core.SetUserClassify("a");
    core.SetUserClassify("b");
    EXPECT_EQ(core.GetLoginInfo().userClassify, "a");
    EXPECT_TRUE(capture.Contains("UserClassify is set only once"));

    std::vector<std::string> uploads;
    statics().hooks.UpdateInstallChannel = [&](const std::string& ch, const std::string&) { uploads.push_back(ch); };
    // An empty channel must not take the place of the real one set right after it.
    core.SetInstallChannel("");
    core.SetInstallChannel("store");
    EXPECT_EQ(rt.prefs().GetString("tovi_install_channel"), "store");
    EXPECT_TRUE(uploads.empty());  // not logged in
    EXPECT_EQ(core.GetInstallChannel(), "store");
}

}  // namespace
}  // namespace isle::sdk
