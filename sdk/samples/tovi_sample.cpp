/*
 * Tries out the SDK's client calls and logs what comes back: notifications, analytics, progress
 * and timeline events, a stopwatch and the app info's JSON form. Awake subscribes to the SDK's
 * events, Start binds the keys, and a successful login sets off a fixed round of calls. Most
 * answers arrive in callbacks that just log. Those for finished events also call back into the
 * component to claim the rewards.
 */
#include "engine/bounded_json.h"
#include "sdk/samples/tovi_sample.h"

#include <exception>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/tovi_ad_tracking.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/analytics/tovi_duration.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/clients/tovi_notification_data.h"
#include "sdk/clients/tovi_ranking_events.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/core/tovi_core.h"
#include "sdk/core/tovi_settings.h"
#include "sdk/samples/sample_keys.h"

namespace isle::sdk::samples {
namespace {
constexpr const char* CLS = "ToviSample";
constexpr const char* GROUP = "A";
constexpr const char* USER_TYPE = "2";

void Info(const std::string& line) { engine::Log::Info(CLS, line); }
// Builds an error handler that keeps its own copy of the call's name, since the handler may run
// long after this function has returned. LogError("ClaimReward") given code 404 and "gone" logs
// "ClaimReward error 404: gone".
auto LogError(const std::string& what) {
    return [what](int64_t code, const std::string& error) { Info(what + " error " + std::to_string(code) + ": " + error); };
}
}  // namespace

// The login handler uses `this`, so its subscription is kept in a member instead of being left to
// itself. The other two handlers only log and capture nothing.
void ToviSample::Awake() {
    onLogin_ = {ToviBehaviour::OnLoginSuccess(), [this] { OnLoginSuccess(); }};
    onApiError_ = {ToviBehaviour::OnApiError(), [](std::string, int64_t, std::string error) { Info(error); }};
    onMaintain_ = {ToviBehaviour::OnMaintain(), [](std::string message) { Info("Main tain: " + message); }};
    Info("Platform: " + engine::Runtime::Current().device().platform);
}

void ToviSample::Start() {
    if (auto settings = ToviSettings::LoadSettings()) {
        // A unit missing from the settings gives an empty string, so its line is still logged,
        // with nothing after the label.
        auto unit = [&](const char* name) {
            auto u = settings->GetMAXAdUnit(name);
            return u ? u->adUnitId : std::string();
        };
        Info("maxBannerUnit: " + unit("banner1"));
        Info("maxBannerUnit2: " + unit("banner2"));
    }
    auto& keys = SampleKeys::Current();
    keys.Bind(*this, "SendEvent", [this] { SendEvent(); });
    keys.Bind(*this, "Escape", [this] { SendProgressScore(); });
    keys.Bind(*this, "Backspace", [this] { ReadEvents(); });
    keys.Bind(*this, "Return", [this] { ClaimFinishedEvents(); });
    // ToviDurationSample binds S and E too. SampleKeys runs every live binding of a key, so with
    // both samples alive one press reaches both.
    keys.Bind(*this, "S", [this] { StartWatch(); });
    keys.Bind(*this, "E", [this] { StopWatch(); });
    // Runs on its own from here, and neither the keys nor the login wait for it.
    StartCoroutine(IEDelay());
    CheckSerializer();
}

void ToviSample::OnLoginSuccess() {
    auto& core = ToviCore::Instance();
    Info("Login Success: " + core.GetLoginInfo().deviceId);
    if (auto installed = core.GetInstallDate()) Info("installDate: " + std::to_string(installed->ticks));
    RunSampleCalls();
}

// Called from the login handler, so these calls are repeated if the login event is raised again.
// The requests are issued one after another without waiting for answers, and their log lines may
// come in another order.
void ToviSample::RunSampleCalls() {
    ToviNotificationData::ClaimNotificationData(
        "notification_1", [](std::optional<NotificationDataItem>) { Info("Claimed one notification"); },
        LogError("ClaimNotificationData"));
    ToviNotificationData::ClaimNotificationDatas(
        {"notification_1", "notification_2", "notification_3"},
        [](ToviNotificationData::Items items) {
            // The answer may hold no list at all, which is logged as 0, the same as an empty list.
            Info("Claimed notifications: " + std::to_string(items ? items->size() : 0));
        },
        LogError("ClaimNotificationDatas"));
    // Each level reports its start before its win, which makes four reports in all.
    for (const char* level : {"1_1_1", "1_2_1"}) {
        ToviAnalytics::LevelLog(level, LevelTrackingStatus::start, GROUP, USER_TYPE, "");
        ToviAnalytics::LevelLog(level, LevelTrackingStatus::win, GROUP, USER_TYPE, "");
    }
}

// Sends one report for each pair of currency and flow, then an ad impression and three ad actions.
// It takes no callbacks, so the last log line says that the calls were made, not that anything was
// delivered.
void ToviSample::SendEvent() {
    const char* currencies[] = {"gem", "energy", "coin"};
    int level = 1;
    for (const char* currency : currencies)
        for (FlowType flow : {FlowType::spend, FlowType::earn}) {
            // The level number rises with every report: gem spend gets "1_1_1", gem earn "1_2_1",
            // and so on up to coin earn with "1_6_1".
            std::string target = "1_" + std::to_string(level++) + "_1";
            ToviAnalytics::ResourceLog(target, flow, currency, "map_1", "", 10, GROUP, USER_TYPE, "");
        }
    ToviAnalytics::AdImpressionLog("1_1_1", AdPlatform::Applovin, "sample_network", AdType::videoReward, 0.01, GROUP,
                                   USER_TYPE, "");
    for (AdActionType step : {AdActionType::show, AdActionType::click, AdActionType::view})
        ToviAnalytics::AdsLog("1_1_1", AdType::videoReward, "pearl_gem", GROUP, USER_TYPE, step, "");
    Info("Events sent");
}

// The score goes up by one per press whatever becomes of the update, so each press sends a value
// one higher than the last.
void ToviSample::SendProgressScore() {
    ToviEventProgress::UpdateScore(PROGRESS_EVENT, score);
    ++score;
}

// Makes two separate requests, and an error in one does not stop the other. The timeline answer
// leads to a further request for each active event.
void ToviSample::ReadEvents() {
    ToviEventProgress::GetEventData(
        TRIGGER_POINT, [](ToviEventProgress::EventData e) { Info("Progress event: " + e.id + " " + e.eventName); },
        LogError("GetEventData"));
    ToviEventTimeline::GetActiveEventsData(
        RATING_POINT,
        [](std::vector<ToviEventTimeline::EventData> events) {
            for (const auto& e : events) {
                Info("Timeline event: " + e.id);
                // Reading the leaderboard also writes a score, so pressing this key changes data.
                // The id is copied into the callback because the event list may be gone when the
                // board arrives, and it marks each line, as several boards can come in mixed.
                ToviEventTimeline::UpdateScoreAndGetLeaderBoard(
                    e.id, TIMELINE_SCORE,
                    [id = e.id](std::vector<RankingUserData> board) {
                        for (const auto& u : board) Info(id + ": " + u.userName + " - " + std::to_string(u.score));
                    },
                    LogError("UpdateScoreAndGetLeaderBoard"));
            }
        },
        LogError("GetActiveEventsData"));
}

void ToviSample::ClaimFinishedEvents() {
    // The answers may come after this component is destroyed. With a Ref instead of `this`, the
    // finished events are then still logged but no longer claimed.
    engine::Ref<ToviSample> self(this);
    // Makes the handler for either list; the flag picks both the log label and the service that
    // Claim will call.
    auto claimAll = [self](bool timeline) {
        return [self, timeline](std::vector<RankingEventFinishedData> events) {
            for (const auto& e : events) {
                Info(std::string(timeline ? "Finished timeline event: " : "Finished progress event: ") + e.id);
                if (auto* s = self.get()) s->Claim(e.id, timeline);
            }
        };
    };
    ToviEventProgress::GetFinishEvents(claimAll(false), LogError("GetFinishEvents"));
    ToviEventTimeline::GetFinishEvents(claimAll(true), LogError("GetFinishEvents"));
}

// Claims the reward at once and again later, so every finished event leads to two claims. The flag
// has to match the list the id came from.
void ToviSample::Claim(const std::string& eventId, bool timeline) {
    auto done = [eventId] { Info("Claimed " + eventId); };
    if (timeline) ToviEventTimeline::ClaimReward(eventId, done, LogError("ClaimReward"));
    else ToviEventProgress::ClaimReward(eventId, done, LogError("ClaimReward"));
    // Starts whether or not the first claim succeeds. ClaimAgain takes the id by value because it
    // goes on after this call has returned and the referenced string may be gone.
    StartCoroutine(ClaimAgain(eventId, timeline));
}

// A second claim shows what the server answers for a reward already taken.
engine::Task ToviSample::ClaimAgain(std::string eventId, bool timeline) {
    // Three seconds of real time, counted from the first request and not from its answer.
    co_await engine::WaitRealtime{3};
    auto done = [eventId] { Info("Claimed again " + eventId); };
    if (timeline) ToviEventTimeline::ClaimReward(eventId, done, LogError("ClaimReward"));
    else ToviEventProgress::ClaimReward(eventId, done, LogError("ClaimReward"));
}

// Starts and stops share the one name WATCH, which is how StopWatch finds the watch begun here.
void ToviSample::StartWatch() { DurationWatcher::StartWatch(WATCH); }

void ToviSample::StopWatch() { Info("Duration: " + std::to_string(DurationWatcher::StopWatch(WATCH))); }

// Sets the property one real second after Start, without checking whether the login has been made.
engine::Task ToviSample::IEDelay() {
    co_await engine::WaitRealtime{1};
    ToviUser::SetUserProperties(PropertyMap{{"receiveData", ""}});
}

// Sends an AppInfo through JSON and back, and logs whether it survived. An exception is caught and
// logged here, because this is called from Start and would otherwise escape from it.
void ToviSample::CheckSerializer() {
    try {
        AppInfo info;
        info.SetAdjustInfo(AdjustInfo("adjust_token", "sandbox", "0.0.0"));
        info.facebookInfo = FacebookInfo("facebook_app", "facebook_token");
        nlohmann::ordered_json j;
        to_json(j, info);
        AppInfo back;
        // The object is written out as text and parsed again rather than handed over directly, so
        // the text form is tested as well.
        from_json(engine::ParseJsonText<nlohmann::ordered_json>(j.dump()), back);
        // Each part is tested for presence before it is read, since reading a lost one would be
        // undefined. Only one field of each part is compared, so "success" says nothing about the
        // others.
        bool same = back.adjustInfo && back.adjustInfo->appTokenKey == "adjust_token" && back.facebookInfo &&
                    back.facebookInfo->clientToken == "facebook_token";
        Info(same ? "Parser success" : "Parser fail");
    } catch (const std::exception& e) {
        Info(std::string("Parser fail exception: ") + e.what());
    }
}

}  // namespace isle::sdk::samples
