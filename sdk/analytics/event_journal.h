// The queue's journal on disk: every queued event is appended when it is queued and settled when its
// page was accepted or spilled, so a quit or a crash loses nothing that was queued. One line per record:
// "+<id>\t<record json>" or "-<first>-<last>" (a settled range). Reopening restores what is unsettled.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/analytics/event_item.h"

namespace isle::sdk {

class EventJournal {
public:
    // Past this size the journal is rewritten with only its unsettled records, once they take at
    // most half of it: the file stays under max(limit, twice the unsettled records).
    static constexpr int64_t COMPACT_BYTES = 1 << 20;

    EventJournal() = default;
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Reads what an earlier process left unsettled (in id order), rewrites the file with only those
    // (renumbered 1..n) and opens it for appending. False when the file cannot be opened: the queue then
    // runs in memory only, with a log line.
    bool Open(const std::filesystem::path& path, std::vector<std::pair<uint64_t, EventItem>>& restored);
    bool IsOpen() const { return fd_ >= 0; }

    void Append(uint64_t id, const EventItem& item);
    void Settle(std::vector<uint64_t> ids);

    int64_t outstanding() const;
    int64_t skippedLines() const { return skipped_; }
    int64_t bytes() const;

private:
    void WriteLocked(const std::string& text);
    void CompactLocked();

    mutable std::mutex mutex_;
    int fd_ = -1;
    std::map<uint64_t, std::string> pending_;  // the unsettled records' lines, for a rewrite
    int64_t pendingBytes_ = 0;
    int64_t bytes_ = 0;
    int64_t skipped_ = 0;
    bool failedOnce_ = false;
    std::filesystem::path path_;
};

}  // namespace isle::sdk
