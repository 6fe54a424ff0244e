// Append-only journal of the analytics queue.
#include "sdk/analytics/event_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::sdk {
namespace {

constexpr const char* CLS = "EventJournal";

bool ParseId(std::string_view s, uint64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    out = v;
    return true;
}

}  // namespace

EventJournal::~EventJournal() {
    if (fd_ >= 0) ::close(fd_);
}

bool EventJournal::Open(const std::filesystem::path& path,
                        std::vector<std::pair<uint64_t, EventItem>>& restored) {
    std::lock_guard lock(mutex_);
    path_ = path;
    std::map<uint64_t, std::string> pending;
    if (auto text = engine::ReadFile(path)) {
        size_t pos = 0;
        while (pos < text->size()) {
            size_t end = text->find('\n', pos);
            // A line without its line feed was cut by a crash mid-write; nothing it held was settled.
            if (end == std::string::npos) {
                ++skipped_;
                break;
            }
            std::string_view line(text->data() + pos, end - pos);
            pos = end + 1;
            if (line.empty()) continue;
            if (line[0] == '+') {
                auto tab = line.find('\t');
                uint64_t id = 0;
                if (tab == std::string_view::npos || !ParseId(line.substr(1, tab - 1), id)) {
                    ++skipped_;
                    continue;
                }
                pending[id] = std::string(line.substr(tab + 1));
            } else if (line[0] == '-') {
                auto dash = line.find('-', 1);
                uint64_t first = 0, last = 0;
                if (dash == std::string_view::npos || !ParseId(line.substr(1, dash - 1), first) ||
                    !ParseId(line.substr(dash + 1), last) || last < first) {
                    ++skipped_;
                    continue;
                }
                pending.erase(pending.lower_bound(first), pending.upper_bound(last));
            } else {
                ++skipped_;
            }
        }
    }
    std::string compacted;
    uint64_t next = 1;
    for (auto& [id, json] : pending) {
        try {
            auto item = EventItem::FromRecordJson(json);
            if (!item) continue;
            std::string record = "+" + std::to_string(next) + "\t" + item->ToRecordJson() + "\n";
            compacted += record;
            pendingBytes_ += static_cast<int64_t>(record.size());
            pending_.emplace(next, std::move(record));
            restored.emplace_back(next++, std::move(*item));
        } catch (const std::exception& e) {
            ++skipped_;
        }
    }
    if (skipped_ > 0) {
        engine::Log::Warn(CLS, "skipped " + std::to_string(skipped_) + " unreadable journal lines in " +
                                   path.string());
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!engine::WriteFileAtomic(path, compacted)) {
        engine::Log::Error(CLS, "cannot rewrite the journal " + path.string() + "; events are kept in memory only");
        pending_.clear();
        pendingBytes_ = 0;
        return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) {
        engine::Log::Error(CLS, "cannot open the journal " + path.string() + ": " + std::strerror(errno));
        pending_.clear();
        pendingBytes_ = 0;
        return false;
    }
    bytes_ = static_cast<int64_t>(compacted.size());
    return true;
}

void EventJournal::CompactLocked() {
    std::string text;
    text.reserve(static_cast<size_t>(pendingBytes_));
    for (const auto& [id, line] : pending_) text += line;
    // Whole before it replaces the old file; appends go on in the new one.
    if (!engine::WriteFileAtomic(path_, text)) {
        engine::Log::Error(CLS, "cannot compact the journal " + path_.string() + "; it keeps growing");
        return;
    }
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        engine::Log::Error(CLS, "cannot reopen the journal " + path_.string() + ": " + std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
        return;
    }
    ::close(fd_);
    fd_ = fd;
    bytes_ = static_cast<int64_t>(text.size());
}

void EventJournal::WriteLocked(const std::string& text) {
    if (fd_ < 0) return;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!failedOnce_) {
                engine::Log::Error(CLS, std::string("journal write failed: ") + std::strerror(errno));
                failedOnce_ = true;
            }
            return;
        }
        done += static_cast<size_t>(n);
    }
    bytes_ += static_cast<int64_t>(text.size());
}

void EventJournal::Append(uint64_t id, const EventItem& item) {
    std::string line = "+" + std::to_string(id) + "\t" + item.ToRecordJson() + "\n";
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    WriteLocked(line);
    pendingBytes_ += static_cast<int64_t>(line.size());
    pending_.emplace(id, std::move(line));
}

void EventJournal::Settle(std::vector<uint64_t> ids) {
    if (ids.empty()) return;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string text;
    size_t i = 0;
    while (i < ids.size()) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        text += "-" + std::to_string(ids[i]) + "-" + std::to_string(ids[j]) + "\n";
        i = j + 1;
    }
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    WriteLocked(text);
    for (uint64_t id : ids) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        pendingBytes_ -= static_cast<int64_t>(it->second.size());
        pending_.erase(it);
    }
    if (bytes_ > COMPACT_BYTES && bytes_ > 2 * pendingBytes_) CompactLocked();
}

int64_t EventJournal::outstanding() const {
    std::lock_guard lock(mutex_);
    return static_cast<int64_t>(pending_.size());
}

int64_t EventJournal::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace isle::sdk
