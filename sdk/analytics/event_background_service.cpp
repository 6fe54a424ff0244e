// Passes of the background sender and the pause handler's spill writer.
#include "sdk/analytics/event_background_service.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/device_info.h"
#include "engine/log.h"
#include "engine/time.h"
#include "sdk/analytics/scheduled_task_runner_service.h"
#include "sdk/core/domain_helper.h"

namespace isle::sdk {
namespace {

// Drains the event queue into pages and brings each page to one of two ends: Settle once it is
// posted or written to a spill file, PutBack when it is neither. TakeBatch and Paginate build the
// pages, SendEventBatchBackgroundThread posts one, and SendOrSaveEventQueueToFile chooses between
// posting and spilling. DoWorkBackground runs that step first and goes on to the spill files and
// the saved login when it returns true. SaveEventQueueToFileSync writes pages without posting. The
// queue, spill state and login failure counts are shared through AnalyticsContext.
constexpr const char* CLS = "EventBackgroundService";

// Copies the events out of their queue entries, so the page stays whole for the Settle or PutBack
// that follows the post or the write.
std::vector<EventItem> Items(const std::vector<QueuedEvent>& page) {
    std::vector<EventItem> out;
    out.reserve(page.size());
    for (const auto& e : page) out.push_back(e.item);
    return out;
}

// Without a reachability source the device counts as online, and the post itself decides.
bool Offline(const AnalyticsContext& ctx) {
    return ctx.shared->reachability &&
           ctx.shared->reachability->Get() == engine::NetworkReachability::NotReachable;
}

// Pages written to spill files leave the journal; a page whose write failed goes back to the queue.
void SpillPage(AnalyticsContext& ctx, std::vector<QueuedEvent>& page) {
    if (WriteFileService::WriteFile(ctx.applicationFolder, Items(page), ctx.NowMs(), ctx.spill)) {
        ctx.queue->Settle(page);
    } else {
        ctx.queue->PutBack(std::move(page));
    }
}

}  // namespace

// ---- context ----------------------------------------------------------------------------------------

int64_t AnalyticsContext::NowMs() const { return shared && shared->clock ? shared->clock->NowMs() : 0; }

// Missing constants, and a configured size of zero or less, both give 10. The value is loaded once
// so that the check and the result use the same number.
int32_t AnalyticsContext::LogBatchSize() const {
    const int32_t size = constants ? constants->LogBatchSize.load() : 10;
    return size > 0 ? size : 10;
}

// ---- taking and paging --------------------------------------------------------------------------------

void EventBackgroundService::AddToBatch(const AnalyticsContext& ctx, std::vector<QueuedEvent>& batch,
                                        QueuedEvent item) {
    // AddParameter drops an earlier stamp, so an event that was put back and taken again carries
    // one channel, the current one.
    item.item.AddParameter(Parameter("installChannel", ctx.InstallChannel()));
    batch.push_back(std::move(item));
}

// The caller owes each returned event a Settle or a PutBack.
std::vector<QueuedEvent> EventBackgroundService::TakeBatch(const AnalyticsContext& ctx) {
    std::vector<QueuedEvent> batch;
    auto taken = ctx.queue->Take();
    batch.reserve(taken.size());
    for (auto& e : taken) AddToBatch(ctx, batch, std::move(e));
    return batch;
}

std::vector<std::vector<QueuedEvent>> EventBackgroundService::Paginate(std::vector<QueuedEvent> batch, int32_t size) {
    std::vector<std::vector<QueuedEvent>> pages;
    // A step of zero would keep the loop below from ending. With size 10, a batch of 25 is cut at
    // 0-10, 10-20 and 20-25; an empty batch gives no pages.
    if (size < 1) size = 1;
    const size_t n = batch.size();
    for (size_t i = 0; i < n; i += static_cast<size_t>(size)) {
        const size_t end = std::min(n, i + static_cast<size_t>(size));
        pages.emplace_back(std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i)),
                           std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    return pages;
}

// ---- posting ------------------------------------------------------------------------------------------

bool EventBackgroundService::SendEventBatchBackgroundThread(AnalyticsContext& ctx, const std::vector<EventItem>& page) {
    // Returns before a request is built. The caller can't tell this from a refusal by the server,
    // so the page is spilled either way.
    if (page.empty() || Offline(ctx) || ctx.shared->GetToken().empty()) return false;
    // Loaded once: address, content type header and body must agree even if the setting changes
    // during the call.
    const RequestContentType type = ctx.shared->requestContentType.load();
    RequestInfo request(ctx.roots->GetLogEventUrl(type), "POST");
    if (type == RequestContentType::MessagePack) {
        request.SetMessagePackContentType();
        request.SetBodyRaw(EventPage::ToMessagePack(page));
    } else {
        request.SetContentType(RequestInfo::JSON_CONTENT_TYPE);
        request.SetBodyRaw(EventPage::ToJson(page));
    }
    return ToviBehaviour::SendRequestAsync(ctx.shared, request, {}, true).first;
}

// A std::exception while the request is built, encoded or sent becomes DeviceFailure here, so it
// does not reach the replay that called.
LoginDelivery EventBackgroundService::SendLoginBackGround(AnalyticsContext& ctx, const LoginInfo& loginData) {
    bool answered = false;
    std::pair<bool, int64_t> result{false, 0};
    try {
        const RequestContentType type = ctx.shared->requestContentType.load();
        RequestInfo request(ctx.roots->GetLoginUrl(type), "POST");
        if (type == RequestContentType::MessagePack) {
            request.SetMessagePackContentType();
            request.SetBodyRaw(loginData.ToMessagePack());
        } else {
            nlohmann::ordered_json j = loginData;
            request.SetBodyRaw(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        }
        result = ToviBehaviour::SendRequestAsync(ctx.shared, request, {}, false, &answered);
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, std::string("saved login not posted: ") + e.what());
        return LoginDelivery::DeviceFailure;
    }
    // The server's own 500 counts as delivered: a record that breaks the server is not sent again.
    if (result.first || (answered && result.second == 500)) return LoginDelivery::Delivered;
    // The transport's 500 without an answer is a failure on the device.
    if (!answered && result.second == 500) return LoginDelivery::DeviceFailure;
    return LoginDelivery::Refused;
}

// True means the queue was empty or at least one page was accepted. With 25 events, pages of 10
// and a refused second page, the first page is settled, the other two are spilled and the result
// is still true.
bool EventBackgroundService::SendOrSaveEventQueueToFile(AnalyticsContext& ctx, bool onlySaveFile) {
    bool sendSuccess = false;
    if (ctx.queue->Count() < 1) return true;
    auto batch = TakeBatch(ctx);
    if (batch.empty()) return false;
    auto pages = Paginate(std::move(batch), ctx.LogBatchSize());
    // Declared outside the try so that the catch below knows which page was being handled.
    size_t i = 0;
    try {
        for (; i < pages.size(); ++i) {
            auto& page = pages[i];
            if (!onlySaveFile) {
                if (SendEventBatchBackgroundThread(ctx, Items(page))) {
                    sendSuccess = true;
                    ctx.queue->Settle(page);
                    continue;
                }
                onlySaveFile = true;  // this page and every later one go to spill files
            }
            SpillPage(ctx, page);
        }
    } catch (const std::exception& e) {
        // The pages not yet handled go back to the queue rather than being dropped.
        engine::Log::Error(CLS, std::string("event pass failed: ") + e.what());
        // Starts at the page that threw; the pages before it were already settled, spilled or put
        // back.
        for (; i < pages.size(); ++i) ctx.queue->PutBack(std::move(pages[i]));
    }
    return sendSuccess;
}

// The result tells whether there was anything to write, not whether writing worked: false also
// follows when each page reached its file.
bool EventBackgroundService::SaveEventQueueToFileSync(AnalyticsContext& ctx) {
    if (ctx.queue->Count() < 1) return true;
    auto pages = Paginate(TakeBatch(ctx), ctx.LogBatchSize());
    for (auto& page : pages) {
        if (WriteFileService::WriteFileSync(ctx.applicationFolder, Items(page), ctx.NowMs(), ctx.spill)) {
            ctx.queue->Settle(page);
        } else {
            ctx.queue->PutBack(std::move(page));
        }
    }
    return false;
}

// An empty queue counts as a good pass, so spill files are replayed even when no new events
// arrive. After a bad pass the replay is left out, since it would post through the same function
// that just failed.
void EventBackgroundService::DoWorkBackground(AnalyticsContext& ctx, ScheduledTaskRunnerService* runner) {
    const bool ok = SendOrSaveEventQueueToFile(ctx, false);
    if (!ok) {
        if (runner) runner->SetDelay(ctx.shared->backgroundIntervalMax.load());
        return;
    }
    if (runner) runner->SetDelay(ctx.shared->backgroundInterval.load());
    ctx.lastReplay = ReadFileService::ReadFiles(
        ctx.applicationFolder, [&](const std::vector<EventItem>& page) { return SendEventBatchBackgroundThread(ctx, page); },
        ctx.fileLimitDay, ctx.NowMs(), ctx.webPlatform);
    ReadLoginService::ReadFile(
        ctx.applicationFolder, [&](const LoginInfo& info) { return SendLoginBackGround(ctx, info); }, ctx.NowMs(),
        ctx.loginDeviceFailures, ctx.webPlatform);
}

}  // namespace isle::sdk
