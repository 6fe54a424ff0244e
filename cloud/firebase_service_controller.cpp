// The cloud service's start-up and its remote-configuration reading of the tester ids.
#include "cloud/firebase_service_controller.h"

#include <algorithm>

#include "cloud/cloud_links.h"
#include "cloud/tovi_controller.h"
#include "engine/bounded_json.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/scene_controller.h"
#include "hosted/cloud/cloud_services.h"
#include "sdk/core/tovi_core.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "FirebaseServiceController";

// Returns by value, so the caller holds its own handle while using it. The handle can be empty
// when no such service is installed, which is why callers test it first.
template <class Host>
auto Service() {
    return engine::Runtime::Current().Get<Host>().service;
}
}  // namespace

// ---- start-up ----

void FirebaseServiceController::OnRegistration() {
    auto& rt = engine::Runtime::Current();
    auto& seam = frame::FirebaseServiceController::Get();
    seam.exists = true;
    seam.isTestMode = false;
    if (auto analytics = Service<hosted::AnalyticsHost>())
        analytics->SetUserProperty("device_id", rt.device().deviceUniqueIdentifier);
    // Stays false until OnActivated, so a failed dependency check or fetch leaves it false for the
    // run.
    seam.hasCompleteInitFirebase = false;
    if (auto check = Service<hosted::DependencyHost>())
        check->CheckAndFixDependencies([self = engine::Ref<FirebaseServiceController>(this)](hosted::DependencyStatus s) {
            if (self) self->OnDependencyAnswer(s);
        });
    // Opens the splash even if no service ever answers. It races with the dependency and fetch
    // answers, and hasLoadSplash lets only the first of them load the scene.
    StartCoroutine(AutoLoadSplash(SPLASH_FALLBACK_SECONDS));
}

void FirebaseServiceController::OnDestroy() {
    frame::FirebaseServiceController::Get().exists = false;
    if (auto push = Service<hosted::PushHost>()) {
        // Both handlers hold a plain pointer to this object, so they must be removed before it
        // goes; a later message would otherwise call into a destroyed controller.
        push->onTokenReceived.Unsubscribe(tokenSub_);
        push->onMessageReceived.Unsubscribe(messageSub_);
    }
}

void FirebaseServiceController::Update() {
    // The hosted clients answer on the main thread, once a frame, whatever the game's time scale.
    if (auto check = Service<hosted::DependencyHost>()) check->Update();
    if (auto config = Service<hosted::RemoteConfigHost>()) config->Update();
    if (auto push = Service<hosted::PushHost>()) push->Update();
    // The documents are reached only once Connected() is true, so the order of the two conditions
    // matters.
    if (auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>(); cloud.Connected()) cloud.Documents().Update();
}

void FirebaseServiceController::OnDependencyAnswer(hosted::DependencyStatus status) {
    // Without the dependencies there is no push, no fetch and no sign-in, so the splash is opened
    // at once instead of waiting for the fallback.
    if (status != hosted::DependencyStatus::Available) {
        engine::Log::Error(CLS, std::string("Could not resolve all dependencies: ") + hosted::DependencyStatusName(status));
        frame::FirebaseServiceController::Get().hasCompleteInitFirebase = false;
        LoadSplash();
        return;
    }
    if (auto push = Service<hosted::PushHost>()) {
        tokenSub_ = push->onTokenReceived.Subscribe([this](const std::string& t) { OnTokenReceived(t); });
        messageSub_ = push->onMessageReceived.Subscribe([this](const hosted::PushMessage& m) { OnMessageReceived(m); });
    }
    // The coroutine begins with a wait, so the sign-in steps below are done before the fetch
    // starts.
    StartCoroutine(InitFirebase());
    auto& auth = AuthenticationLinks::Get();
    // Until the sign-in is built the game runs without it, as it does without a default instance.
    if (!auth.HasDefaultInstance) return;
    if (!auth.HasDefaultInstance()) {
        engine::Log::Error(CLS, "the hosted authentication has no default instance");
        return;
    }
    firebaseAuth = true;
    if (auth.SubscribeAuthStateChanged) auth.SubscribeAuthStateChanged();
    RestoreAtStartUp();
}

void FirebaseServiceController::RestoreAtStartUp() {
    auto& auth = AuthenticationLinks::Get();
    // A missing link counts as nobody signed in, and the start-up then leaves the stored marks
    // untouched.
    auto user = auth.CurrentUserId ? auth.CurrentUserId() : std::nullopt;
    if (!user) return;
    auto& prefs = engine::Runtime::Current().prefs();
    if (prefs.GetInt(USER_MANUALLY_LOGGED_OUT) == 1) {
        // A log-out of the last run is completed here: the player starts signed out.
        if (auth.SignOut) auth.SignOut();
        firebaseUser.reset();
        isFullyAuthenticated = false;
        // Cleared once the log-out is done, or the next start would sign the player out again.
        prefs.SetInt(USER_MANUALLY_LOGGED_OUT, 0);
        return;
    }
    // The user is kept even when the next check returns; only the stored mark for a full sign-in
    // leads on to the account id and isFullyAuthenticated.
    firebaseUser = user;
    if (prefs.GetInt(FIREBASE_USER_FULLY_AUTHENTICATED) != 1) return;
    GenerateAccountIdIfNeeded();
    isFullyAuthenticated = true;
    if (auth.CheckDeviceIdForSyncButton) auth.CheckDeviceIdForSyncButton();
}

