// Analytics costs: logging an event from the main thread (with and without the queue's journal, and
// against its reference), the queue under contention, and one background pass posting 100,000 events
// to the loopback back-end.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <mutex>

#include "backend/backend_server.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "sdk/analytics/event_background_service.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/core/date_time.h"
#include "sdk/core/domain_helper.h"

namespace {

using namespace isle;

// Serves both as the fixed iteration count of the four logging benchmarks and as the number of
// events one posting pass has to drain.
constexpr int EVENTS = 100'000;

// Shared body of the journal and memory-only runs. They differ only in whether the queue is
// replaced before the first event is logged, so the gap between their times is the cost of the
// journal.
void LogEvents(benchmark::State& state, bool journal) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime rt;
    auto& statics = sdk::AnalyticsStatics::Current();
    // An EventQueue built without a path keeps no journal. It has to be in place before the loop,
    // or the first events would go to the queue it replaces.
    if (!journal) statics.requestQueue = std::make_shared<sdk::EventQueue>();
    int i = 0;
    for (auto _ : state) {
        // The level cycles through 50 values while the duration keeps rising: i = 123 logs level
        // "23" with duration 123.
        sdk::ToviAnalytics::LevelLog(std::to_string(i % 50), sdk::LevelTrackingStatus::win, i, "group", "free", "");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    // Read from the queue that was really used, so a journal run that fell back to memory shows 0
    // here instead of passing for a journaled one.
    state.counters["journaled"] = statics.Queue()->journaled() ? 1 : 0;
}

// Logging 100,000 typed events (8 parameters each) from the main thread; time per event.
void BM_LogEvent_Journal(benchmark::State& state) { LogEvents(state, true); }
void BM_LogEvent_MemoryOnly(benchmark::State& state) { LogEvents(state, false); }
// The count is fixed rather than chosen by the library, so each variant logs exactly 100,000
// events and their queues see the same load.
BENCHMARK(BM_LogEvent_Journal)->Iterations(EVENTS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogEvent_MemoryOnly)->Iterations(EVENTS)->Unit(benchmark::kMicrosecond);

// The pair of the logging goal: the game's logger (journal on, as the game runs it) beside only its
// floor: building the same event and pushing it on a deque under a mutex, with no journal. Same
// arguments, same number of events.
void BM_Log(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime rt;
    // Asked for once before the loop, with the result dropped, so that anything the first call
    // sets up is not charged to the first event.
    sdk::AnalyticsStatics::Current().Queue();
    int i = 0;
    for (auto _ : state) {
        sdk::ToviAnalytics::LevelLog(std::to_string(i % 50), sdk::LevelTrackingStatus::win, i, "group", "free", "");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["journaled"] = sdk::AnalyticsStatics::Current().Queue()->journaled() ? 1 : 0;
}

void BM_LogReference(benchmark::State& state) {
    engine::Runtime rt;
    std::mutex mutex;
    std::deque<sdk::EventItem> queue;
    int i = 0;
    for (auto _ : state) {
        sdk::EventItem e("level_log");
        // Room for all eight parameters below, so the appends never reallocate and the floor stays
        // low.
        e.parameters.reserve(9);
        e.parameters.emplace_back("sdkVersion", sdk::ToviAnalytics::GetToviSDKVersion());
        e.parameters.emplace_back("currentLevel", std::to_string(i % 50));
        e.parameters.emplace_back("levelStatus", "win");
        e.parameters.emplace_back("duration", int64_t{i});
        e.parameters.emplace_back("group", "group");
        e.parameters.emplace_back("subGroup", "");
        e.parameters.emplace_back("userType", "free");
        // The runtime is here for this clock reading, which keeps the cost of a timestamp in the
        // floor.
        e.parameters.emplace_back("utcTime", sdk::DateTime::FromUnixMilliseconds(rt.clock().NowMs()).ticks);
        {
            // The event is built before the lock is taken, so the lock covers a single move into
            // the deque. The mutex is local and has one user, so it is never contended.
            std::lock_guard lock(mutex);
            queue.push_back(std::move(e));
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Log)->Iterations(EVENTS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogReference)->Iterations(EVENTS)->Unit(benchmark::kMicrosecond);

// Producers on several threads against the mutex queue (memory only).
void BM_Enqueue_Contended(benchmark::State& state) {
    // Static because each benchmark thread runs this function and all must share one queue. Thread
    // 0 creates it before the loop and deletes it after. The library holds threads at the start
    // and end of the loop until all arrive, so no other thread uses the pointer too early or too
    // late.
    static sdk::EventQueue* queue = nullptr;
    if (state.thread_index() == 0) queue = new sdk::EventQueue();
    sdk::EventItem item("e", {{"a", "1"}, {"b", "2"}});
    for (auto _ : state) {
        queue->Enqueue(item);
        // The thread test comes first, so the other producers never call Count() and measure
        // Enqueue alone.
        if (state.thread_index() == 0 && queue->Count() > 100'000) queue->Take();
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete queue;
        // Cleared so that the next run, with another thread count, starts from a fresh queue.
        queue = nullptr;
    }
}
// Wall time, since a thread blocked on the mutex uses no CPU time and the waiting would go unseen.
BENCHMARK(BM_Enqueue_Contended)->Threads(1)->Threads(4)->UseRealTime();

// One pass posting 100,000 queued events in pages of 10 to the loopback back-end; pages per second.
void BM_PassPosting(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    backend::BackendServer server;
    if (!server.Start()) {
        state.SkipWithError("no loopback back-end");
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("isle_bench_pass_" + std::to_string(::getpid()));
    sdk::Constants constants;
    sdk::DomainRoots roots;
    const std::string root = server.Root();
    roots.SetBuildRoots(sdk::BuildRoots{root, root, root, root, root, root, root, root});
    // Holds plain pointers to constants and roots, which are declared earlier and so outlive it.
    sdk::AnalyticsContext ctx;
    ctx.shared = std::make_shared<sdk::ToviSharedState>();
    ctx.shared->webClient = std::make_shared<sdk::EngineWebClient>();
    ctx.shared->clock = std::make_shared<engine::SystemClock>();
    ctx.shared->requestContentType = sdk::RequestContentType::MessagePack;
    ctx.constants = &constants;
    ctx.roots = &roots;
    ctx.applicationFolder = folder.string();
    ctx.queue = std::make_shared<sdk::EventQueue>(folder / "EventQueue.journal");
    {
        // A token the back-end knows: one login.
        engine::Runtime rt;
        sdk::LoginInfo info;
        info.appId = "isle";
        info.deviceId = "bench";
        info.version = "1";
        sdk::WebRequest login;
        // The URL, the body and the Content-Type header must all agree on MessagePack.
        login.url = roots.GetLoginUrl(sdk::RequestContentType::MessagePack);
        login.method = "POST";
        login.body = info.ToMessagePack();
        login.headers = {{"Content-Type", "application/x-msgpack"}};
        auto res = sdk::EngineWebClient().Send(login);
        auto answer = sdk::LoginResponse::FromMessagePack(res.body);
        // The body is parsed before the status is known, but the answer is used only when both
        // checks pass.
        if (!res.ok() || !answer) {
            state.SkipWithError("login failed");
            return;
        }
        ctx.shared->SetToken(answer->accessToken);
    }
    int64_t pages = 0;
    for (auto _ : state) {
        // Filling the queue, journal writes included, is kept off the clock; only the pass is
        // timed.
        state.PauseTiming();
        for (int i = 0; i < EVENTS; ++i) {
            ctx.queue->Enqueue(sdk::EventItem("level_log", {{"sdkVersion", "1.2.4.0"}, {"currentLevel", i % 50},
                                                            {"levelStatus", "win"}, {"duration", i},
                                                            {"group", "g"}, {"subGroup", ""}, {"userType", "free"},
                                                            {"utcTime", int64_t{638'400'000'000'000'000}}}));
        }
        state.ResumeTiming();
        if (!sdk::EventBackgroundService::SendOrSaveEventQueueToFile(ctx, false)) state.SkipWithError("pass failed");
        // Division rounded up, so a part-filled last page would count: with batches of 10, 100,000
        // events make 10,000 pages and 100,001 would make 10,001.
        pages += (EVENTS + constants.LogBatchSize - 1) / constants.LogBatchSize;
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    // Pages times batch size equals the events sent only while EVENTS is a multiple of the batch
    // size, as 10,000 x 10 = 100,000 is.
    state.counters["events_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * constants.LogBatchSize, benchmark::Counter::kIsRate);
    server.Stop();
    std::filesystem::remove_all(folder);
}
// One iteration is already a whole pass of 100,000 events. Wall time counts the waits for the
// server's answers.
BENCHMARK(BM_PassPosting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
