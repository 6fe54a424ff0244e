// Append-only journal of the analytics queue.
#include "engine/bounded_json.h"
#include "sdk/analytics/event_journal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/json_text_raw.h"
#include "engine/log.h"

namespace isle::sdk {
namespace {

constexpr const char* CLS = "EventJournal";

// A record line's first byte: the flat form written now, or the object form of earlier versions, which
// journals left on a device still hold.
constexpr char RECORD = '*', OLD_RECORD = '+';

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

// The whole record lines of `text` that no "-" range settles, by id. Counts what it cannot read.
std::map<uint64_t, std::string_view> Unsettled(std::string_view text, int64_t& skipped) {
    std::map<uint64_t, std::string_view> pending;
    // Zeros past the logical end: the reserved stretch of a journal that was not closed.
    text = text.substr(0, text.find('\0'));
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A line without its line feed was cut by a crash mid-write; nothing it held was settled.
        if (end == std::string_view::npos) {
            ++skipped;
            break;
        }
        std::string_view line = text.substr(pos, end + 1 - pos);
        pos = end + 1;
        if (line.size() == 1) continue;
        if (line[0] == RECORD || line[0] == OLD_RECORD) {
            auto tab = line.find('\t');
            uint64_t id = 0;
            if (tab == std::string_view::npos || !ParseId(line.substr(1, tab - 1), id)) {
                ++skipped;
                continue;
            }
            pending[id] = line;
        } else if (line[0] == '-') {
            auto dash = line.find('-', 1);
            uint64_t first = 0, last = 0;
            if (dash == std::string_view::npos || !ParseId(line.substr(1, dash - 1), first) ||
                !ParseId(line.substr(dash + 1, line.size() - dash - 2), last) || last < first) {
                ++skipped;
                continue;
            }
            pending.erase(pending.lower_bound(first), pending.upper_bound(last));
        } else {
            ++skipped;
        }
    }
    return pending;
}

// Zeros from `from` to `to`, a block's worth per vector entry; false when the disk refused any.
bool WriteZeros(int fd, int64_t from, int64_t to) {
    char zeros[4096] = {};
    iovec parts[64];
    for (auto& part : parts) part = {zeros, sizeof zeros};
    while (from < to) {
        const int64_t want = std::min<int64_t>(to - from, static_cast<int64_t>(sizeof zeros * std::size(parts)));
        int count = static_cast<int>((want + static_cast<int64_t>(sizeof zeros) - 1) / static_cast<int64_t>(sizeof zeros));
        parts[count - 1].iov_len = static_cast<size_t>(want - static_cast<int64_t>(sizeof zeros) * (count - 1));
        const ssize_t n = ::pwritev(fd, parts, count, from);
        parts[count - 1].iov_len = sizeof zeros;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        from += n;
    }
    return true;
}

void AppendId(std::string& out, uint64_t id) {
    char digits[20];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, id);
    out.append(digits, end);
}

// The flat form of a record: ["eventName","name1","value1",...], strings escaped as in the object form,
// so an event reads back the same from either; it takes half the bytes, which the disk and the page
// cache are paid by.
size_t FlatBound(const EventItem& item) {
    size_t size = 2 + engine::JsonStringBound(item.eventName.size());
    for (const auto& p : item.parameters)
        size += 2 + engine::JsonStringBound(p.name.size()) + engine::JsonStringBound(p.value.size());
    return size;
}

char* WriteFlat(char* out, const EventItem& item) {
    *out++ = '[';
    out = engine::WriteJsonString(out, item.eventName);
    for (const auto& p : item.parameters) {
        *out++ = ',';
        out = engine::WriteJsonString(out, p.name);
        *out++ = ',';
        out = engine::WriteJsonString(out, p.value);
    }
    *out++ = ']';
    return out;
}

void AppendFlat(std::string& out, const EventItem& item) {
    const size_t at = out.size();
    out.resize(at + FlatBound(item));
    out.resize(static_cast<size_t>(WriteFlat(out.data() + at, item) - out.data()));
}

