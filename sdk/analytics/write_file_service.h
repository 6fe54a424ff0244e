// Event spill files: "EventData/<UTC yyyyMMdd_HHmmss_fff>.jsonl", one record line per event. A file is
// complete before its name appears, and a name already taken moves on to the next millisecond, so no
// spilled page is ever overwritten or cut in half.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/analytics/event_item.h"

namespace isle::sdk {

struct SpillState;

class WriteFileService {
public:
    static constexpr const char* NAME_PATTERN = "yyyyMMdd_HHmmss_fff";

    static std::string FileName(int64_t utcMs);
    // False for an empty list or a failed write (logged); the caller then keeps the events. The path
    // being written is kept in `spill` (of the runtime) when given.
    static bool WriteFileSync(const std::string& applicationFolder, const std::vector<EventItem>& items,
                              int64_t utcNowMs, SpillState* spill = nullptr);
    // The pass runs on its own thread, so the blocking writer serves it as well.
    static bool WriteFile(const std::string& applicationFolder, const std::vector<EventItem>& items,
                          int64_t utcNowMs, SpillState* spill = nullptr) {
        return WriteFileSync(applicationFolder, items, utcNowMs, spill);
    }
    // Of the current runtime.
    static std::string GetCurrentFilePath();
    // At start: what a crash left half-written.
    static int RecoverTemporaryFiles(const std::string& applicationFolder);
};

struct ReplayResult {
    int filesSent = 0;      // accepted and deleted
    int filesAged = 0;      // deleted unsent for their age
    int filesRefused = 0;   // kept for a later replay
    int64_t skippedLines = 0;
    bool ended = false;     // an error ended the replay early
};

class ReadFileService {
public:
    using Sender = std::function<bool(const std::vector<EventItem>& page)>;
    // Replays every spill file as one page; see the class comment of WriteFileService.
    static ReplayResult ReadFiles(const std::string& applicationFolder, const Sender& sender, int limitDay,
                                  int64_t utcNowMs, bool webPlatform = false);
};

}  // namespace isle::sdk
