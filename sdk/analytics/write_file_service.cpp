// Writing and replaying event spill files.
#include "sdk/analytics/write_file_service.h"

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/text_format.h"
#include "sdk/analytics/spill_file.h"
#include "sdk/core/constants.h"
#include "sdk/core/tovi_statics.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Stores pages of events as files named by their UTC time and later replays them through a sender.
// WriteFileSync turns each event into one line, and ReadFiles parses those lines back, taking a
// file's age from its name. A file is deleted once its page is accepted or it has grown too old,
// while a refused one waits for the next replay. Both sides rely on the same folder, name pattern
// and line format.
constexpr int64_t MS_PER_DAY = 86'400'000;
constexpr int MAX_NAME_ATTEMPTS = 100'000;

}  // namespace

std::string WriteFileService::FileName(int64_t utcMs) {
    // ReadFiles parses the stem with the same pattern, so a change here also changes how ages are
    // read.
    return engine::TextFormat::FormatUtc(utcMs, NAME_PATTERN) + spill::EXTENSION;
}

std::string WriteFileService::GetCurrentFilePath() {
    auto* statics = ToviStatics::TryCurrent();
    // Without a runtime there is no state to ask, and the answer is an empty string.
    return statics ? statics->spill.GetCurrentFilePath() : std::string();
}

int WriteFileService::RecoverTemporaryFiles(const std::string& applicationFolder) {
    // Removed unread: a page is settled in the queue's journal only after its file has its name, so
    // the events of a write cut short are still in the journal and come back from there.
    return spill::RecoverTemporaryFiles(std::filesystem::path(applicationFolder) / Constants::EVENT_FOLDER, {});
}

bool WriteFileService::WriteFileSync(const std::string& applicationFolder, const std::vector<EventItem>& items,
                                     int64_t utcNowMs, SpillState* spillState) {
    if (items.empty()) return false;
    const std::filesystem::path folder = std::filesystem::path(applicationFolder) / Constants::EVENT_FOLDER;
    std::string text;
    for (const auto& item : items) {
        text += item.ToRecordJson();
        // The line break separates records for the reader, so a record itself must stay on one
        // line.
        text += '\n';
    }
    if (spillState) spillState->SetCurrentFilePath((folder / FileName(utcNowMs)).string());
    std::string error;
    auto written = spill::WriteNew(folder, text, [&](int attempt) -> std::optional<std::string> {
        // Ends the search for a free name; at one millisecond per attempt it reaches about 100
        // seconds ahead.
        if (attempt >= MAX_NAME_ATTEMPTS) return std::nullopt;
        // The step is added to the time, not to the text, so it carries over: a name ending in
        // 000000_999 is followed by 000001_000.
        return FileName(utcNowMs + attempt);
    }, error);
    if (!written) {
        engine::Log::Error("WriteFileService", "Write file error: " + error);
        return false;
    }
    if (spillState) spillState->SetCurrentFilePath("");
    return true;
}

ReplayResult ReadFileService::ReadFiles(const std::string& applicationFolder, const Sender& sender, int limitDay,
                                        int64_t utcNowMs, bool webPlatform) {
    ReplayResult result;
    if (webPlatform) return result;
    const std::filesystem::path folder = std::filesystem::path(applicationFolder) / Constants::EVENT_FOLDER;
    std::filesystem::path current;
    try {
        if (!std::filesystem::is_directory(folder)) {
            engine::Log::Warn("ReadFileService", "Folder not found: " + folder.string());
            return result;
        }
        for (const auto& file : spill::List(folder)) {
            current = file;
            const std::string stem = file.stem().string();
            // A file whose name does not parse has no known age; it skips the limit and is
            // replayed like the others.
            if (auto written = engine::TextFormat::ParseUtc(stem, WriteFileService::NAME_PATTERN)) {
                const double days = static_cast<double>(utcNowMs - *written) / static_cast<double>(MS_PER_DAY);
                // Days are fractional: with a limit of 7, a file exactly 7 days old is still sent
                // and one a millisecond older is deleted. A name in the future gives a negative
                // age and stays.
                if (days > static_cast<double>(limitDay)) {
                    std::error_code ec;
                    // The error_code form does not throw, so one file that cannot be deleted does
                    // not end the replay.
                    std::filesystem::remove(file, ec);
                    if (ec) {
                        engine::Log::Error("ReadFileService",
                                           "Failed to delete file " + file.string() + ": " + ec.message());
                    } else {
                        ++result.filesAged;
                    }
                    continue;
                }
            }
            std::ifstream in(file, std::ios::binary);
            // Leaves the whole loop: the outer catch sets ended, and the files after this one wait
            // for another replay.
            if (!in) throw std::runtime_error("cannot open " + file.string());
            std::vector<EventItem> page;
            std::string line;
            while (std::getline(in, line)) {
                if (Utils::IsBlank(line)) continue;
                // Caught per line, so a damaged record costs only itself: of ten lines with two
                // broken, eight are sent.
                try {
                    auto item = EventItem::FromRecordJson(line);
                    if (!item) {
                        engine::Log::Warn("ReadFileService", "Not DeserializeObject");
                        ++result.skippedLines;
                        continue;
                    }
                    page.push_back(std::move(*item));
                } catch (const std::exception& e) {
                    engine::Log::Warn("ReadFileService",
                                      "Deserialize line failed in file " + file.string() + ": " + e.what());
                    ++result.skippedLines;
                }
            }
            // getline stops the same way at the end of the file and on a read error. Without this
            // check a partly read page could be sent and its file deleted.
            if (in.bad()) throw std::runtime_error("cannot read " + file.string());
            // Closed before the removal, since Windows normally refuses to delete a file that is
            // still open.
            in.close();
            // With no usable record there is nothing to send, and the file stays in the folder.
            if (page.empty()) continue;
            if (!sender(page)) {
                ++result.filesRefused;
                continue;
            }
            std::error_code ec;
            std::filesystem::remove(file, ec);
            if (ec) {
                engine::Log::Error("ReadFileService", "Failed to delete file " + file.string() + ": " + ec.message());
            } else {
                // Counts only files that were both accepted and deleted.
                ++result.filesSent;
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error("ReadFileService", std::string("Read file error: ") + e.what());
        result.ended = true;
    }
    return result;
}

}  // namespace isle::sdk
