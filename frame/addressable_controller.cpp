// Content bundle downloads by player level.
#include "frame/addressable_controller.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/text_format.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/utils.h"

namespace isle::frame {
namespace {
// Requests the content bundles whose level the player has reached and raises isCompleted once
// waiting for them should end. OnRegistration reads the level table, StartUp requests the rows and
// later retries failures, and DownloadBundle runs a size query followed, if needed, by a download.
// downloadTasks holds what is running, bundleToDownload what is still wanted and
// bundleDownloadAttempts the tries per tag; a success clears the tag from all three. TimeoutCheck
// watches that state and gives up through ForceCompletion. Nothing here sets isCompleted back to
// false.
constexpr const char* CLS = "AddressableController";
using engine::Log;
using engine::Runtime;
using engine::Task;

void Info(const std::string& m) { Log::Info(CLS, m); }

// Reached through the current Runtime, so the static accessors work without a controller instance.
struct Shared {
    std::function<int()> playerLevel;
    engine::ContentCatalog catalog;
};
Shared& State() { return Runtime::Current().Get<Shared>(); }
}  // namespace

std::function<int()>& AddressableController::PlayerLevel() { return State().playerLevel; }
engine::ContentCatalog& AddressableController::Catalog() { return State().catalog; }

bool AddressableController::HasFailedBundles() {
    return Runtime::Current().prefs().GetInt("AddressableBundlesFailed", 0) == 1;
}

// A success erases the tag's count, so a bundle that fails twice and then arrives is not listed.
std::vector<std::string> AddressableController::GetFailedBundles() const {
    std::vector<std::string> out;
    for (auto& [tag, n] : bundleDownloadAttempts)
        if (n > 2) out.push_back(tag);
    return out;
}

std::string AddressableController::GetDownloadStatus() const {
    return engine::TextFormat::Format("Bundles to download: {0}, Active downloads: {1}, Completed: {2}, Failed: {3}",
                                      bundleToDownload.size(), downloadTasks.size(), isCompleted ? "True" : "False",
                                      GetFailedBundles().size());
}

// A tag with no count was never tried or has succeeded, and may be requested. With a limit of 3, a
// count of 2 still allows a try and 3 does not.
bool AddressableController::CanRetryBundle(const std::string& tag) const {
    auto it = bundleDownloadAttempts.find(tag);
    return !IsBundleDownloading(tag) && (it == bundleDownloadAttempts.end() || it->second < MAX_DOWNLOAD_ATTEMPTS);
}

// Fills the table that HeuristicDownloadBundle walks. If it stays empty nothing is requested, and
// TimeoutCheck completes at its first check because both containers are empty.
void AddressableController::OnRegistration() {
    std::string text = FirebaseServiceController::Get().GetLevelBundleDatas();
    if (text.empty()) {
        Log::Warn(CLS, "no level_bundle_data table: nothing will be downloaded");
        return;
    }
    auto rows = JsonHelper::ArrayFromJson<LevelBundleData>(text);
    if (!rows) {
        Log::Error(CLS, "the level_bundle_data table is malformed: nothing will be downloaded");
        return;
    }
    for (auto& r : *rows) {
        if (r.bundleTag.empty()) {
            Log::Warn(CLS, "a level_bundle_data row without a bundle tag is skipped");
            continue;
        }
        levelBundleDatas.push_back(r);
    }
}

void AddressableController::Start() { StartCoroutine(StartUp()); }

void AddressableController::OnDestroy() {
    // The flag is set only after StartUp has subscribed, so a controller destroyed while waiting
    // for the managers has nothing to undo.
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::GetManager<MessageManager>()) {
        bus->RemoveSubscriber(QenMessageType::OnLevelUp, this);
        bus->RemoveSubscriber(QenMessageType::OnReplaceData, this);
    }
}

static int LevelNow() {
    auto& f = AddressableController::PlayerLevel();
    // Calling an empty std::function throws, so level 1 stands in until a source is set.
    return f ? f() : 1;
}

Task AddressableController::StartUp() {
    // Taken before the wait for the managers, so that wait counts towards
    // FORCE_COMPLETION_TIMEOUT.
    startTime = Runtime::Current().time().unscaledTime;
    while (!ManagerContainer::Instance() || !ManagerContainer::Instance()->HasInit()) co_await engine::NextFrame{};
    HeuristicDownloadBundle(LevelNow());
    if (auto* bus = ManagerContainer::GetManager<MessageManager>()) {
        bus->AddSubscriber(QenMessageType::OnLevelUp, this);
        bus->AddSubscriber(QenMessageType::OnReplaceData, this);
        subscribed_ = true;
    }
    auto& prefs = Runtime::Current().prefs();
    std::string stored = prefs.GetString("build_version", "");
    const std::string& app = Runtime::Current().device().appVersion;
    // Completion here does not stop the downloads requested above. At level 5 a changed version
    // also ends here and the stored version stays as it was, so the cleanup happens at a later
    // start at level 6 or higher.
    if (stored.empty() || LevelNow() < 6) {
        isCompleted = true;
        Info("isCompleted - No version or low level");
    } else if (stored != app) {
        DeleteOldBundles();
        // DeleteOldBundles logs filesystem errors instead of throwing them, so the new version is
        // stored either way and the cleanup is not repeated at the next start.
        prefs.SetString("build_version", app);
        // Lets OnDownloaded raise isCompleted as soon as no task is left running.
        isDelete = true;
        Info("Starting bundle cleanup and download");
    } else {
        isCompleted = true;
        Info("isCompleted - Same version");
    }
    StartCoroutine(TimeoutCheck());
    for (;;) {
        co_await engine::WaitRealtime{120.0f};
        // The loop walks a copy because a completion that erases a tag from the live set would
        // invalidate its iterator.
        std::set<std::string> snapshot = bundleToDownload;
        for (auto& tag : snapshot) {
            if (IsBundleDownloading(tag) || bundleDownloadAttempts[tag] >= MAX_DOWNLOAD_ATTEMPTS) continue;
            Info("Retrying download for " + tag);
            // No callback is needed: the success paths clear the containers themselves, and
            // TimeoutCheck notices when both are empty.
            DownloadBundle(tag, nullptr);
        }
    }
}

