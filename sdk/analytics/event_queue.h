// The process-wide analytics queue: unbounded, first in first out, many producers and consumers.
// A mutex guards a deque; consumers take the whole count at once (batch swap), so producers wait at
// most for one swap. With a journal every queued event is on disk until it is settled.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/analytics/event_item.h"
#include "sdk/analytics/event_journal.h"

namespace isle::sdk {

// An event with its journal id; the id travels with it until it is settled.
struct QueuedEvent {
    uint64_t id = 0;
    EventItem item;
};

class EventQueue {
public:
    EventQueue() = default;  // memory only
    // Restores what the journal at `journalPath` holds unsettled, at the head of the queue.
    explicit EventQueue(const std::filesystem::path& journalPath);

    void Enqueue(EventItem item);
    size_t Count() const;
    // Reads the count once and takes that many (all, with the batch swap), in queue order.
    std::vector<QueuedEvent> Take();
    // Back at the tail, in the given order; still unsettled.
    void PutBack(std::vector<QueuedEvent> events);
    // Accepted by the server or written to a spill file: out of the journal.
    void Settle(const std::vector<QueuedEvent>& events);

    size_t restoredCount() const { return restored_; }
    bool journaled() const { return journal_.IsOpen(); }
    int64_t unsettled() const { return journal_.outstanding(); }

private:
    mutable std::mutex mutex_;
    std::deque<QueuedEvent> items_;
    std::atomic<uint64_t> nextId_{1};
    EventJournal journal_;
    size_t restored_ = 0;
};

}  // namespace isle::sdk
