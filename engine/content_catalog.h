// Stand-in for the downloadable content catalogue: bundles by tag, a size query and a download, both
// completing on the main thread after a scriptable real-time delay (or never), with scriptable
// failures. A downloaded bundle lands in the bundle cache: <data>/BundleCache/<tag>/<version>/.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/task.h"

namespace isle::engine {

struct CatalogOperation {
    bool isDone = false;
    bool succeeded = false;
    bool released = false;
    int64_t downloadSize = 0;  // for size queries
    std::string status;        // "Succeeded" or the failure text
    Event<> completed;
};

class ContentCatalog {
public:
    struct Bundle {
        int64_t size = 1024;     // bytes still to fetch; 0 when cached or empty
        std::string version = "v1";
        float delaySeconds = 0.2f;  // real time each operation takes
        int failuresLeft = 0;    // downloads that fail before one succeeds; -1 fails for ever
        bool neverCompletes = false;
        int sizeQueryFailuresLeft = 0;  // size queries that fail before one answers; -1 fails for ever
    };

    // Unknown tags have nothing to fetch.
    std::map<std::string, Bundle> bundles;
    std::filesystem::path cacheRoot;  // empty: <data folder>/BundleCache
    int downloadsStarted = 0;

    std::shared_ptr<CatalogOperation> GetDownloadSizeAsync(const std::string& tag);
    std::shared_ptr<CatalogOperation> DownloadDependenciesAsync(const std::string& tag);
    void Release(const std::shared_ptr<CatalogOperation>& op);
    std::filesystem::path CacheRoot() const;

private:
    Task Complete(std::shared_ptr<CatalogOperation> op, float delay, bool never, std::function<void(CatalogOperation&)> finish);
    TaskHost host_;
};

}  // namespace isle::engine
