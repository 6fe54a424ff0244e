// The analytics loggers.
#include "sdk/analytics/tovi_analytics.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cmath>
#include <iterator>
#include <map>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/tovi_duration.h"
#include "sdk/analytics/tovi_play_time.h"
#include "sdk/core/date_time.h"
#include "sdk/core/domain_helper.h"

namespace isle::sdk {
namespace {

// Turns typed logging calls into named events and puts them on the queue of the calling thread's
// runtime. Loggers with fixed parameters pass a list of Field to LogMoved, while caller-named
// parameters go through LogParameters; both meet in QueueEvent, which adds the version and time.
// Queue, hooks and sender context live in AnalyticsStatics, made on first use for each runtime.
// The measured forms start or read a timer first and then call the form that takes a duration.
// SessionTimeLog differs: it sends a web request through the live core and queues nothing.
constexpr const char* CLS = "ToviAnalytics";

// Writes an enum value as its number, so AdActionType::view gives "3". What is sent then depends
// on the enumerator's value, and renumbering an enum changes the data.
template <class E>
std::string Digits(E v) {
    return std::to_string(static_cast<int32_t>(v));
}

// Takes the runtime's clock where there is one, so a replaced clock also governs event times, and
// the system clock on a thread without a runtime.
int64_t DeviceUtcTicks() {
    auto* rt = engine::Runtime::TryCurrent();
    const int64_t ms = rt ? rt->clock().NowMs() : engine::SystemClock().NowMs();
    return DateTime::FromUnixMilliseconds(ms).ticks;
}

}  // namespace

// The switch has no default, which lets the compiler warn when an enumerator is added without a
// text. The texts are separate literals, so renaming an enumerator does not change what is sent.
std::string ToString(LevelTrackingStatus v) {
    switch (v) {
        case LevelTrackingStatus::start: return "start";
        case LevelTrackingStatus::win: return "win";
        case LevelTrackingStatus::lose: return "lose";
        case LevelTrackingStatus::quit: return "quit";
    }
    return Digits(v);
}

std::string ToString(TaskQuestStatus v) {
    switch (v) {
        case TaskQuestStatus::start: return "start";
        case TaskQuestStatus::candone: return "candone";
        case TaskQuestStatus::done: return "done";
    }
    return Digits(v);
}

// AdImpressionLog sends these names, whereas AdsLog sends the same enum as digits.
std::string ToString(AdType v) {
    switch (v) {
        case AdType::interstitial: return "interstitial";
        case AdType::videoReward: return "videoReward";
        case AdType::banner: return "banner";
        case AdType::interstitialReward: return "interstitialReward";
        case AdType::native: return "native";
        case AdType::appOpenAd: return "appOpenAd";
        case AdType::collapsibleBanner: return "collapsibleBanner";
        case AdType::MREC: return "MREC";
        case AdType::offerWall: return "offerWall";
        case AdType::banner300x250: return "banner300x250";
    }
    return Digits(v);
}

std::string ToString(AdPlatform v) {
    switch (v) {
        case AdPlatform::Ironsource: return "Ironsource";
        case AdPlatform::Applovin: return "Applovin";
        case AdPlatform::GoogleMobileAds: return "GoogleMobileAds";
    }
    return Digits(v);
}

// ---- statics ------------------------------------------------------------------------------------------

namespace {

// Takes the statics as an argument so that a caller already holding them, such as LevelLog, avoids
// a second look-up.
AnalyticsStatics& AnalyticsOf(ToviStatics& statics) {
    if (!statics.analytics) statics.analytics = std::make_shared<AnalyticsStatics>();
    return *statics.analytics;
}

}  // namespace

AnalyticsStatics& AnalyticsStatics::Current() { return AnalyticsOf(ToviStatics::Current()); }

// The first call opens the queue on its journal under the runtime's data folder; later calls
// return the same object. It relies on Runtime::Current(), so it has to run on a thread that
// belongs to a runtime.
const std::shared_ptr<EventQueue>& AnalyticsStatics::Queue() {
    if (!requestQueue) {
        auto& rt = engine::Runtime::Current();
        requestQueue = std::make_shared<EventQueue>(rt.files().root() / JOURNAL_FILE);
        if (requestQueue->restoredCount() > 0) {
            engine::Log::Info("EventQueue", "restored " + std::to_string(requestQueue->restoredCount()) +
                                                " unsent events from the journal");
        }
    }
    return requestQueue;
}

// Identity is judged by the shared state: the context is kept as long as the core still has the
// same one and is rebuilt otherwise. The queue is not rebuilt with it, so events waiting there
// survive a change of core.
AnalyticsContext& AnalyticsStatics::Context(ToviBehaviour& core) {
    // A pass works for the live core: a decoy's context (no token, no folder) is never reused.
    if (!context || context->shared != core.GetSharedState()) {
        auto& rt = engine::Runtime::Current();
        auto& statics = ToviStatics::Current();
        auto ctx = std::make_shared<AnalyticsContext>();
        ctx->shared = core.GetSharedState();
        ctx->queue = Queue();
        // These are addresses of members of the statics, so the context may be used only while
        // those statics exist.
        ctx->constants = &statics.constants;
        ctx->roots = &statics.roots;
        ctx->spill = &statics.spill;
        ctx->applicationFolder = core.GetApplicationFolder();
        ctx->webPlatform = Utils::IsWebPlatform(rt.device());
        // Assigned last, so an exception while the fields are filled leaves the former context in
        // place instead of a half-filled one.
        context = std::move(ctx);
    }
    core.GetInstallChannel();  // the stored channel reaches the shared state before a page is made
    return *context;
}

namespace {

// The statics passed in must be those of the thread's current runtime, because Queue() looks up
// the data folder through Runtime::Current() when it makes the queue.
void QueueIn(ToviStatics& statics, EventItem eventItem) {
    if (!statics.analytics) statics.analytics = std::make_shared<AnalyticsStatics>();
    statics.analytics->Queue()->Enqueue(std::move(eventItem));
}

}  // namespace

// Queues a finished event as it is: the version and time are added in QueueEvent, so an event
// handed in here must already carry them if it needs them.
void AddLogRequestToQueue(EventItem eventItem) {
    if (auto* statics = ToviStatics::TryCurrent()) {
        QueueIn(*statics, std::move(eventItem));
        return;
    }
    // Each runtime keeps its own queue; a thread outside every runtime cannot tell which one is meant.
    engine::Log::Error(CLS, "no runtime on this thread; event not queued: " + eventItem.eventName);
}

// ---- loggers ------------------------------------------------------------------------------------------

std::string ToviAnalytics::GetToviSDKVersion() { return TOVI_SDK_VERSION; }

namespace {

// The event of `eventName`: its SDK version, the `count` parameters that `add` appends, and its time.
// `add` returns true when the names it appended are the SDK's own, unique and neither "sdkVersion" nor
// "utcTime", so the time needs no looking for among them.
// `statics` is the current runtime's, none when there is no runtime.
template <class Add>
void QueueEvent(ToviStatics* statics, std::string eventName, size_t count, Add add) {
    // Both refusals come before the name is moved into the item, since the messages and the checks
    // still read it.
    if (Utils::IsBlank(eventName)) {
        engine::Log::Error(CLS, "eventName is null or empty!!");
        return;
    }
    if (!statics) {
        engine::Log::Error(CLS, "no runtime on this thread; event not queued: " + eventName);
        return;
    }
    EventItem item(std::move(eventName));
    // The two extra places are for "sdkVersion" and "utcTime", so a list of distinct parameters is
    // added without the vector growing.
    item.parameters.reserve(count + 2);
    item.parameters.emplace_back("sdkVersion", TOVI_SDK_VERSION);
    // The caller's parameters go in between version and time. The result decides below whether the
    // time can simply be appended or must go through AddParameter, because the caller may have
    // used the name "utcTime" as well.
    const bool distinct = add(item);
    ToviBehaviour* core = statics->instance.get();
    // With a live core the event carries server time; before there is one it falls back to the
    // device clock.
    const int64_t ticks = core ? core->GetServerUtcTime().ticks : DeviceUtcTicks();
    if (distinct) item.parameters.emplace_back("utcTime", ticks);
    else item.AddParameter(Parameter("utcTime", ticks));
    QueueIn(*statics, std::move(item));
}

// The caller's parameters in [first, last), moved from when the iterators move; a repeated name keeps
// its last value.
template <class It>
void LogParameters(std::string eventName, It first, It last) {
    QueueEvent(ToviStatics::TryCurrent(), std::move(eventName), static_cast<size_t>(std::distance(first, last)),
               [&](EventItem& item) {
        for (; first != last; ++first) {
            // decltype(auto) keeps the kind of reference the iterator yields: an rvalue from move
            // iterators, a const reference from an initializer list. The forward below then moves
            // in the first case and copies in the second.
            decltype(auto) p = *first;
            // A parameter without a name is dropped with an error line, but the event is still
            // sent with the others.
            if (p.name.empty()) {
                engine::Log::Error(CLS, "Parameter name is null or empty!!");
                continue;
            }
            item.AddParameter(Parameter(std::forward<decltype(p)>(p)));
        }
        // Names from a caller may repeat or equal "utcTime", so they are never reported as
        // distinct.
        return false;
    });
}

// A parameter of the loggers' own lists, read where the call holds it: the event makes the only copy.
struct Field {
    std::string_view name;  // a literal's length is known where the list is written
    std::string_view text;
    // Long enough for both number forms: a 64-bit integer needs at most 20 characters and the
    // shortest form of a double at most 24. That is why the result of to_chars is used without
    // testing its error code.
    char digits[32];