void AddressableController::HeuristicDownloadBundle(int level) {
    engine::Ref<AddressableController> self(this);
    for (auto& row : levelBundleDatas) {
        // A row for level 6 is skipped at level 5 and requested at 6 and above. Rows already
        // downloaded are requested again too; their size query then reports nothing to fetch and
        // ends the request.
        if (level < row.level || IsBundleDownloading(row.bundleTag)) continue;
        std::string tag = row.bundleTag;
        DownloadBundle(tag, [self, tag] {
            if (!self) return;
            self->downloadTasks.erase(tag);
            self->bundleToDownload.erase(tag);
            if (self->downloadTasks.empty() && self->bundleToDownload.empty() && !self->isCompleted) {
                self->isCompleted = true;
                Info("All required bundles downloaded");
            }
        });
    }
}

// Both stages are kept in downloadTasks under the same tag, which blocks a second request while
// one runs. onComplete may be null; it runs only on success, and not at all for a call turned away
// because the tag is busy.
void AddressableController::DownloadBundle(const std::string& tag, std::function<void()> onComplete) {
    if (IsBundleDownloading(tag)) return;
    // Counted when the attempt starts, so FailAttempt reads 1 after the first failure.
    int attempt = ++bundleDownloadAttempts[tag];
    bundleToDownload.insert(tag);
    auto query = Catalog().GetDownloadSizeAsync(tag);
    downloadTasks[tag] = query;
    engine::Ref<AddressableController> self(this);
    // The callback is stored with the operation it watches, so a shared pointer captured there
    // would make the operation keep itself alive.
    std::weak_ptr<engine::CatalogOperation> weakQuery = query;
    query->completed.Subscribe([self, tag, attempt, weakQuery, onComplete] {
        auto q = weakQuery.lock();
        if (!self || !q) return;
        auto* me = self.get();
        // The local q still owns the operation after the map lets go of it, so its status and size
        // stay readable below.
        me->downloadTasks.erase(tag);
        if (!q->succeeded) {
            // An unanswered size query says nothing about the cache: it is a failed attempt.
            me->FailAttempt(tag, q->status);
            return;
        }
        Info(engine::TextFormat::Format("Download size of {0} is {1} (Attempt {2})", tag, q->downloadSize, attempt));
        if (q->downloadSize <= 0) {
            Info("No bundle found or bundle has been downloaded: " + tag);
            // Cleared before onComplete, whose test for remaining work would otherwise still count
            // this tag.
            me->bundleToDownload.erase(tag);
            me->bundleDownloadAttempts.erase(tag);
            if (onComplete) onComplete();
            Runtime::Current().prefs().SetInt("Bundle_" + tag, 1);
            return;
        }
        auto download = Catalog().DownloadDependenciesAsync(tag);
        FirebaseServiceController::Get().LogAssetBundle(SOURCE, "start", tag);
        me->downloadTasks[tag] = download;
        std::weak_ptr<engine::CatalogOperation> weakDownload = download;
        download->completed.Subscribe([self, tag, weakDownload, onComplete] {
            auto d = weakDownload.lock();
            if (self && d) self->OnDownloaded(tag, d, onComplete);
        });
    });
}

void AddressableController::OnDownloaded(const std::string& tag, const std::shared_ptr<engine::CatalogOperation>& op,
                                         const std::function<void()>& onComplete) {
    downloadTasks.erase(tag);
    // Tested before the result is looked at, so after a version change the last download to finish
    // ends the wait even when it failed.
    if (downloadTasks.empty() && isDelete && !isCompleted) {
        isCompleted = true;
        Info("Download Done");
    }
    if (op->succeeded) {
        bundleToDownload.erase(tag);
        bundleDownloadAttempts.erase(tag);
        FirebaseServiceController::Get().LogAssetBundle(SOURCE, "complete", tag);
        if (onComplete) onComplete();
        Runtime::Current().prefs().SetInt("Bundle_" + tag, 1);
        Info("Successfully downloaded " + tag);
    } else {
        FailAttempt(tag, op->status);
    }
    // The caller's shared pointer keeps op valid after the map entry is erased above, so the
    // release can come last, once the status has been read.
    Catalog().Release(op);
}

