// ToviAnalytics: the game's entry point for analytics. Every logger builds one EventItem, adds the
// common parameters ("sdkVersion" first, "utcTime" after the caller's) and queues it; the background
// sender posts it later. The measured forms time levels and tasks with the duration stores.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/event_background_service.h"
#include "sdk/analytics/event_item.h"
#include "sdk/analytics/event_queue.h"
#include "sdk/core/utils.h"

namespace isle::sdk {

enum class LevelTrackingStatus : int32_t { start = 0, win = 1, lose = 2, quit = 3 };
enum class TaskQuestStatus : int32_t { start = 0, candone = 1, done = 2 };
enum class AdActionType : int32_t { start = 0, show = 1, click = 2, end = 4, view = 3 };
enum class FlowType : int32_t { earn = 1, spend = 2 };
enum class AdPlatform : int32_t { Ironsource = 1, Applovin = 2, GoogleMobileAds = 3 };

// Member names; a value outside the enumeration is written as its digits.
std::string ToString(LevelTrackingStatus v);
std::string ToString(TaskQuestStatus v);
std::string ToString(AdType v);
std::string ToString(AdPlatform v);

// A hook whose subscribers may come and go from any thread (copy-on-write list swapped atomically).
template <class... Args>
class AnalyticsHook {
public:
    using Handler = std::function<void(Args...)>;
    uint64_t Subscribe(Handler h) {
        const uint64_t token = next_.fetch_add(1) + 1;
        Update([&](List& l) { l.emplace_back(token, std::move(h)); });
        return token;
    }
    void Unsubscribe(uint64_t token) {
        Update([&](List& l) { std::erase_if(l, [&](const auto& e) { return e.first == token; }); });
    }
    bool HasSubscribers() const {
        auto l = list_.load();
        return l && !l->empty();
    }
    void Invoke(Args... args) const {
        auto l = list_.load();
        if (!l) return;
        for (const auto& [token, h] : *l) h(args...);
    }

private:
    using List = std::vector<std::pair<uint64_t, Handler>>;
    template <class F>
    void Update(F&& change) {
        auto current = list_.load();
        while (true) {
            auto next = std::make_shared<const List>([&] {
                List copy = current ? *current : List{};
                change(copy);
                return copy;
            }());
            if (list_.compare_exchange_weak(current, next)) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<uint64_t> next_{0};
};

// The analytics' part of the SDK's per-runtime state (ToviStatics::analytics): the queue (made on first
// use, with its journal in the data folder), the pass context of the live core and the hooks.
struct AnalyticsStatics {
    static constexpr const char* JOURNAL_FILE = "EventQueue.journal";

    std::shared_ptr<EventQueue> requestQueue;
    std::shared_ptr<AnalyticsContext> context;
    AnalyticsHook<std::string, LevelTrackingStatus> OnMainLevelLog;
    AnalyticsHook<std::string, std::string, LevelTrackingStatus> OnMiniGameLevelLog;
    AnalyticsHook<std::string, std::string> OnAdimpressionLog;

    static AnalyticsStatics& Current();
    const std::shared_ptr<EventQueue>& Queue();
    // Made on the main thread from the core's fields, anew when another core has become the live one.
    AnalyticsContext& Context(ToviBehaviour& core);
};

// ToviBehaviour.AddLogRequestToQueue: the queue of the calling thread's runtime (refused with an error
// line on a thread that runs none).
void AddLogRequestToQueue(EventItem eventItem);

class ToviAnalytics {
public:
    static constexpr const char* SESSION_TIME_PATH = "/api/analytic/log/sessiontime?duration={0}&isFirstSessionTime={1}";

    static void LogEvent(const std::string& eventName, std::vector<Parameter> parameters);
    // A braced list is copied straight into the event, without a vector of its own in between.
    static void LogEvent(const std::string& eventName, std::initializer_list<Parameter> parameters);
    static std::string GetToviSDKVersion();

    static void LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus, int duration,
                         const std::string& group, const std::string& userType, const std::string& subGroup);
    static void LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus, const std::string& group,
                         const std::string& userType, const std::string& subGroup);
    static void LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                    LevelTrackingStatus levelStatus, int duration, const std::string& group,
                                    const std::string& userType, const std::string& subGroup,
                                    const std::string& mainLevel);
    static void LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                    LevelTrackingStatus levelStatus, const std::string& group,
                                    const std::string& userType, const std::string& subGroup,
                                    const std::string& mainLevel);
    static void TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                             TaskQuestStatus status, int duration, const std::string& group,
                             const std::string& userType, const std::string& subGroup);
    static void TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                             TaskQuestStatus status, const std::string& group, const std::string& userType,
                             const std::string& subGroup);
    static void AdImpressionLog(const std::string& targetLevel, const std::string& adPlatform,
                                const std::string& adSource, const std::string& adType, double value,
                                const std::string& group, const std::string& userType, const std::string& subGroup);
    static void AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform, const std::string& adSource,
                                const std::string& adType, double value, const std::string& group,
                                const std::string& userType, const std::string& subGroup);
    static void AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform, const std::string& adSource,
                                AdType adType, double value, const std::string& group, const std::string& userType,
                                const std::string& subGroup);
    static void AdsLog(const std::string& targetLevel, AdType adType, const std::string& adWhere,
                       const std::string& group, const std::string& userType, AdActionType actionType,
                       const std::string& subGroup);
    static void ResourceLog(const std::string& targetLevel, FlowType flowType, const std::string& currency,
                            const std::string& source, const std::string& sourceDetail, int64_t amount,
                            const std::string& group, const std::string& userType, const std::string& subGroup);
    static void FunnelLog(const std::string& funnelName, int priority, const std::string& actionName,
                          const std::string& group, const std::string& subGroup, const std::string& userType);
    static void CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType,
                           const std::string& group, const std::string& subGroup, const std::string& userType,
                           const std::string& mainLevel);
    // `deliverTimeUtcMs`: the delivery time in Unix milliseconds (UTC), or none.
    static void NotificationLocalClickLog(const std::string& channelId, const std::string& notificationId,
                                          const std::string& data, const std::string& title,
                                          std::optional<int64_t> deliverTimeUtcMs = std::nullopt);
    static void LogUserData(const std::string& label, const std::string& jsonContent);
    static void TimePlayRealTimeLog(float timePlay);
    static void SessionTimeLog(bool isNewUser);
    static std::string LogSessionTimeUrl();

    static auto& OnMainLevelLog() { return AnalyticsStatics::Current().OnMainLevelLog; }
    static auto& OnMiniGameLevelLog() { return AnalyticsStatics::Current().OnMiniGameLevelLog; }
    static auto& OnAdimpressionLog() { return AnalyticsStatics::Current().OnAdimpressionLog; }
};

}  // namespace isle::sdk
