// The writer thread never reads live records: it only gets finished texts and paths.
#include "data/save/data_controller_island_writer.h"

#include "data/save/save_record.h"
#include "engine/files.h"
#include "engine/log.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
std::string Id(int mapId) { return std::to_string(mapId); }
}  // namespace

// thread_ is the last member declared, so the mutex, the queue and the flags exist before Run
// starts using them.
IslandWriter::IslandWriter() : thread_([this] { Run(); }) {}

IslandWriter::~IslandWriter() {
    {
        // Setting the flag under the lock keeps Run from missing it between testing its condition
        // and going to sleep. Run returns only with an empty queue, so the join below waits for
        // the remaining writes.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void IslandWriter::Enqueue(Request request) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void IslandWriter::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last request is popped before it is written, and busy_
    // covers that gap.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::mutex& IslandWriter::threadLockHolder() {
    static std::mutex lock;
    return lock;
}

void IslandWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stop_) return;
            continue;
        }
        Request next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // WriteIsland takes mutex_ again in IsTrusted and Trust, so holding it here would
        // deadlock. Releasing it also lets Enqueue go on during a slow write.
        lock.unlock();
        {
            std::lock_guard fileLock(threadLockHolder());
            WriteIsland(next, "SaveMap", true);
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void IslandWriter::Trust(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    trusted_.insert(file);
}

bool IslandWriter::IsTrusted(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    return trusted_.count(file) > 0;
}

bool IslandWriter::WriteIsland(const Request& r, const char* what, bool restore) {
    const std::string w = what;
    // A file this run has not read or written may be damaged, and copying it would destroy the
    // good backup.
    const bool copy = r.copyBackup && IsTrusted(r.file);
    std::string error;
    switch (SaveRecord::WriteText(r.file, copy ? std::optional(r.backup) : std::nullopt, r.json, &error)) {
        case RecordWrite::Written:
            Trust(r.file);
            return true;
        case RecordWrite::NoText:
            engine::Log::Error(CLS, w + ": Failed to encrypt map " + Id(r.mapId) + " data");
            return false;
        case RecordWrite::BackupFailed:
            // The file itself is untouched.
            engine::Log::Error(CLS, w + ": Error saving map " + Id(r.mapId) + ": " + error);
            return false;
        case RecordWrite::WriteFailed: break;
    }
    engine::Log::Error(CLS, w + ": Error saving map " + Id(r.mapId) + ": " + error);
    // A successful restore still ends in false, because the new text was not saved. The copy
    // reuses error, so the write error has to be logged before it.
    if (restore && engine::FileExists(r.backup) && !engine::CopyFileAtomic(r.backup, r.file, &error)) {
        if (w == "SaveMap")
            engine::Log::Error(CLS, w + ": Failed to restore map " + Id(r.mapId) + " from backup: " + error);
        else
            engine::Log::Error(CLS, w + ": Failed to restore from backup: " + error);
    }
    return false;
}

}  // namespace isle::data