void AddressableController::FailAttempt(const std::string& tag, const std::string& status) {
    const int attempts = bundleDownloadAttempts[tag];
    FirebaseServiceController::Get().LogAssetBundle(SOURCE, "error", tag);
    Log::Error(CLS, engine::TextFormat::Format("Failed to download {0} - Status: {1} (Attempt {2})", tag, status, attempts));
    // Failures 1 and 2 leave the tag in bundleToDownload for the retry loop in StartUp. The third
    // removes it but keeps the count, which is how GetFailedBundles finds it.
    if (attempts > 2) {
        Info(tag + " exceeded max attempts, removing from retry list");
        bundleToDownload.erase(tag);
    } else {
        Info(engine::TextFormat::Format("{0} will be retried later (Attempts: {1}/{2})", tag, attempts, MAX_DOWNLOAD_ATTEMPTS));
    }
}

// Checks every 10 seconds, so the timeout takes effect at the first check past the limit: if the
// managers took 3 seconds, checks fall at about 13, 23, 33 and 43 seconds, and the last one forces
// completion.
Task AddressableController::TimeoutCheck() {
    if (isCompleted) co_return;
    for (;;) {
        co_await engine::WaitRealtime{10.0f};
        if (isCompleted) co_return;
        if (Runtime::Current().time().unscaledTime - startTime > FORCE_COMPLETION_TIMEOUT) {
            Log::Warn(CLS, "Force completion due to timeout");
            ForceCompletion();
            co_return;
        }
        if (bundleToDownload.empty() && downloadTasks.empty()) {
            Info("All bundles completed");
            isCompleted = true;
            co_return;
        }
        size_t failed = GetFailedBundles().size();
        if (!levelBundleDatas.empty()) {
            double rate = static_cast<double>(failed) / static_cast<double>(levelBundleDatas.size());
            Info(engine::TextFormat::Format("Bundle failure rate: {0:P1} ({1}/{2})", rate, failed, levelBundleDatas.size()));
            // With 5 rows, 3 failed bundles give 0.6 and end the wait; 2 of 4 give exactly 0.5 and
            // do not.
            if (rate > 0.5) {
                Log::Warn(CLS, "Force completion due to too many failed bundles");
                ForceCompletion();
                co_return;
            }
        }
    }
}

void AddressableController::ForceCompletion() {
    Log::Warn(CLS, "Force completing download process");
    isCompleted = true;
    for (auto& [tag, op] : downloadTasks) Catalog().Release(op);
    downloadTasks.clear();
    // Emptying the set also leaves the retry loop nothing to do. The attempt counts stay, because
    // the failed list below is built from them; a level-up can still request the tags again.
    bundleToDownload.clear();
    auto failed = GetFailedBundles();
    if (failed.empty()) return;
    std::string joined;
    for (auto& f : failed) joined += (joined.empty() ? "" : ", ") + f;
    Log::Error(CLS, "Permanently failed bundles: " + joined);
    auto& prefs = Runtime::Current().prefs();
    prefs.SetInt("AddressableBundlesFailed", 1);
    prefs.Save();
}

// Expects two directory levels under the cache root, bundle and then version, and removes each
// version directory whose name is not in m_InternalIds. Plain files at either level are left
// alone.
void AddressableController::DeleteOldBundles() {
    // Without the list of current bundles every cached bundle would look old: delete nothing.
    RemoteCatalog rc;
    auto text = Runtime::Current().assets().Get("bundle_active");
    if (!text || !engine::ReadJson(*text, rc, CLS)) {
        Log::Error(CLS, "Error during bundle cleanup: the bundle_active asset is missing or malformed");
        return;
    }
    std::set<std::string> keep(rc.m_InternalIds.begin(), rc.m_InternalIds.end());
    namespace fs = std::filesystem;
    fs::path root = Catalog().CacheRoot();
    std::error_code ec;
    // The error_code overload returns false on an error instead of throwing, since this test
    // stands outside the try block.
    if (!fs::is_directory(root, ec)) {
        Info("Cache directory doesn't exist, skipping cleanup");
        return;
    }
    try {
        for (auto& bundle : fs::directory_iterator(root)) {
            if (!bundle.is_directory()) continue;
            for (auto& version : fs::directory_iterator(bundle.path())) {
                if (!version.is_directory() || keep.count(version.path().filename().string())) continue;
                Info("Delete Old Bundle " + version.path().string());
                fs::remove_all(version.path());
            }
        }
    } catch (const std::exception& e) {
        // An exception ends the whole walk, so directories not yet visited stay in the cache.
        Log::Error(CLS, std::string("Error during bundle cleanup: ") + e.what());
    }
}

// The level is read afresh and not taken from the message, so replaced player data is handled the
// same way as a level-up.
void AddressableController::Handle(const Message& message) {
    if (message.type == QenMessageType::OnLevelUp || message.type == QenMessageType::OnReplaceData)
        HeuristicDownloadBundle(LevelNow());
}

}  // namespace isle::frame