    // Only a view is kept, so the string must outlive the LogMoved call. A temporary such as
    // ToString(levelStatus) in the braced list does, as it lives until the end of the full
    // expression.
    Field(std::string_view n, const std::string& v) : name(n), text(v) {}
    // Scoped enums are not integral and match none of the constructors, so loggers have to choose
    // between ToString and Digits for them.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Field(std::string_view n, T v) : name(n) {
        text = {digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(v)).ptr - digits)};
    }
    // to_chars writes the shortest text that reads back as the same double and ignores the locale,
    // so 0.25 is "0.25" even where the decimal sign is a comma.
    Field(std::string_view n, double v) : name(n) {
        text = {digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits)};
    }
    Field(const Field&) = delete;  // `text` may point into `digits`
};

// N comes from the braced list at the call, and the fields are built in place in that array, which
// is needed because they cannot be copied.
template <size_t N>
void LogMoved(ToviStatics* statics, const char* eventName, const Field (&fields)[N]) {
    static_assert(N > 0);
    QueueEvent(statics, eventName, N, [&](EventItem& item) {
        for (const Field& f : fields) {
            Parameter& p = item.parameters.emplace_back();
            p.name.append(f.name);
            p.value.append(f.text);
        }
        // Promises QueueEvent that the names are distinct. A field added to a logger's list must
        // therefore have a name not yet in that list and other than "sdkVersion" and "utcTime";
        // nothing checks this, and a repeated name would go out twice.
        return true;
    });
}

