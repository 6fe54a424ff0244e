/*
 * Drives the main sample from configuration to login. Awake subscribes to the login and error
 * events, and Start binds the scene buttons and requests the configuration. Its answer sets the
 * environment and starts the update check, and each outcome of that check leads to LoginOnce. If
 * the scene has gone before the configuration arrives, the update check is left out and the login
 * follows at once. A successful login then fetches the user's properties and logs sample user
 * data.
 */
#include "sdk/samples/main_sample_controller.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/sample_ui.h"

namespace isle::sdk::samples {
namespace {

constexpr const char* CLS = "MainSampleController";

// Logs in once per run: coming back to the main sample must not ask for a second login.
void LoginOnce() {
    auto& core = ToviCore::Instance();
    if (core.IsLoggedIn()) return;
    core.SetUserClassify(MainSampleController::USER_CLASS);
    core.Init();
}

}  // namespace

void MainGameUI::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "adsButton", adsButton);
    engine::ReadField(f, "leaderboardButton", leaderboardButton);
    engine::ReadField(f, "notificationButton", notificationButton);
    engine::ReadField(f, "infoText", infoText);
}

void MainSampleController::Awake() {
    // Every run is a first session. The keys are this runtime's own, in the samples' data folder.
    auto& prefs = engine::Runtime::Current().prefs();
    for (const char* key : {"ToviTotalTimePlay", "is_first_session_time", "ToviSessionTime"}) prefs.DeleteKey(key);
    // Subscribed before Start sends its requests, so an early event finds its handler. The login
    // handler captures this directly, so the subscription must not outlive the component.
    onLogin_ = {ToviBehaviour::OnLoginSuccess(), [this] { OnLoginSuccess(); }};
    onApiError_ = {ToviBehaviour::OnApiError(), [](std::string url, int64_t code, std::string error) {
                       engine::Log::Info(CLS, "apiUrl: " + url + " - " + std::to_string(code));
                       engine::Log::Info(CLS, "error: " + error);
                   }};
}

void MainSampleController::Start() {
    auto* ui = gameObject().GetComponent<MainGameUI>();
    if (ui) {
        info_ = FindText(CLS, ui->infoText);
        // The returned handler keeps just the pointer to the scene name. That works for string
        // literals, which live for the whole run; a temporary string's c_str() would dangle.
        auto load = [](const char* scene) {
            return [scene] { engine::Runtime::Current().scenes().LoadScene(scene); };
        };
        BindButton(CLS, ui->adsButton, load("SampleAdsScene"));
        BindButton(CLS, ui->leaderboardButton, load("LeaderBoardScene"));
        BindButton(CLS, ui->notificationButton, load("TestNotification"));
    } else {
        engine::Log::Error(CLS, "no MainGameUI beside the controller");
    }
    auto& core = ToviCore::Instance();
    core.SetFunctionGetAdjustId([] { return std::string(ADJUST_ID); });
    engine::Ref<MainSampleController> self(this);
    core.GetConfig([self](const ConfigResponse& config) {
        if (auto* c = self.get()) {
            c->OnConfig(config);
        } else {
            ToviCore::Instance().SetEnvironment(config.environment);
            LoginOnce();
        }
    });
}

void MainSampleController::Show(const std::string& line) { ShowLine(CLS, info_, line); }

void MainSampleController::OnConfig(const ConfigResponse& config) {
    auto& core = ToviCore::Instance();
    // The environment is set before the update check and the login, which are both requested after
    // it.
    core.SetEnvironment(config.environment);
    const LoginInfo info = core.GetLoginInfo();
    Show("DeviceId: " + info.deviceId);
    Show("OS: " + std::to_string(info.os));
    Show("Version: " + info.version);
    Show("PackageName: " + info.pkName);
    Show("SdkVersion: " + info.sdkVersion);
    // The login waits for the update check, whatever its answer; the answer may come after this
    // scene has gone.
    engine::Ref<MainSampleController> self(this);
    // Copies of show go into the callbacks below. Once the controller has gone a line is dropped,
    // but LoginOnce still runs because it needs no controller.
    auto show = [self](const std::string& line) {
        if (auto* c = self.get()) c->Show(line);
    };
    ToviApp::GetUpdate(
        "en",
        [show](const UpdateInfo& update) {
            // A forced update is only reported and does not hold back the login. Values other than
            // 0 and 1 show nothing.
            if (update.forceUpdate == 1) show("Force: " + update.message);
            else if (update.forceUpdate == 0) show("Not Force: " + update.message);
            LoginOnce();
        },
        [show] {
            show("Nothing Update");
            LoginOnce();
        },
        [show](int64_t, const std::string& error) {
            show("Get Update Error: " + error);
            LoginOnce();
        });
}

void MainSampleController::OnLoginSuccess() {
    Show("Tovi Logged");
    engine::Ref<MainSampleController> self(this);
    ToviUser::GetProperties(
        [self](const UserProperties& properties) {
            if (auto* c = self.get()) c->Show(nlohmann::ordered_json(properties).dump());
        },
        [](int64_t, const std::string& error) { engine::Log::Info(CLS, "ToviUser.GetProperties error: " + error); });
    // This does not depend on the properties arriving. The braces build a JSON object, as each
    // inner pair starts with a string: {"house":1,"leaf":2,"stone":10}.
    ToviAnalytics::LogUserData("map_1", nlohmann::ordered_json{{"house", 1}, {"leaf", 2}, {"stone", 10}}.dump());
}

}  // namespace isle::sdk::samples