// None unless the text is an array of strings with a name and then name, value pairs; throws on text
// that is not JSON.
std::optional<EventItem> ReadFlat(std::string_view text) {
    const auto j = engine::ParseJsonText(text);
    if (!j.is_array() || j.size() % 2 != 1) return std::nullopt;
    for (const auto& v : j)
        if (!v.is_string()) return std::nullopt;
    EventItem item(j[0].get<std::string>());
    item.parameters.reserve(j.size() / 2);
    for (size_t i = 1; i + 1 < j.size(); i += 2)
        item.parameters.emplace_back(j[i].get<std::string>(), j[i + 1].get<std::string>());
    return item;
}

}  // namespace

EventJournal::~EventJournal() {
    std::lock_guard lock(mutex_);
    UnmapLocked();
    if (fd_ >= 0) ::close(fd_);
}

bool EventJournal::Open(const std::filesystem::path& path,
                        std::vector<std::pair<uint64_t, EventItem>>& restored) {
    std::lock_guard lock(mutex_);
    path_ = path;
    std::string compacted;
    auto text = engine::ReadFile(path);
    if (text) {
        uint64_t next = 1;
        for (const auto& [id, line] : Unsettled(*text, skipped_)) {
            const auto tab = line.find('\t');
            const std::string_view record = line.substr(tab + 1, line.size() - tab - 2);
            try {
                auto item = line[0] == RECORD ? ReadFlat(record) : EventItem::FromRecordJson(std::string(record));
                if (!item) {
                    // A null object record was never an event; a flat one that is not a record was damaged.
                    if (line[0] == RECORD) ++skipped_;
                    continue;
                }
                compacted += RECORD;
                AppendId(compacted, next);
                compacted += '\t';
                AppendFlat(compacted, *item);
                compacted += '\n';
                restored.emplace_back(next++, std::move(*item));
            } catch (const std::exception&) {
                ++skipped_;
            }
        }
    }
    if (skipped_ > 0) {
        engine::Log::Warn(CLS, "skipped " + std::to_string(skipped_) + " unreadable journal lines in " +
                                   path.string());
    }
    // Nothing to compact, nothing to rewrite (and flush): a journal already as its rewrite would be, or
    // a short one whose every record is settled and whole. New ids start again at 1 after its lines;
    // replay reads in order, so the old ranges settle only the old records.
    const int64_t logical = text ? static_cast<int64_t>(std::min(text->find('\0'), text->size())) : 0;
    const bool keep = text && (*text == compacted ||
                               (restored.empty() && skipped_ == 0 && logical < COMPACT_BYTES));
    std::error_code ec;
    if (!keep) std::filesystem::create_directories(path.parent_path(), ec);
    if (!keep && !engine::WriteFileAtomic(path, compacted)) {
        engine::Log::Error(CLS, "cannot rewrite the journal " + path.string() + "; events are kept in memory only");
        return false;
    }
    bytes_ = keep ? logical : static_cast<int64_t>(compacted.size());
    outstanding_ = static_cast<int64_t>(restored.size());
    return ReopenLocked();
}

bool EventJournal::ReopenLocked() {
    UnmapLocked();
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    open_ = fd_ >= 0;
    if (fd_ < 0) {
        engine::Log::Error(CLS, "cannot open the journal " + path_.string() + ": " + std::strerror(errno));
        return false;
    }
    unmappable_ = !ReserveLocked(bytes_ + MAP_CHUNK);
    return true;
}

bool EventJournal::ReserveLocked(int64_t size) {
    const int64_t capacity = (size + MAP_CHUNK - 1) / MAP_CHUNK * MAP_CHUNK;
    // Only the stretch from the page of the logical end on is mapped: remapping the whole file at each
    // chunk made a long journal's appends cost in proportion to its length.
    const int64_t page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    const int64_t from = bytes_ / page * page;
    ReleaseMapLocked();
    // The blocks first: a mapped page without its block would fault when the disk is full. Zeros
    // written through the page cache reserve them and leave the pages in memory, ready to map; an
    // fallocated stretch would be read in and converted page by page on the logging thread.
    if (!WriteZeros(fd_, bytes_, capacity)) {
        ::ftruncate(fd_, bytes_);
        return false;
    }
    void* map = ::mmap(nullptr, static_cast<size_t>(capacity - from), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, from);
    if (map == MAP_FAILED) {
        ::ftruncate(fd_, bytes_);
        return false;
    }
    map_ = static_cast<char*>(map);
    mapStart_ = from;
    capacity_ = capacity;
    // Fault the new stretch in at once, writable: one call instead of a page fault per 4 KB record run
    // on the logging thread. A kernel without it faults page by page, as before.
#ifdef MADV_POPULATE_WRITE
    ::madvise(map_, static_cast<size_t>(capacity_ - from), MADV_POPULATE_WRITE);
#endif
    return true;
}

