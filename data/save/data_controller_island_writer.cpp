// The writer thread never reads live records: it only gets finished texts and paths.
#include "data/save/data_controller_island_writer.h"

#include "data/save/save_file.h"
#include "engine/files.h"
#include "engine/log.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
std::string Id(int mapId) { return std::to_string(mapId); }
}  // namespace

IslandWriter::IslandWriter() : thread_([this] { Run(); }) {}

IslandWriter::~IslandWriter() {
    {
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

bool IslandWriter::WriteIsland(const Request& r, const char* what, bool restore) {
    const std::string w = what;
    if (r.copyBackup && engine::FileExists(r.file) && !engine::CopyFileAtomic(r.file, r.backup)) {
        engine::Log::Error(CLS, w + ": Error saving map " + Id(r.mapId) + ": cannot copy " +
                                    r.file.filename().string() + " over its backup");
        return false;  // the file itself is untouched
    }
    const std::string scrambled = frame::Utils::XOROperator(r.json);
    if (scrambled.empty()) {
        engine::Log::Error(CLS, w + ": Failed to encrypt map " + Id(r.mapId) + " data");
        return false;
    }
    if (engine::WriteFileAtomic(r.file, SaveFile::EncodeEnvelope(scrambled))) return true;
    engine::Log::Error(CLS, w + ": Error saving map " + Id(r.mapId) + ": cannot write " + r.file.filename().string());
    if (restore && engine::FileExists(r.backup) && !engine::CopyFileAtomic(r.backup, r.file)) {
        if (w == "SaveMap")
            engine::Log::Error(CLS, w + ": Failed to restore map " + Id(r.mapId) + " from backup: cannot copy " +
                                        r.backup.filename().string());
        else
            engine::Log::Error(CLS, w + ": Failed to restore from backup: cannot copy " + r.backup.filename().string());
    }
    return false;
}

}  // namespace isle::data