// For loggers that have not looked up the statics themselves. On a thread without a runtime the
// pointer is null, and QueueEvent reports the event as not queued.
template <size_t N>
void LogMoved(const char* eventName, const Field (&fields)[N]) {
    LogMoved(ToviStatics::TryCurrent(), eventName, fields);
}

}  // namespace

// The vector is this call's own copy, so its strings can be moved into the event.
void ToviAnalytics::LogEvent(const std::string& eventName, std::vector<Parameter> parameters) {
    LogParameters(eventName, std::make_move_iterator(parameters.begin()), std::make_move_iterator(parameters.end()));
}

// The elements of an initializer list are const, so this form has to copy them.
void ToviAnalytics::LogEvent(const std::string& eventName, std::initializer_list<Parameter> parameters) {
    LogParameters(eventName, parameters.begin(), parameters.end());
}

void ToviAnalytics::LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus, int duration,
                             const std::string& group, const std::string& userType, const std::string& subGroup) {
    // One look-up of the runtime's statics for the hook and the event: levels are logged often.
    auto& statics = ToviStatics::Current();
    // Subscribers run here on the calling thread, before the event is queued. Invoke catches
    // nothing, so an exception from a handler leaves this method and the event is not queued.
    auto& hook = AnalyticsOf(statics).OnMainLevelLog;
    if (hook.HasSubscribers()) hook.Invoke(currentLevel, levelStatus);
    LogMoved(&statics, "level_log", {{"currentLevel", currentLevel},
                           {"levelStatus", ToString(levelStatus)},
                           {"duration", duration},
                           {"group", group},
                           {"subGroup", subGroup},
                           {"userType", userType}});
}