void EventJournal::ReleaseMapLocked() {
    if (!map_) return;
    ::munmap(map_, static_cast<size_t>(capacity_ - mapStart_));
    map_ = nullptr;
    mapStart_ = 0;
    capacity_ = 0;
}

void EventJournal::UnmapLocked() {
    if (!map_) return;
    ReleaseMapLocked();
    // The reserved stretch goes: a closed journal ends where its records end.
    if (fd_ >= 0 && ::ftruncate(fd_, bytes_) != 0 && !failedOnce_) {
        engine::Log::Error(CLS, std::string("cannot trim the journal: ") + std::strerror(errno));
        failedOnce_ = true;
    }
}

char* EventJournal::RoomLocked(int64_t size) {
    if (fd_ < 0) return nullptr;
    if (bytes_ + size > capacity_ && !unmappable_ && !ReserveLocked(bytes_ + size + MAP_CHUNK)) {
        engine::Log::Warn(CLS, "cannot map the journal " + path_.string() + "; writing it record by record");
        unmappable_ = true;
    }
    return map_ && bytes_ + size <= capacity_ ? map_ + (bytes_ - mapStart_) : nullptr;
}

void EventJournal::WriteLocked(std::string_view text) {
    if (fd_ < 0) return;
    const auto size = static_cast<int64_t>(text.size());
    if (char* at = RoomLocked(size)) {
        std::memcpy(at, text.data(), text.size());
        bytes_ += size;
        return;
    }
    // Without a mapping (no room reserved, or no mmap): plain writes at the logical end.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, bytes_ + static_cast<int64_t>(done));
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
    bytes_ += size;
}

void EventJournal::Append(uint64_t id, const EventItem& item) {
    if (!open_) return;  // memory only: no line to build
    std::lock_guard lock(mutex_);
    const auto bound = static_cast<int64_t>(FlatBound(item)) + 23;  // marker, 20 digits, tab, line feed
    auto line = [&](char* out) {
        *out++ = RECORD;
        out = std::to_chars(out, out + 20, id).ptr;
        *out++ = '\t';
        out = WriteFlat(out, item);
        *out++ = '\n';
        return out;
    };
    // Straight into the mapped file: no second copy. A kill mid-line leaves it without its line feed,
    // which a reader skips.
    if (char* at = RoomLocked(bound)) {
        bytes_ += line(at) - at;
    } else if (fd_ >= 0) {
        // One buffer for every line: after the first few events a record costs no allocation.
        line_.resize(static_cast<size_t>(bound));
        line_.resize(static_cast<size_t>(line(line_.data()) - line_.data()));
        WriteLocked(line_);
    }
    ++outstanding_;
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
        text += '-';
        AppendId(text, ids[i]);
        text += '-';
        AppendId(text, ids[j]);
        text += '\n';
        i = j + 1;
    }
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    WriteLocked(text);
    outstanding_ = std::max<int64_t>(0, outstanding_ - static_cast<int64_t>(ids.size()));
    if (bytes_ > compactAt_) CompactLocked();
}

void EventJournal::CompactLocked() {
    // The mapping holds only the file's last stretch; reading the file sees what it was given.
    std::string current;
    if (auto text = engine::ReadFile(path_)) current = std::move(*text);
    if (static_cast<int64_t>(current.size()) > bytes_) current.resize(static_cast<size_t>(bytes_));
    int64_t unreadable = 0;
    std::string text;
    for (const auto& [id, line] : Unsettled(current, unreadable)) text += line;
    // Whole before it replaces the old file; appends go on in the new one.
    if (!engine::WriteFileAtomic(path_, text)) {
        engine::Log::Error(CLS, "cannot compact the journal " + path_.string() + "; it keeps growing");
        compactAt_ = bytes_ * 2;
        return;
    }
    bytes_ = static_cast<int64_t>(text.size());
    compactAt_ = std::max(COMPACT_BYTES, bytes_ * 2);
    ReopenLocked();
}

int64_t EventJournal::outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

int64_t EventJournal::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace isle::sdk
