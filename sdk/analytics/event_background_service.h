// The background sender: a pass takes the queue, stamps the install channel, posts pages of
// LogBatchSize, spills what the server did not take, and after a good pass replays the spill files.
// A pass runs on the runner's thread and reaches the core only through AnalyticsContext.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/analytics/event_queue.h"
#include "sdk/analytics/save_login_service.h"
#include "sdk/analytics/write_file_service.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/tovi_behaviour.h"

namespace isle::sdk {

class ScheduledTaskRunnerService;

// What a pass reads of the core, copied on the main thread when the runner is made.
struct AnalyticsContext {
    std::shared_ptr<ToviSharedState> shared;
    std::shared_ptr<EventQueue> queue;
    const Constants* constants = nullptr;  // of the runtime, which outlives the runner
    DomainRoots* roots = nullptr;
    SpillState* spill = nullptr;  // of the runtime, like the constants
    std::string applicationFolder;
    int32_t fileLimitDay = 15;
    bool webPlatform = false;

    int64_t NowMs() const;
    int32_t LogBatchSize() const;
    // The core's install channel as it is now.
    std::string InstallChannel() const { return shared->GetInstallChannel(); }
    void SetInstallChannel(std::string channel) { shared->SetInstallChannel(std::move(channel)); }

    // Touched only by passes, which never overlap.
    std::map<std::string, int> loginDeviceFailures;
    ReplayResult lastReplay;
};

class EventBackgroundService {
public:
    // Stamps "installChannel" (last, through AddParameter) and appends.
    static void AddToBatch(const AnalyticsContext& ctx, std::vector<QueuedEvent>& batch, QueuedEvent item);
    static std::vector<QueuedEvent> TakeBatch(const AnalyticsContext& ctx);
    // ceil(count / size) pages, each a new list in batch order.
    static std::vector<std::vector<QueuedEvent>> Paginate(std::vector<QueuedEvent> batch, int32_t size);

    // One POST of a page; true only for a success status.
    static bool SendEventBatchBackgroundThread(AnalyticsContext& ctx, const std::vector<EventItem>& page);
    static bool SendOrSaveEventQueueToFile(AnalyticsContext& ctx, bool onlySaveFile);
    // The pause handler's writer on the main thread; true when the queue was empty.
    static bool SaveEventQueueToFileSync(AnalyticsContext& ctx);
    static LoginDelivery SendLoginBackGround(AnalyticsContext& ctx, const LoginInfo& loginData);

    // One pass; sets the runner's next wait.
    static void DoWorkBackground(AnalyticsContext& ctx, ScheduledTaskRunnerService* runner);
};

}  // namespace isle::sdk
