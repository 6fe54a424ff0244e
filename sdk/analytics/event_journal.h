// The queue's journal on disk: every queued event is appended when it is queued and settled when its
// page was accepted or spilled, so a quit or a crash loses nothing that was queued. One line per record:
// "*<id>\t<flat record json>" or "-<first>-<last>" (a settled range); "+<id>\t<record json>" lines of
// earlier versions still read back. Reopening restores what is unsettled, rewritten in the flat form.
//
// Appends are copied into a shared mapping of the file's next stretch (reserved on disk first), so a
// record costs no system call and a killed process loses nothing already copied: the pages belong to
// the kernel. Past the logical end the file holds zeros until it is closed.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/analytics/event_item.h"

namespace isle::sdk {

class EventJournal {
public:
    // Past this size the journal is rewritten with only its unsettled records; when those take more
    // than half of it, the next rewrite waits until the file is twice their size.
    static constexpr int64_t COMPACT_BYTES = 1 << 20;
    // The file is reserved and mapped this much at a time.
    static constexpr int64_t MAP_CHUNK = 256 << 10;

    EventJournal() = default;
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Reads what an earlier process left unsettled (in id order), rewrites the file with only those
    // (renumbered 1..n) and opens it for appending. False when the file cannot be opened: the queue then
    // runs in memory only, with a log line.
    bool Open(const std::filesystem::path& path, std::vector<std::pair<uint64_t, EventItem>>& restored);
    bool IsOpen() const { return open_.load(); }

    void Append(uint64_t id, const EventItem& item);
    void Settle(std::vector<uint64_t> ids);

    int64_t outstanding() const;
    int64_t skippedLines() const { return skipped_; }
    int64_t bytes() const;

private:
    // Where `size` bytes go at the logical end of the mapping (reserved on the way), or none.
    char* RoomLocked(int64_t size);
    void WriteLocked(std::string_view text);
    bool ReserveLocked(int64_t size);
    void ReleaseMapLocked();  // the mapping only
    void UnmapLocked();       // and the reserved stretch past the logical end
    bool ReopenLocked();
    void CompactLocked();

    mutable std::mutex mutex_;
    int fd_ = -1;
    std::atomic<bool> open_{false};  // fd_ is, read without the lock
    char* map_ = nullptr;     // the file's bytes from `mapStart_` to `capacity_`, or none (plain writes)
    int64_t mapStart_ = 0;    // a page boundary at or before the logical end
    int64_t capacity_ = 0;
    int64_t bytes_ = 0;       // the logical end
    int64_t outstanding_ = 0;
    int64_t compactAt_ = COMPACT_BYTES;
    int64_t skipped_ = 0;
    bool failedOnce_ = false;
    bool unmappable_ = false;  // reserving or mapping failed: plain writes from then on
    std::filesystem::path path_;
    std::string line_;  // the record being appended, under the lock
};

}  // namespace isle::sdk