// A start begins the timer and logs a duration of 0; win, lose and quit all end it and log what
// EndLevel returns. The status therefore decides which timer call is made, and a level should be
// logged with the same name at both ends.
void ToviAnalytics::LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus, const std::string& group,
                             const std::string& userType, const std::string& subGroup) {
    int duration = 0;
    if (levelStatus == LevelTrackingStatus::start) {
        ToviLevelDuration::StartLevel(currentLevel);
    } else {
        duration = ToviLevelDuration::EndLevel(currentLevel);
    }
    LevelLog(currentLevel, levelStatus, duration, group, userType, subGroup);
}

// Takes userType before subGroup, as LevelLog does, although the event lists subGroup first. Both
// are strings, so the compiler does not notice when they are swapped.
void ToviAnalytics::LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                        LevelTrackingStatus levelStatus, int duration, const std::string& group,
                                        const std::string& userType, const std::string& subGroup,
                                        const std::string& mainLevel) {
    auto& hook = OnMiniGameLevelLog();
    if (hook.HasSubscribers()) hook.Invoke(miniGameName, levelName, levelStatus);
    LogMoved("level_log_for_mini_game", {{"gameName", miniGameName},
                                         {"mainLevel", mainLevel},
                                         {"levelName", levelName},
                                         {"levelStatus", ToString(levelStatus)},
                                         {"duration", duration},
                                         {"group", group},
                                         {"subGroup", subGroup},
                                         {"userType", userType}});
}

// The timer is keyed by game and level together, so level "1" of two mini games is measured
// separately. mainLevel is only passed on and plays no part in the timing.
void ToviAnalytics::LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                        LevelTrackingStatus levelStatus, const std::string& group,
                                        const std::string& userType, const std::string& subGroup,
                                        const std::string& mainLevel) {
    int duration = 0;
    if (levelStatus == LevelTrackingStatus::start) {
        ToviLevelMiniGameDuration::StartLevel(miniGameName, levelName);
    } else {
        duration = ToviLevelMiniGameDuration::EndLevel(miniGameName, levelName);
    }
    LevelLogForMiniGame(miniGameName, levelName, levelStatus, duration, group, userType, subGroup, mainLevel);
}

void ToviAnalytics::TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                                 TaskQuestStatus status, int duration, const std::string& group,
                                 const std::string& userType, const std::string& subGroup) {
    if (Utils::IsBlank(taskName)) {
        engine::Log::Error(CLS, "taskName is null or empty!!");
        return;
    }
    LogMoved("task_quest_log", {{"targetLevel", targetLevel},
                                {"taskName", taskName},
                                {"taskPriority", taskPriority},
                                {"status", ToString(status)},
                                {"duration", duration},
                                {"group", group},
                                {"subGroup", subGroup},
                                {"userType", userType}});
}

void ToviAnalytics::TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                                 TaskQuestStatus status, const std::string& group, const std::string& userType,
                                 const std::string& subGroup) {
    // The other overload makes the same test, but only after the timers have been touched. Testing
    // here as well keeps a blank name out of the duration store.
    if (Utils::IsBlank(taskName)) {
        engine::Log::Error(CLS, "taskName is null or empty!!");
        return;
    }
    int duration = 0;
    if (status == TaskQuestStatus::start) {
        ToviTaskQuestDuration::StartTask(taskName);
    } else if (status == TaskQuestStatus::candone) {
        // This status reads the time so far without calling EndTask, so a later done can still end
        // the same timer. A task may thus log 0 at start, an interim time at candone and the final
        // one at done.
        duration = ToviTaskQuestDuration::GetTaskDuration(taskName);
    } else {
        duration = ToviTaskQuestDuration::EndTask(taskName);
    }
    TaskQuestLog(targetLevel, taskName, taskPriority, status, duration, group, userType, subGroup);
}

