// Content catalogue stand-in.
#include "engine/content_catalog.h"

#include "engine/files.h"
#include "engine/runtime.h"

namespace isle::engine {

std::filesystem::path ContentCatalog::CacheRoot() const {
    return cacheRoot.empty() ? Runtime::Current().files().root() / "BundleCache" : cacheRoot;
}

// `op` and `finish` are taken by value because the coroutine uses them after it has been
// suspended, when the caller's own are gone.
Task ContentCatalog::Complete(std::shared_ptr<CatalogOperation> op, float delay, bool never,
                              std::function<void(CatalogOperation&)> finish) {
    if (never) {
        // A named awaiter: this compiler destroys a co_await temporary twice when the task is stopped.
        WaitUntil forever{[] { return false; }};
        co_await forever;
    }
    co_await WaitRealtime{delay};
    // Checked after the delay: a released operation runs no `finish`, never becomes done and tells
    // no listener.
    if (op->released) co_return;
    finish(*op);
    // Set after `finish` and before the event, so that listeners see a done operation with its
    // results filled in.
    op->isDone = true;
    op->completed.Invoke();
}

std::shared_ptr<CatalogOperation> ContentCatalog::GetDownloadSizeAsync(const std::string& tag) {
    auto op = std::make_shared<CatalogOperation>();
    Bundle b;
    auto it = bundles.find(tag);
    // An unknown tag keeps the default version and delay but has size 0, so its query succeeds
    // with nothing to fetch.
    if (it != bundles.end()) b = it->second;
    else b.size = 0;
    // A count of 2 fails two queries and then answers. -1 is not zero and is never counted down,
    // so it fails for ever.
    const bool fail = b.sizeQueryFailuresLeft != 0;
    if (it != bundles.end() && it->second.sizeQueryFailuresLeft > 0) --it->second.sizeQueryFailuresLeft;
    // Decided when the query is made: a download finishing during the delay does not change the
    // answer.
    bool cached = std::filesystem::exists(CacheRoot() / tag / b.version);
    int64_t size = cached ? 0 : b.size;
    host_.Start(Complete(op, b.delaySeconds, b.neverCompletes, [size, fail](CatalogOperation& o) {
        if (fail) {
            o.succeeded = false;
            o.status = "Failed: the catalogue could not be reached";
            return;
        }
        o.succeeded = true;
        o.status = "Succeeded";
        o.downloadSize = size;
    }));
    return op;
}

std::shared_ptr<CatalogOperation> ContentCatalog::DownloadDependenciesAsync(const std::string& tag) {
    ++downloadsStarted;
    auto op = std::make_shared<CatalogOperation>();
    Bundle* b = nullptr;
    if (auto it = bundles.find(tag); it != bundles.end()) b = &it->second;
    bool fail = b && b->failuresLeft != 0;
    if (b && b->failuresLeft > 0) --b->failuresLeft;
    std::filesystem::path dir = CacheRoot() / tag / (b ? b->version : "v1");
    // Captures values rather than `b`, which points into `bundles` and could dangle by the time
    // this runs.
    host_.Start(Complete(op, b ? b->delaySeconds : 0.2f, b && b->neverCompletes, [fail, dir](CatalogOperation& o) {
        if (fail) {
            o.succeeded = false;
            o.status = "Failed: the bundle could not be fetched";
            return;
        }
        std::error_code ec;
        // This directory is what later size queries look for to report 0 bytes.
        std::filesystem::create_directories(dir, ec);
        o.succeeded = !ec;
        o.status = ec ? "Failed: " + ec.message() : "Succeeded";
    }));
    return op;
}

void ContentCatalog::Release(const std::shared_ptr<CatalogOperation>& op) {
    if (op) op->released = true;
}

}  // namespace isle::engine