engine::Task FirebaseServiceController::InitFirebase() {
    co_await engine::WaitRealtime{FETCH_DELAY_SECONDS};
    auto& rt = engine::Runtime::Current();
    frame::BuildVersion shipped;
    auto text = rt.assets().Get("build_version");
    // A missing asset, unreadable JSON and an empty version all end here. No fetch means no
    // OnFetchCompleted, so the splash is then left to the timer.
    if (!text || !engine::ReadJson(*text, shipped, CLS) || shipped.version.empty()) {
        engine::Log::Error(CLS, "InitFirebase: the shipped build_version cannot be read; no fetch this run");
        co_return;
    }
    auto config = Service<hosted::RemoteConfigHost>();
    if (!config) co_return;
    // "null" is the answer when nothing is stored, so a first installation differs from the
    // shipped version and takes this branch too.
    if (rt.prefs().GetString(FIREBASE_CACHE, "null") != shipped.version) {
        // The first run of each build starts from empty defaults.
        rt.prefs().SetString(FIREBASE_CACHE, shipped.version);
        bool set = false;
        config->SetDefaults({}, [&set] { set = true; });
        co_await engine::WaitUntil{[&set] { return set; }};
    }
    // Reset before the request, because an answer arriving first would be wiped out and the wait
    // below would never end.
    fetchDone_ = false;
    config->Fetch(0, [self = engine::Ref<FirebaseServiceController>(this)](hosted::FetchStatus s, const std::string& e) {
        if (self) self->OnFetchCompleted(s, e);
    });
    co_await engine::WaitUntil{[this] { return fetchDone_; }};
}

void FirebaseServiceController::OnFetchCompleted(hosted::FetchStatus status, const std::string& error) {
    // Set on failure as well, so InitFirebase always gets past its wait.
    fetchDone_ = true;
    if (status == hosted::FetchStatus::Failure) {
        engine::Log::Error(CLS, "cant fetch remote config: " + error);
    } else if (auto config = Service<hosted::RemoteConfigHost>()) {
        // OnActivated runs whichever value the answer carries. The splash below is requested
        // without waiting for it.
        config->Activate([self = engine::Ref<FirebaseServiceController>(this)](bool) {
            if (self) self->OnActivated();
        });
    }
    LoadSplash();
}

void FirebaseServiceController::OnActivated() {
    auto& seam = frame::FirebaseServiceController::Get();
    const auto ids = GetPlayTestIds();
    // The tester flag is stored before the completion flag, so code that sees completion also sees
    // the right tester state.
    seam.isTester = std::find(ids.begin(), ids.end(), engine::Runtime::Current().device().deviceUniqueIdentifier) != ids.end();
    seam.hasCompleteInitFirebase = true;
    engine::Log::Info(CLS, seam.isTester ? "remote config active; this device is a tester" : "remote config active");
    CheckAndRestoreAuthenticationState();
    sdk::ToviCore::Instance().GetConfig([self = engine::Ref<FirebaseServiceController>(this)](const sdk::ConfigResponse& r) {
        if (self) self->OnSdkConfig(r);
    });
}

void FirebaseServiceController::OnSdkConfig(const sdk::ConfigResponse& response) {
    ToviFacebookInfo::SetFacebookInfo();
    auto& core = sdk::ToviCore::Instance();
    // The environment has to be chosen before Init(). A tester's device gets Development whatever
    // the response says.
    core.SetEnvironment(frame::FirebaseServiceController::Get().isTester ? sdk::Environment::Development
                                                                          : response.environment);
    core.Init();
}

engine::Task FirebaseServiceController::AutoLoadSplash(float delay) {
    co_await engine::WaitRealtime{delay};
    LoadSplash();
}

void FirebaseServiceController::LoadSplash() {
    // Several paths end here; the mark is set before the load, so later calls return without
    // opening the scene again.
    if (hasLoadSplash) return;
    hasLoadSplash = true;
    if (auto* scenes = frame::SceneController::Instance()) scenes->LoadScene(frame::SceneName::SPLASH, false, true);
    else engine::Log::Error(CLS, "no scene controller to open the splash");
}

void FirebaseServiceController::OnTokenReceived(const std::string&) {
    engine::Log::Info(CLS, "OnTokenReceived: a new push token");
    // The token itself is neither logged nor passed on; the call only signals that there is a new
    // one.
    if (auto* tovi = ToviController::Instance()) tovi->SetFCMToken();
}

void FirebaseServiceController::OnMessageReceived(const hosted::PushMessage& message) {
    engine::Log::Info(CLS, "OnMessageReceived: a message from " + message.from);
}

// ---- remote configuration ----

std::vector<std::string> FirebaseServiceController::GetPlayTestIds() const {
    std::vector<std::string> ids;
    auto& seam = frame::FirebaseServiceController::Get();
    const std::string text = seam.remoteValue ? seam.remoteValue("test_ids") : std::string();
    // Texts as short as "null" or "{}" mean no testers and are not reported as errors.
    if (text.size() <= 4) return ids;
    std::string why;
    const auto doc = engine::TryParseBoundedJson(text, &why);
    const auto list = doc.is_object() ? doc.find("ids") : doc.end();
    // {"ids": 5} and [1, 2] are logged as errors, while an object without ids, such as {"other":
    // 1}, passes and gives an empty list below. find() is used on an object only, hence the test
    // above.
    if (!doc.is_object() || (list != doc.end() && !list->is_array())) {
        engine::Log::Error(CLS, "GetPlayTestIds: test_ids is not {\"ids\": [...]}" + (why.empty() ? "" : ": " + why));
        return ids;
    }
    if (list == doc.end()) return ids;
    for (const auto& id : *list) {
        if (!id.is_string()) {
            engine::Log::Error(CLS, "GetPlayTestIds: test_ids holds a tester id that is not a text");
            // One bad entry discards the whole list: {"ids": ["a", 5]} gives no testers, not just
            // "a".
            return {};
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

}  // namespace isle::cloud
