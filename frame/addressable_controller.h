// Downloadable content bundles by player level: fetched at start-up, on level-up and when the
// player's data is replaced, with retries; after an application update the old cached bundles are
// deleted and the splash waits (at most 40 s, or until most bundles have failed for good).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content_catalog.h"
#include "engine/json_record.h"
#include "engine/scene_singleton.h"
#include "frame/message.h"

namespace isle::frame {

struct LevelBundleData {
    int level = 0;
    std::string bundleTag;
};
ISLE_JSON_RECORD(LevelBundleData, level, bundleTag)

struct RemoteCatalog {
    std::vector<std::string> m_InternalIds;
};
ISLE_JSON_RECORD(RemoteCatalog, m_InternalIds)

class AddressableController : public engine::SceneSingleton<AddressableController>, public IMessageHandle {
public:
    static constexpr float FORCE_COMPLETION_TIMEOUT = 40.0f;
    static constexpr int MAX_DOWNLOAD_ATTEMPTS = 3;
    static constexpr const char* SOURCE = "content_bundles";

    // The player's level (the data layer fills it; 1 until then).
    static std::function<int()>& PlayerLevel();
    static engine::ContentCatalog& Catalog();

    std::vector<LevelBundleData> levelBundleDatas;
    std::map<std::string, std::shared_ptr<engine::CatalogOperation>> downloadTasks;
    std::set<std::string> bundleToDownload;
    std::map<std::string, int> bundleDownloadAttempts;
    bool isDelete = false;
    bool isCompleted = false;
    double startTime = 0;

    bool IsReady() const { return isCompleted; }
    static bool HasFailedBundles();
    std::vector<std::string> GetFailedBundles() const;
    std::string GetDownloadStatus() const;
    void DownloadBundle(const std::string& bundleTag, std::function<void()> onComplete);
    void HeuristicDownloadBundle(int level);
    bool IsBundleDownloading(const std::string& bundleTag) const { return downloadTasks.count(bundleTag) > 0; }
    bool CanRetryBundle(const std::string& bundleTag) const;
    void Handle(const Message& message) override;

    void Start() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    engine::Task StartUp();
    engine::Task TimeoutCheck();
    void ForceCompletion();
    void DeleteOldBundles();
    void OnDownloaded(const std::string& tag, const std::shared_ptr<engine::CatalogOperation>& op,
                      const std::function<void()>& onComplete);
    // A size query or download that failed: retried later, or failed for good after the last attempt.
    void FailAttempt(const std::string& tag, const std::string& status);
    bool subscribed_ = false;
};

}  // namespace isle::frame
