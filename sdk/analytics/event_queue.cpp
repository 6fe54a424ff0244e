// The analytics queue with its journal.
#include "sdk/analytics/event_queue.h"

namespace isle::sdk {

// Pairs an in-memory deque with a journal. An event gets an id, goes into the journal and only
// then becomes visible to consumers. Take and PutBack touch only the deque, so an event stays
// unsettled on disk until Settle passes its id on. mutex_ guards the deque, while the journal does
// its own locking.
EventQueue::EventQueue(const std::filesystem::path& journalPath) {
    std::vector<std::pair<uint64_t, EventItem>> restored;
    journal_.Open(journalPath, restored);
    restored_ = restored.size();
    uint64_t last = 0;
    for (auto& [id, item] : restored) {
        items_.push_back(QueuedEvent{id, std::move(item)});
        last = id;
    }
    // Three restored events carry ids 1 to 3, so the next is 4; with none, last stays 0 and ids
    // start at 1.
    nextId_ = last + 1;
}

void EventQueue::Enqueue(EventItem item) {
    const uint64_t id = nextId_.fetch_add(1, std::memory_order_relaxed);
    // On disk before a consumer can see it, so its settling never comes before it in the file.
    journal_.Append(id, item);
    std::lock_guard lock(mutex_);
    items_.push_back(QueuedEvent{id, std::move(item)});
}

size_t EventQueue::Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

std::vector<QueuedEvent> EventQueue::Take() {
    std::deque<QueuedEvent> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(items_);
    }
    return std::vector<QueuedEvent>(std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
}

void EventQueue::PutBack(std::vector<QueuedEvent> events) {
    std::lock_guard lock(mutex_);
    for (auto& e : events) items_.push_back(std::move(e));
}

void EventQueue::Settle(const std::vector<QueuedEvent>& events) {
    std::vector<uint64_t> ids;
    ids.reserve(events.size());
    for (const auto& e : events) ids.push_back(e.id);
    journal_.Settle(std::move(ids));
}

}  // namespace isle::sdk