// The enum overloads below end up here, so the hook fires once for each call whichever form is
// used. It receives the level and the ad type as text, not the value.
void ToviAnalytics::AdImpressionLog(const std::string& targetLevel, const std::string& adPlatform,
                                    const std::string& adSource, const std::string& adType, double value,
                                    const std::string& group, const std::string& userType,
                                    const std::string& subGroup) {
    auto& hook = OnAdimpressionLog();
    if (hook.HasSubscribers()) hook.Invoke(targetLevel, adType);
    LogMoved("ad_impression_log", {{"targetLevel", targetLevel},
                                   {"adPlatform", adPlatform},
                                   {"adSource", adSource},
                                   {"adType", adType},
                                   {"value", value},
                                   {"group", group},
                                   {"subGroup", subGroup},
                                   {"userType", userType}});
}

void ToviAnalytics::AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform, const std::string& adSource,
                                    const std::string& adType, double value, const std::string& group,
                                    const std::string& userType, const std::string& subGroup) {
    AdImpressionLog(targetLevel, ToString(adPlatform), adSource, adType, value, group, userType, subGroup);
}

// Both enums are turned into names, so this form gives the same event as passing those names as
// text: AdPlatform::Applovin arrives as "Applovin".
void ToviAnalytics::AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform, const std::string& adSource,
                                    AdType adType, double value, const std::string& group, const std::string& userType,
                                    const std::string& subGroup) {
    AdImpressionLog(targetLevel, ToString(adPlatform), adSource, ToString(adType), value, group, userType, subGroup);
}

// Type and action go out as numbers here, not as names: AdActionType::end is sent as "4".
void ToviAnalytics::AdsLog(const std::string& targetLevel, AdType adType, const std::string& adWhere,
                           const std::string& group, const std::string& userType, AdActionType actionType,
                           const std::string& subGroup) {
    LogMoved("ads_log", {{"targetLevel", targetLevel},
                         {"adType", Digits(adType)},
                         {"adWhere", adWhere},
                         {"group", group},
                         {"subGroup", subGroup},
                         {"userType", userType},
                         {"actionType", Digits(actionType)}});
}

// The direction is sent as a number, "1" for earn and "2" for spend, next to the amount, whose
// sign is left as the caller gave it.
void ToviAnalytics::ResourceLog(const std::string& targetLevel, FlowType flowType, const std::string& currency,
                                const std::string& source, const std::string& sourceDetail, int64_t amount,
                                const std::string& group, const std::string& userType, const std::string& subGroup) {
    LogMoved("resource_log", {{"targetLevel", targetLevel},
                              {"flowType", Digits(flowType)},
                              {"currency", currency},
                              {"source", source},
                              {"sourceDetail", sourceDetail},
                              {"amount", amount},
                              {"group", group},
                              {"subGroup", subGroup},
                              {"userType", userType}});
}

// Here subGroup comes before userType, the reverse of the level, task, ad and resource loggers.
// Check the order when copying a call from one of those.
void ToviAnalytics::FunnelLog(const std::string& funnelName, int priority, const std::string& actionName,
                              const std::string& group, const std::string& subGroup, const std::string& userType) {
    LogMoved("funnel_log", {{"funnelName", funnelName},
                            {"actionName", actionName},
                            {"priority", priority},
                            {"group", group},
                            {"subGroup", subGroup},
                            {"userType", userType}});
}

void ToviAnalytics::CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType,
                               const std::string& group, const std::string& subGroup, const std::string& userType,
                               const std::string& mainLevel) {
    // Adds up counters of the same name in order of first appearance: coin 5, gem 1, coin 3 become
    // coin 8 and gem 1. A vector with a linear search keeps that order, which a sorted map would
    // not.
    std::vector<std::pair<std::string, int64_t>> sums;
    for (const auto& c : counters) {
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == c.paramterName; });
        if (it == sums.end()) {
            sums.emplace_back(c.paramterName, c.value);
        } else {
            it->second += c.value;
        }
    }
    std::vector<Parameter> params{{"counterType", counterType},
                                  {"group", group},
                                  {"subGroup", subGroup},
                                  {"userType", userType},
                                  {"mainLevel", mainLevel}};
    // Counter names come from the caller and may match a fixed field such as "group". The event
    // therefore goes through LogEvent, which handles repeated names and drops empty ones, and not
    // through LogMoved. With no counters the event still goes out with its five fixed fields.
    for (const auto& [name, sum] : sums) params.emplace_back(name, sum);
    LogEvent("counter_log", std::move(params));
}

