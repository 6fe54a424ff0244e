// The background island writer: island texts made on the main thread are written one request at a
// time, in request order, each under the process-wide island lock.
#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace isle::data {

class IslandWriter {
public:
    struct Request {
        int mapId = 0;
        std::filesystem::path file;
        std::filesystem::path backup;
        std::string json;
        bool copyBackup = true;  // copy the old file over the backup first, when the file is trusted
    };

    IslandWriter();
    ~IslandWriter();  // finishes every queued request
    IslandWriter(const IslandWriter&) = delete;
    IslandWriter& operator=(const IslandWriter&) = delete;

    void Enqueue(Request request);
    // Returns once every request made before the call is on disk (or has failed).
    void Flush();

    // One lock for the whole process around every island file step, background or synchronous.
    static std::mutex& threadLockHolder();

    // The file step shared with the synchronous writes: backup copy, scramble, write, restore on failure.
    // `what` prefixes the log lines ("SaveMap"); `restore` copies the backup back after a failed write.
    // Called under threadLockHolder.
    bool WriteIsland(const Request& request, const char* what, bool restore);

    // An island file holds that island as this run knows it (read as the live island, restored from
    // its backup, or written here): only such a file is ever copied over its backup.
    void Trust(const std::filesystem::path& file);
    bool IsTrusted(const std::filesystem::path& file);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::set<std::filesystem::path> trusted_;  // under mutex_
    std::thread thread_;
};

}  // namespace isle::data