void ToviAnalytics::NotificationLocalClickLog(const std::string& channelId, const std::string& notificationId,
                                              const std::string& data, const std::string& title,
                                              std::optional<int64_t> deliverTimeUtcMs) {
    // The delivery time is converted from milliseconds to ticks, the unit of clickTime, so the two
    // can be subtracted. Without a delivery time the field is sent as empty text.
    const std::string pushTime =
        deliverTimeUtcMs ? std::to_string(DateTime::FromUnixMilliseconds(*deliverTimeUtcMs).ticks) : std::string();
    // clickTime is taken from the device clock, whereas the event's own utcTime is server time
    // when a core is live, so the two can differ.
    LogMoved("notification_local_click", {{"channelId", channelId},
                                          {"notificationId", notificationId},
                                          {"data", data},
                                          {"title", title},
                                          {"pushTime", pushTime},
                                          {"clickTime", DeviceUtcTicks()}});
}

// Only emptiness is tested: a label of spaces passes, and the content is sent as plain text
// without being parsed.
void ToviAnalytics::LogUserData(const std::string& label, const std::string& jsonContent) {
    if (label.empty()) {
        engine::Log::Error(CLS, "the label is Null or Empty");
        return;
    }
    if (jsonContent.empty()) {
        engine::Log::Error(CLS, "the jsonContent is Null or Empty");
        return;
    }
    LogMoved("user_data_log", {{"label", label}, {"content", jsonContent}});
}

void ToviAnalytics::TimePlayRealTimeLog(float timePlay) {
    // NaN and infinity must be stopped before the cast below, as converting them to int is
    // undefined.
    if (!std::isfinite(timePlay)) return;
    const double whole = std::trunc(static_cast<double>(timePlay));
    // Fractions are cut off first, so 59.9 logs 59 and 0.9 logs nothing. The upper limit of
    // 2,000,000,000 lies below the largest 32-bit int, 2,147,483,647, which keeps the cast in
    // range.
    if (whole <= 0 || whole > 2e9) return;
    const int seconds = static_cast<int>(whole);
    engine::Log::Info(CLS, "TimePlayRealTimeLog: " + std::to_string(seconds));
    LogMoved("time_play_realtime_log", {{"duration", seconds}});
}

// Returns the address with its {0} and {1} placeholders still in place. SessionTimeLog does not
// fill in this template but spells out the same path itself, so a change to the path has to be
// made in both.
std::string ToviAnalytics::LogSessionTimeUrl() {
    return DomainHelper::Current().domainSessionTime() + SESSION_TIME_PATH;
}

// Does nothing without a positive duration or a live core, as the core runs the request. For 90
// seconds in a new user's first session the query ends in "duration=90&isFirstSessionTime=True".
void ToviAnalytics::SessionTimeLog(bool isNewUser) {
    const int d = ToviSessionTime::GetDuration();
    if (d <= 0) return;
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // Asked before the condition below, so the call is made for returning users too, though not
    // when one of the early returns has been taken.
    const bool first = ToviSessionTime::IsFirstSessionTime();
    std::string url = DomainHelper::Current().domainSessionTime() + "/api/analytic/log/sessiontime?duration=" +
                      std::to_string(d) + "&isFirstSessionTime=" + (isNewUser && first ? "True" : "False");
    // Catches what is thrown while the request is built and started, so a failure there costs only
    // a warning and does not reach the game.
    try {
        core->StartCoroutine(core->SendRequest<std::string>(RequestInfo(url, "GET"), {}, {}, true));
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, std::string("session time not sent: ") + e.what());
    }
}

}  // namespace isle::sdk
